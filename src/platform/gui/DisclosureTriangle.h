#pragma once
// A small triangle that opens and closes: pointing sideways while closed, down while open. A
// click flips its Value and raises Pressed.
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class DisclosureTriangle : public DesktopUIControl {
public:
  enum class Facings { Right = 0, Left = 1 };

  DisclosureTriangle();
  ~DisclosureTriangle() override;
  std::string ClassName() const override { return "DisclosureTriangle"; }

  // true: open. Setting it raises no Pressed.
  bool Value() const { return value_; }
  void SetValue(bool open);
  Facings Facing() const { return facing_; }
  void SetFacing(Facings f);
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool v);

  // Flips the value as a click does (nothing when disabled or hidden).
  void Press();

  std::function<void()> Pressed;

  // Internal: the toolkit's drawing and click.
  void Draw(cairo_t *cr, int width, int height);

private:
  bool value_ = false;
  Facings facing_ = Facings::Right;
  bool allowFocus_ = false;
};

} // namespace platform
