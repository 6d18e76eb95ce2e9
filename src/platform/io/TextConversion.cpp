/*
 * Converts text with GLib's g_convert and turns a failure into an IOException that carries GLib's
 * message.
 */
#include "platform/io/TextConversion.h"

#include <glib.h>

#include "platform/core/Exceptions.h"

namespace platform {

std::string ConvertTextEncoding(std::string_view bytes, const std::string &from,
                                const std::string &to) {
  GError *error = nullptr;
  gsize written = 0;
  // The length is passed explicitly, so zero bytes, common in UTF-16, do not end the input early.
  gchar *out = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), to.c_str(), from.c_str(),
                         nullptr, &written, &error);
  if (!out) {
    std::string message = error ? error->message : "unknown failure";
    if (error)
      g_error_free(error);
    throw IOException("The text could not be converted from " + from + " to " + to + ": " +
                      message);
  }
  // Built from the byte count for the same reason; the buffer is GLib's and has to go back through
  // g_free.
  std::string result(out, written);
  g_free(out);
  return result;
}

} // namespace platform
