/*
 * Checks the three steps from a hovered word to its tool tip, using real files in a temporary
 * folder for the help look-up. The look-up test is one sequence on a single HelpFile: missing,
 * written, rewritten, removed. Its steps depend on their order, because Reads() counts over the
 * whole life of the object.
 */
#include "codepane/KeywordHover.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TestSupport.h"

namespace {

using namespace KeywordHover;

TEST(KeywordHover, CleaningAndSwatchColours) {
  EXPECT_EQ(CleanWord("'\"<a>'"), "a");
  EXPECT_EQ(CleanWord("'\"<>"), "");
  struct Case {
    const char *word;
    std::optional<platform::Color> colour;
  } cases[] = {
      {"#FF0000;", platform::Color::RGB(255, 0, 0)},
      {"#00ff80", platform::Color::RGB(0, 255, 128)},
      {" #0000FF; ", platform::Color::RGB(0, 0, 255)},
      {"#FFF", std::nullopt},      // three digits paint nothing
      {"#FF00AA80", std::nullopt}, // nor eight
      {"#header", std::nullopt},   // an element id
      {"color:#FF0000", std::nullopt},
      {"plain", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SwatchColor(CleanWord(c.word)), c.colour) << c.word;
  // The apostrophes go in CleanWord; SwatchColor alone would refuse this word for its length.
  EXPECT_EQ(SwatchColor(CleanWord("'#FF0000'")), platform::Color::RGB(255, 0, 0));
}

TEST(KeywordHover, ToolTipText) {
  EXPECT_EQ(ToolTip({"alert(x)", "Shows x."}), "alert(x) - Shows x.");
  // One blank side keeps the separator; the tip is empty only when usage and description are both
  // blank.
  EXPECT_EQ(ToolTip({"", "Only text"}), " - Only text");
  EXPECT_EQ(ToolTip({"use", ""}), "use - ");
  EXPECT_EQ(ToolTip({" ", "\t"}), "");
}

TEST(KeywordHover, HelpFileIsReadOnlyWhenItChanged) {
  ::testing::TempFolder dir;
  const platform::FolderItem file = dir.Child("Help.ini");
  HelpFile help;
  EXPECT_EQ(help.Lookup(file, "alert").Usage, ""); // missing file: no help, no read
  EXPECT_EQ(help.Reads(), 0);

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // look-up.
  std::ofstream(file.NativePath()) << "[Alert]\nUsage=alert(text)\nDescription=Shows a box.\n"
                                   << "[#FF0000;]\nUsage=red\n";
  KeywordHelpEntry e = help.Lookup(file, " alert ");
  EXPECT_EQ(e.Usage, "alert(text)");
  EXPECT_EQ(e.Description, "Shows a box.");
  EXPECT_EQ(help.Lookup(file, "#FF0000;").Usage, "red");
  EXPECT_EQ(help.Lookup(file, "unknown").Usage, "");
  // Three look-ups, one of them for an unknown word, share a single read.
  EXPECT_EQ(help.Reads(), 1);

  // A rewrite of another length is seen at the next look-up.
  std::ofstream(file.NativePath()) << "[alert]\nUsage=alert(message)\n";
  EXPECT_EQ(help.Lookup(file, "ALERT").Usage, "alert(message)");
  EXPECT_EQ(help.Lookup(file, "ALERT").Description, "");
  EXPECT_EQ(help.Reads(), 2);

  file.Remove();
  // The entries read before must not answer once the file is gone.
  EXPECT_EQ(help.Lookup(file, "alert").Usage, "");
}

} // namespace
