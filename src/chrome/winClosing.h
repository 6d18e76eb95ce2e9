#pragma once
// The exit window: "Zentavo Studio is closing..." for four seconds, centred across the main
// screen and without a close box. Its timer then removes the tray icon, closes it and ends the
// run (QuitPath::EndRun); nothing cancels from there on.
#include <memory>

#include "platform/gui/DesktopWindow.h"
#include "platform/sys/Timer.h"

class KQLocalization;
namespace platform {
class Label;
}

class winClosing : public platform::DesktopWindow {
public:
  static constexpr int kShowMilliseconds = 4000;
  winClosing();
  std::shared_ptr<platform::Label> lblClosing;
  platform::Timer tmrClose;
  std::shared_ptr<KQLocalization> KQLocalize;
  // The code the run ends with.
  int ExitCode = 0;

  void tmrClose_Action();
};

// The exit window's one instance, made (not shown) on first use.
std::shared_ptr<class winClosing> winClosing();
