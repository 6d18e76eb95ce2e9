// The main window's code pane at work under the display: the part tabs' tools, typing and the
// live preview that follows it, the snippet toolbar, the editor's keys and menu, re-indenting,
// the keyword hover help and the AI completion against a loopback stand-in of the service.
#include "mainwindow/codepane/CodePane.h"

#include <gtest/gtest.h>

#include <fstream>

#include "canvas/CanvasObject.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "codepane/CodeAITestSupport.h"
#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/assist/SuggestionWindow.h"
#include "editor/assist/SuggestionWindowTestSupport.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "project/ProjectViews.h"
#include "testing/TestSupport.h"

using namespace platform;

namespace {

// The editor keeps its lines with CR ends.
std::string Lf(const std::string &s) {
  // Expected texts can then be written with "\n". Offsets stay the same, as one line end takes one
  // character either way.
  return ReplaceLineEndings(s, "\n");
}

// Runs a real main window with a code pane bound to it. The host callbacks count or record what
// the pane asks for, and ProjectViews holds the stored parts, so a test compares the editor, the
// store and the records after acting on the controls.
class CodePaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    window = std::make_shared<winMain>();
    // The three texts differ, so the editor's content tells which part was loaded. They are stored
    // under the view's name plus the part: "Home_Code", "Home_Scripts" and "Home_CSS".
    views.AddNewView("Home", "Page", "<p>home</p>", "init();", "p{}", false);
    views.SetSelectedIndex(0);
    // Must come before WireCodePane: the pane chains onto handlers that are already bound and lets
    // them run first. Bound later, these assignments would replace the pane's own handlers.
    StandInForTheViewsPane();

    // FunctionNames and AppVersion are left unset on purpose, so the pane reads them from the
    // window's method list and version field, which the typing test fills in.
    CodePaneHost host;
    host.SelectedViewName = [this] { return ViewName(); };
    host.CodeTypeFlag = [this] { return flag; };
    host.ViewTexts = [this] {
      std::vector<std::string> texts;
      for (const auto &[key, text] : views.UserViews)
        texts.push_back(text);
      return texts;
    };
    host.ElementIds = [] { return std::vector<std::string>{"btnGo"}; };
    host.SetDirty = [this] { ++dirty; };
    host.PushScript = [this](int cast, const std::string &script) {
      pushes.emplace_back(cast, script);
    };
    host.ReloadPreview = [this](int cast) { reloads.push_back(cast); };
    host.ShowMessage = [this](const std::string &text) { messages.push_back(text); };
    host.ShowFontBrowser = [this] { ++fontBrowsers; };
    host.AppName = [] { return std::string("Shop"); };
    // Read at the press of the button, so a test may fill in ai after SetUp has wired the pane.
    host.AISettings = [this] { return ai; };
    // The folder starts without this file; the hover test writes it before it moves the pointer.
    host.HelpFile = helpDir.Child("Help.ini");
    window->WireCodePane(host);
    pane = window->CodePaneHandlers;

    window->SetBounds(20, 20, 1518, 910);
    window->Show();
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1518, 910));
    // What the views pane does when a view is selected: the editor area replaces the logo.
    window->cEditorParent->SetVisible(true);
    window->cEditorHolder->SetVisible(true);
    window->clogo->SetVisible(false);
    window->CodeView->SetEnabled(true);
    platform::testing::ProcessEvents();
  }
  // The pane holds a plain reference to the window, so both shared pointers to it, the window's
  // and the fixture's, are let go before the window itself.
  void TearDown() override {
    if (window && window->IsOpen())
      window->Close();
    window->CodePaneHandlers.reset();
    pane.reset();
    window.reset();
  }

  std::string ViewName() const {
    return views.SelectedIndex() < 0 ? "" : views.lstViews[views.SelectedIndex()].Name;
  }

  // What the views pane does with the tabs and the text: three tabs; a choice loads the part,
  // and every edit is stored under the view's name and the part.
  void StandInForTheViewsPane() {
    // Each tab takes a third of the strip and carries its part in ObjectSuper, which serves as the
    // suffix of the store's key.
    QRVAdvancedCanvas &strip = *window->CodeView;
    const char *parts[] = {"_Code", "_Scripts", "_CSS"};
    for (int i = 0; i < 3; ++i) {
      strip.AddObject(i * (strip.Width() / 3), 0, std::make_shared<Picture>(strip.Width() / 3, 20),
                      parts[i], "System", 14, Color::RGB(0, 0, 0));
      strip.SelectedObject()->ObjectSuper = parts[i];
    }
    // The flag still names the old part while SetText runs, so loading must be true around it.
    // Going from the markup to the scripts, the change handler would otherwise store "init();"
    // under "Home_Code".
    strip.ObjectSelected = [this](const QRVAdvancedCanvas::ObjectPtr &tab) {
      if (!tab || ViewName().empty())
        return;
      loading = true;
      window->txtCode->SetText(views.UserViews[ViewName() + tab->ObjectSuper]);
      loading = false;
      flag = tab->ObjectSuper;
    };
    window->txtCode->TextChanged = [this] {
      if (!loading && !ViewName().empty())
        views.UserViews[ViewName() + flag] = window->txtCode->Text();
    };
  }

  // Clicks 20 pixels into the tab's third of the strip, so the index has to follow the order of
  // the tabs, which kParts repeats.
  void ClickTab(int index) {
    QRVAdvancedCanvas &strip = *window->CodeView;
    platform::testing::Click(strip, static_cast<int>(strip.Width() / 3 * index + 20), 8);
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return flag == kParts[index]; }));
  }
  // The preview push and the word tree run on a later turn of the main loop; waiting here lets
  // that turn come. Call it before checking pushes or suggested words.
  void SettleLiveWork() {
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return !pane->LiveWorkPending(); }));
  }
  // Offsets count characters from the start of the text. A length of 0 leaves a bare caret at
  // start.
  void Select(int64_t start, int64_t length) {
    window->txtCode->SetSelStart(start);
    window->txtCode->SetSelLength(length);
  }

  static constexpr const char *kParts[] = {"_Code", "_Scripts", "_CSS"};
  std::shared_ptr<winMain> window;
  std::shared_ptr<CodePane> pane;
  ProjectViews views;
  std::string flag = "_Code";
  bool loading = false;
  int dirty = 0, fontBrowsers = 0;
  // The cast location and the script of each push, in the order they came.
  std::vector<std::pair<int, std::string>> pushes;
  std::vector<int> reloads;
  std::vector<std::string> messages;
  CodeAISettings ai;
  ::testing::TempFolder helpDir;
};

// The ticked box gives one reload for the tab clicked at index 1 and one for index 2. It is
// unticked before the return to index 0, so two entries remain, both with the cast location of row
// 1.
TEST_F(CodePaneTest, EachPartGetsItsToolsItsEditorHeightAndAReloadedPreview) {
  window->chkRefreshTabs->SetValue(true);
  window->pmCastLocation->SetSelectedRowIndex(1);
  // Taken once, as the tools below the editor change its height and not its top. With the CSS pad
  // shown, the editor has to end exactly where the pad begins.
  const int top = window->cEditorHolder->Top();

  ClickTab(1);
  EXPECT_EQ(window->txtCode->Text(), "init();");
  EXPECT_FALSE(window->bFormatHTML->Enabled());
  EXPECT_FALSE(window->bScriptInsert->Enabled());
  EXPECT_FALSE(window->LbControls->Enabled());
  EXPECT_TRUE(window->bCordova->Visible());
  EXPECT_TRUE(window->bAICompletion->Visible());
  EXPECT_FALSE(window->cssHelperPad->Visible());
  EXPECT_EQ(window->cEditorHolder->Height(), window->TabPanel2->Height());

  ClickTab(2);
  EXPECT_TRUE(window->cssHelperPad->Visible());
  EXPECT_FALSE(window->bCordova->Visible());
  EXPECT_EQ(window->cEditorHolder->Height(), window->cssHelperPad->Top() - top);

  window->chkRefreshTabs->SetValue(false);
  ClickTab(0);
  EXPECT_TRUE(window->bFormatHTML->Enabled());
  EXPECT_TRUE(window->bScriptInsert->Enabled());
  EXPECT_TRUE(window->LbControls->Enabled());
  EXPECT_FALSE(window->cssHelperPad->Visible());
  // Reloaded for the two switches while ticked, at the chosen cast location.
  EXPECT_EQ(reloads, (std::vector<int>{1, 1}));
  // Loading a part is no edit: nothing waits to be pushed.
  EXPECT_FALSE(pane->LiveWorkPending());
  EXPECT_EQ(dirty, 0);
}

TEST_F(CodePaneTest, TypingStoresMarksDirtyAndPushesTheMarkupAfterTheKey) {
  window->chkRefreshTabs->SetValue(true);
  window->pmCastLocation->SetSelectedRowIndex(0);
  window->lstMethodsAll->AddRow("doThing");
  window->txtAppVersion->SetText("2.1");
  ClickTab(0);
  window->txtCode->SetFocus();
  // Puts the caret behind "<p>home</p>", so the typed text extends the markup.
  Select(window->txtCode->TextLength(), 0);
  platform::testing::TypeText(*window->txtCode, " it's<!--AppVersion-->");
  EXPECT_EQ(views.UserViews["Home_Code"], "<p>home</p> it's<!--AppVersion-->");
  EXPECT_GE(dirty, 5);
  // Not inside the key handler: the push waits for the editor to be still.
  EXPECT_TRUE(pane->LiveWorkPending());
  SettleLiveWork();
  // The 22 typed characters make one push, because the deferred work is shared by the changes that
  // come before it runs.
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].first, 0);
  // The version comment is replaced by the field's "2.1" in the pushed script, while the stored
  // markup keeps the comment. The script quotes the markup with double quotes, so the apostrophe
  // goes in as it is.
  EXPECT_EQ(pushes[0].second, "$('body').html(\"<p>home</p> it's2.1\");");
  // The typed word is offered by the autocomplete.
  std::string common;
  EXPECT_EQ(window->MyAutoComplete->wordsForPrefix("it'", common).size(), 0u);
  // The three words come from different sources: "home" from the view's text, "btnGo" from the
  // host's element ids and "doThing" from the window's method list.
  EXPECT_FALSE(window->MyAutoComplete->wordsForPrefix("hom", common).empty());
  EXPECT_FALSE(window->MyAutoComplete->wordsForPrefix("btnG", common).empty());
  EXPECT_FALSE(window->MyAutoComplete->wordsForPrefix("doTh", common).empty());

  // The script part is stored under its own key and pushes nothing; unticked pushes nothing.
  ClickTab(1);
  Select(0, 0);
  platform::testing::TypeText(*window->txtCode, "x");
  SettleLiveWork();
  EXPECT_EQ(views.UserViews["Home_Scripts"], "xinit();");
  EXPECT_EQ(views.UserViews["Home_Code"], "<p>home</p> it's<!--AppVersion-->");
  window->chkRefreshTabs->SetValue(false);
  ClickTab(0);
  platform::testing::TypeText(*window->txtCode, "y");
  SettleLiveWork();
  // Still the one push from the start of the test: neither the script edit nor the markup edit
  // with the box unticked has added another.
  EXPECT_EQ(pushes.size(), 1u);
}

TEST_F(CodePaneTest, SnippetButtonsInsertTheirTextAndMarkTheProjectChanged) {
  ClickTab(0);
  struct Case {
    // A pointer to member lets a row name its button; the loop looks it up on the window of the
    // running test.
    std::shared_ptr<BevelButton> winMain::*button;
    const char *text;
    int64_t selStart, selLength;
    const char *expected;
    // Where typing should go on. For the link, 2 characters of text, 15 up to the space after the
    // id and 6 for href=" give 23, between the empty quotes. The script block gives 8 + 1 = 9, its
    // blank line; the comment gives 5, between its two spaces. The lists and the paragraph end
    // behind their closing tag.
    int64_t caret;
  } cases[] = {
      {&winMain::bLink, "a word b", 2, 4, "a <a id=\"NoName\" href=\"\">Link Caption</a> b", 23},
      {&winMain::bImage, "", 0, 0, "<img id=\"UnNamed\" src=\"\"/>", 23},
      {&winMain::bHorizontalRule, "ab", 1, 0, "a<hr>b", 5},
      {&winMain::bBreak, "", 0, 0, "<br> ", 5},
      {&winMain::bNBSP, "", 0, 0, "&nbsp; ", 7},
      {&winMain::bBulletList, "a\nb", 0, 3, "<ul>\n\t<li>a</li>\n\t<li>b</li>\n</ul>", 34},
      {&winMain::bEnumeratedList, "", 0, 0, "<ol>\n\t<li>List Content</li>\n</ol>", 33},
      {&winMain::bParagraph, "x", 0, 1, "<p>\nx\n</p>", 10},
      {&winMain::bScriptInsert, "", 0, 0, "<script>\n\n</script>", 9},
      {&winMain::bInsertCenter, "<center>x</center>", 0, 18, "x", 1},
      {&winMain::bComments, "", 0, 0, "<!--  -->", 5},
  };
  for (const auto &c : cases) {
    window->txtCode->SetText(c.text);
    Select(c.selStart, c.selLength);
    // The count adds up over the rows, so a row waits for a rise above its own starting value.
    const int before = dirty;
    platform::testing::Click(*(window.get()->*c.button), 8, 8);
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return dirty > before; })) << c.expected;
    EXPECT_EQ(Lf(window->txtCode->Text()), c.expected);
    EXPECT_EQ(window->txtCode->SelStart(), c.caret) << c.expected;
    EXPECT_EQ(window->txtCode->SelLength(), 0) << c.expected;
    EXPECT_EQ(Lf(views.UserViews["Home_Code"]), c.expected);
  }

  // In the script part the markup buttons do nothing; the template goes first once.
  ClickTab(1);
  // The handler is called directly instead of clicking, so the result rests on its own check of
  // the part and not on whether the button is enabled.
  window->bHorizontalRule->Pressed();
  EXPECT_EQ(window->txtCode->Text(), "init();");
  // The same button writes a block comment here and a markup comment in the markup part.
  window->bComments->Pressed();
  EXPECT_EQ(window->txtCode->Text(), "/*          */init();");
  window->bCordova->Pressed();
  EXPECT_EQ(Lf(window->txtCode->Text()),
            Lf(std::string(Snippets::kDeviceReadyTemplate)) + "\n\n/*          */init();");
  SettleLiveWork();
  // With the template in the text the button is disabled, which keeps it from going in twice.
  EXPECT_FALSE(window->bCordova->Enabled());

  // The font button wants a view.
  window->bNBSP1->Pressed();
  EXPECT_EQ(fontBrowsers, 1);
  views.SetSelectedIndex(-1);
  window->bNBSP1->Pressed();
  EXPECT_EQ(messages, std::vector<std::string>{"Select a view, and try again."});
}

TEST_F(CodePaneTest, TabReplacesTheSelectionAndTheMenuOffersPlaceholders) {
  ClickTab(0);
  window->txtCode->SetText("one\ntwo\nthree\nfour");
  window->txtCode->SetFocus();
  // 3 + 1 + 3 + 1 + 5 = 13 characters cover the first three lines without the last line end, so
  // Tab leaves "\t", that line end and "four", with the caret at 1.
  Select(0, 13);
  platform::testing::PressKey(*window->txtCode, "Tab");
  ASSERT_TRUE(
      platform::testing::WaitUntil([&] { return Lf(window->txtCode->Text()) == "\t\nfour"; }));
  EXPECT_EQ(window->txtCode->SelStart(), 1);
  EXPECT_GE(dirty, 1);

  // Markup: four items, or two once a spaced force comment is there.
  auto items = [&] {
    // A new base item for each call, since the handler adds its entries to the one it is given.
    auto base = std::make_shared<DesktopMenuItem>();
    window->txtCode->ConstructContextualMenu(base, 0, 0);
    std::vector<std::string> texts;
    for (size_t i = 0; i < base->Count(); ++i)
      texts.push_back(base->ItemAt(i)->Text());
    return texts;
  };
  window->txtCode->SetText("<!--ForceAndroid-->");
  EXPECT_EQ(items().size(), 4u);
  // The two texts differ in case and in the spaces inside the comment. This spaced one is
  // recognised in lower case too and drops the two force entries.
  window->txtCode->SetText("<!-- forceandroid -->");
  EXPECT_EQ(items(), (std::vector<std::string>{"Insert App Name", "Insert App Version"}));
  window->txtCode->SetText("a word b");
  Select(2, 4);
  auto base = std::make_shared<DesktopMenuItem>();
  window->txtCode->ConstructContextualMenu(base, 0, 0);
  base->ItemAt(1)->MenuItemSelected();
  EXPECT_EQ(window->txtCode->Text(), "a <!-- AppVersion --> b");
  ClickTab(1);
  EXPECT_EQ(items().size(), 2u);

  // Only Control+Space opens suggestions, and only for a known word: pressed in the window.
  EXPECT_FALSE(window->txtCode->ShouldTriggerAutocomplete(" ", true));
  // The prefix is long enough to shut out getUTCMonth, so two of the built-in JavaScript names are
  // left.
  auto options = window->txtCode->AutocompleteOptionsForPrefix("getUTCMi");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Options, (std::vector<std::string>{"getUTCMilliseconds(", "getUTCMinutes("}));
  window->txtCode->SetText("x = getUTCMi");
  window->txtCode->SetFocus();
  // The suggestions complete the word before the caret, so the caret has to stand right behind
  // "getUTCMi".
  window->txtCode->SetCaretPos(window->txtCode->TextLength());
  platform::testing::PressKeyInWindow(*window, "space", "ctrl");
  auto popup = window->txtCode->currentSuggestionWindow;
  ASSERT_NE(popup, nullptr) << "Control+Space opens the list";
  popup->Deactivated = nullptr; // other windows on the display may take the activation
  EXPECT_EQ(popup->optionList()->RowCount(), 2);
  EXPECT_EQ(Lf(window->txtCode->Text()), "x = getUTCMi") << "the space is not typed";
  // Return takes the first row. The chosen name replaces the typed prefix instead of being added
  // behind it.
  platform::testing::PressKey(*popup->optionList(), "Return");
  EXPECT_EQ(Lf(window->txtCode->Text()), "x = getUTCMilliseconds(");
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return !popup->IsOpen(); }));
}

// Under a window manager, which frames the main window, and below the window's menu bar: the
// suggestion list opens just below the line typed on, at the caret, and shows each option whole.
// The typing and Control+Space go through the display as a user's keys do.
TEST_F(CodePaneTest, TheSuggestionListOpensBelowTheTypedLineWithEveryOptionWhole) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  platform::testing::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start on the test's display";
  // The window was shown before the manager started. A top frame above 0 means the title bar is in
  // place, so positions read later on will include it.
  ASSERT_TRUE(platform::testing::WaitUntil([&] {
    return platform::testing::WindowFrame(*window).managed &&
           platform::testing::WindowFrame(*window).top > 0;
  }));
  ClickTab(1);
  CodeEditField &e = *window->txtCode;
  e.SetText("function go() {\n  var x = 1;\n}\n");
  platform::testing::FocusOnDisplay(*window);
  // A click in the empty area near the bottom right corner puts the caret at the end of the text,
  // on the blank fourth line.
  platform::testing::ScreenClick(e, e.Width() - 20, e.Height() - 20);
  // The window manager hands the window the keyboard in its own time.
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return e.HasFocus(); }));
  ASSERT_EQ(e.CaretPos(), e.TextLength());
  platform::testing::ScreenType("x = getUTCMi");
  ASSERT_EQ(Lf(e.Text()), "function go() {\n  var x = 1;\n}\nx = getUTCMi");
  platform::testing::ScreenKey("space", "ctrl");
  auto popup = e.currentSuggestionWindow;
  ASSERT_NE(popup, nullptr) << "Control+Space opens the list";
  popup->Deactivated = nullptr; // other windows on the display may take the activation
  ASSERT_EQ(popup->optionList()->CellTextAt(0, 0), "getUTCMilliseconds(");
  // Until the window manager has put it up: where it shows, it says it is.
  ASSERT_TRUE(platform::testing::WaitUntil([&] {
    const platform::Rect shown = platform::testing::ScreenRect(*popup->optionList());
    return platform::testing::WindowFrame(*popup).managed && shown.Top == popup->Top() &&
           shown.Left == popup->Left();
  }));

  double cx = 0, cy = 0;
  // Fills cx and cy with editor coordinates; adding the editor's place on the screen makes them
  // comparable with the list's.
  e.XYAtCharPos(e.CaretPos(), cx, cy); // the caret row's bottom, in the editor
  const platform::Rect editor = platform::testing::ScreenRect(e);
  const platform::Rect list = platform::testing::ScreenRect(*popup->optionList());
  EXPECT_EQ(list.Top, editor.Top + int(cy)) << "just below the caret's line";
  EXPECT_EQ(list.Left, editor.Left + int(cx));
  suggestion_testing::ExpectOptionsShownWhole(*popup);

  platform::testing::PressKey(*popup->optionList(), "Return");
  EXPECT_EQ(Lf(e.Text()), "function go() {\n  var x = 1;\n}\nx = getUTCMilliseconds(");
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return !popup->IsOpen(); }));
}

TEST_F(CodePaneTest, FormatHTMLReindentsTheMarkupAsOneEdit) {
  ClickTab(0);
  window->txtCode->SetText("<div>\n      <p>\ntext\n</p>\n   </div>");
  window->bFormatHTML->Pressed();
  // One tab per level of nesting: p is one level deep and its text two. The old leading spaces are
  // dropped.
  EXPECT_EQ(Lf(window->txtCode->Text()), "<div>\n\t<p>\n\t\ttext\n\t</p>\n</div>");
  EXPECT_EQ(Lf(views.UserViews["Home_Code"]), "<div>\n\t<p>\n\t\ttext\n\t</p>\n</div>");
  EXPECT_EQ(dirty, 1);
  // A single undo brings back the old text, so the re-indenting must reach the editor as one
  // change.
  window->txtCode->Undo();
  EXPECT_EQ(Lf(window->txtCode->Text()), "<div>\n      <p>\ntext\n</p>\n   </div>");
  // Nothing to change: nothing happens.
  window->txtCode->SetText("<p>a</p>");
  window->bFormatHTML->Pressed();
  EXPECT_EQ(dirty, 1);
}

TEST_F(CodePaneTest, HoverShowsHelpAndColourSwatch) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the hover reads it. The section is in lower case and the editor's word in capitals: the
  // look-up ignores case.
  std::ofstream(helpDir.Child("Help.ini").NativePath())
      << "[alert]\nUsage=alert(text)\nDescription=Shows a box.\n";
  CodeEditField &e = *window->txtCode;
  e.SetText("ALERT\ncolor: '#FF0000;'");
  ::testing::RunLoopFor(100);
  // The pointer over the first word of each line.
  const int x = static_cast<int>(e.GutterWidth()) + 6;
  const int line = static_cast<int>(e.TextHeight());
  // Half a line height down is the middle of the first line, and x lies just right of the gutter,
  // over "ALERT".
  platform::testing::MouseMove(e, x, line / 2);
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return !e.Tooltip().empty(); }));
  EXPECT_EQ(e.Tooltip(), "alert(text) - Shows a box.");
  // The quotes and the semicolon around the colour are stripped before it is read. No help entry
  // fits it, so the tooltip is emptied.
  e.WordUnderMouse("'#FF0000;'");
  EXPECT_EQ(e.Tooltip(), "");
  auto swatch = window->cColorHoverCode->Backdrop();
  ASSERT_TRUE(swatch);
  // The swatch is filled with the colour inside a black border, hence the two points.
  EXPECT_EQ(swatch->PixelAt(8, 8), Color::RGB(255, 0, 0));
  EXPECT_EQ(swatch->PixelAt(0, 0), Color::RGB(0, 0, 0));
  // Quotes alone change nothing; a plain word leaves the swatch.
  e.WordUnderMouse("alert");
  e.WordUnderMouse("\"<>'");
  EXPECT_EQ(e.Tooltip(), "alert(text) - Shows a box.");
  EXPECT_EQ(window->cColorHoverCode->Backdrop(), swatch);
  // Several words were looked up, yet the unchanged file was read once.
  EXPECT_EQ(pane->KeywordHelp.Reads(), 1);
}

// Checks no more than that a picture can be taken; the saved file is for looking at.
TEST_F(CodePaneTest, ScreenshotOfTheScriptPart) {
  ClickTab(1);
  window->txtCode->SetText("// the script part\nfunction go(x) {\n  return x + 1;\n}\n");
  ::testing::RunLoopFor(300);
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  shot->Save(::testing::InBuildFolder("codepane-script.png"));
}

class CodePaneAI : public CodePaneTest {
protected:
  // One service for the whole suite, so a test sets its own answer before it presses the button.
  static void SetUpTestSuite() { server = new ::testing::CodeAIStandIn(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static std::string Read(const std::string &name) { return server->Read(name); }
  static void Answer(const std::string &body) { server->Answer(body); }
  void PressAndWait() {
    pane->AICAFile = server->CAFile();
    window->bAICompletion->Pressed();
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return !pane->AIBusy(); }, 60000));
    platform::testing::ProcessEvents();
  }
  static ::testing::CodeAIStandIn *server;
};
::testing::CodeAIStandIn *CodePaneAI::server = nullptr;

TEST_F(CodePaneAI, SendsThePartAndInsertsTheAnswer) {
  ai = {server->URL("/api/v2/"), "key1", "secret2"};
  // With nothing selected, the whole part is sent and the answer is put behind it.
  Answer(R"({"message":"success","result":{"output":{"code":["\n<b>more</b>"]}}})");
  ClickTab(0);
  PressAndWait();
  EXPECT_EQ(
      Read("post.body"),
      R"({"apikey":"key1","apisecret":"secret2","prompt":"<p>home</p>","n":1,"lang":"HTML"})");
  EXPECT_EQ(Lf(window->txtCode->Text()), "<p>home</p>\n<b>more</b>");
  EXPECT_EQ(Lf(views.UserViews["Home_Code"]), "<p>home</p>\n<b>more</b>");
  EXPECT_EQ(dirty, 1);

  // A selection: only it is sent, the answer goes right after it.
  ClickTab(1);
  window->txtCode->SetText("a(); b();");
  // Covers "a();", which alone becomes the prompt. The answer goes in at 4, giving "a();" + "
  // c();" + " b();", and the language follows the part shown.
  Select(0, 4);
  Answer(R"({"message":"success","result":{"output":{"code":[" c();"]}}})");
  PressAndWait();
  EXPECT_EQ(Read("post.body"),
            R"({"apikey":"key1","apisecret":"secret2","prompt":"a();","n":1,"lang":"JavaScript"})");
  EXPECT_EQ(window->txtCode->Text(), "a(); c(); b();");
  EXPECT_TRUE(messages.empty());

  // A successful answer with an empty list inserts nothing and tells the user so.
  Answer(R"({"message":"success","result":{"output":{"code":[]}}})");
  PressAndWait();
  EXPECT_EQ(messages,
            std::vector<std::string>{"No code suggestions were returned. Add more details."});
}

TEST_F(CodePaneAI, AServiceThatIsDownGivesAMessage) {
  // Points at a loopback port where no service is expected, so the connection itself fails; text
  // and dirty count must stay as they were.
  ai = {"https://127.0.0.1:1/api/v2/", "k", "s"};
  ClickTab(0);
  PressAndWait();
  EXPECT_EQ(messages,
            std::vector<std::string>{"The AI could not be contacted. Please try again later."});
  EXPECT_EQ(window->txtCode->Text(), "<p>home</p>");
  EXPECT_EQ(dirty, 0);
}

} // namespace
