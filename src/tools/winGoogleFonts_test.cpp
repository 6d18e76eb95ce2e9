/*
 * Drives the font window against a ten-family catalogue and fake main-window views, so that
 * filtering, link building and insertion can be checked without the studio. The fixture installs
 * catalogue, settings and views before a test opens the window, because the catalogue is read at
 * opening. Choosing a row or ticking a box then rebuilds the link, the rule and the sample page,
 * which the tests read back from the window's fields. Insertion goes from those fields through the
 * views hook into the fake, where editor text and stored parts can be compared.
 */
#include "tools/winGoogleFonts.h"
#include "widgets/ctlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/gui/Appearance.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/TextStream.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolSettings.h"
#include "tools/ToolsTestSupport.h"

using platform::ScriptedAnswers;

namespace {
// The main window's views as the font browser sees them; the editor's change handling stores its
// text as the part that CodeTypeFlag names, as the main window's does.
struct FakeViews : MainViewParts {
  // A part's key is the view name followed by the flag, so these defaults make "Home_Code" the
  // part that is being edited.
  std::string selected = "Home", flag = "_Code";
  std::map<std::string, std::string> parts;
  std::string editor;
  bool dirty = false;
  std::string SelectedViewName() const override { return selected; }
  std::string CodeTypeFlag() const override { return flag; }
  // A missing key gives nullopt, not an empty text: that is how a view without parts can be told
  // from one whose part is empty.
  std::optional<std::string> ViewPart(const std::string &key) const override {
    auto it = parts.find(key);
    return it == parts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void SetViewPart(const std::string &key, const std::string &text) override { parts[key] = text; }
  std::string EditorText() const override { return editor; }
  // Keeps editor and part in step: with "Home" and "_CSS" the text also lands in
  // parts["Home_CSS"]. A test can therefore tell a change made through the editor from one made
  // straight to a part, which leaves the editor as it was.
  void SetEditorText(const std::string &text) override {
    editor = text;
    parts[selected + flag] = text;
  }
  void SetDirty() override { dirty = true; }
};

// The families are in order, and several share a word so that a filter can match more than one.
// The last entry has a string where the others have an array of subsets, for the case that must
// give an empty subset list.
const char *kFixture = R"([
 {"family": "ABeeZee", "subsets": ["latin"]},
 {"family": "Abel", "subsets": ["latin"]},
 {"family": "Lily Script One", "subsets": ["latin", "latin-ext"]},
 {"family": "Oleo Script Swash Caps", "subsets": ["latin"]},
 {"family": "Roboto", "subsets": ["cyrillic", "greek", "latin"]},
 {"family": "Roboto Condensed", "subsets": ["latin"]},
 {"family": "Roboto Mono", "subsets": ["latin"]},
 {"family": "Roboto Slab", "subsets": ["latin"]},
 {"family": "Zilla Slab", "subsets": ["latin", "latin-ext"]},
 {"family": "Zilla Slab Highlight", "subsets": "none"}
])";

// Gives each test its own catalogue and views and puts the shared settings back afterwards. A test
// that needs other input must change it before calling Open().
class FontsWindow : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    if (IsSkipped())
      return;
    // Both are shared by the whole process, so they are saved before they are overwritten;
    // otherwise later tests would run with this fixture's values.
    savedFile = winGoogleFonts::CatalogueFile();
    savedSettings = ToolSettings::Current();
    // A loopback address keeps the sample page from asking the real font service for its
    // stylesheets, and makes the expected links fixed.
    ToolSettings::Current().FontServiceBase = "http://127.0.0.1:9";
    fixture = dir.Child("fonts.json");
    platform::WriteTextFile(fixture, kFixture);
    winGoogleFonts::CatalogueFile() = fixture;
    views = std::make_shared<FakeViews>();
    views->parts = {{"Home_Code", "<p>hi</p>"}, {"Home_CSS", "p {}"}, {"Home_Scripts", "x();"}};
    views->editor = "<p>hi</p>";
    // The hook and the test share one object, so a test can alter the selected view or read the
    // parts while the window is open.
    ToolHooks::Current().Views = views;
  }
  // The base class finishes first, while the fake views and the test settings are still installed;
  // only then are the shared values put back.
  void TearDown() override {
    ToolWindowTest::TearDown();
    winGoogleFonts::CatalogueFile() = savedFile;
    ToolSettings::Current() = savedSettings;
    ToolHooks::Current() = {};
  }
  // The window opens as soon as the instance is made, so settings changed after this call come too
  // late for the catalogue.
  std::shared_ptr<winGoogleFonts> Open() {
    auto w = winGoogleFontsInstance();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 1024, 650));
    return w;
  }
  static std::vector<std::string> Rows(platform::ListBox &list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list.RowCount(); ++r)
      rows.push_back(list.CellTextAt(r, 0));
    return rows;
  }
  // Looks the family up by name because a filter changes the row numbers. A failed ASSERT leaves
  // only this helper, not the test that called it.
  static void Choose(winGoogleFonts &w, const std::string &family) {
    auto rows = Rows(*w.lstFonts);
    auto it = std::find(rows.begin(), rows.end(), family);
    ASSERT_NE(it, rows.end()) << family;
    w.lstFonts->SetSelectedRowIndex(static_cast<int>(it - rows.begin()));
  }
  // The answer is queued before the button is pressed, so that the message box finds it waiting
  // and does not hold up the test. The result is the text of the box, or empty if none was shown.
  std::string Insert(winGoogleFonts &w) {
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    w.cmdInsertFont_Pressed();
    auto asked = ScriptedAnswers::LastAsked();
    return asked ? asked->Message : std::string();
  }
  platform::FolderItem savedFile, fixture;
  ToolSettings savedSettings;
  std::shared_ptr<FakeViews> views;
};

TEST_F(FontsWindow, FilterListsMatchingFamiliesAndKeepsTheCount) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Google Fonts Viewer");
  ASSERT_EQ(w->lstFonts->RowCount(), 10);
  EXPECT_EQ(w->lstFonts->CellTextAt(0, 0), "ABeeZee");
  EXPECT_EQ(w->lblFontCount->Text(), "10 fonts available");
  EXPECT_EQ(w->fontjson.size(), w->fonts.size());

  // The filter ignores case and matches anywhere in the name: "pt " is found inside "Script One"
  // and "Script Swash". "(" is plain text, not a pattern, and simply finds nothing; an empty
  // filter brings back all ten families.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"roboto", {"Roboto", "Roboto Condensed", "Roboto Mono", "Roboto Slab"}},
      {"ZILLA", {"Zilla Slab", "Zilla Slab Highlight"}},
      {"pt ", {"Lily Script One", "Oleo Script Swash Caps"}},
      {"xyz", {}},
      {"(", {}},
      {"", w->fonts},
  };
  for (const auto &[filter, rows] : cases) {
    // Each round starts from the full list with a family chosen. Without that, the -1 expected
    // below could be left over from the round before instead of being the filter's doing.
    w->txtFontFilter->SetText("");
    w->txtFontFilter_ActiveTextFired();
    Choose(*w, "Abel");
    w->txtFontFilter->SetText(filter);
    // Called directly, so the table does not wait for the typing pause in each round.
    w->txtFontFilter_ActiveTextFired();
    EXPECT_EQ(Rows(*w->lstFonts), rows) << filter;
    EXPECT_EQ(w->lstFonts->SelectedRowIndex(), -1) << filter;
    EXPECT_EQ(w->lblFontCount->Text(), "10 fonts available") << filter;
  }
  // Typing: the list follows once the typing pauses.
  w->txtFontFilter->SetText("mono");
  // The handler is not called here: the field has to fire by itself. The last filter was empty and
  // listed ten rows, so a count of one can only come from "mono".
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->lstFonts->RowCount() == 1; }));
  EXPECT_EQ(w->lstFonts->CellTextAt(0, 0), "Roboto Mono");
}

TEST_F(FontsWindow, ShippedCatalogueIsOrderedUniqueAscii) {
  // An empty item undoes the fixture's choice and makes the window read the built-in catalogue.
  winGoogleFonts::CatalogueFile() = platform::FolderItem();
  std::string text = platform::ReadTextFile(platform::FolderItem(ZS_SOURCE_DIR)
                                                .Child("resources")
                                                .Child("fonts")
                                                .Child("google-fonts.json"));
  // A byte above '~' fails whether char is signed or not: it is either negative, and so below ' ',
  // or greater than '~'. The order check further down relies on this.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                          [](char c) { return (c >= ' ' && c <= '~') || c == '\n' || c == '\t'; }));
  auto catalogue = nlohmann::json::parse(text);
  ASSERT_TRUE(catalogue.is_array());
  // The families of the pinned package, as the README names them.
  EXPECT_EQ(catalogue.size(), 1579u);
  const std::string pin = platform::ReadTextFile(platform::FolderItem(ZS_SOURCE_DIR)
                                                     .Child("resources")
                                                     .Child("fonts")
                                                     .Child("google-fonts.pin"));
  // Finding the text at position 0 means the file starts with it. The space at the end matters:
  // without it "2.2.30" would pass too.
  EXPECT_EQ(pin.rfind("google-fonts-complete@2.2.3 ", 0), 0u) << pin;
  const std::vector<std::string> keys = {"family",  "variants",     "subsets",
                                         "version", "lastModified", "category"};
  std::set<std::string> seen;
  std::string previous;
  for (const auto &entry : catalogue) {
    std::vector<std::string> got;
    for (auto it = entry.begin(); it != entry.end(); ++it)
      got.push_back(it.key());
    // Both lists are sorted, so only the set of keys counts, not their order; a missing key fails
    // as much as an extra one.
    std::sort(got.begin(), got.end());
    auto want = keys;
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got, want);
    std::string family = entry["family"];
    // Strictly less also rules out equal neighbours. Names that differ only in case, such as
    // "Abel" and "ABEL", would still pass here, which is why the lowercase set below is needed as
    // well.
    EXPECT_LT(previous, family); // byte order is code-point order for ASCII
    previous = family;
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_TRUE(seen.insert(lower).second) << family;
  }
  auto w = Open();
  EXPECT_EQ(w->lstFonts->RowCount(), static_cast<int>(catalogue.size()));
  EXPECT_EQ(w->lblFontCount->Text(), std::to_string(catalogue.size()) + " fonts available");
  EXPECT_EQ(w->lstFonts->CellTextAt(0, 0), "ABeeZee");
  SaveShot(*w, "winGoogleFonts");
}

TEST_F(FontsWindow, LinkRuleAndPreviewFollowTheChoice) {
  auto w = Open();
  Choose(*w, "ABeeZee");
  EXPECT_EQ(w->txtCode->Text(),
            "<link rel=\"stylesheet\" href=\"http://127.0.0.1:9/css?family=ABeeZee\">\r");
  std::string page = w->PreviewPage();
  // The head's lines end in carriage returns, so counting line feeds does not count those lines.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 9);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r<html>\r<head>\r", 0), 0u);
  EXPECT_NE(page.find("Effect: None"), std::string::npos);
  EXPECT_EQ(Rows(*w->lstSubsets), std::vector<std::string>{"latin"});

  w->chkEffects[2]->SetValue(true); // fire
  w->chkEffects[4]->SetValue(true); // neon
  // The subset is selected after the effects, since toggling an effect clears the subset
  // selection.
  w->lstSubsets->SetRowSelectedAt(0, true);
  std::string link = w->txtCode->Text();
  EXPECT_NE(link.find("/css?family=ABeeZee&effect=fire|neon&subset=latin\">\r"), std::string::npos);
  page = w->PreviewPage();
  // A missing text gives npos, the greatest value, so the chain of comparisons catches a missing
  // "None" or "fire" but needs the extra test for "neon".
  size_t none = page.find("Effect: None"), fire = page.find("Effect: fire"),
         neon = page.find("Effect: neon");
  EXPECT_TRUE(none < fire && fire < neon && neon != std::string::npos);
  EXPECT_NE(page.find("class=\"font-effect-fire\""), std::string::npos);
  // The quote directly after "neon" shows that the sample page leaves the subset out, although it
  // is selected and is part of the link above.
  EXPECT_NE(page.find("/css?family=ABeeZee&effect=fire|neon\">"), std::string::npos);

  Choose(*w, "Roboto");
  // Row 2 is "latin" and row 0 "cyrillic"; the link lists them by row, not in the order in which
  // they were selected.
  w->lstSubsets->SetRowSelectedAt(2, true); // out of list order
  w->lstSubsets->SetRowSelectedAt(0, true);
  EXPECT_NE(w->txtCode->Text().find("&subset=cyrillic,latin\""), std::string::npos);
  w->chkEffects[2]->SetValue(false); // an effect toggled drops the subsets
  EXPECT_EQ(w->lstSubsets->SelectedRowCount(), 0);
  EXPECT_EQ(w->txtCode->Text().find("&subset="), std::string::npos);

  Choose(*w, "Zilla Slab");
  // Neon is still ticked from the first family: effects survive a change of font. A space becomes
  // %20 in the link and a hyphen in the class name, but stays a space in the font-family value.
  EXPECT_NE(w->txtCode->Text().find("family=Zilla%20Slab&effect=neon\""), std::string::npos);
  EXPECT_EQ(w->txtCSS->Text(), ".Zilla-Slab {\n\tfont-family: \"Zilla Slab\";\n}");
  EXPECT_NE(w->PreviewPage().find("font-family: \"Zilla Slab\";"), std::string::npos);

  Choose(*w, "Zilla Slab Highlight"); // its subsets are no array
  EXPECT_EQ(w->lstSubsets->RowCount(), 0);
  EXPECT_NE(w->txtCode->Text().find("Zilla%20Slab%20Highlight"), std::string::npos);
}

TEST_F(FontsWindow, InsertPutsLinkOnTopAndRuleAtTheEnd) {
  auto w = Open();
  Choose(*w, "Abel");
  // Taken from the window itself, so the comparisons below test only where the texts go. The link
  // already ends in a carriage return, to which the insertion adds a line feed.
  const std::string link = w->txtCode->Text(), rule = w->txtCSS->Text();

  EXPECT_EQ(Insert(*w), "Font Inserted Successfully!");
  EXPECT_EQ(views->editor, link + "\n<p>hi</p>");
  EXPECT_EQ(views->parts["Home_Code"], link + "\n<p>hi</p>");
  EXPECT_EQ(views->parts["Home_CSS"], "p {}\n\n" + rule);
  EXPECT_TRUE(views->dirty);

  // Now the rule's part is the one in the editor: it follows after one line feed, where a part
  // outside the editor gets two. The link goes straight to the markup part.
  views->parts = {{"Home_Code", "<p>hi</p>"}, {"Home_CSS", "p {}"}};
  views->flag = "_CSS";
  views->editor = "p {}";
  Insert(*w);
  EXPECT_EQ(views->parts["Home_Code"], link + "\n<p>hi</p>");
  EXPECT_EQ(views->parts["Home_CSS"], "p {}\n" + rule);

  views->parts = {{"Home_Code", "<p>hi</p>"}, {"Home_CSS", "p {}"}};
  views->flag = "_Scripts";
  views->editor = "x();";
  // With a third part in the editor both texts go to the stored parts and the editor keeps its
  // own. A second insertion is not recognised as a repeat: another link goes on top and another
  // rule at the end.
  Insert(*w);
  Insert(*w);
  EXPECT_EQ(views->editor, "x();");
  EXPECT_EQ(views->parts["Home_Code"], link + "\n" + link + "\n<p>hi</p>");
  EXPECT_EQ(views->parts["Home_CSS"], "p {}\n\n" + rule + "\n\n" + rule);
}

TEST_F(FontsWindow, InsertRefusesWithoutViewOrFamily) {
  auto w = Open();
  auto before = views->parts;
  // A view is selected at this point, so only the missing family can cause the refusal; afterwards
  // a family is chosen and only the view is at fault.
  EXPECT_EQ(Insert(*w), "Choose a font first.");
  Choose(*w, "Abel");
  views->selected = "";
  EXPECT_EQ(Insert(*w), "Select a view, and try again.");
  views->selected = "Other"; // a view without parts
  EXPECT_EQ(Insert(*w), "Select a view, and try again.");
  EXPECT_EQ(views->parts, before);
  EXPECT_EQ(views->editor, "<p>hi</p>");
  EXPECT_FALSE(views->dirty);
  // Only the hook lets go of the fake; the fixture's own pointer keeps it alive.
  ToolHooks::Current().Views.reset(); // no main window at all
  EXPECT_EQ(Insert(*w), "Select a view, and try again.");
}

TEST_F(FontsWindow, CellsAreTintedInTheLightAppearanceOnly) {
  // A destructor puts the light theme back even when an ASSERT leaves the test early, so the dark
  // one cannot leak into later tests.
  struct Restore {
    ~Restore() { platform::testing::PreferDarkTheme(false); }
  } restore;
  auto w = Open();
  // Fills the subset list with three rows, so that it has cells to tint as well.
  Choose(*w, "Roboto");
  const platform::Color tint(209, 215, 223);
  using platform::testing::CountPixels;
  using platform::testing::Near;
  ASSERT_TRUE(platform::testing::WaitForPixels(*w->lstFonts, Near(tint, 2), 2000));
  EXPECT_GT(CountPixels(*platform::testing::RenderControl(*w->lstSubsets), Near(tint, 2)), 1000);
  platform::testing::PreferDarkTheme(true);
  // The change of theme arrives through the event loop; rendering before it has arrived would
  // still show the light tint.
  ASSERT_TRUE(::testing::RunLoopUntil([] { return platform::IsDarkAppearance(); }));
  platform::testing::ProcessEvents();
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*w->lstFonts), Near(tint, 2)), 0);
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*w->lstSubsets), Near(tint, 2)), 0);
}
} // namespace
