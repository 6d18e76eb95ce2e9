/*
 * A fixture and its helpers for tests that work the version-tracking window as a user would. SetUp
 * prepares the folders before the application's opening event runs, and TearDown undoes the shared
 * state: scripted answers, open windows, clock and registered application. In between, a test gets
 * the window from Window, chooses commands with Menu or OpenFile, and reads the lists back as
 * texts. Answers to dialogs must be queued before the command that asks for them.
 */
#pragma once
// The version-tracking windows under test: a private application object and data folder, the
// file types registered, strict scripted answers, a fixed clock, and every window closed after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/FileTypes.h"
#include "platform/core/WallClock.h"
#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "testing/TestSupport.h"
#include "versions/winVersionTracking.h"

class VersionsWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    // The file types outlast a single test, so they are set up only when an earlier test has not
    // done so.
    if (!FileTypeGroup1::VersionTracker())
      FileTypeGroup1::Initialize();
    // The framework folder and its version file lie under the same Documents folder that the
    // application is given below, and exist before it opens.
    platform::FolderItem framework = dir.Child("Documents").Child("zentavo-framework");
    framework.Child("localization").CreateFolderRecursive();
    Write(framework.Child("framework.version"), "1");
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    // Nothing here creates this folder, so the application has no seed files to find.
    app->SetSeedFolder(dir.Child("no-seed"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    // Noon on January 1, 2024 makes the release dates that tests expect predictable.
    platform::SetWallClockForTesting(platform::Date(2024, 1, 1, 12).SecondsFrom1970());
  }

  void TearDown() override {
    platform::ScriptedAnswers::Reset();
    // Changed windows would ask before they close.
    for (auto &w : platform::DesktopWindow::Windows()) {
      // The flag is cleared before Close, so no question comes up that has no scripted answer left
      // after the reset.
      if (auto vt = std::dynamic_pointer_cast<class winVersionTracking>(w))
        vt->SetDirty(false);
      w->Close();
    }
    // Lets pending events run while the application object is still registered.
    platform::testing::ProcessEvents();
    platform::SetWallClockForTesting(std::nullopt);
    DesktopApplication::Register(nullptr);
  }

  // The shared window, shown and laid out.
  std::shared_ptr<class winVersionTracking> Window() {
    auto w = winVersionTracking();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 1024, 550));
    return w;
  }

  // Chooses a menu item of the window's bar; its handler's answer.
  bool Menu(class winVersionTracking &w, const std::string &name) {
    auto item = w.MenuBar()->FindItem(name);
    EXPECT_TRUE(item) << name;
    // Calls the handler directly. A missing item is reported by the expectation above, which does
    // not stop the test, so the null checks are needed; a missing item or handler gives false.
    return item && item->MenuItemSelected && item->MenuItemSelected();
  }

  static void Write(const platform::FolderItem &file, const std::string &text) {
    // Binary mode writes the bytes unchanged, so line ends in a test document reach the file as
    // given.
    std::ofstream out(file.NativePath(), std::ios::binary);
    out << text;
  }
  static std::string Read(const platform::FolderItem &file) {
    std::ifstream in(file.NativePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string TestData(const std::string &name) {
    return Read(
        platform::FolderItem(std::string(ZS_SOURCE_DIR) + "/src/versions/testdata/" + name));
  }

  std::vector<std::string> VersionTexts(class winVersionTracking &w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.lstVersions->RowCount(); ++i)
      out.push_back(w.lstVersions->CellTextAt(i, 0));
    return out;
  }
  std::vector<std::string> NoteTexts(class winVersionTracking &w) {
    std::vector<std::string> out;
    // Joins the first two columns of each row, so a row of "Fixed" and "a crash" reads "Fixed:a
    // crash".
    for (int i = 0; i < w.lstTracker->RowCount(); ++i)
      out.push_back(w.lstTracker->CellTextAt(i, 0) + ":" + w.lstTracker->CellTextAt(i, 1));
    return out;
  }

  // Opens file through File > Open with the dialog answered.
  bool OpenFile(class winVersionTracking &w, const platform::FolderItem &file) {
    // Queued first, because the dialog is answered while the menu handler runs.
    platform::ScriptedAnswers::QueueFile(file);
    return Menu(w, "FileOpen");
  }

  // Where ZS_SCREENSHOTS names a folder, the window as shown goes there (for looking at it).
  static void Shot(platform::DesktopWindow &w, const std::string &name) {
    const char *folder = std::getenv("ZS_SCREENSHOTS");
    // Without the variable nothing is saved, so ordinary runs leave no pictures behind.
    if (!folder)
      return;
    platform::testing::ProcessEvents();
    if (auto pic = platform::testing::WindowShot(w))
      pic->Save(platform::FolderItem(std::string(folder) + "/" + name + ".png"));
  }

  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  // Declared after the folders and so destroyed before them; the fixture's hold on the application
  // ends while its files still exist.
  std::shared_ptr<class App> app;
};
