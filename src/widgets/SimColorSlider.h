#pragma once
// A horizontal slider for one colour channel (0..255) on the drawing canvas: a gradient track
// from ColorLeft to ColorRight framed by grey lines, and a knob of three thin lines. A press sets
// the value where it lands and every accepted drag step follows the pointer; both raise
// ValueChange. It paints into an off-screen picture of its own size and holds no canvas objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "canvas/QRVAdvancedCanvas.h"

class SimColorSlider : public QRVAdvancedCanvas {
public:
  SimColorSlider();
  std::string ClassName() const override { return "SimColorSlider"; }

  // Each setter stores the value unchecked and asks for a repaint; none raises an event.
  platform::Color ColorLeft() const { return mColorleft; }
  void SetColorLeft(platform::Color c);
  platform::Color ColorRight() const { return mColorright; }
  void SetColorRight(platform::Color c);
  // Every repaint sets it back to the knob's grey.
  platform::Color SliderColor() const { return mSlidercolor; }
  void SetSliderColor(platform::Color c);
  int64_t Value() const { return mValue; }
  void SetValue(int64_t v);

  // Redraws the off-screen picture from the properties; the paint pass calls it.
  virtual void Repaint();

  std::function<void(int64_t value)> ValueChange;

  static constexpr platform::Color KnobGrey{0x64, 0x64, 0x64};
  static constexpr platform::Color KnobLight{0xC8, 0xC8, 0xC8};
  static constexpr platform::Color FrameGrey{0xAF, 0xAF, 0xAF};

  // The value a pointer at x stands for, and where the knob of a value stands.
  static int64_t ValueAt(int64_t x, int64_t width);
  static int64_t KnobAt(int64_t value, int64_t width);

protected:
  // The framework's tick count (60 a second) and the pause after an accepted drag step.
  virtual int64_t CurrentTicks() const;
  virtual void PauseAfterStep();

private:
  void Pressed(int64_t x, int64_t y);
  void Dragged(int64_t x, int64_t y);
  void PaintSlider(platform::Graphics &g);
  int64_t Clamp(int64_t x) const;
  static void DrawGradient(platform::Graphics &g, platform::Color colorA, platform::Color colorB,
                           bool vertical);

  int64_t LastX = 0;
  int64_t LastY = 0;
  platform::Color mColorleft{0, 0, 0};
  platform::Color mColorright{0, 0, 0};
  int64_t MouseDownTicks = 0;
  platform::Color mSlidercolor{0, 0, 0};
  int64_t mValue = 0;
  std::shared_ptr<platform::Picture> picBuffer;
};
