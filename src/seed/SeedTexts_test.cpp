// The English texts of the seed against what the localisation engine gathers from each window
// that exists: every window is built hidden over a data folder without language files, so its
// opening writes the en-us files, and those must be the ones resources/localization-gathered
// holds (make-seed builds the seed's en-us folder from them; the other languages are translated
// from that folder by hand).
//
// To refresh them after a window changed, run this test with ZS_GATHER_TEXTS_TO set to
// resources/localization-gathered/en-us, then scripts/make-seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "seed/EveryWindow.h"

using platform::FolderItem;

namespace {

FolderItem Gathered() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("localization-gathered").Child("en-us");
}

// Every window that has a localisation name, by that name.
const std::set<std::string> kWindowKeys = {"main",        "about",          "closing",
                                           "splash",      "updater2",       "newproject",
                                           "views",       "clips",          "add-control",
                                           "add-plugin",  "events",         "licenserequired",
                                           "appsigning",  "keystore",       "vertiontracking",
                                           "vt-editnote", "vt-data-export", "vt-changelog-export",
                                           "commands",    "fonts",          "minifier",
                                           "localizer",   "debug"};
// The windows with a menu bar of their own.
const std::set<std::string> kMenuKeys = {"main", "vertiontracking"};

// Opens a window as showing opens it (its controls, then itself) while its own opening hides it
// again, so it is built without ever being on screen.
void OpenHidden(const std::shared_ptr<platform::DesktopWindow> &window) {
  std::weak_ptr<platform::DesktopWindow> weak = window;
  auto opening = window->Opening;
  window->Opening = [weak, opening] {
    if (opening)
      opening();
    if (auto self = weak.lock())
      self->Hide();
  };
  window->Show();
}

} // namespace

// The tool windows' own fixture: a private application and data folder without language files.
class SeedTexts : public EveryWindowTest {};

TEST_F(SeedTexts, TheGatheredEnglishTextsAreWhatTheWindowsWrite) {
  FolderItem framework = dir.Child("Documents").Child("zentavo-framework");
  winDebug::SetDataFolder(framework);

  // The splash's loader would go on to fill the main window; its texts are all this needs.
  winSplash::Loader = [](class winSplash &) {};

  // Each window is opened hidden; its opening makes the window's localisation object, which
  // writes the files it lacks.
  std::vector<std::shared_ptr<platform::DesktopWindow>> windows;
  windows.push_back(ForEveryWindow([&](const std::shared_ptr<platform::DesktopWindow> &window) {
    OpenHidden(window);
    windows.push_back(window);
  }));
  winDebug::Instance();
  platform::testing::ProcessEvents();

  FolderItem english = framework.Child("localization").Child("en-us");
  ASSERT_TRUE(english.IsFolder());
  std::vector<std::string> written;
  for (const FolderItem &file : english.Children())
    written.push_back(file.Name());

  // Every window wrote its two files, and the windows with a menu bar their menu file.
  std::set<std::string> expected;
  for (const std::string &key : kWindowKeys) {
    expected.insert(key + ".controls.loc");
    expected.insert(key + ".strings.loc");
  }
  for (const std::string &key : kMenuKeys)
    expected.insert(key + ".menu.loc");
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), expected);

  if (const char *to = std::getenv("ZS_GATHER_TEXTS_TO")) {
    FolderItem out(to);
    out.CreateFolderRecursive();
    for (const std::string &name : written)
      platform::WriteFileAtomically(out.Child(name), platform::ReadFileBytes(english.Child(name)));
  }
  std::vector<std::string> kept;
  if (Gathered().IsFolder())
    for (const FolderItem &file : Gathered().Children())
      kept.push_back(file.Name());
  EXPECT_EQ(kept, written)
      << "Z2: the windows write other files than resources/localization-gathered holds";
  for (const std::string &name : written) {
    if (!Gathered().Child(name).Exists())
      continue;
    EXPECT_TRUE(platform::ReadFileBytes(Gathered().Child(name)) ==
                platform::ReadFileBytes(english.Child(name)))
        << "Z2: " << name << " is not what the window writes now";
  }

  windows.clear();
  if (auto debug = winDebug::Existing())
    debug->Close();
  winDebug::SetDataFolder({});
}

// The shipped files replay over windows that fill some texts in themselves: the version and the
// build date follow the translated words, and the view types follow the menu's caption.
TEST_F(SeedTexts, TheShippedTextsKeepWhatTheWindowsFillIn) {
  FolderItem english =
      dir.Child("Documents").Child("zentavo-framework").Child("localization").Child("en-us");
  FolderItem shipped = FolderItem(ZS_SOURCE_DIR)
                           .Child("resources")
                           .Child("zentavo-framework")
                           .Child("localization")
                           .Child("en-us");
  english.CreateFolderRecursive();
  for (const FolderItem &file : shipped.Children())
    platform::WriteFileAtomically(english.Child(file.Name()), platform::ReadFileBytes(file));
  app->SetVersion("1.4.3");
  winSplash::Loader = [](class winSplash &) {};

  auto about = std::make_shared<class winAbout>();
  OpenHidden(about);
  EXPECT_EQ(about->lblVersion->Text(), "Version 1.4.3");
  EXPECT_EQ(about->lblBuilt->Text(), "Built " + app->BuildDate().SQLDateTime());
  auto splash = std::make_shared<class winSplash>();
  OpenHidden(splash);
  EXPECT_EQ(splash->lblVersion->Text(), "Version 1.4.3");
}
