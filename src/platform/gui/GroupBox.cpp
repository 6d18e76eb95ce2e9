#include "platform/gui/GroupBox.h"

#include <gtk/gtk.h>

#include "platform/gui/AnchorLayout.h"
#include "platform/gui/ControlOverlay.h"

namespace platform {

namespace {

// The children's layout lies over the whole frame, caption row included, so that their window
// coordinates never depend on the toolkit's frame and caption sizes.
GtkWidget *WrapInOverlay(GtkWidget *frame) {
  GtkWidget *overlay = gui_internal::NewControlOverlay();
  gtk_container_add(GTK_CONTAINER(overlay), frame);
  return overlay;
}

} // namespace

GroupBox::GroupBox() : GroupBox(gtk_frame_new(nullptr)) {}

GroupBox::GroupBox(GtkWidget *frame) : DesktopUIControl(frame, WrapInOverlay(frame)) {
  label_ = gtk_label_new("");
  gtk_frame_set_label_widget(GTK_FRAME(NativeWidget()), label_);
  layout_ = NewAnchorLayout(this);
  gui_internal::AddControlLayer(OuterWidget(), layout_);
  UpdateCaption();
}

GroupBox::~GroupBox() = default;

GtkWidget *GroupBox::ChildContainer(int) {
  return layout_;
}

void GroupBox::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  UpdateCaption();
}

void GroupBox::SetBold(bool v) {
  bold_ = v;
  UpdateCaption();
}

void GroupBox::SetFontSize(double size) {
  fontSize_ = size;
  UpdateCaption();
}

void GroupBox::UpdateCaption() {
  gtk_label_set_text(GTK_LABEL(label_), caption_.c_str());
  // An empty caption leaves no gap in the frame's top line.
  gtk_widget_set_visible(label_, !caption_.empty());
  PangoAttrList *attrs = pango_attr_list_new();
  if (bold_)
    pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (fontSize_ > 0)
    pango_attr_list_insert(attrs, pango_attr_size_new(static_cast<int>(fontSize_ * PANGO_SCALE)));
  gtk_label_set_attributes(GTK_LABEL(label_), attrs);
  pango_attr_list_unref(attrs);
}

} // namespace platform
