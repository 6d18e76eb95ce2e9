#pragma once
// How the two signing windows make their controls: each one named, added to the window (or into
// a group), placed and given the looks the windows share (labels in black, fields white with
// black text), before any handler is bound. And the buttons a window holds disabled while one of
// its tools runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"

namespace signing_controls {

template <class T>
std::shared_ptr<T> Add(platform::DesktopWindow &window, const std::string &name,
                       const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top,
                       int width, int height, int tabIndex = 0) {
  auto c = std::make_shared<T>();
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetTabIndex(tabIndex);
  window.AddControl(c, parent);
  return c;
}

// A right-aligned, single-line, black label that takes no focus.
std::shared_ptr<platform::Label> AddLabel(platform::DesktopWindow &window, const std::string &name,
                                          const std::shared_ptr<platform::DesktopUIControl> &parent,
                                          int left, int top, int width, int height,
                                          const std::string &text);
// A bordered field, white with black text.
std::shared_ptr<platform::TextField>
AddField(platform::DesktopWindow &window, const std::string &name,
         const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top, int width,
         int height, int tabIndex, bool password = false, const std::string &text = {});
std::shared_ptr<platform::PushButton>
AddButton(platform::DesktopWindow &window, const std::string &name,
          const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top, int width,
          int height, int tabIndex, const std::string &caption);

} // namespace signing_controls

// Disables controls while a tool runs and gives each back the state it had.
class HeldButtons {
public:
  void Hold(const std::vector<std::shared_ptr<platform::DesktopUIControl>> &controls);
  void Release();
  bool Holding() const { return !held_.empty(); }

private:
  std::vector<std::pair<std::shared_ptr<platform::DesktopUIControl>, bool>> held_;
};
