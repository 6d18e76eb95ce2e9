/*
 * Wraps a GTK scroll bar whose adjustment holds the value, while the limits and steps live in the
 * object. Each setter of a limit or step stores its number and has UpdateAdjustment push the whole
 * set to the toolkit. Changes by the user and by code both reach HandleValueChanged, which raises
 * ValueChanged when the rounded value differs from the last one reported.
 */
#include "platform/gui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
void OnValueChanged(GtkRange *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<ScrollBar *>(self)->HandleValueChanged(); });
}

void OnAllocate(GtkWidget *w, GdkRectangle *a, gpointer) {
  Runtime::CallGuarded([&] {
    // A square allocation counts as horizontal. The orientation is set only when it differs, since
    // setting it queues another resize.
    auto o = a->height > a->width ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL;
    if (gtk_orientable_get_orientation(GTK_ORIENTABLE(w)) != o)
      gtk_orientable_set_orientation(GTK_ORIENTABLE(w), o);
  });
}
} // namespace

ScrollBar::ScrollBar()
    : DesktopUIControl(
          gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, gtk_adjustment_new(0, 0, 100, 1, 20, 0))) {
  g_signal_connect(NativeWidget(), "value-changed", G_CALLBACK(OnValueChanged), this);
  g_signal_connect(NativeWidget(), "size-allocate", G_CALLBACK(OnAllocate), nullptr);
  UpdateAdjustment();
}

int ScrollBar::Value() const {
  return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(NativeWidget()))));
}

void ScrollBar::SetValue(int v) {
  // A maximum below the minimum counts as equal to it: with 50 and 20 the value can only be 50.
  gtk_range_set_value(GTK_RANGE(NativeWidget()),
                      std::clamp(v, minimum_, std::max(minimum_, maximum_)));
}

void ScrollBar::SetMinimum(int m) {
  minimum_ = m;
  UpdateAdjustment();
}

void ScrollBar::SetMaximum(int m) {
  maximum_ = m;
  UpdateAdjustment();
}

void ScrollBar::SetLineStep(int s) {
  lineStep_ = std::max(1, s);
  UpdateAdjustment();
}

void ScrollBar::SetPageStep(int s) {
  pageStep_ = std::max(1, s);
  UpdateAdjustment();
}

bool ScrollBar::IsVertical() const {
  // A widget not yet laid out has an allocated width of 1, so until then the control's own size
  // decides.
  if (gtk_widget_get_allocated_width(NativeWidget()) > 1)
    return gtk_orientable_get_orientation(GTK_ORIENTABLE(NativeWidget())) ==
           GTK_ORIENTATION_VERTICAL;
  return Height() > Width();
}

void ScrollBar::UpdateAdjustment() {
  GtkAdjustment *adj = gtk_range_get_adjustment(GTK_RANGE(NativeWidget()));
  int maxV = std::max(minimum_, maximum_);
  // The framework's Maximum is the largest value; the toolkit's upper bound counts the page.
  gtk_adjustment_configure(adj, std::clamp(Value(), minimum_, maxV), minimum_, maxV, lineStep_,
                           pageStep_, 0);
  // Configuring may already have emitted value-changed, in which case this call finds nothing new.
  // Lowering the maximum from 100 to 50 with the value at 80 thus raises ValueChanged once, with
  // 50.
  HandleValueChanged();
}

void ScrollBar::HandleValueChanged() {
  // The toolkit's value is fractional: a drag from 10.2 to 10.4 rounds to 10 both times and raises
  // nothing.
  int v = Value();
  if (v == lastValue_)
    return;
  lastValue_ = v;
  if (ValueChanged)
    ValueChanged();
}

} // namespace platform
