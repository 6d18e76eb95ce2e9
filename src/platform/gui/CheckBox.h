/*
 * A captioned check box with a third, indeterminate state, which Value() reports as false.
 */
#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class CheckBox : public DesktopUIControl {
public:
  enum class VisualStates { Unchecked, Checked, Indeterminate };

  CheckBox();
  std::string ClassName() const override { return "CheckBox"; }

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Value() const;
  void SetValue(bool v); // raises ValueChanged when it changes
  VisualStates VisualState() const;
  void SetVisualState(VisualStates s);

  // Follows Value(), not VisualState(): going from Unchecked to Indeterminate or back raises
  // nothing, since both read as false.
  std::function<void()> ValueChanged;

  // Points; 0: the system size.
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);

private:
  void UpdateFont();
  double fontSize_ = 0;
  std::string caption_;
};

} // namespace platform
