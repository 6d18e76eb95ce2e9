#pragma once
// For the tests of the start-up and closing windows: a registered application object with a
// data folder of the test's own (laid out from the shipped seed) and strict scripted answers.
#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace testing {

class StudioApp {
public:
  // False without a display (the test then skips).
  bool Open() {
    InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      return false;
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    app = std::make_shared<class App>();
    app->SetVersion("1.4.3");
    DesktopApplication::Register(app);
    app->SetSeedFolder(
        platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    return true;
  }
  ~StudioApp() {
    platform::ScriptedAnswers::Reset();
    if (app && app->Server())
      app->Server()->Close();
    if (app)
      DesktopApplication::Register(nullptr);
  }
  platform::FolderItem Localization() const { return app->FrameworkPath().Child("localization"); }

  IsolatedHome home;
  TempFolder dir;
  std::shared_ptr<class App> app;
};

} // namespace testing
