/*
 * Lets a test drive a ProjectModel through real controls and then check the written file from
 * outside the model. SetUp builds the controls, hands their six containers to the model and
 * collects its message boxes. A test changes controls through the fixture's members, saves or
 * loads through the model, and compares controls, messages or the text that Sqlite returns.
 * Members and containers refer to the same control objects, so neither side needs copying back.
 */
#pragma once
// A window laid out like the studio's settings panes: six containers, the stored controls
// directly inside them and a few that are not stored, bound to a ProjectModel. Plus a reader of
// project files through the sqlite3 command-line tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "project/ProjectModel.h"

namespace projecttest {

using namespace platform;

// Output of the sqlite3 tool for one statement (rows as the tool prints them).
inline std::string Sqlite(const FolderItem &file, const std::string &sql) {
  // The statement travels in a file, so no quoting of the shell can change it.
  std::string script = file.NativePath() + ".sql";
  if (FILE *f = fopen(script.c_str(), "w")) {
    fwrite(sql.data(), 1, sql.size(), f);
    fclose(f);
  }
  // Single quotes keep a path with spaces in one piece. Error output joins the normal output, so a
  // failing statement shows up as text in the result and not as an empty string.
  std::string cmd = "sqlite3 -batch '" + file.NativePath() + "' < '" + script + "' 2>&1";
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p)
    return "popen failed";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  // Waits for the tool to end, so the script is removed only after it has been read.
  pclose(p);
  std::remove(script.c_str());
  return out;
}

// Width and height differ, 4 by 3, so a picture that comes back with its sides swapped can be told
// from the right one.
inline std::shared_ptr<Picture> SmallPicture(Color c) {
  auto pic = std::make_shared<Picture>(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      pic->SetPixelAt(x, y, c);
  return pic;
}

class SettingsWindow : public platform::testing::WindowFixture<900, 700> {
protected:
  // The parent must already exist, so containers are put before their contents. Tops share one
  // scale with the containers: grpDevices starts at 420 and its boxes at 440 and 470.
  template <class C>
  std::shared_ptr<C> Put(const std::string &name, const std::shared_ptr<DesktopUIControl> &parent,
                         int top) {
    auto c = std::make_shared<C>();
    c->SetName(name);
    c->SetBounds(10, top, 160, 22);
    window->AddControl(c, parent);
    return c;
  }
  void SetUp() override {
    WindowFixture::SetUp();
    cAppSettings1 = Put<DesktopContainer>("cAppSettings1", nullptr, 0);
    // Replaces the 160 by 22 that Put gives to whatever it creates; the other containers are
    // resized the same way.
    cAppSettings1->SetBounds(0, 0, 440, 400);
    cAppSettings2 = Put<DesktopContainer>("cAppSettings2", nullptr, 0);
    cAppSettings2->SetBounds(450, 0, 440, 400);
    chkMobileViewport = Put<CheckBox>("chkMobileViewport", cAppSettings1, 10);
    AppIconFullSize = Put<ImageViewer>("AppIconFullSize", cAppSettings1, 40);
    Put<Label>("lblIcon", cAppSettings1, 70);
    chkServiceWorker = Put<CheckBox>("chkServiceWorker", cAppSettings2, 10);
    ServiceWorkerType = Put<TextField>("ServiceWorkerType", cAppSettings2, 40);
    grpSettings1 = Put<GroupBox>("grpSettings1", cAppSettings1, 100);
    grpSettings1->SetBounds(0, 100, 430, 290);
    ApplicationDescription = Put<TextArea>("ApplicationDescription", grpSettings1, 120);
    ApplicationName = Put<TextField>("ApplicationName", grpSettings1, 150);
    Orientation = Put<PopupMenu>("Orientation", grpSettings1, 180);
    for (const char *o : {"any", "landscape", "portrait"})
      Orientation->AddRow(o);
    // Starts on "any"; Language below gets its rows but no selection here.
    Orientation->SetSelectedRowIndex(0);
    Language = Put<ComboBox>("Language", grpSettings1, 210);
    Language->AddRow("en");
    Language->AddRow("de");
    tabServiceWorker = Put<DesktopContainer>("tabServiceWorker", cAppSettings2, 100);
    tabServiceWorker->SetBounds(450, 100, 430, 200);
    Service_Worker = Put<TextArea>("Service_Worker", tabServiceWorker, 120);
    grpDevices = Put<GroupBox>("grpDevices", nullptr, 420);
    grpDevices->SetBounds(0, 420, 440, 120);
    chkPlatforms0 = Put<CheckBox>("chkPlatforms0", grpDevices, 440);
    chkPlatforms1 = Put<CheckBox>("chkPlatforms1", grpDevices, 470);
    grpPlugins = Put<GroupBox>("grpPlugins", nullptr, 420);
    grpPlugins->SetBounds(450, 420, 440, 120);
    lstPluginsInUse = Put<ListBox>("lstPluginsInUse", grpPlugins, 440);
    // Nested containers are listed beside their parents: grpSettings1 lies in cAppSettings1 and
    // tabServiceWorker in cAppSettings2. The order is the one given at the model's field.
    model.SettingsContainers = {cAppSettings1,    cAppSettings2, grpSettings1,
                                tabServiceWorker, grpDevices,    grpPlugins};
    // The only callback set here. With the others unset, status reports are dropped and texts use
    // their fallback, until a test sets its own.
    model.ShowMessage = [this](const std::string &m) { messages.push_back(m); };
  }

  std::shared_ptr<DesktopContainer> cAppSettings1, cAppSettings2, tabServiceWorker;
  std::shared_ptr<GroupBox> grpSettings1, grpDevices, grpPlugins;
  std::shared_ptr<CheckBox> chkMobileViewport, chkServiceWorker, chkPlatforms0, chkPlatforms1;
  std::shared_ptr<ImageViewer> AppIconFullSize;
  std::shared_ptr<TextField> ServiceWorkerType, ApplicationName;
  std::shared_ptr<TextArea> ApplicationDescription, Service_Worker;
  std::shared_ptr<PopupMenu> Orientation;
  std::shared_ptr<ComboBox> Language;
  std::shared_ptr<ListBox> lstPluginsInUse;
  ProjectModel model;
  std::vector<std::string> messages;
  ::testing::TempFolder tmp;
};

} // namespace projecttest
