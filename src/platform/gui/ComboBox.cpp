/*
 * Adds a typed text to the pop-up menu by working on the entry inside the native combo widget.
 * Choosing a row, typing and SetText() all change that entry, so its changed signal is the single
 * path to TextChanged. HandleEntryChanged() drops signals that leave the text as it was last
 * reported.
 */
#include "platform/gui/ComboBox.h"

#include <gtk/gtk.h>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnEntryChanged(GtkEditable *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<ComboBox *>(self)->HandleEntryChanged(); });
}

} // namespace

ComboBox::ComboBox() : PopupMenu(true) {
  g_signal_connect(Entry(), "changed", G_CALLBACK(OnEntryChanged), this);
  // Return in the field presses the window's default button, as in a text field.
  gtk_entry_set_activates_default(GTK_ENTRY(Entry()), TRUE);
}

ComboBox::~ComboBox() {
  // Matches every handler on the entry that carries this object, so a later change cannot call
  // into a destroyed one.
  g_signal_handlers_disconnect_by_data(Entry(), this);
}

GtkWidget *ComboBox::Entry() const {
  return gtk_bin_get_child(GTK_BIN(NativeWidget()));
}

GtkWidget *ComboBox::FocusWidget() const {
  return Entry();
}

std::string ComboBox::Text() const {
  const char *text = gtk_entry_get_text(GTK_ENTRY(Entry()));
  return text ? text : "";
}

void ComboBox::SetText(const std::string &text) {
  gtk_entry_set_text(GTK_ENTRY(Entry()), text.c_str());
}

void ComboBox::HandleEntryChanged() {
  std::string text = Text();
  if (text == lastText_)
    return;
  // Stored before the callback, so a handler that sets the same text again stops at the comparison
  // above.
  lastText_ = text;
  if (TextChanged)
    TextChanged();
}

void ComboBox::SetAllowAutoComplete(bool v) {
  allowAutoComplete_ = v;
  GtkEntry *entry = GTK_ENTRY(Entry());
  if (!v) {
    gtk_entry_set_completion(entry, nullptr);
    return;
  }
  GtkEntryCompletion *completion = gtk_entry_completion_new();
  gtk_entry_completion_set_model(completion,
                                 gtk_combo_box_get_model(GTK_COMBO_BOX(NativeWidget())));
  gtk_entry_completion_set_text_column(completion, 0);
  gtk_entry_completion_set_inline_completion(completion, TRUE);
  gtk_entry_completion_set_popup_completion(completion, FALSE);
  gtk_entry_set_completion(entry, completion);
  // The entry holds its own reference, so ours is dropped here.
  g_object_unref(completion);
}

} // namespace platform
