#pragma once
// The splash window that start-up shows after the language is known: the logo, the product and
// its version, a line and a bar that tell what loading is doing. Once it is on screen it runs the
// loader (SplashLoader), one step per loop turn; at the end it hides itself and shows the main
// window. Closing it while loading ends the run.
#include <functional>
#include <memory>
#include <string>

#include "chrome/SplashUpdateCheck.h"
#include "platform/gui/DesktopWindow.h"

class KQLocalization;
namespace platform {
class ImageViewer;
class Label;
class ProgressBar;
} // namespace platform

class winSplash : public platform::DesktopWindow {
public:
  winSplash();
  ~winSplash() override;

  // Shows a loading step on the status line.
  void SetStatus(const std::string &text);
  // What the status line says during step (1-10), in the window's language.
  std::string StepText(int step) const;
  bool LoaderRan() const { return loaderRan_; }
  // Loading is under way (started and not yet at its end or stopped).
  bool Loading() const { return loaderRan_ && !loaderDone_; }
  bool LoaderDone() const { return loaderDone_; }
  // The number of the last step begun (0 before the first).
  int StepReached() const { return step_; }

  // Replaces the whole loader (tests that only need the windows); unset, the steps run.
  static std::function<void(winSplash &)> Loader;

  std::shared_ptr<platform::ImageViewer> imgLogo;
  std::shared_ptr<platform::Label> lblProduct;
  std::shared_ptr<platform::Label> lblVersion;
  std::shared_ptr<platform::Label> lblStatus;
  std::shared_ptr<platform::ProgressBar> pbLoading;
  std::shared_ptr<KQLocalization> KQLocalize;

  // The start-up update check; its answer is acted on once loading is done.
  SplashUpdateCheck Update;
  // Certificates the update check trusts instead of the system's (a test's own authority), and
  // its time-out in seconds.
  static std::string UpdateCAFile;
  static int UpdateTimeoutSeconds;

private:
  void RunLoader();
  void RunStep(int step);
  void Finish();
  void OfferUpdate();
  bool Stopped() const;
  bool loaderRan_ = false, loaderDone_ = false, mainOnScreen_ = false, offered_ = false;
  int step_ = 0;
};

// The splash window's one instance: made and shown on first use.
std::shared_ptr<class winSplash> winSplash();
