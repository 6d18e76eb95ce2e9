// The English texts of the seed against what the localisation engine gathers from each window
// that exists: every window is built hidden over a data folder without language files, so its
// opening writes the en-us files, and those must be the ones resources/localization-gathered
// holds (make-seed builds the seed's twelve language folders from them).
//
// To refresh them after a window changed, run this test with ZS_GATHER_TEXTS_TO set to
// resources/localization-gathered/en-us, then scripts/make-seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/crash/winDebug.h"
#include "localizer/winLocalizer.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "tools/ToolsTestSupport.h"
#include "tools/winCommands.h"
#include "tools/winGoogleFonts.h"
#include "tools/winMinifier.h"
#include "versions/winExport.h"
#include "versions/winNote.h"
#include "versions/winText.h"
#include "versions/winVersionTracking.h"

using platform::FolderItem;

namespace {

FolderItem Gathered() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("localization-gathered").Child("en-us");
}

} // namespace

// The tool windows' own fixture: a private application and data folder without language files.
class SeedTexts : public ToolWindowTest {};

TEST_F(SeedTexts, TheGatheredEnglishTextsAreWhatTheWindowsWrite) {
  FolderItem framework = dir.Child("Documents").Child("zentavo-framework");
  winDebug::SetDataFolder(framework);

  // Each window's opening makes its localisation object, which writes the files it lacks.
  std::vector<std::shared_ptr<platform::DesktopWindow>> windows;
  auto open = [&](auto window) {
    if (window->Opening)
      window->Opening();
    windows.push_back(window);
  };
  open(std::make_shared<winCommands>());
  open(std::make_shared<winMinifier>());
  open(std::make_shared<winGoogleFonts>());
  open(std::make_shared<class winVersionTracking>());
  open(std::make_shared<winNote>());
  open(std::make_shared<class winExport>());
  open(winText::Create());
  open(std::make_shared<class winLocalizer>());
  winDebug::Instance();
  platform::testing::ProcessEvents();

  FolderItem english = framework.Child("localization").Child("en-us");
  ASSERT_TRUE(english.IsFolder());
  std::vector<std::string> written;
  for (const FolderItem &file : english.Children())
    written.push_back(file.Name());
  EXPECT_FALSE(written.empty());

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
