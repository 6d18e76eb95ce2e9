#pragma once
#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"

namespace platform {

// A filled, bordered rectangle (optionally with round corners). It holds controls of its own,
// painted above it, which follow its enabled and visible state.
class Rectangle : public DesktopUIControl {
public:
  Rectangle();
  std::string ClassName() const override { return "Rectangle"; }
  GtkWidget *ChildContainer(int panelIndex) override;

  const Color &FillColor() const { return fill_; }
  void SetFillColor(const Color &c);
  const Color &BorderColor() const { return border_; }
  void SetBorderColor(const Color &c);
  int BorderThickness() const { return borderThickness_; }
  void SetBorderThickness(int t);
  int CornerSize() const { return cornerSize_; } // 0: square corners
  void SetCornerSize(int s);

private:
  explicit Rectangle(GtkWidget *layout);
  Color fill_{255, 255, 255};
  Color border_{0, 0, 0};
  int borderThickness_ = 1;
  int cornerSize_ = 0;
};

} // namespace platform
