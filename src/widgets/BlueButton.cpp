#include "widgets/BlueButton.h"

#include "platform/gui/Graphics.h"

BlueButton::BlueButton() {
  platform::DesktopUIControl::MouseEnter = [this] {
    Hover = true;
    Redraw();
  };
  platform::DesktopUIControl::MouseExit = [this] {
    Hover = false;
    Redraw();
  };
  PaintToBack = [this](platform::Graphics &g, const Areas &) { PaintButton(g); };
  // The canvas raises its MouseDown for every press but a contextual click, and only once per
  // press: the drag and the release that follow raise nothing here.
  QRVAdvancedCanvas::MouseDown = [this](const ObjectPtr &, int64_t, int64_t) {
    if (Action)
      Action();
  };
}

void BlueButton::PaintButton(platform::Graphics &g) {
  g.SetDrawingColor(Hover ? HoverColor : NormalColor);
  g.FillRectangle(0, 0, g.Width(), g.Height());
  g.SetDrawingColor(platform::Color(255, 255, 255));
  g.SetFontSize(14);
  double x = g.Width() * 0.5 - g.TextWidth(Caption) * 0.5;
  double y = g.FontSize() * 0.5 + g.Height() * 0.5 - 2;
  g.DrawText(Caption, x, y);
}
