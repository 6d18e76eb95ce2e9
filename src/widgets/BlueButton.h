#pragma once
// A flat push button on the drawing canvas: one blue, a lighter blue while the pointer is over
// it, and a white caption centred on it. It raises Action at the press, not at the release, and
// holds no canvas objects. It takes the canvas's PaintToBack and MouseDown and the control's
// MouseEnter and MouseExit for itself; the window that places it hears Action instead.
#include <functional>
#include <string>

#include "canvas/QRVAdvancedCanvas.h"

class BlueButton : public QRVAdvancedCanvas {
public:
  BlueButton();
  std::string ClassName() const override { return "BlueButton"; }

  // Plain values: writing one shows at the next repaint.
  bool Hover = false;
  std::string Caption;

  std::function<void()> Action;

  static constexpr platform::Color NormalColor{0x41, 0x97, 0xD1};
  static constexpr platform::Color HoverColor{0x3D, 0xAC, 0xF1};

private:
  void PaintButton(platform::Graphics &g);
};
