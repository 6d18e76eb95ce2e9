#pragma once
// The splash window that start-up shows after the language is known: the logo, the product and
// its version, and a line that tells what loading is doing. One second after it opens it runs
// its loader once.
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"
#include "platform/sys/Timer.h"

namespace platform {
class ImageViewer;
class Label;
} // namespace platform

class winSplash : public platform::DesktopWindow {
public:
  winSplash();

  // Shows a loading step on the status line.
  void SetStatus(const std::string &text);
  bool LoaderRan() const { return loaderRan_; }

  // The loading steps; the catalogues of later parts of the studio hook in here. Run once, one
  // second after the window opened.
  static std::function<void(winSplash &)> Loader;

  std::shared_ptr<platform::ImageViewer> imgLogo;
  std::shared_ptr<platform::Label> lblProduct;
  std::shared_ptr<platform::Label> lblVersion;
  std::shared_ptr<platform::Label> lblStatus;

private:
  void RunLoader();
  platform::Timer loadTimer_;
  bool loaderRan_ = false;
};

// The splash window's one instance: made and shown on first use.
std::shared_ptr<class winSplash> winSplash();
