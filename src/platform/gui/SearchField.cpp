/*
 * Wraps a GTK search entry and turns its signals into the TextChanged and Pressed callbacks. The
 * entry owns the text, and lastText_ remembers what was last reported, so edits by the user and by
 * SetText take the same path and a repeat of the same text stays silent.
 */
#include "platform/gui/SearchField.h"

#include <gtk/gtk.h>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnChanged(GtkEditable *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<SearchField *>(self)->HandleChanged(); });
}

void OnActivate(GtkEntry *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<SearchField *>(self)->HandleActivate(); });
}

} // namespace

SearchField::SearchField() : DesktopUIControl(gtk_search_entry_new()) {
  // "changed" rather than the toolkit's delayed search signal: the program debounces itself.
  g_signal_connect(NativeWidget(), "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(NativeWidget(), "activate", G_CALLBACK(OnActivate), this);
}

SearchField::~SearchField() {
  // The handlers carry a bare pointer to this object, so they must go before it does.
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
}

std::string SearchField::Text() const {
  const char *text = gtk_entry_get_text(GTK_ENTRY(NativeWidget()));
  return text ? text : "";
}

void SearchField::SetText(const std::string &text) {
  gtk_entry_set_text(GTK_ENTRY(NativeWidget()), text.c_str());
}

void SearchField::SetHint(std::string hint) {
  hint_ = std::move(hint);
  gtk_entry_set_placeholder_text(GTK_ENTRY(NativeWidget()), hint_.c_str());
}

void SearchField::HandleChanged() {
  std::string text = Text();
  if (text == lastText_)
    return;
  // Stored before the callback, so a TextChanged that calls SetText is compared with the newest
  // text in the nested call.
  lastText_ = text;
  if (TextChanged)
    TextChanged();
}

void SearchField::HandleActivate() {
  if (Pressed)
    Pressed();
}

} // namespace platform
