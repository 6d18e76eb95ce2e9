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
  if (GtkClipboard *board = Board()) {
    gtk_clipboard_set_text(board, text.data(), static_cast<gint>(text.size()));
    // Handed to the desktop's clipboard keeper at exit, so the text outlives the program.
    gtk_clipboard_set_can_store(board, nullptr, 0);
  }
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

#include "platform/gui/DesktopWindow.h"

namespace platform {

bool PerformEditCommand(DesktopWindow &window, const std::string &command) {
  GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(window.NativeWindow()));
  if (!focus)
    return false;
  if (GTK_IS_EDITABLE(focus)) {
    GtkEditable *e = GTK_EDITABLE(focus);
    if (command == "cut")
      gtk_editable_cut_clipboard(e);
    else if (command == "copy")
      gtk_editable_copy_clipboard(e);
    else if (command == "paste")
      gtk_editable_paste_clipboard(e);
    else if (command == "clear")
      gtk_editable_delete_selection(e);
    else if (command == "selectall")
      gtk_editable_select_region(e, 0, -1);
    else
      return false; // an entry keeps no undo of its own here
    return true;
  }
  if (GTK_IS_TEXT_VIEW(focus)) {
    GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(focus));
    GtkClipboard *board = gtk_widget_get_clipboard(focus, GDK_SELECTION_CLIPBOARD);
    bool editable = gtk_text_view_get_editable(GTK_TEXT_VIEW(focus));
    if (command == "cut")
      gtk_text_buffer_cut_clipboard(b, board, editable);
    else if (command == "copy")
      gtk_text_buffer_copy_clipboard(b, board);
    else if (command == "paste")
      gtk_text_buffer_paste_clipboard(b, board, nullptr, editable);
    else if (command == "clear")
      gtk_text_buffer_delete_selection(b, TRUE, editable);
    else if (command == "selectall") {
      GtkTextIter start, end;
      gtk_text_buffer_get_bounds(b, &start, &end);
      gtk_text_buffer_select_range(b, &start, &end);
    } else
      return false;
    return true;
  }
  return false;
}

} // namespace platform
