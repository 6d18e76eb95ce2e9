/*
 * The maximum picks the mode: above 0 the bar shows a fraction, at 0 a timer keeps it pulsing.
 * Both setters store their number and leave the drawing and the timer to Update().
 */
#include "platform/gui/ProgressBar.h"

#include <algorithm>

#include "platform/gui/GtkInternal.h"

namespace platform {

ProgressBar::ProgressBar() : DesktopUIControl(gtk_progress_bar_new()) {
  gtk_widget_set_valign(NativeWidget(), GTK_ALIGN_CENTER);
  Update();
}

ProgressBar::~ProgressBar() {
  // The timer's callback uses this bar, so it must not outlive it.
  Runtime::RemoveSource(pulseTimer_);
}

void ProgressBar::SetValue(double v) {
  value_ = v;
  Update();
}

void ProgressBar::SetMaximumValue(double m) {
  maximum_ = std::max(0.0, m);
  Update();
}

double ProgressBar::Fraction() const {
  if (maximum_ <= 0)
    return 0;
  return std::clamp(value_ / maximum_, 0.0, 1.0);
}

void ProgressBar::Update() {
  if (maximum_ > 0) {
    Runtime::RemoveSource(pulseTimer_);
    // Zero lets the next indeterminate spell start a new timer.
    pulseTimer_ = 0;
    // With a maximum of 100, a value of 150 is stored as 100, so raise the maximum first.
    value_ = std::clamp(value_, 0.0, maximum_);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(NativeWidget()), Fraction());
  } else {
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(NativeWidget()));
    // An indeterminate bar moves for as long as it is one.
    if (!pulseTimer_)
      pulseTimer_ = Runtime::TimeoutAdd(100, [this] {
        gtk_progress_bar_pulse(GTK_PROGRESS_BAR(NativeWidget()));
        return true;
      });
  }
}

} // namespace platform
