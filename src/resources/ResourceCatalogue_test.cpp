/*
 * Checks the catalogue readers and writers against real files in temporary folders. Most tests
 * build a fresh DataFolder and compare what a loader returns with the files its constructor wrote,
 * so a change to that fixture changes the counts and names expected here. The test with links and
 * odd entries lays out its own tree instead. Tests that write do so in their own folder and read
 * the result back through the same loaders.
 */
#include "resources/ResourceCatalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/ResourcesFixture.h"

using namespace resources;
using resources_testing::DataFolder;
using resources_testing::Put;

namespace {

TEST(ResourceCatalogue, LinesTakeEveryLineEndAndNoFinalEmptyLine) {
  // One text with all three line ends: were CR LF counted as two, an empty line would stand
  // between "a" and "b".
  EXPECT_EQ(TextLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The empty line in the middle counts, the line end after "b" starts nothing.
  EXPECT_EQ(TextLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(TextLines("").empty());
}

TEST(ResourceCatalogue, ToolboxTakesFoldersWithTheirCtlSortedIgnoringCase) {
  DataFolder data;
  auto all = LoadToolboxControls(data.Controls());
  // Of the fixture's entries only Button and card hold a ".ctl" of their own name: Broken has
  // "other.ctl", jquery and ui have only help files, and "loose.ctl" is no folder.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Name, "Button");
  EXPECT_EQ(all[0].Definition, "<button>Go</button>");
  EXPECT_FALSE(all[0].Properties);
  EXPECT_EQ(all[1].Name, "card");
  ASSERT_TRUE(all[1].Properties);
  EXPECT_EQ(*all[1].Properties, "text|string\ntextcolor|string\n");

  // The filter is searched inside the file's text, so "FORMS" finds "Forms, Basic"; card's
  // "layout" does not hold it.
  auto filtered = LoadToolboxControls(data.Controls(), std::string("FORMS"));
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0].Name, "Button");
  EXPECT_TRUE(LoadToolboxControls(data.Controls(), std::string("nothing")).empty());
  EXPECT_TRUE(LoadToolboxControls(data.root.Child("none")).empty());
}

// Links and odd kinds of entry count as they always did: a link to a control folder is a control,
// a ".ctl" that is a folder makes none, a dangling ".ctl" makes one with no text, a dangling
// ".png" is a picture file with no date, a ".props" folder gives no properties, and a dangling
// ".filter" exists but holds nothing (only the empty filter finds it).
TEST(ResourceCatalogue, ToolboxAndClipsTakeLinksAndOddEntriesAsTheyAre) {
  ::testing::TempFolder root;
  const auto controls = root.Child("controls");
  // A link's target is stored as given and resolved from the folder the link lies in:
  // "../elsewhere/Linked" seen from controls leads to elsewhere beside it. A failed ASSERT leaves
  // only this lambda, not the test.
  const auto link = [](const platform::FolderItem &at, const std::string &target) {
    at.Parent().CreateFolderRecursive();
    ASSERT_EQ(symlink(target.c_str(), at.NativePath().c_str()), 0) << at.NativePath();
  };
  Put(root.Child("elsewhere").Child("Linked").Child("Linked.ctl"), "L");
  link(controls.Child("Linked"), "../elsewhere/Linked");
  controls.Child("CtlFolder").Child("CtlFolder.ctl").CreateFolderRecursive();
  link(controls.Child("dangling").Child("dangling.ctl"), "nowhere");
  link(controls.Child("dangling").Child("dangling.png"), "nowhere");
  link(controls.Child("dangling").Child("dangling.filter"), "nowhere");
  Put(controls.Child("Props").Child("Props.ctl"), "P");
  Put(controls.Child("Props").Child("Props.png"), "png");
  Put(controls.Child("Props").Child("Props.filter"), "Forms");
  controls.Child("Props").Child("Props.props").CreateFolder();
  // Neither a plain file nor a link to one may turn up as a control.
  Put(controls.Child("file.txt"), "x");
  link(controls.Child("LinkToFile"), "file.txt");

  auto all = LoadToolboxControls(controls);
  ASSERT_EQ(all.size(), 3u);
  // Ignoring case, "dangling" comes before "Linked"; in byte order the capital L would be first.
  EXPECT_EQ(all[0].Name, "dangling");
  EXPECT_EQ(all[0].Definition, "");
  EXPECT_EQ(all[0].PictureFile, controls.Child("dangling").Child("dangling.png"));
  EXPECT_FALSE(all[0].PictureModified);
  EXPECT_EQ(all[1].Name, "Linked");
  EXPECT_EQ(all[1].Definition, "L");
  EXPECT_TRUE(all[1].PictureFile.IsEmpty());
  EXPECT_EQ(all[2].Name, "Props");
  EXPECT_FALSE(all[2].Properties);
  const auto png = controls.Child("Props").Child("Props.png");
  EXPECT_EQ(all[2].PictureFile, png);
  ASSERT_TRUE(all[2].PictureModified);
  EXPECT_EQ(all[2].PictureModified->SecondsFrom1970(), png.ModificationDate().SecondsFrom1970());
  // The three bytes of "png".
  EXPECT_EQ(all[2].PictureLength, 3);

  // Linked has no ".filter" and the dangling one holds no text, so only Props, with "Forms", is
  // left.
  auto forms = LoadToolboxControls(controls, std::string("forms"));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].Name, "Props");
  // An empty string is still a filter: Linked, which has no ".filter", drops out and two of the
  // three controls remain.
  auto anyFilter = LoadToolboxControls(controls, std::string());
  ASSERT_EQ(anyFilter.size(), 2u);
  EXPECT_EQ(anyFilter[0].Name, "dangling");
  EXPECT_EQ(anyFilter[1].Name, "Props");

  // Clips: a link to a category folder is a category, a dangling link a clip with no text.
  const auto clips = root.Child("clips");
  Put(root.Child("elsewhere").Child("more").Child("b.txt"), "b");
  link(clips.Child("More"), "../elsewhere/more");
  link(clips.Child("base").Child("a.txt"), "nowhere");
  auto categories = LoadClipCategories(clips);
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].Name, "base");
  EXPECT_EQ(categories[0].Clips, (std::vector<std::pair<std::string, std::string>>{{"a.txt", ""}}));
  EXPECT_EQ(categories[1].Name, "More");
  EXPECT_EQ(categories[1].Clips,
            (std::vector<std::pair<std::string, std::string>>{{"b.txt", "b"}}));
}

TEST(ResourceCatalogue, ClipsSkipLooseFilesAndKeepCategoriesInNameOrder) {
  DataFolder data;
  auto categories = LoadClipCategories(data.Clips());
  ASSERT_EQ(categories.size(), 2u);
  // In byte order "Web" would come first, as capitals sort before small letters.
  EXPECT_EQ(categories[0].Name, "base");
  EXPECT_EQ(categories[1].Name, "Web");
  ASSERT_EQ(categories[1].Clips.size(), 2u);
  EXPECT_EQ(categories[1].Clips[0],
            (std::pair<std::string, std::string>{"alert.txt", "alert(1);"}));
  EXPECT_TRUE(LoadClipCategories(data.root.Child("none")).empty());
}

TEST(ResourceCatalogue, LibrariesAreNamedUpToTheFirstDotAndMarkedOnlyForRealHelp) {
  DataFolder data;
  auto libs = LoadLibraryEntries(data.Libraries(), data.Controls());
  // Byte order would put "Zepto" first; ignoring case it is last. It has no help file, so it shows
  // no mark either.
  ASSERT_EQ(libs.size(), 3u);
  EXPECT_EQ(libs[0].Shown, std::string("jquery") + std::string(kHelpMark));
  EXPECT_EQ(libs[0].Text, "<script src=jq></script>");
  EXPECT_EQ(libs[1].Shown, "ui"); // blank help file: no mark
  EXPECT_EQ(libs[2].Shown, "Zepto");
  EXPECT_EQ(LibraryBaseName(libs[0].Shown), "jquery");
  // The mark goes from one side, the outer blanks from the other, and case is ignored. The next
  // check shows that whole names are compared: a beginning such as "jq" is no match.
  EXPECT_TRUE(LibraryNameMatches(libs[0].Shown, " JQuery "));
  EXPECT_FALSE(LibraryNameMatches(libs[0].Shown, "jq"));

  // The first help line has a third field, which is dropped; the second has no bar, so all of it
  // is the title.
  auto help = ParseLibraryHelp(ReadWholeFile(LibraryHelpFile(data.Controls(), "jquery")));
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].Title, "Docs");
  EXPECT_EQ(help[0].Address, "https://api.example.com/");
  EXPECT_EQ(help[1].Title, "no bar");
  EXPECT_EQ(help[1].Address, "");
}

TEST(ResourceCatalogue, DefaultLibrariesWriteTheArrayAndKeepTheOldFileOnFailure) {
  DataFolder data;
  auto file = data.Framework().Child("libraries.default");
  EXPECT_EQ(ReadDefaultLibraries(file), std::vector<std::string>{"Zepto"});
  ASSERT_TRUE(WriteDefaultLibraries(file, {"Zepto", "jquery"}));
  EXPECT_EQ(ReadWholeFile(file), "Zepto\njquery\n");

  // A file that cannot be made (its folder is missing) is a failure, never a success.
  EXPECT_FALSE(WriteDefaultLibraries(data.root.Child("none").Child("libraries.default"), {"x"}));
  // Permission bits do not stop root, so the write below would succeed; the checks above have
  // already run by then.
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into a read-only folder";
  // Takes the write permission from the folder, not from the file: the new text goes into a
  // temporary file first, which cannot be made there.
  chmod(data.Framework().NativePath().c_str(), 0555);
  bool written = WriteDefaultLibraries(file, {"x"});
  // The permission is put back before the result is checked, so the folder is writable again
  // whatever the outcome.
  chmod(data.Framework().NativePath().c_str(), 0755);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadWholeFile(file), "Zepto\njquery\n");
}

TEST(ResourceCatalogue, SmallListsIgnoreBlankLines) {
  DataFolder data;
  // The line is trimmed here, so "  jquery " comes out as "jquery"; the palette lines further down
  // keep their blanks.
  EXPECT_EQ(RequiredLibraryNames("\n  jquery \r\n\r\nmissing1\nmissing2\n"),
            (std::vector<std::string>{"jquery", "missing1", "missing2"}));
  EXPECT_EQ(LoadFilterNames(data.Framework()),
            (std::vector<std::string>{"Forms", "layout", "Media"}));
  // The file has four lines, of which the empty one and the one of two blanks go; "#00ff00 " keeps
  // its last blank.
  EXPECT_EQ(LoadPaletteLines(data.Framework()), (std::vector<std::string>{"#FF0000", "#00ff00 "}));
  auto rules = LoadCSSRuleRows(data.Framework());
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].Property, "color");
  EXPECT_EQ(rules[0].Explanation, "Text colour");
  EXPECT_EQ(rules[0].Tag, "c");
  // The margin line has only two fields; the missing third must read as empty.
  EXPECT_EQ(rules[1].Tag, "");
  EXPECT_TRUE(LoadPaletteLines(data.root.Child("none")).empty());

  // The same line twice is kept twice: two lines from the fixture and two new ones make four.
  ASSERT_TRUE(AppendPaletteLine(data.Framework(), "#123456"));
  ASSERT_TRUE(AppendPaletteLine(data.Framework(), "#123456"));
  auto lines = LoadPaletteLines(data.Framework());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "#123456");
  EXPECT_EQ(lines[3], "#123456");
}

TEST(ResourceCatalogue, OnlyHttpAndHttpsAreWebAddresses) {
  // The two middle cases hold "http" further on in the text: only the beginning may decide.
  struct Case {
    const char *text;
    bool web;
  } cases[] = {{"http://a", true},
               {"  HTTPS://a/b ", true},
               {"smb://x", false},
               {"file:///etc/hostname#http", false},
               {"javascript:http://", false},
               {"", false}};
  for (const auto &c : cases)
    EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

} // namespace
