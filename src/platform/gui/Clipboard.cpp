#include "platform/gui/Clipboard.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
GtkClipboard *Board() {
  GdkDisplay *display = gdk_display_get_default();
  return display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}
} // namespace

namespace {
GdkAtom Utf8Target() {
  return gdk_atom_intern_static_string("UTF8_STRING");
}

// The toolkit's own text setter copies the text as a C string; serving the bytes ourselves keeps
// a NUL and what follows it for the UTF-8 targets.
void ServeText(GtkClipboard *, GtkSelectionData *data, guint, gpointer owned) {
  const std::string &text = *static_cast<const std::string *>(owned);
  GdkAtom target = gtk_selection_data_get_target(data);
  if (target == Utf8Target() || target == gdk_atom_intern_static_string("text/plain;charset=utf-8"))
    gtk_selection_data_set(data, target, 8, reinterpret_cast<const guchar *>(text.data()),
                           static_cast<gint>(text.size()));
  else
    gtk_selection_data_set_text(data, text.c_str(), -1);
}

void ForgetText(GtkClipboard *, gpointer owned) {
  delete static_cast<std::string *>(owned);
}
} // namespace

void Clipboard::SetText(const std::string &text) {
  GtkClipboard *board = Board();
  if (!board)
    return;
  GtkTargetList *list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, 0);
  gint count = 0;
  GtkTargetEntry *targets = gtk_target_table_new_from_list(list, &count);
  auto *owned = new std::string(text);
  if (!gtk_clipboard_set_with_data(board, targets, static_cast<guint>(count), ServeText, ForgetText,
                                   owned))
    delete owned;
  // Offered to a clipboard manager, so that the text outlives the studio.
  gtk_clipboard_set_can_store(board, targets, count);
  gtk_target_table_free(targets, count);
  gtk_target_list_unref(list);
}

std::string Clipboard::Text() {
  GtkClipboard *board = Board();
  if (!board)
    return {};
  // The UTF-8 target is read with its length, so a NUL inside the text does not end it; owners
  // that offer only other text targets are read through the toolkit's conversion.
  if (GtkSelectionData *data = gtk_clipboard_wait_for_contents(board, Utf8Target())) {
    const guchar *bytes = gtk_selection_data_get_data(data);
    gint length = gtk_selection_data_get_length(data);
    std::string out;
    if (bytes && length > 0)
      out.assign(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    gtk_selection_data_free(data);
    if (length >= 0)
      return out;
  }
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
