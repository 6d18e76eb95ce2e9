/*
 * Ties a signing window's life to its events: opening makes the localisation object, and closing
 * marks the instance as used up, runs the subclass's hook and then drops that object.
 */
#include "signing/SigningWindow.h"

#include "localization/KQLocalization.h"
#include "signing/SigningSettings.h"

SigningWindow::SigningWindow(std::string windowKey) : windowKey_(std::move(windowKey)) {}

SigningWindow::~SigningWindow() = default;

void SigningWindow::BindWindowEvents() {
  // The window owns these handlers, so a shared pointer captured in them would keep it alive
  // forever. shared_from_this also needs an existing shared owner, which rules out a call from the
  // constructor.
  std::weak_ptr<SigningWindow> weak = std::static_pointer_cast<SigningWindow>(shared_from_this());
  Opening = [weak] {
    if (auto self = weak.lock())
      self->Event_Opening();
  };
  Closed = [weak] {
    if (auto self = weak.lock()) {
      // Set before the hook, so that ExistingIn no longer hands out this window while WindowClosed
      // runs.
      self->closed_ = true;
      self->WindowClosed();
      self->KQLocalize.reset();
    }
  };
}

void SigningWindow::Event_Opening() {
  const platform::FolderItem data = SigningSettings::DataFolder();
  if (!data.IsEmpty())
    KQLocalize = std::make_shared<KQLocalization>(shared_from_this(), data.Child("localization"),
                                                  windowKey_, SigningSettings::Language());
}

std::string SigningWindow::Localized(const std::string &key, const std::string &english) {
  // Without a data folder, or before opening and after closing, there is no localisation object
  // and the English text is used.
  return KQLocalize ? KQLocalize->LocalizeString(key, english) : english;
}

void SigningWindow::SetFixedFrame(const std::string &title, int width, int height, Types type,
                                  Placements placement) {
  SetBackgroundColor(platform::Color(255, 255, 255));
  SetTitle(title);
  SetWidth(width);
  SetHeight(height);
  SetType(type);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetFullScreen(false);
  SetPlacement(placement);
  SetHasBackgroundColor(false);
}
