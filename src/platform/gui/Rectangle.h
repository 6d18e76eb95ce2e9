#pragma once
#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"

namespace platform {

// A filled, bordered rectangle (optionally with round corners). Controls added into it lie over
// its fill, in window coordinates like every other control.
class Rectangle : public DesktopUIControl {
public:
  Rectangle();
  ~Rectangle() override;
  std::string ClassName() const override { return "Rectangle"; }

  const Color &FillColor() const { return fill_; }
  void SetFillColor(const Color &c);
  const Color &BorderColor() const { return border_; }
  void SetBorderColor(const Color &c);
  int BorderThickness() const { return borderThickness_; }
  void SetBorderThickness(int t);
  int CornerSize() const { return cornerSize_; } // 0: square corners
  void SetCornerSize(int s);

  GtkWidget *ChildContainer(int panelIndex) override;

private:
  explicit Rectangle(GtkWidget *area);
  GtkWidget *layout_ = nullptr;
  Color fill_{255, 255, 255};
  Color border_{0, 0, 0};
  int borderThickness_ = 1;
  int cornerSize_ = 0;
};

} // namespace platform
