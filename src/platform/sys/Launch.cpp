/*
 * Starts programs through GLib's asynchronous spawn and turns a failed start into an exception;
 * ShowURL is such a start of xdg-open.
 */
#include "platform/sys/Launch.h"

#include <glib.h>

#include "platform/core/Exceptions.h"

namespace platform {

void StartDetached(const std::vector<std::string> &argv) {
  if (argv.empty() || argv[0].empty())
    throw InvalidArgumentException("No program to start");
  // The pointers borrow argv's strings, which outlive the spawn call; the closing nullptr marks
  // the end of the list.
  std::vector<char *> args;
  for (const auto &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  GError *err = nullptr;
  // Without DO_NOT_REAP_CHILD GLib double-forks, so the program is nobody's zombie.
  const gboolean ok =
      g_spawn_async(nullptr, args.data(), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL),
                    nullptr, nullptr, nullptr, &err);
  if (!ok) {
    // Copied out before g_error_free releases the text.
    const std::string message = err ? err->message : "cannot start";
    const int code = err ? err->code : 0;
    if (err)
      g_error_free(err);
    throw IOException("Cannot start \"" + argv[0] + "\": " + message, code);
  }
}

void ShowURL(const std::string &url) {
  StartDetached({"xdg-open", url});
}

} // namespace platform
