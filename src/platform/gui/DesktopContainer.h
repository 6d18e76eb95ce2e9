#pragma once
// A container control: a plain area, transparent or filled with a colour, that holds controls of
// its own. Controls added into it keep window coordinates and follow its edges by their locks.
#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"

typedef struct _GtkCssProvider GtkCssProvider;

namespace platform {

class DesktopContainer : public DesktopUIControl {
public:
  DesktopContainer();
  ~DesktopContainer() override;
  std::string ClassName() const override { return "DesktopContainer"; }

  bool HasBackgroundColor() const { return hasBackgroundColor_; }
  void SetHasBackgroundColor(bool v);
  const Color &BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color &c);

  // Every panel index gives the container's one layout.
  GtkWidget *ChildContainer(int panelIndex) override;

private:
  explicit DesktopContainer(GtkWidget *layout);
  void UpdateBackground();
  GtkCssProvider *css_ = nullptr;
  bool hasBackgroundColor_ = false;
  Color backgroundColor_{255, 255, 255};
};

} // namespace platform
