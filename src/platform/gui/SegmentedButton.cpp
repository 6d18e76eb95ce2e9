/*
 * Shows a row of linked GTK toggle buttons, one for each Segment, and keeps the selection itself.
 * The vectors segments_ and buttons_ run in parallel, so an index means the same place in both and
 * each insertion or removal must touch both. Changes are made to the segments first and SyncButton
 * then copies them to the widgets. A user's press comes back through HandleToggled, which applies
 * the selection style before it raises Pressed.
 */
#include "platform/gui/SegmentedButton.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnToggled(GtkToggleButton *button, gpointer self) {
  Runtime::CallGuarded(
      [&] { static_cast<SegmentedButton *>(self)->HandleToggled(GTK_WIDGET(button)); });
}

} // namespace

// ---- Segment ----

Segment::Segment(std::string caption) : caption_(std::move(caption)) {}

// A segment without an owner just keeps its new values, and they are shown once it is added to a
// button.
void Segment::Changed() {
  if (owner_)
    owner_->SegmentChanged(*this);
}

void Segment::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}
void Segment::SetIcon(std::shared_ptr<Picture> icon) {
  icon_ = std::move(icon);
  Changed();
}
// The owner has the last word: SelectOne deselects the other segments, and SelectNone turns the
// flag off again.
void Segment::SetSelected(bool selected) {
  selected_ = selected;
  Changed();
}
void Segment::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}
void Segment::SetWidth(int width) {
  // Zero means the button's natural width, and negative widths become zero.
  width_ = std::max(0, width);
  Changed();
}

// ---- SegmentedButton ----

SegmentedButton::SegmentedButton() : DesktopUIControl(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)) {
  gtk_style_context_add_class(gtk_widget_get_style_context(NativeWidget()), "linked");
}

SegmentedButton::~SegmentedButton() {
  // Segments are shared and may outlive the control, so their plain back pointers are cleared.
  for (auto &segment : segments_)
    segment->owner_ = nullptr;
  for (GtkWidget *button : buttons_)
    g_signal_handlers_disconnect_by_data(button, this);
}

std::shared_ptr<Segment> SegmentedButton::SegmentAt(int index) const {
  if (index < 0 || index >= SegmentCount())
    return nullptr;
  return segments_[static_cast<size_t>(index)];
}

void SegmentedButton::AddSegment(const std::shared_ptr<Segment> &segment) {
  AddSegmentAt(SegmentCount(), segment);
}

void SegmentedButton::AddSegmentAt(int index, const std::shared_ptr<Segment> &segment) {
  // All checks come before the first change, so an exception leaves the control and the segment as
  // they were. An index equal to the count appends.
  if (!segment)
    throw NilObjectException("No segment to add.");
  if (segment->owner_)
    throw InvalidArgumentException("The segment already belongs to a segmented button.");
  if (index < 0 || index > SegmentCount())
    throw OutOfBoundsException("Segment index " + std::to_string(index) + " is out of range.");
  segment->owner_ = this;
  segments_.insert(segments_.begin() + index, segment);
  GtkWidget *button = gtk_toggle_button_new();
  gtk_widget_set_can_focus(button, FALSE);
  g_signal_connect(button, "toggled", G_CALLBACK(OnToggled), this);
  gtk_box_pack_start(GTK_BOX(NativeWidget()), button, FALSE, FALSE, 0);
  // pack_start puts the new button at the end, so it is moved to match its place in the vectors.
  gtk_box_reorder_child(GTK_BOX(NativeWidget()), button, index);
  gtk_widget_show(button);
  buttons_.insert(buttons_.begin() + index, button);
  if (selectionStyle_ == SelectionStyles::SelectOne && segment->selected_)
    Select(index);
  SyncButton(static_cast<size_t>(index));
}

void SegmentedButton::RemoveSegmentAt(int index) {
  if (index < 0 || index >= SegmentCount())
    throw OutOfBoundsException("Segment index " + std::to_string(index) + " is out of range.");
  size_t i = static_cast<size_t>(index);
  // Without an owner the segment can be added again, here or to another control. The selected
  // index is searched for on demand, so it needs no correction when later segments move down.
  segments_[i]->owner_ = nullptr;
  g_signal_handlers_disconnect_by_data(buttons_[i], this);
  gtk_widget_destroy(buttons_[i]);
  segments_.erase(segments_.begin() + index);
  buttons_.erase(buttons_.begin() + index);
}

void SegmentedButton::RemoveAllSegments() {
  // Removing from the end leaves the remaining indexes unchanged.
  while (SegmentCount() > 0)
    RemoveSegmentAt(SegmentCount() - 1);
}

void SegmentedButton::SetSelectionStyle(SelectionStyles style) {
  selectionStyle_ = style;
  if (style == SelectionStyles::SelectNone) {
    for (auto &segment : segments_)
      segment->selected_ = false;
  } else if (style == SelectionStyles::SelectOne) {
    // Only the first selected segment stays so: with 1 and 3 selected, 1 remains. With none
    // selected the index is -1 and nothing gets selected.
    Select(SelectedSegmentIndex());
  }
  for (size_t i = 0; i < segments_.size(); ++i)
    SyncButton(i);
}

int SegmentedButton::SelectedSegmentIndex() const {
  for (size_t i = 0; i < segments_.size(); ++i)
    if (segments_[i]->selected_)
      return static_cast<int>(i);
  return -1;
}

void SegmentedButton::SetSelectedSegmentIndex(int index) {
  // -1 stands for no selection. The range is checked even under SelectNone, which then turns every
  // valid index into -1.
  if (index < -1 || index >= SegmentCount())
    throw OutOfBoundsException("Segment index " + std::to_string(index) + " is out of range.");
  if (selectionStyle_ == SelectionStyles::SelectNone)
    index = -1;
  // Under SelectMany too, this leaves the given segment as the only selected one. Pressed is not
  // raised.
  Select(index);
  for (size_t i = 0; i < segments_.size(); ++i)
    SyncButton(i);
}

std::shared_ptr<Segment> SegmentedButton::SelectedSegment() const {
  return SegmentAt(SelectedSegmentIndex());
}

// Changes only the segments' flags, and -1 matches none of them. Callers bring the widgets up to
// date with SyncButton.
void SegmentedButton::Select(int index) {
  for (size_t i = 0; i < segments_.size(); ++i)
    segments_[i]->selected_ = static_cast<int>(i) == index;
}

void SegmentedButton::ResizeSegmentsToFit() {
  if (segments_.empty())
    return;
  int count = SegmentCount();
  int each = Width() / count;
  int rest = Width() - each * count;
  for (int i = 0; i < count; ++i) {
    // The last segment takes the remainder: a width of 100 over three segments gives 33, 33 and
    // 34. Writing width_ directly avoids a pass through SegmentChanged for each one.
    segments_[static_cast<size_t>(i)]->width_ = each + (i == count - 1 ? rest : 0);
    SyncButton(static_cast<size_t>(i));
  }
}

void SegmentedButton::SegmentChanged(Segment &segment) {
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i].get() != &segment)
      continue;
    // Selecting one segment can deselect another, so every button is synced. In the other cases
    // only this segment's button can differ.
    if (segment.selected_ && selectionStyle_ == SelectionStyles::SelectOne) {
      Select(static_cast<int>(i));
      for (size_t j = 0; j < segments_.size(); ++j)
        SyncButton(j);
    } else {
      if (selectionStyle_ == SelectionStyles::SelectNone)
        segment.selected_ = false;
      SyncButton(i);
    }
    return;
  }
}

void SegmentedButton::SyncButton(size_t index) {
  const Segment &segment = *segments_[index];
  GtkWidget *button = buttons_[index];
  // gtk_toggle_button_set_active emits toggled when the state changes. The flag makes
  // HandleToggled ignore that, or a change made by code would count as a press.
  syncing_ = true;
  GtkWidget *child = gtk_bin_get_child(GTK_BIN(button));
  if (child)
    gtk_widget_destroy(child);
  // The icon shows only when there is no caption; with both set, the caption wins.
  if (segment.icon_ && segment.caption_.empty()) {
    auto image = segment.icon_->BestImageForScale(gtk_widget_get_scale_factor(button));
    GtkWidget *picture =
        gtk_image_new_from_surface(image ? image->Surface() : segment.icon_->Surface());
    gtk_container_add(GTK_CONTAINER(button), picture);
    gtk_widget_show(picture);
  } else {
    GtkWidget *label = gtk_label_new(segment.caption_.c_str());
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_container_add(GTK_CONTAINER(button), label);
    gtk_widget_show(label);
  }
  // GTK takes -1 as no request, so the width then follows the content.
  gtk_widget_set_size_request(button, segment.width_ > 0 ? segment.width_ : -1, -1);
  gtk_widget_set_sensitive(button, segment.enabled_);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), segment.selected_);
  syncing_ = false;
}

void SegmentedButton::PressSegment(int index) {
  if (index < 0 || index >= SegmentCount() || !Enabled())
    return;
  if (!segments_[static_cast<size_t>(index)]->enabled_)
    return;
  // The click flips the toggle button and so reaches HandleToggled, the same way as a press by the
  // user.
  gtk_button_clicked(GTK_BUTTON(buttons_[static_cast<size_t>(index)]));
}

void SegmentedButton::HandleToggled(GtkWidget *button) {
  if (syncing_)
    return;
  auto found = std::find(buttons_.begin(), buttons_.end(), button);
  if (found == buttons_.end())
    return;
  int index = static_cast<int>(found - buttons_.begin());
  Segment &segment = *segments_[static_cast<size_t>(index)];
  // GTK has already flipped the button by now, so its state is not consulted; the new selection is
  // worked out from the segments alone.
  switch (selectionStyle_) {
  case SelectionStyles::SelectOne:
    Select(index); // pressing the selected segment keeps it selected
    break;
  case SelectionStyles::SelectMany:
    segment.selected_ = !segment.selected_;
    break;
  case SelectionStyles::SelectNone:
    segment.selected_ = false;
    break;
  }
  // Puts back what the style does not allow: under SelectOne, a press on the selected segment had
  // switched its button off, and this switches it on again.
  for (size_t i = 0; i < segments_.size(); ++i)
    SyncButton(i);
  // Raised after the widgets match, and for every press that gets here, even one that left the
  // selection as it was.
  if (Pressed)
    Pressed(index);
}

} // namespace platform
