#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

// Horizontal when wider than tall, vertical otherwise (decided when it is made or resized).
class ScrollBar : public DesktopUIControl {
public:
  ScrollBar();
  std::string ClassName() const override { return "ScrollBar"; }

  int Value() const;
  void SetValue(int v); // clamped to Minimum..Maximum; raises ValueChanged when it changes
  int Minimum() const { return minimum_; }
  void SetMinimum(int m);
  int Maximum() const { return maximum_; }
  void SetMaximum(int m);
  int LineStep() const { return lineStep_; }
  void SetLineStep(int s);
  int PageStep() const { return pageStep_; }
  void SetPageStep(int s);
  bool IsVertical() const;

  std::function<void()> ValueChanged;

  // Internal.
  void HandleValueChanged();

private:
  void UpdateAdjustment();
  int minimum_ = 0, maximum_ = 100, lineStep_ = 1, pageStep_ = 20;
  int lastValue_ = 0;
  bool syncing_ = false;
};

} // namespace platform
