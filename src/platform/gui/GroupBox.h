#pragma once
// A framed group with a caption; the controls added into it live in its own anchor layout.
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class GroupBox : public DesktopUIControl {
public:
  GroupBox();
  ~GroupBox() override;
  std::string ClassName() const override { return "GroupBox"; }

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Bold() const { return bold_; }
  void SetBold(bool v);
  double FontSize() const { return fontSize_; } // points; 0: the default size
  void SetFontSize(double size);

  // Every panel index gives the one layout inside the frame.
  GtkWidget *ChildContainer(int panelIndex) override;

private:
  explicit GroupBox(GtkWidget *frame);
  void UpdateCaption();
  GtkWidget *label_ = nullptr;
  GtkWidget *layout_ = nullptr;
  std::string caption_;
  bool bold_ = false;
  double fontSize_ = 0;
};

} // namespace platform
