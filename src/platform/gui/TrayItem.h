#pragma once
// An icon in the desktop's notification area.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Picture;

class DesktopTrayItem {
public:
  enum class Causes { LeftMouseButton = 0, RightMouseButton = 1, DoubleClick = 2 };

  DesktopTrayItem();
  virtual ~DesktopTrayItem();
  DesktopTrayItem(const DesktopTrayItem &) = delete;
  DesktopTrayItem &operator=(const DesktopTrayItem &) = delete;

  std::shared_ptr<Picture> Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> pic);
  const std::string &Tooltip() const { return tooltip_; }
  void SetTooltip(std::string text);
  void Show();
  void Hide();
  bool Visible() const { return visible_; }

  std::function<void(Causes cause)> Action;

  // Internal: what the toolkit's clicks end in (tests call these as the toolkit would).
  void RaiseAction(Causes cause);
  void *NativeItem() const { return item_; } // the GtkStatusIcon

private:
  void *item_ = nullptr;
  std::shared_ptr<Picture> icon_;
  std::string tooltip_;
  bool visible_ = false;
};

using TrayItem = DesktopTrayItem;

} // namespace platform
