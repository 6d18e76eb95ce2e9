#pragma once
// The update offer: this build's version beside the one the update server offers. Continuing
// closes it; "Exit to Install Update" ends the studio so that the user can install the update.
// Nothing is downloaded or run from here.
#include <memory>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;
namespace platform {
class ImageViewer;
class Label;
class PushButton;
} // namespace platform

class winUpdater : public platform::DesktopWindow {
public:
  winUpdater();
  std::shared_ptr<platform::ImageViewer> imgLogo;
  std::shared_ptr<platform::Label> lblTitle, lblCurrent, lblAvailable;
  std::shared_ptr<platform::PushButton> cmdContinue, cmdExit;
  std::shared_ptr<KQLocalization> KQLocalize;
};

// The update window's one instance, made (not shown) on first use; closing it ends it.
std::shared_ptr<class winUpdater> winUpdater();
