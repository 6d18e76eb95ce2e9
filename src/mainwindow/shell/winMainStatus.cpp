// The status bar's report of a long operation.
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/sys/Runtime.h"

// Puts the text and percent on the status bar, then runs DoEvents; zero hides the progress bar,
// while -5 or 100 shows it.
void winMain::SetStatus(const std::string &text, int64_t percent) {
  if (auto bar = Find<platform::ProgressBar>("pProgress")) {
    bar->SetValue(static_cast<double>(percent));
    bar->SetVisible(percent != 0);
  }
  if (auto line = Find<platform::Label>("lStatus"))
    line->SetText(text);
  platform::Runtime::DoEvents();
}
