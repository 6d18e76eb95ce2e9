#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class ProgressBar : public DesktopUIControl {
public:
  ProgressBar();
  ~ProgressBar() override;
  std::string ClassName() const override { return "ProgressBar"; }

  double Value() const { return value_; }
  void SetValue(double v); // clamped to 0..MaximumValue
  double MaximumValue() const { return maximum_; }
  void SetMaximumValue(double m); // 0: indeterminate (the bar keeps pulsing)
  double Fraction() const;        // what the bar shows, 0..1

private:
  void Update();
  double value_ = 0, maximum_ = 100;
  unsigned pulseTimer_ = 0;
};

} // namespace platform
