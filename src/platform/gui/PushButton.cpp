#include "platform/gui/PushButton.h"

#include "platform/gui/GtkInternal.h"

#include <algorithm>

namespace platform {

namespace {
void OnClicked(GtkButton *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *b = static_cast<PushButton *>(self);
    if (b->Pressed)
      b->Pressed();
  });
}
} // namespace

PushButton::PushButton() : DesktopUIControl(gtk_button_new_with_mnemonic("")) {
  g_signal_connect(NativeWidget(), "clicked", G_CALLBACK(OnClicked), this);
}

void PushButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  gtk_button_set_label(GTK_BUTTON(NativeWidget()), gui_internal::MnemonicText(caption_).c_str());
  gtk_button_set_use_underline(GTK_BUTTON(NativeWidget()), TRUE);
  UpdateFont();
}

void PushButton::SetDefault(bool v) {
  default_ = v;
  GtkWidget *w = NativeWidget();
  gtk_widget_set_can_default(w, v);
  GtkWidget *top = gtk_widget_get_toplevel(w);
  if (GTK_IS_WINDOW(top)) {
    if (v)
      gtk_window_set_default(GTK_WINDOW(top), w);
    else if (gtk_window_get_default_widget(GTK_WINDOW(top)) == w)
      gtk_window_set_default(GTK_WINDOW(top), nullptr);
  }
}

void PushButton::Attached() {
  if (default_)
    SetDefault(true);
}

void PushButton::Press() {
  // A button inside a disabled container cannot be pressed either.
  if (!Enabled() || !Visible() || !gtk_widget_is_sensitive(NativeWidget()))
    return;
  gtk_button_clicked(GTK_BUTTON(NativeWidget()));
}

void PushButton::SetFontSize(double size) {
  fontSize_ = size;
  UpdateFont();
}

// The caption is the button's label child; every new caption gets the size again.
void PushButton::UpdateFont() {
  if (GtkWidget *label = gtk_bin_get_child(GTK_BIN(NativeWidget())); GTK_IS_LABEL(label))
    gui_internal::SetLabelStyle(label, "System", fontSize_, false, false, false, nullptr);
}

bool PushButton::CaptionIsCut() const {
  GtkWidget *label = gtk_bin_get_child(GTK_BIN(NativeWidget()));
  if (!GTK_IS_LABEL(label))
    return false;
  int w = 0, h = 0;
  pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &w, &h);
  GtkAllocation room, button;
  gtk_widget_get_allocation(label, &room);
  gtk_widget_get_allocation(NativeWidget(), &button);
  // The layout gives a button at least the toolkit's minimum, which a long caption widens past
  // the button's own box, over its neighbours: the caption has only what lies inside the box.
  const int roomWidth = room.width - std::max(0, button.width - Width());
  const int roomHeight = room.height - std::max(0, button.height - Height());
  return w > roomWidth || h > roomHeight;
}

} // namespace platform
