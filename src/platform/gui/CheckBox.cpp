/*
 * Turns a GTK check button into a control with three states. The state lives in the widget as two
 * flags, active and inconsistent, which VisualState() and Value() read back. User clicks and most
 * program changes reach ValueChanged through the toggled signal. SetVisualState() raises it by
 * hand where that signal is blocked or never sent.
 */
#include "platform/gui/CheckBox.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
void OnToggled(GtkToggleButton *b, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *c = static_cast<CheckBox *>(self);
    // A toggle always leaves the indeterminate state: from there active is off, so one click gives
    // Checked.
    gtk_toggle_button_set_inconsistent(b, FALSE);
    if (c->ValueChanged)
      c->ValueChanged();
  });
}
} // namespace

CheckBox::CheckBox() : DesktopUIControl(gtk_check_button_new_with_mnemonic("")) {
  g_signal_connect(NativeWidget(), "toggled", G_CALLBACK(OnToggled), this);
}

void CheckBox::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  gtk_button_set_label(GTK_BUTTON(NativeWidget()), gui_internal::MnemonicText(caption_).c_str());
  gtk_button_set_use_underline(GTK_BUTTON(NativeWidget()), TRUE);
  UpdateFont();
}

bool CheckBox::Value() const {
  // Indeterminate counts as false, whatever the active flag says.
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(NativeWidget())) &&
         !gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(NativeWidget()));
}

void CheckBox::SetValue(bool v) {
  SetVisualState(v ? VisualStates::Checked : VisualStates::Unchecked);
}

CheckBox::VisualStates CheckBox::VisualState() const {
  auto *b = GTK_TOGGLE_BUTTON(NativeWidget());
  if (gtk_toggle_button_get_inconsistent(b))
    return VisualStates::Indeterminate;
  return gtk_toggle_button_get_active(b) ? VisualStates::Checked : VisualStates::Unchecked;
}

void CheckBox::SetVisualState(VisualStates s) {
  auto *b = GTK_TOGGLE_BUTTON(NativeWidget());
  if (s == VisualState())
    return;
  if (s == VisualStates::Indeterminate) {
    bool wasOn = gtk_toggle_button_get_active(b);
    gtk_toggle_button_set_inconsistent(b, TRUE);
    if (!wasOn)
      return; // Value stays false: nothing changed for the program
    // With the handler live, switching active off would run OnToggled, which clears the
    // inconsistent flag just set. From Checked, Value() goes from true to false, so the event is
    // raised once below instead.
    g_signal_handlers_block_by_func(b, reinterpret_cast<gpointer>(OnToggled), this);
    gtk_toggle_button_set_active(b, FALSE);
    g_signal_handlers_unblock_by_func(b, reinterpret_cast<gpointer>(OnToggled), this);
    if (ValueChanged)
      ValueChanged();
    return;
  }
  bool on = s == VisualStates::Checked;
  if (gtk_toggle_button_get_active(b) == on) {
    // Leaving the indeterminate state for the value it already has.
    gtk_toggle_button_set_inconsistent(b, FALSE);
    if (on && ValueChanged)
      ValueChanged();
    return;
  }
  // The toggled signal does the rest: OnToggled clears any inconsistent flag and raises
  // ValueChanged.
  gtk_toggle_button_set_active(b, on);
}

void CheckBox::SetFontSize(double size) {
  fontSize_ = size;
  UpdateFont();
}

// The caption is the button's label child; every new caption gets the size again.
void CheckBox::UpdateFont() {
  if (GtkWidget *label = gtk_bin_get_child(GTK_BIN(NativeWidget())); GTK_IS_LABEL(label))
    gui_internal::SetLabelStyle(label, "System", fontSize_, false, false, false, nullptr);
}

} // namespace platform
