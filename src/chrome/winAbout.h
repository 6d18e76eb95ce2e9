#pragma once
// The about box: the logo, the product, its version, build date and copyright, and "OK".
#include <memory>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;
namespace platform {
class ImageViewer;
class Label;
class PushButton;
} // namespace platform

class winAbout : public platform::DesktopWindow {
public:
  winAbout();
  std::shared_ptr<platform::ImageViewer> imgLogo;
  std::shared_ptr<platform::Label> lblProduct, lblVersion, lblBuilt, lblCopyright;
  std::shared_ptr<platform::PushButton> cmdOK;
  std::shared_ptr<KQLocalization> KQLocalize;
};

// The about box's one instance, made (not shown) on first use; closing it ends it.
std::shared_ptr<class winAbout> winAbout();
