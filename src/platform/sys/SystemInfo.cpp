/*
 * Asks GLib and the kernel about the system, copying each GLib string into a std::string before
 * freeing it; a failed lookup gives a fallback or an empty string, not an exception.
 */
#include "platform/sys/SystemInfo.h"

#include <glib.h>
#include <sys/utsname.h>

namespace platform {

std::string OSVersionText() {
  if (gchar *pretty = g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME)) {
    std::string text = pretty;
    g_free(pretty);
    if (!text.empty())
      return text;
  }
  struct utsname u {};
  if (uname(&u) == 0)
    return std::string(u.sysname) + " " + u.release;
  return "Linux";
}

} // namespace platform

namespace platform {

std::string FindProgram(const std::string &name) {
  if (name.empty())
    return "";
  gchar *found = g_find_program_in_path(name.c_str());
  if (!found)
    return "";
  std::string path = found;
  g_free(found);
  return path;
}

} // namespace platform
