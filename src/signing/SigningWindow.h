#pragma once
// What the two signing windows share: their one instance at a time (made on first use, made
// anew after it closed), the localisation object their opening makes for their window key, and
// messages looked up in it with an English default.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

class SigningWindow : public platform::DesktopWindow {
public:
  ~SigningWindow() override;

  // Makes the localisation object for the window key (the window's opening).
  void Event_Opening();

  std::shared_ptr<KQLocalization> KQLocalize;

protected:
  explicit SigningWindow(std::string windowKey);
  std::string Localized(const std::string &key, const std::string &english);
  // The frame both windows have: a fixed size, only a close box, and the theme's background
  // (their own white is set and then switched off).
  void SetFixedFrame(const std::string &title, int width, int height, Types type,
                     Placements placement);
  // Runs when the window has closed, before its localisation object goes.
  virtual void WindowClosed() {}

  // The instance in slot while it is not closed, else nullptr.
  template <class W> static std::shared_ptr<W> ExistingIn(const std::weak_ptr<W> &slot) {
    auto w = slot.lock();
    return w && !w->closed_ ? w : nullptr;
  }
  // The instance in slot, or a new one built (frame, then controls) and bound to its events.
  template <class W> static std::shared_ptr<W> InstanceIn(std::weak_ptr<W> &slot) {
    if (auto w = ExistingIn(slot))
      return w;
    auto w = std::make_shared<W>();
    slot = w;
    w->Layout();
    w->CreateControls();
    w->BindWindowEvents();
    return w;
  }

private:
  void BindWindowEvents();
  std::string windowKey_;
  bool closed_ = false;
};
