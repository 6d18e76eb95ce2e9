/*
 * Checks the picture accessors in two ways. The PictureAccessors tests replace the loader with one
 * that records the file names asked for and can be told to return nothing or to throw, which shows
 * what is kept and what is retried. The other tests use the real loader and the source tree: every
 * listed picture must have its files, an origin in SOURCES.txt that agrees with pins.json and, for
 * the main window's commands, a shape of its own. Kept pictures and the loader are shared by the
 * whole program, so tests reset them around their work.
 */
#include "app/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

namespace {

class PictureAccessors : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    Pictures::ResetForTesting();
    // The lambda holds this, so it must not outlive the fixture; TearDown takes it out again.
    Pictures::SetLoader([this](const std::vector<std::string> &names) {
      // Noted before the failure, so that failed attempts are counted too.
      asked.push_back(names);
      if (failure)
        throw platform::IOException("unreadable");
      return available ? std::make_shared<platform::Picture>(4, 4) : nullptr;
    });
  }
  void TearDown() override {
    Pictures::SetLoader(nullptr);
    Pictures::ResetForTesting();
  }
  std::vector<std::vector<std::string>> asked;
  bool available = true, failure = false;
};

TEST_F(PictureAccessors, KeepTheFirstPictureAndHandOutThatObject) {
  auto first = devices48disabled();
  ASSERT_TRUE(first);
  EXPECT_EQ(devices48disabled(), first);
  EXPECT_NE(devices48(), first);
  EXPECT_EQ(asked,
            (std::vector<std::vector<std::string>>{{"devices48disabled.png"}, {"devices48.png"}}));
}

TEST_F(PictureAccessors, FileNamesKeepTheCaseAndVariantsComeBaseFirst) {
  Stripe20();
  Cube_20();
  documentopen();
  maintenanceicon();
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{
                       {"Stripe20.png"},
                       {"Cube_20.png"},
                       {"documentopen.png", "documentopen@2x.png", "documentopen@3x.png"},
                       {"maintenanceicon.png"}}));
}

TEST_F(PictureAccessors, NothingKeptIsTriedAgainOnEveryCall) {
  available = false;
  EXPECT_FALSE(serveroffline());
  EXPECT_FALSE(serveroffline());
  failure = true;
  EXPECT_THROW(serveroffline(), platform::IOException);
  failure = false;
  available = true;
  auto kept = serveroffline();
  ASSERT_TRUE(kept);
  available = false; // whatever happens to the files now, the kept picture stays
  EXPECT_EQ(serveroffline(), kept);
  // Two empty answers, one failure and one success make four; the last call was served from the
  // kept picture.
  EXPECT_EQ(asked.size(), 4u);
}

TEST(PictureResources, EveryPictureShipsAndLoadsWithItsVariants) {
  testing::InitRuntimeOnce();
  const auto &all = Pictures::All();
  ASSERT_EQ(all.size(), 92u);
  std::set<std::string> names;
  size_t withVariants = 0;
  for (const auto &info : all) {
    names.insert(info.Name);
    withVariants += info.HasVariants;
  }
  // The set is as large as the list only if no name occurs twice.
  EXPECT_EQ(names.size(), 92u);
  EXPECT_EQ(withVariants, 15u);

  // The real loader finds the pictures in the resources folder.
  testing::ScopedEnv resources("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources");
  Pictures::SetLoader(nullptr);
  // Without the reset an accessor could still hand out a picture kept from an earlier test.
  Pictures::ResetForTesting();
  platform::FolderItem folder = platform::FolderItem(ZS_SOURCE_DIR).Child("resources/pictures");
  for (const auto &info : all) {
    for (const std::string &file : Pictures::FileNames(info))
      EXPECT_TRUE(folder.Child(file).Exists()) << file;
  }
  auto logo = slogo128();
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->Width(), 128);
  EXPECT_EQ(logo->ImageCount(), 1u);
  auto open = documentopen();
  ASSERT_TRUE(open);
  EXPECT_EQ(open->ImageCount(), 3u);
  // Asked for a scale of 2, the picture must offer its "@2x" image.
  EXPECT_DOUBLE_EQ(open->BestImageForScale(2)->ScaleFactor(), 2.0);
  EXPECT_EQ(slogo128(), logo);
  // Our own drawing: the logo is opaque in the middle and clear in its corner.
  EXPECT_EQ(logo->PixelAt(64, 64).Alpha, 0);
  EXPECT_EQ(logo->PixelAt(0, 0).Alpha, 255);
  Pictures::ResetForTesting();
}

// The record beside the pictures: "name: studio" or "name: package@version glyph [glyph...]".
std::map<std::string, std::vector<std::string>> PictureSources() {
  const platform::FolderItem folder(ZS_SOURCE_DIR "/resources/pictures");
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string &line :
       platform::Split(platform::ReadTextFile(folder.Child("SOURCES.txt")), "\n")) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos || line.find(' ') < colon)
      continue;
    out[line.substr(0, colon)] = platform::Split(line.substr(colon + 2), " ");
  }
  return out;
}

TEST(PictureSources, EveryPictureIsAGlyphOfAPinnedSetOrOneOfTheStudiosLogos) {
  const platform::FolderItem root(ZS_SOURCE_DIR);
  const auto pins = nlohmann::json::parse(
      platform::ReadTextFile(root.Child("third_party/icons/pins.json")))["packages"];
  const auto sources = PictureSources();
  std::set<std::string> studio;
  for (const auto &info : Pictures::All()) {
    const auto found = sources.find(info.Name);
    ASSERT_NE(found, sources.end()) << info.Name << " is not in SOURCES.txt";
    const auto &words = found->second;
    ASSERT_FALSE(words.empty()) << info.Name;
    if (words[0] == "studio") {
      // Gathered for the comparison with the fixed list below, which fails when a name is added or
      // missing.
      studio.insert(info.Name);
      continue;
    }
    ASSERT_GE(words.size(), 2u) << info.Name;
    const auto at = words[0].find('@');
    ASSERT_NE(at, std::string::npos) << info.Name;
    const std::string package = words[0].substr(0, at), version = words[0].substr(at + 1);
    // Points into pins, which outlives it; it stays null when no package has the name.
    const nlohmann::json *pin = nullptr;
    for (const auto &p : pins)
      if (p["name"] == package)
        pin = &p;
    ASSERT_TRUE(pin) << info.Name << ": " << package << " is not pinned";
    EXPECT_EQ((*pin)["version"], version) << info.Name;
    // A search with rfind from position 0 can only match at the start, so this asks whether the
    // text begins with "sha512-".
    EXPECT_EQ((*pin)["integrity"].get<std::string>().rfind("sha512-", 0), 0u) << package;
    const platform::FolderItem vendored =
        root.Child("third_party/icons").Child(package + "-" + version);
    // Word 0 is the package; each further word is a glyph, which must exist as a file and be
    // listed in the pin.
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string file = "icons/" + words[i] + ".svg";
      EXPECT_TRUE(vendored.Child(file).Exists()) << info.Name << ": " << file;
      const auto &files = (*pin)["files"];
      EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
    }
  }
  // Only the logos, the start button in the logo's green and the two empty pictures are ours.
  EXPECT_EQ(studio, (std::set<std::string>{"ASlogo64", "blank", "qpt_logolongxsmall", "slogo128",
                                           "slogo5121", "slogodisabled", "space", "Starticon48",
                                           "web320"}));
  for (const auto &p : pins) {
    const std::string licence = platform::ReadTextFile(
        root.Child("resources/pictures/licenses").Child(p["name"].get<std::string>() + ".txt"));
    EXPECT_GT(licence.size(), 100u) << p["name"];
  }
}

// Where a glyph is on a 24 x 24 grid: cells whose colour is far from the picture's main colour.
std::vector<bool> GlyphCells(const platform::Picture &pic) {
  // Only nearly opaque pixels vote, so soft edges count for little; the mask drops the alpha byte.
  std::map<uint32_t, int> counts;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if (pic.PixelAt(x, y).Alpha < 64)
        ++counts[pic.PixelAt(x, y).ToInteger() & 0xffffff];
  uint32_t main = 0;
  int most = -1;
  // The map is in order of colour value, so on a tie the lowest value wins and the result is the
  // same on every run.
  for (const auto &[colour, n] : counts)
    if (n > most)
      most = n, main = colour;
  const double mr = (main >> 16 & 255) / 255.0, mg = (main >> 8 & 255) / 255.0,
               mb = (main & 255) / 255.0;
  std::vector<bool> cells(24 * 24);
  for (int cy = 0; cy < 24; ++cy)
    for (int cx = 0; cx < 24; ++cx) {
      // Takes one pixel for each cell: in a picture 48 wide, cell 5 reads column 10, and at 22
      // wide, cell 23 reads column 21. Pictures of different sizes become comparable this way.
      const auto c = pic.PixelAt(cx * pic.Width() / 24, cy * pic.Height() / 24);
      const double far =
          std::abs(c.RedF() - mr) + std::abs(c.GreenF() - mg) + std::abs(c.BlueF() - mb);
      // The difference sums three channels and so runs from 0 to 3; a shade close to the main
      // colour, or a pixel at least half clear, is no glyph.
      cells[cy * 24 + cx] = c.Alpha < 128 && far > 0.6;
    }
  return cells;
}

// The commands of the main window's bars must be told apart by their shapes, not their colours.
TEST(PictureSources, TheMainWindowsCommandPicturesDifferInShape) {
  testing::InitRuntimeOnce();
  testing::ScopedEnv resources("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources");
  Pictures::SetLoader(nullptr);
  Pictures::ResetForTesting();
  const std::vector<std::pair<std::string, std::shared_ptr<platform::Picture>>> commands = {
      {"documentopen", documentopen()},
      {"save", save()},
      {"saveas48", saveas48()},
      {"newpage", newpage()},
      {"designer48", designer48()},
      {"pwa48", pwa48()},
      {"native48", native48()},
      {"build48", build48()},
      {"devices48", devices48()},
      {"serversettings48", serversettings48()},
      {"bugico", bugico()},
      {"helpeditor", helpeditor()},
      {"maintenanceicon", maintenanceicon()},
      {"asset22", asset22()},
      {"color22", color22()},
      {"libraries22", libraries22()},
      {"snippet22", snippet22()},
      {"console20", console20()},
      {"script22", script22()},
      {"fonts22", fonts22()}};
  std::vector<std::vector<bool>> shapes;
  for (const auto &[name, pic] : commands) {
    ASSERT_TRUE(pic) << name;
    shapes.push_back(GlyphCells(*pic));
    // A nearly empty grid would differ from every other and pass the comparison below without
    // proving anything.
    EXPECT_GT(std::count(shapes.back().begin(), shapes.back().end(), true), 20) << name;
  }
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      // Compares the cells both shapes have with those at least one has. With 90 in either, 60 in
      // both pass, since the limit is 63, and 65 fail.
      int both = 0, either = 0;
      for (size_t k = 0; k < shapes[i].size(); ++k) {
        both += shapes[i][k] && shapes[j][k];
        either += shapes[i][k] || shapes[j][k];
      }
      EXPECT_LT(both, either * 0.7)
          << commands[i].first << " and " << commands[j].first << " have almost the same shape";
    }
  Pictures::ResetForTesting();
}

} // namespace
