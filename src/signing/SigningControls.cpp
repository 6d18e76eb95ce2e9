/*
 * Makes labels, fields and buttons for a window, and switches controls off for a while. Each maker
 * names its control, adds it to the window under the given parent and returns the shared pointer
 * for the caller to go on with. HeldButtons pairs every control it is given with its enabled
 * state, so that Release can restore exactly what Hold found.
 */
#include "signing/SigningControls.h"

namespace signing_controls {

std::shared_ptr<platform::Label> AddLabel(platform::DesktopWindow &window, const std::string &name,
                                          const std::shared_ptr<platform::DesktopUIControl> &parent,
                                          int left, int top, int width, int height,
                                          const std::string &text) {
  auto l = std::make_shared<platform::Label>();
  l->SetName(name);
  window.AddControl(l, parent);
  l->SetTextColor(platform::Color(0, 0, 0));
  l->SetBounds(left, top, width, height);
  l->SetText(text);
  l->SetTextAlignment(platform::TextAlignments::Right);
  l->SetMultiline(false);
  l->SetSelectable(false);
  l->SetTabStop(false);
  return l;
}

std::shared_ptr<platform::TextField>
AddField(platform::DesktopWindow &window, const std::string &name,
         const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top, int width,
         int height, int tabIndex, bool password, const std::string &text) {
  auto f = std::make_shared<platform::TextField>();
  f->SetName(name);
  window.AddControl(f, parent);
  f->SetBackgroundColor(platform::Color(255, 255, 255));
  f->SetTextColor(platform::Color(0, 0, 0));
  f->SetBounds(left, top, width, height);
  f->SetTabIndex(tabIndex);
  f->SetPassword(password);
  f->SetText(text);
  return f;
}

std::shared_ptr<platform::PushButton>
AddButton(platform::DesktopWindow &window, const std::string &name,
          const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top, int width,
          int height, int tabIndex, const std::string &caption) {
  auto b = Add<platform::PushButton>(window, name, parent, left, top, width, height, tabIndex);
  b->SetCaption(caption);
  return b;
}

} // namespace signing_controls

// An earlier hold is released first; otherwise its disabled controls would be recorded as disabled
// and stay so after Release. List each control once: a second entry would record the state that
// Hold itself had just set.
void HeldButtons::Hold(const std::vector<std::shared_ptr<platform::DesktopUIControl>> &controls) {
  Release();
  for (const auto &b : controls) {
    held_.emplace_back(b, b->Enabled());
    b->SetEnabled(false);
  }
}

void HeldButtons::Release() {
  for (const auto &[button, enabled] : held_)
    button->SetEnabled(enabled);
  // Emptying the list ends Holding, lets go of the controls and makes a repeated Release do
  // nothing.
  held_.clear();
}
