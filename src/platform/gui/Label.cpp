#include "platform/gui/Label.h"

#include "platform/gui/AnchorLayout.h"
#include "platform/gui/ControlOverlay.h"
#include "platform/gui/GtkInternal.h"

#include <algorithm>

namespace platform {

Label::Label() : Label(false) {}

Label::Label(bool holdsControls) : DesktopUIControl(gtk_label_new(""), gtk_event_box_new()) {
  label_ = NativeWidget();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(OuterWidget()), FALSE);
  if (holdsControls) {
    // The layout only keeps the label's address here; it asks for its geometry later.
    childLayout_ = NewAnchorLayout(this);
    GtkWidget *overlay = gui_internal::NewControlOverlay();
    gtk_container_add(GTK_CONTAINER(overlay), label_);
    gui_internal::AddControlLayer(overlay, childLayout_);
    // Between the box and the text, so not shown with the control: without it neither the text
    // nor the controls show.
    gtk_widget_show(overlay);
    gtk_container_add(GTK_CONTAINER(OuterWidget()), overlay);
  } else {
    gtk_container_add(GTK_CONTAINER(OuterWidget()), label_);
  }
  gtk_widget_set_halign(label_, GTK_ALIGN_FILL);
  gtk_widget_set_valign(label_, GTK_ALIGN_START);
  gtk_label_set_xalign(GTK_LABEL(label_), 0);
  gtk_label_set_yalign(GTK_LABEL(label_), 0);
  gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_END);
  // A label's text never asks for more room than the framework gave it.
  gtk_widget_set_size_request(label_, 1, 1);
  gtk_label_set_single_line_mode(GTK_LABEL(label_), TRUE);
  UpdateAttributes();
}

GtkWidget *Label::ChildContainer(int panelIndex) {
  return childLayout_ ? childLayout_ : DesktopUIControl::ChildContainer(panelIndex);
}

void Label::SetText(std::string text) {
  // The toolkit lays the label out again for any text it is given, the same one too (a count
  // shown again after a refill); the window would lay out up to its top for nothing.
  if (text == text_ && text_ == gtk_label_get_text(GTK_LABEL(label_)))
    return;
  text_ = std::move(text);
  gtk_label_set_text(GTK_LABEL(label_), text_.c_str());
}

void Label::SetTextAlignment(TextAlignments a) {
  alignment_ = a;
  float x = a == TextAlignments::Center ? 0.5f : a == TextAlignments::Right ? 1.0f : 0.0f;
  gtk_label_set_xalign(GTK_LABEL(label_), x);
  gtk_label_set_justify(GTK_LABEL(label_), a == TextAlignments::Center  ? GTK_JUSTIFY_CENTER
                                           : a == TextAlignments::Right ? GTK_JUSTIFY_RIGHT
                                                                        : GTK_JUSTIFY_LEFT);
}

void Label::SetBold(bool v) {
  bold_ = v;
  UpdateAttributes();
}
void Label::SetItalic(bool v) {
  italic_ = v;
  UpdateAttributes();
}
void Label::SetUnderline(bool v) {
  underline_ = v;
  UpdateAttributes();
}
void Label::SetFontName(std::string name) {
  fontName_ = std::move(name);
  UpdateAttributes();
}
void Label::SetFontSize(double size) {
  fontSize_ = size;
  UpdateAttributes();
}
void Label::SetTextColor(const Color &c) {
  textColor_ = c;
  hasTextColor_ = true;
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] { UpdateAttributes(); });
  UpdateAttributes();
}

void Label::SetMultiline(bool v) {
  multiline_ = v;
  gtk_label_set_single_line_mode(GTK_LABEL(label_), !v);
  gtk_label_set_line_wrap(GTK_LABEL(label_), v);
  gtk_label_set_ellipsize(GTK_LABEL(label_), v ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label_), PANGO_WRAP_WORD_CHAR);
}

void Label::UpdateAttributes() {
  gui_internal::SetLabelStyle(label_, fontName_, fontSize_, bold_, italic_, underline_,
                              hasTextColor_ ? &textColor_ : nullptr);
}

void Label::SetSelectable(bool v) {
  selectable_ = v;
  gtk_label_set_selectable(GTK_LABEL(NativeWidget()), v);
}

void Label::SetKeepsTextWhole(bool v) {
  keepsTextWhole_ = v;
  gtk_widget_queue_resize(OuterWidget());
}

Rect Label::FitLayoutRect(const Rect &anchored) const {
  if (!keepsTextWhole_ || multiline_ || alignment_ != TextAlignments::Center || !LockLeft() ||
      !LockRight())
    return anchored;
  // Measured afresh, not from the label's own layout: that one is ellipsized to the width the
  // label has now.
  PangoLayout *layout = gtk_widget_create_pango_layout(label_, text_.c_str());
  pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(label_)));
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  g_object_unref(layout);
  if (anchored.Width >= textWidth)
    return anchored;
  Rect r = anchored;
  r.Left += (anchored.Width - textWidth) / 2;
  r.Width = textWidth;
  return r;
}

bool Label::TextIsCut() const {
  PangoLayout *layout = gtk_label_get_layout(GTK_LABEL(label_));
  if (!layout)
    return false;
  if (pango_layout_is_ellipsized(layout))
    return true;
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // The toolkit may give the text more height than the box has; it then runs out of the box.
  return multiline_ && h > std::min(gtk_widget_get_allocated_height(label_), Height());
}

} // namespace platform
