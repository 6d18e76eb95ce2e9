#include "app/crash/CrashHost.h"

#include "app/App.h"
#include "app/crash/winDebug.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/Runtime.h"

namespace CrashHost {

CrashDump::VersionData Version() {
  CrashDump::VersionData v;
  try {
    class App &app = App();
    v.major = app.MajorVersion();
    v.minor = app.MinorVersion();
    v.nonRelease = app.NonReleaseVersion();
    v.buildDate = app.BuildDate();
  } catch (const platform::RuntimeException &) {
    // Before start-up registered the application object there are no version numbers to tell.
  }
  return v;
}

void ShowMessage(const std::string &text) {
  platform::MessageBox(text);
}

void ShowBugReport(const std::string &text) {
  // Once the run is ending, a modal loop returns before the window could even be painted: an
  // empty window would stand under the dialogs that follow. The dump is written already.
  if (platform::Runtime::QuitRequested())
    return;
  auto window = winDebug::Instance();
  window->txtDebug()->SetText(text);
  window->ShowModal();
}

void AppendToOpenReport(const std::string &text) {
  if (auto window = winDebug::Existing())
    window->txtDebug()->AddText(text);
}

Decision AskQuitOrCancel(bool reportSaved) {
  platform::MessageDialog d;
  d.SetIconType(platform::MessageDialog::IconTypes::Caution);
  d.SetMessage(reportSaved ? "An error has occurred and a bug report was created. You may choose "
                             "to Cancel this warning."
                           : "An error has occurred, and no bug report could be saved. You may "
                             "choose to Cancel this warning.");
  d.SetExplanation("If you don't Cancel this warning, and choose to Quit, you will lose any "
                   "unsaved changes!");
  d.ActionButton->SetCaption("Quit");
  d.ActionButton->SetVisible(true);
  d.ActionButton->SetDefault(true);
  d.CancelButton->SetVisible(true);
  d.AlternateActionButton->SetVisible(false);
  auto pressed = d.ShowModal();
  if (pressed == d.ActionButton)
    return Decision::Quit;
  if (pressed == d.CancelButton)
    return Decision::Cancel;
  return Decision::Other;
}

} // namespace CrashHost
