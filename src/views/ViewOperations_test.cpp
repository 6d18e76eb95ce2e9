/*
 * Runs ViewOperations against a real ProjectViews and real files in a temporary folder, then
 * checks rows, entries, messages and the number of change notices. The fixture hooks the two
 * callbacks, so a test can tell a silent refusal from one with a message. Tests that add views
 * directly set the change count back to 0 before the step they measure. The last part covers the
 * pure functions for file names and tab positions with tables of cases.
 */
#include "views/ViewOperations.h"

#include <gtest/gtest.h>

#include "platform/gui/Picture.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

// These sub-folders supply the icons and templates that the tests compare literally, so a type
// added, removed or edited there changes expected results below.
FolderItem ViewTypesFixture() {
  return FolderItem(std::string(ZS_SOURCE_DIR) + "/src/views/testdata/viewtypes");
}

// GoogleTest builds a new fixture for each test, so rows, entries, counts and messages do not
// carry over.
struct ViewsFixture : ::testing::Test {
  ProjectViews views;
  ViewOperations ops{views};
  int changes = 0;
  std::vector<std::string> messages;
  ::testing::TempFolder tmp;

  void SetUp() override {
    views.ViewTypes = ViewTypesFixture();
    views.Changed = [this] { ++changes; };
    // Only the key is kept; the English fallback text is not checked by these tests.
    views.ShowLocalizedMessage = [this](const std::string &key, const std::string &) {
      messages.push_back(key);
    };
  }
  FolderItem File(const std::string &name, const std::string &text) {
    FolderItem f = tmp.Child(name);
    platform::WriteTextFile(f, text);
    return f;
  }
  // The pointer leads into the lstViews vector, so it must not be kept across a call that adds or
  // removes rows. A name that is not listed gives null.
  const ViewRow *Row(const std::string &name) const {
    int r = views.RowOf(name);
    return r < 0 ? nullptr : &views.lstViews[r];
  }
};

TEST_F(ViewsFixture, RenameMovesTheEntriesThatArePresent) {
  views.AddNewView("Home", "Page", "<p/>", "var a;", "p{}", false);
  // Built by hand to look like an imported view: it has markup and a type, but no script, CSS or
  // "_Name" entry.
  views.lstViews.push_back({"imported", nullptr, "tag"});
  views.UserViews["imported_Code"] = "<i/>";
  views.UserViews["imported_Type"] = "Page";
  changes = 0;

  views.SetSelectedIndex(0);
  EXPECT_EQ(ops.RenameSelected("About"), ViewOperations::RenameResult::Renamed);
  EXPECT_EQ(views.lstViews[0].Name, "About");
  EXPECT_EQ(views.UserViews["About_Scripts"], "var a;");
  EXPECT_EQ(views.UserViews["About_Name"], "About");
  EXPECT_EQ(views.UserViews.count("Home_Code"), 0u);
  EXPECT_EQ(changes, 1);

  views.SetSelectedIndex(1);
  EXPECT_EQ(ops.RenameSelected("other"), ViewOperations::RenameResult::Renamed);
  // Asks with count(), because reading through operator[] would create the very entry whose
  // absence is being checked.
  EXPECT_EQ(views.UserViews.count("other_Scripts"), 0u);
  EXPECT_EQ(views.UserViews["other_Code"], "<i/>");
  EXPECT_EQ(views.lstViews[1].Tag, "tag");

  // Taken names, the row's own included, in any letter case; blank text is ignored silently.
  EXPECT_EQ(ops.RenameSelected("OTHER"), ViewOperations::RenameResult::Refused);
  // "about" belongs to the other row, while "OTHER" above is the selected row's own name. Both are
  // refused before any entry moves.
  EXPECT_EQ(ops.RenameSelected("about"), ViewOperations::RenameResult::Refused);
  EXPECT_EQ(ops.RenameSelected("   "), ViewOperations::RenameResult::Ignored);
  // Three calls but two messages: the blank text gave none.
  EXPECT_EQ(messages, (std::vector<std::string>{"ViewAlreadyExists", "ViewAlreadyExists"}));
  // Names the new-view window refuses, refused the same way.
  messages.clear();
  // The NUL case needs its length, or the string would end at "a", which is a valid name. The
  // U+2028 literal is split so that the "b" is not read as another hex digit of the escape.
  for (const std::string &bad : std::vector<std::string>{
           "a/b", "/", "..", ".", "a\tb", std::string("a\0b", 3), "a,b", "x}", "${x}",
           "a\xE2\x80\xA8"
           "b",
           " lead", "trail\xC2\xA0"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ops.RenameSelected(bad), ViewOperations::RenameResult::Refused);
  }
  // One message for each of the twelve names above; a name added to that list must raise this
  // number.
  EXPECT_EQ(messages, std::vector<std::string>(12, "ViewNameInvalid"));
  EXPECT_EQ(views.lstViews[1].Name, "other");
  // Just the two successful renames count; refused and ignored ones do not mark the project.
  EXPECT_EQ(changes, 2);
  views.SetSelectedIndex(-1);
  EXPECT_EQ(ops.RenameSelected("x"), ViewOperations::RenameResult::Ignored);
}

TEST_F(ViewsFixture, TypesOfTheFolderAndAViewsType) {
  EXPECT_EQ(ViewOperations::ViewTypeNames(ViewTypesFixture()),
            (std::vector<std::string>{"Dialog", "Page", "Template"}));
  EXPECT_TRUE(ViewOperations::ViewTypeNames(tmp.Child("missing")).empty());

  views.AddNewView("home", "Page", "<p/>", "s", "c", false);
  EXPECT_NE(views.lstViews[0].Picture, nullptr);
  changes = 0;
  // No selection is set here, so the test relies on AddNewView leaving its new row selected.
  ops.SetSelectedViewType("Dialog");
  EXPECT_EQ(views.UserViews["home_Type"], "Dialog");
  EXPECT_EQ(views.lstViews[0].Tag, "<ons-dialog id=\"$name\">{{content}}</ons-dialog>");
  EXPECT_EQ(views.UserViews["home_Code"], "<p/>");
  ops.SetSelectedViewType("Template"); // a folder without an icon
  // The Dialog icon must be cleared, not left over from the previous type.
  EXPECT_EQ(views.lstViews[0].Picture, nullptr);
  // The fixture has no folder of this name. The template is emptied, yet the change still counts
  // as the third.
  ops.SetSelectedViewType("None");
  EXPECT_EQ(views.lstViews[0].Tag, "");
  EXPECT_EQ(changes, 3);
}

// Edge cases of the name rule: only the first blank becomes "_", and only one ".js" is taken off
// "x.js.js". "README" is its own extension, but ".README" does not occur in it, so the name stays
// whole.
TEST(ViewImportNames, FromFileNames) {
  struct Case {
    const char *file, *name, *extension;
  } cases[] = {
      {"Home Page.html", "home_page", "html"},
      {"My Big View.page", "my_big view", "page"},
      {"INDEX.JS", "index", "JS"},
      {"README", "readme", "README"},
      {"x.js.js", "x.js", "js"},
      {"a.b.css", "a.b", "css"},
      {"memo.", "memo", ""},
      {".js", "", "js"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ViewOperations::ViewNameFromFileName(c.file), c.name) << c.file;
    EXPECT_EQ(ViewOperations::FileExtension(c.file), c.extension) << c.file;
  }
}

TEST_F(ViewsFixture, ImportByExtension) {
  using R = ViewOperations::ImportResult;
  // The script comes before its view on purpose: its entry has to wait under "home_page" until the
  // markup adds the row.
  EXPECT_EQ(ops.AddCodeByType(File("Home Page.js", "js!")), R::Script);
  EXPECT_EQ(ops.AddCodeByType(File("Home Page.html", "<h1/>")), R::View);
  EXPECT_EQ(ops.AddCodeByType(File("Home Page.css", "css!")), R::CSS);
  EXPECT_EQ(ops.AddCodeByType(File("about.dialog", "<d/>")), R::View);
  EXPECT_EQ(ops.AddCodeByType(File("start.htm", "<s/>")), R::View);
  EXPECT_EQ(ops.AddCodeByType(File("t.template", "<t/>")), R::View);
  // Six imports make four rows, because the script and the CSS add none.
  ASSERT_EQ(views.lstViews.size(), 4u);
  EXPECT_EQ(views.UserViews["home_page_Code"], "<h1/>");
  EXPECT_EQ(views.UserViews["home_page_Scripts"], "js!");
  EXPECT_EQ(views.UserViews["home_page_CSS"], "css!");
  EXPECT_EQ(views.UserViews["home_page_Type"], "Page");
  EXPECT_EQ(views.UserViews["about_Type"], "Dialog");
  EXPECT_EQ(views.UserViews["start_Type"], "Page");
  EXPECT_EQ(views.UserViews["t_Type"], "Template");
  EXPECT_EQ(Row("home_page")->Tag, "<ons-page id=\"$name\">{{content}}</ons-page>");
  EXPECT_NE(Row("home_page")->Picture, nullptr);
  // Importing writes no "_Name" entry, unlike renaming.
  EXPECT_EQ(views.UserViews.count("home_page_Name"), 0u);
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(views.SelectedIndex(), -1); // a single import leaves the selection alone

  // A listed name is refused, and its markup stays as it was.
  EXPECT_EQ(ops.AddCodeByType(File("HOME PAGE.dialog", "<x/>")), R::Refused);
  EXPECT_EQ(messages, (std::vector<std::string>{"ViewAlreadyExists"}));
  EXPECT_EQ(views.lstViews.size(), 4u);
  EXPECT_EQ(views.UserViews["home_page_Code"], "<h1/>");
  EXPECT_EQ(views.UserViews["home_page_Type"], "Page");
  // Nothing is left of this name once the extension is off, so it is refused without a message;
  // that is why the list below grows by one, not two.
  EXPECT_EQ(ops.AddCodeByType(File(".page", "<x/>")), R::Refused);
  EXPECT_EQ(ops.AddCodeByType(File("two\nlines.page", "<x/>")), R::Refused);
  EXPECT_EQ(messages, (std::vector<std::string>{"ViewAlreadyExists", "ViewNameInvalid"}));
  // Names the app's navigator would read as a list or an expression, as the new-view window
  // refuses them.
  for (const char *file : {"a,b.html", "x}.page", "${x}.page",
                           "a\xE2\x80\xA8"
                           "b.page"})
    EXPECT_EQ(ops.AddCodeByType(File(file, "<x/>")), R::Refused) << file;
  // The two messages so far plus one for each of the four files in the loop.
  EXPECT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages.back(), "ViewNameInvalid");
  EXPECT_EQ(views.lstViews.size(), 4u);
}

TEST_F(ViewsFixture, DropRestoresTheSelection) {
  views.AddNewView("a", "Page", "", "", "", false);
  views.AddNewView("b", "Page", "", "", "", false);
  views.AddNewView("c", "Page", "", "", "", false);
  views.SetSelectedIndex(1);
  // The empty item in the middle is skipped without ending the drop, so three rows become five.
  ops.DropFiles({File("d.page", "d"), FolderItem(), File("e.page", "e")});
  EXPECT_EQ(views.lstViews.size(), 5u);
  EXPECT_EQ(views.SelectedIndex(), 1);
  views.SetSelectedIndex(-1);
  ops.DropFiles({File("f.page", "f")});
  // Nothing was selected, so the last of six rows is, at index 5.
  EXPECT_EQ(views.SelectedIndex(), 5);

  // Script and CSS alone add no row, so there is no last row to select. No callbacks are set on
  // this object either.
  ProjectViews empty;
  ViewOperations emptyOps(empty);
  emptyOps.DropFiles({File("g.js", "x"), File("g.css", "y")});
  EXPECT_EQ(empty.SelectedIndex(), -1);
  EXPECT_EQ(empty.UserViews["g_Scripts"], "x");
}

TEST_F(ViewsFixture, ExportWritesThreeFilesThatImportReadsBack) {
  // The type is in lower case, so the round trip shows the letter case being ignored on export and
  // "Dialog" coming back on import.
  views.AddNewView("Home Page", "dialog", "<p>\n</p>", "var x;", "", false);
  views.UserViews.erase("Home Page_CSS"); // an absent part is written empty
  FolderItem out = tmp.Child("out");
  out.CreateFolder();
  // A file already there under an export name has to be replaced, not appended to or kept.
  platform::WriteTextFile(out.Child("Home Page.js"), "old");
  ASSERT_TRUE(ops.ExportView("Home Page", out));
  EXPECT_EQ(platform::ReadTextFile(out.Child("Home Page.dialog")), "<p>\n</p>");
  EXPECT_EQ(platform::ReadTextFile(out.Child("Home Page.js")), "var x;");
  EXPECT_EQ(platform::ReadTextFile(out.Child("Home Page.css")), "");

  ProjectViews back;
  ViewOperations backOps(back);
  // The markup sits between its two parts, so the parts must join the view whether they come
  // before or after it.
  backOps.DropFiles(
      {out.Child("Home Page.css"), out.Child("Home Page.dialog"), out.Child("Home Page.js")});
  ASSERT_EQ(back.lstViews.size(), 1u);
  EXPECT_EQ(back.lstViews[0].Name, "home_page");
  EXPECT_EQ(back.UserViews["home_page_Code"], "<p>\n</p>");
  EXPECT_EQ(back.UserViews["home_page_Scripts"], "var x;");
  EXPECT_EQ(back.UserViews["home_page_Type"], "Dialog");
}

TEST(ViewExportNames, TypeExtensionsAndConfinedNames) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ViewOperations::ExportFileNames("home", "Page"),
            (V{"home.page", "home.js", "home.css"}));
  EXPECT_EQ(ViewOperations::ExportFileNames("home", "template")[0], "home.template");
  EXPECT_EQ(ViewOperations::ExportFileNames("home", "DIALOG")[0], "home.dialog");
  EXPECT_EQ(ViewOperations::ExportFileNames("home", "Carousel")[0], "home.page");
  // "../up" is refused for its slash; only the exact names "." and ".." are refused for their
  // dots.
  for (const char *bad : {"", ".", "..", "../up", "a/b", "a\\b"})
    EXPECT_TRUE(ViewOperations::ExportFileNames(bad, "Page").empty()) << bad;
}

TEST_F(ViewsFixture, ExportOfARefusedNameWritesNothing) {
  // Put into the list directly, because renaming and importing would refuse this name.
  views.lstViews.push_back({"../escape", nullptr, {}});
  views.UserViews["../escape_Code"] = "x";
  FolderItem out = tmp.Child("inner");
  out.CreateFolder();
  EXPECT_FALSE(ops.ExportView("../escape", out));
  EXPECT_EQ(out.Count(), 0u);
  // Where "../escape.page" would land when resolved from the inner folder.
  EXPECT_FALSE(tmp.Child("escape.page").Exists());
}

TEST_F(ViewsFixture, MenuRemovalMarksTheProject) {
  views.AddNewView("a", "Page", "", "", "", false);
  changes = 0;
  ops.RemoveSelectedView();
  EXPECT_TRUE(views.lstViews.empty());
  EXPECT_TRUE(views.UserViews.empty());
  EXPECT_EQ(changes, 1);
  // With no view left there is no selection, so this call must not mark the project again.
  ops.RemoveSelectedView();
  EXPECT_EQ(changes, 1);
}

TEST(CodeTabs, ThirdsOfTheStrip) {
  // Width 1001 shows the last offset cut from two thirds (667), not twice the tab width (666).
  // Width 2 gives tabs of width 0, with the last one at 1.
  struct Case {
    int width, tabWidth, left1, left2;
  } cases[] = {{900, 300, 300, 600}, {1000, 333, 333, 666}, {1001, 333, 333, 667}, {2, 0, 0, 1}};
  for (const Case &c : cases) {
    auto tabs = CodeTabLayout(c.width);
    EXPECT_EQ(tabs[0].Left, 0);
    EXPECT_EQ(tabs[1].Left, c.left1) << c.width;
    EXPECT_EQ(tabs[2].Left, c.left2) << c.width;
    EXPECT_EQ(tabs[2].Width, c.tabWidth) << c.width;
  }
  auto tabs = CodeTabLayout(900);
  EXPECT_STREQ(tabs[1].Caption, "View JavaScripts");
  EXPECT_STREQ(tabs[2].Caption, "CSS Styles");
  EXPECT_EQ(CodeTabOfPart("_scripts"), 1);
  EXPECT_EQ(CodeTabOfPart("_CSS"), 2);
  EXPECT_EQ(CodeTabOfPart(""), -1);
}

} // namespace
