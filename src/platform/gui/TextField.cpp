#include "platform/gui/TextField.h"

#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
void OnChanged(GtkEditable *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *f = static_cast<TextField *>(self);
    if (f->TextChanged)
      f->TextChanged();
  });
}
} // namespace

TextField::TextField() : DesktopUIControl(gtk_entry_new()) {
  GtkEntry *e = GTK_ENTRY(NativeWidget());
  gtk_entry_set_activates_default(e, TRUE);
  gtk_entry_set_width_chars(e, 1);
  gtk_entry_set_has_frame(e, TRUE);
  g_signal_connect(e, "changed", G_CALLBACK(OnChanged), this);
}

std::string TextField::Text() const {
  return gtk_entry_get_text(GTK_ENTRY(NativeWidget()));
}

void TextField::SetText(const std::string &text) {
  if (Text() == text)
    return;
  gtk_entry_set_text(GTK_ENTRY(NativeWidget()), text.c_str());
}

void TextField::SetHint(std::string hint) {
  hint_ = std::move(hint);
  gtk_entry_set_placeholder_text(GTK_ENTRY(NativeWidget()), hint_.c_str());
}

void TextField::SetPassword(bool v) {
  password_ = v;
  gtk_entry_set_visibility(GTK_ENTRY(NativeWidget()), !v);
  gtk_entry_set_input_purpose(GTK_ENTRY(NativeWidget()),
                              v ? GTK_INPUT_PURPOSE_PASSWORD : GTK_INPUT_PURPOSE_FREE_FORM);
}

void TextField::SetReadOnly(bool v) {
  readOnly_ = v;
  gtk_editable_set_editable(GTK_EDITABLE(NativeWidget()), !v);
}

void TextField::SetHasBorder(bool v) {
  hasBorder_ = v;
  gtk_entry_set_has_frame(GTK_ENTRY(NativeWidget()), v);
}

void TextField::SetMaximumCharactersAllowed(int n) {
  maxChars_ = n < 0 ? 0 : n;
  gtk_entry_set_max_length(GTK_ENTRY(NativeWidget()), maxChars_);
}

void TextField::SetTextAlignment(TextAlignments a) {
  alignment_ = a;
  gtk_entry_set_alignment(GTK_ENTRY(NativeWidget()), a == TextAlignments::Center  ? 0.5f
                                                     : a == TextAlignments::Right ? 1.0f
                                                                                  : 0.0f);
}

int TextField::SelStart() const {
  int s, e;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(NativeWidget()), &s, &e);
  return s;
}

int TextField::SelLength() const {
  int s, e;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(NativeWidget()), &s, &e))
    return 0;
  return e - s;
}

void TextField::SetSelStart(int start) {
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), start, start);
}

void TextField::SetSelLength(int length) {
  int s = SelStart();
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), s, s + std::max(0, length));
}

std::string TextField::SelectedText() const {
  return MidChars(Text(), static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TextField::SelectAll() {
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), 0, -1);
}

void TextField::SetTextColor(const Color &c) {
  textColor_ = c;
  hasTextColor_ = true;
  ApplyColours();
}

void TextField::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  hasBackgroundColor_ = true;
  ApplyColours();
}

void TextField::ApplyColours() {
  GtkStyleContext *ctx = gtk_widget_get_style_context(NativeWidget());
  // The style context holds the one reference to the provider.
  if (colourCss_)
    gtk_style_context_remove_provider(ctx, GTK_STYLE_PROVIDER(colourCss_));
  std::string css = "entry {";
  if (hasTextColor_)
    css += "color: " + textColor_.ToHTML() + ";";
  if (hasBackgroundColor_)
    css += "background-color: " + backgroundColor_.ToHTML() + "; background-image: none;";
  css += "}";
  GtkCssProvider *p = gtk_css_provider_new();
  gtk_css_provider_load_from_data(p, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(ctx, GTK_STYLE_PROVIDER(p),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  g_object_unref(p);
  colourCss_ = p;
}

} // namespace platform
