#include "platform/gui/Clipboard.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
GtkClipboard *Board() {
  GdkDisplay *display = gdk_display_get_default();
  return display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}
} // namespace

void Clipboard::SetText(const std::string &text) {
  if (GtkClipboard *board = Board())
    gtk_clipboard_set_text(board, text.data(), static_cast<gint>(text.size()));
}

std::string Clipboard::Text() {
  GtkClipboard *board = Board();
  if (!board)
    return {};
  gchar *text = gtk_clipboard_wait_for_text(board);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

bool Clipboard::TextAvailable() {
  GtkClipboard *board = Board();
  return board && gtk_clipboard_wait_is_text_available(board);
}

} // namespace platform
