// The editor's autocomplete against an owner that answers from its own prefix tree, with the
// pop-up driven through its list's key and focus events.
#include <gtest/gtest.h>

#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/assist/SuggestionWindow.h"
#include "editor/assist/SuggestionWindowTestSupport.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/input/UndoManager.h"
#include "editor/text/TextSegment.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"

using editor_testing::Color;
using platform::testing::CountPixels;
using platform::testing::Near;

namespace {

// Records the kinds (and info 2) of the pop-up's messages.
class BusSpy : public MessageReceiver {
public:
  void receiveMessage(const std::shared_ptr<Message> &message) override {
    int64_t kind = message->Info(1).AsInteger();
    log.push_back(std::to_string(kind) + (kind == 2 ? "" : " " + message->Info(2).ToString()));
  }
  int Closings() const {
    int n = 0;
    for (auto &entry : log)
      n += entry[0] == '1' || entry[0] == '4';
    return n;
  }
  std::vector<std::string> log;
};

class Autocomplete : public editor_testing::EditorFixture<> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char *w : {"document", "documentElement", "doctype", "getElementById",
                          "getElementsByTagName", "document.getElementById", "Math.abs("})
      words.addKey(w);
    field->EnableAutocomplete = true;
    field->AutocompleteOptionsForPrefix = [this](const std::string &prefix) {
      ++requests;
      lastPrefix = prefix;
      auto options = std::make_shared<AutocompleteOptions>();
      options->Prefix = prefix;
      options->Options = words.wordsForPrefix(prefix, options->LongestCommonPrefix);
      return options;
    };
    // The main window's rule: Control-Space opens the suggestions while there are options.
    field->ShouldTriggerAutocomplete = [this](const std::string &key, bool has) {
      triggered = platform::Keyboard::ControlKey() && key == " " && has;
      return triggered;
    };
    Show();
    field->SetText("");
  }
  void TearDown() override {
    if (spy && popup)
      MessageCenter::unregisterForMessage(spy, popup.get());
    if (popup && popup->IsOpen())
      popup->Close();
    popup.reset();
    EditorFixture::TearDown();
  }
  // Typing as the key handler does it: the trigger first, then the character at the caret.
  void Type(const std::string &text) {
    for (char c : text) {
      std::string key(1, c);
      if (!field->AutocompleteKeyDown(key))
        field->Insert(field->CaretPos(), key);
    }
  }
  // The trigger key, Control-Space pressed in the window; the pop-up it opened (if any) with a
  // spy on its messages.
  bool Trigger() {
    if (!field->HasFocus())
      field->SetFocus();
    triggered = false;
    platform::testing::PressKeyInWindow(*window, "space", "ctrl");
    popup = field->currentSuggestionWindow;
    if (popup) {
      // Other test programs' windows on the shared display take the activation at any time;
      // the tests take the focus from the list themselves.
      popup->Deactivated = nullptr;
      spy = std::make_shared<BusSpy>();
      MessageCenter::registerForMessage(spy, popup);
    }
    return triggered;
  }
  bool WaitClosed() {
    return platform::testing::WaitUntil([&] { return !popup->IsOpen(); }, 5000);
  }
  // The caret's row on the screen: its left at the caret, as high as a line.
  platform::Rect CaretRowOnScreen() {
    double cx = 0, cy = 0;
    field->XYAtCharPos(field->CaretPos(), cx, cy);
    const platform::Rect shown = platform::testing::ScreenRect(*field);
    const int height = int(field->TextHeight());
    return {shown.Left + int(cx), shown.Top + int(cy) - height, 1, height};
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < popup->optionList()->RowCount(); ++i)
      rows.push_back(popup->optionList()->CellTextAt(i, 0));
    return rows;
  }
  PrefixTrie words;
  bool triggered = false;
  int requests = 0;
  std::string lastPrefix;
  std::shared_ptr<SuggestionWindow> popup;
  std::shared_ptr<BusSpy> spy;
};

} // namespace

TEST_F(Autocomplete, TypingAPrefixAtTheEndOfALineShowsTheRestInGrey) {
  field->SetText("x\ry");
  field->SetCaretPos(1);
  Type(" doc");
  EXPECT_EQ(lastPrefix, "doc");
  EXPECT_EQ(field->Text(), "x doc\ry");
  // Three words begin with "doc": their common part adds nothing, so only the ellipsis shows.
  EXPECT_EQ(field->TrailingSuggestion(), "\xE2\x80\xA6");
  Type("u");
  EXPECT_EQ(field->TrailingSuggestion(), "ment\xE2\x80\xA6");
  Type("mentE");
  EXPECT_EQ(field->TrailingSuggestion(), "lement");
  EXPECT_EQ(field->Text(), "x documentE\ry") << "the suggestion is never part of the text";

  // It is painted in grey after the caret, on the caret's row only.
  auto shown = field->PaintToPicture();
  shown->Save(platform::FolderItem(std::string(ZS_BINARY_DIR) + "/inline_suggestion.png"));
  int x = int(field->SuggestionInsertionX()), rowHeight = int(field->TextHeight());
  auto grey = Near(Color(0xAA, 0xAA, 0xAA), 30);
  EXPECT_GT(CountPixels(*shown, grey, x, 0, 200, rowHeight), 20);
  EXPECT_EQ(CountPixels(*shown, grey, x, rowHeight, 200, rowHeight), 0);
  // Moving the caret off the end of the line takes it away.
  field->SetCaretPos(3);
  EXPECT_EQ(field->TrailingSuggestion(), "");
  EXPECT_EQ(CountPixels(*field->PaintToPicture(), grey, x, 0, 200, rowHeight), 0);
}

TEST_F(Autocomplete, NoRequestAtAWordsStartOrAfterABlankAndNoSuggestionInsideALine) {
  field->SetText("doc ument");
  requests = 0;
  field->SetCaretPos(0);
  EXPECT_FALSE(field->fetchAutocompleteOptions());
  field->SetCaretPos(4);
  EXPECT_FALSE(field->fetchAutocompleteOptions());
  EXPECT_EQ(requests, 0);
  field->SetCaretPos(2);
  EXPECT_TRUE(field->fetchAutocompleteOptions()) << "the word runs on past the caret";
  EXPECT_EQ(lastPrefix, "doc");
  EXPECT_EQ(field->TrailingSuggestion(), "");
  // A selection from the line's end, the caret staying there, asks for nothing either.
  field->SetCaretPos(9);
  field->SetFocus();
  requests = 0;
  platform::testing::PressKeyInWindow(*window, "Home", "shift");
  ASSERT_EQ(field->SelLength(), 9);
  ASSERT_EQ(field->CaretPos(), 9);
  EXPECT_EQ(requests, 0);
  field->AutocompleteOptionsForPrefix = [](const std::string &) {
    return std::make_shared<AutocompleteOptions>();
  };
  EXPECT_FALSE(field->fetchAutocompleteOptions()) << "an empty answer counts as none";
  EXPECT_EQ(field->CurrentAutocompleteOptions(), nullptr);
}

TEST_F(Autocomplete, TheTriggerAcceptsAPendingSuggestionWithoutAPopUp) {
  Type("getE");
  ASSERT_EQ(field->TrailingSuggestion(), "lement\xE2\x80\xA6");
  EXPECT_TRUE(Trigger());
  EXPECT_EQ(popup, nullptr);
  EXPECT_EQ(field->Text(), "getElement");
  EXPECT_TRUE(field->AutoCompleteDone);
  // A key the owner does not take is typed as usual.
  EXPECT_FALSE(field->AutocompleteKeyDown("x"));
  // Control-Space with nothing to complete types nothing.
  Type(" zq");
  EXPECT_FALSE(Trigger());
  EXPECT_EQ(field->Text(), "getElement zq");
}

TEST_F(Autocomplete, ThePopUpOpensAtTheCaretAndReturnInsertsTheSelectedRowOnce) {
  Type("getElement");
  ASSERT_EQ(field->TrailingSuggestion(), "\xE2\x80\xA6");
  ASSERT_TRUE(Trigger());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"getElementById", "getElementsByTagName"}));
  EXPECT_EQ(popup->optionList()->SelectedRowIndex(), 0);
  platform::testing::ProcessEvents();
  popup->optionList()->Render()->Save(
      platform::FolderItem(std::string(ZS_BINARY_DIR) + "/suggestion_popup.png"));
  EXPECT_EQ(popup->Height(), 64) << "two rows ask for 36, below the minimum";
  EXPECT_GE(popup->Width(), 120);
  // Where the screen shows it: at the caret, just below the caret's line.
  const platform::Rect caret = CaretRowOnScreen();
  ASSERT_TRUE(platform::testing::WaitUntil(
      [&] { return platform::testing::IsOnScreen(*popup->optionList()); }));
  const platform::Rect place = platform::testing::ScreenRect(*popup->optionList());
  EXPECT_EQ(place.Left, caret.Left);
  EXPECT_EQ(place.Top, caret.Top + caret.Height);

  platform::testing::PressKey(*popup->optionList(), "Down");
  EXPECT_TRUE(spy->log.empty()) << "arrow keys move the list's selection only";
  EXPECT_EQ(popup->optionList()->SelectedRowIndex(), 1);
  platform::testing::PressKey(*popup->optionList(), "Return");
  EXPECT_EQ(field->Text(), "getElementsByTagName");
  EXPECT_EQ(field->CaretPos(), 20);
  EXPECT_EQ(field->currentSuggestionWindow, nullptr);
  // The focus loss after the choice and a second Return send nothing more.
  popup->optionList()->LostFocus();
  popup->optionList_KeyDown("\r");
  EXPECT_EQ(spy->log, (std::vector<std::string>{"4 getElementsByTagName"}));
  EXPECT_TRUE(WaitClosed());
  EXPECT_EQ(spy->Closings(), 1);
}

TEST_F(Autocomplete, EscapeAndFocusLossCancelOnceAndTheTextStays) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "focus loss");
    field->SetText("doc");
    field->SetCaretPos(3);
    field->AutoCompleteDone = false;
    ASSERT_TRUE(Trigger());
    ASSERT_NE(popup, nullptr);
    if (escape)
      platform::testing::PressKey(*popup->optionList(), "Escape");
    else
      popup->optionList()->LostFocus();
    popup->optionList()->LostFocus();
    EXPECT_EQ(spy->log, std::vector<std::string>{escape ? "1 True" : "1 False"});
    EXPECT_EQ(field->Text(), "doc");
    EXPECT_TRUE(field->AutoCompleteDone);
    EXPECT_EQ(field->currentSuggestionWindow, nullptr);
    EXPECT_EQ(MessageCenter::ReceiverCount(popup.get()), 1u) << "only the spy still listens";
    EXPECT_TRUE(WaitClosed());
    MessageCenter::unregisterForMessage(spy, popup.get());
  }
}

TEST_F(Autocomplete, ALetterInThePopUpIsTypedAndTheListRefilled) {
  Type("doc");
  ASSERT_TRUE(Trigger());
  ASSERT_EQ(Rows(), (std::vector<std::string>{"doctype", "document", "documentElement"}));
  int left = popup->Left(), top = popup->Top();
  platform::testing::PressKey(*popup->optionList(), "u");
  EXPECT_EQ(field->Text(), "docu");
  EXPECT_EQ(spy->log, (std::vector<std::string>{"3 u", "2"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"document", "documentElement"}));
  EXPECT_EQ(popup->optionList()->SelectedRowIndex(), 0);
  EXPECT_EQ(popup->Left(), left);
  EXPECT_EQ(popup->Top(), top);
  // A letter after which nothing matches ends the pop-up, giving the focus back.
  platform::testing::PressKey(*popup->optionList(), "z");
  EXPECT_EQ(field->Text(), "docuz");
  EXPECT_EQ(spy->log.back(), "1 True");
  EXPECT_EQ(field->currentSuggestionWindow, nullptr);
  EXPECT_TRUE(WaitClosed());
}

// With no room below the caret's line the list opens above it, and it is as wide as its longest
// option needs in the font its rows are drawn with, scroll bar included when it scrolls.
TEST_F(Autocomplete, NearTheScreensBottomTheListOpensAboveTheLineAndShowsLongOptionsWhole) {
  const int screen = platform::DesktopWindow::ScreenBounds(0).Height;
  ASSERT_GT(screen, 0);
  window->SetTop(screen - window->Height() - 5);
  ASSERT_TRUE(platform::testing::WaitUntil(
      [&] { return platform::testing::ScreenRect(*field).Top == screen - window->Height() - 5; }));
  const std::string longest = "dock_with_a_name_long_enough_to_need_a_wider_list";
  words.addKey(longest);
  // Enough options that the list scrolls: half the screen holds fewer rows.
  for (int i = 0; i < screen / SuggestionWindow::kRowHeight; ++i)
    words.addKey("dockyard" + std::to_string(i));
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "line\r";
  field->SetText(text);
  field->SetCaretPos(field->TextLength());
  Type("doc");
  const platform::Rect caret = CaretRowOnScreen();
  ASSERT_GT(caret.Top + caret.Height + screen / 2, screen) << "no room below";
  ASSERT_TRUE(Trigger());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(platform::testing::WaitUntil([&] {
    return platform::testing::IsOnScreen(*popup->optionList()) &&
           popup->optionList()->VerticalScrollbarShown();
  }));
  const platform::Rect place = platform::testing::ScreenRect(*popup->optionList());
  EXPECT_EQ(place.Height, screen / 2);
  EXPECT_EQ(place.Top + place.Height, caret.Top) << "just above the caret's line";
  EXPECT_EQ(place.Left, caret.Left);
  suggestion_testing::ExpectOptionsShownWhole(*popup);
}

// Under a window manager that decorates ordinary windows, the pop-up gets no frame: no title bar
// or border around the list, and it stays where it was put.
TEST_F(Autocomplete, ThePopUpHasNoWindowManagerFrame) {
  platform::testing::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start on the test's display";
  using platform::testing::WindowFrame;
  // The manager frames the editor's window, which shows that it decorates what asks for it.
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return WindowFrame(*window).managed; }));
  EXPECT_GT(WindowFrame(*window).top, 0);

  field->ShouldDisplaySuggestionWindowAtPos = [&](int &x, int &y) {
    x = 200;
    y = 150;
    return true;
  };
  Type("doc");
  ASSERT_TRUE(Trigger());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(platform::testing::WaitUntil([&] {
    auto f = WindowFrame(*popup);
    return f.managed || (f.overrideRedirect && popup->optionList()->HasFocus());
  }));
  // A frame takes a moment to be given after the window is mapped.
  platform::testing::WaitUntil([] { return false; }, 300);
  auto f = WindowFrame(*popup);
  EXPECT_EQ(std::vector<int>({f.left, f.right, f.top, f.bottom}), std::vector<int>({0, 0, 0, 0}))
      << (f.managed ? "managed" : "not managed");
  auto place = platform::testing::ScreenRect(*popup->optionList());
  EXPECT_EQ(place.Left, 200);
  EXPECT_EQ(place.Top, 150);
  // The keys still go to the list.
  EXPECT_TRUE(popup->optionList()->HasFocus());
}

namespace {
struct Choice {
  const char *name;
  std::string text;
  int64_t caret, selLength;
  bool standardCase;
  std::string option, result;
  int64_t caretAfter;
};
const Choice kChoices[] = {
    {"TypedCapitalsTakeTheOptionsSpelling", "DOC", 3, 0, true, "document", "document", 8},
    {"TypedCapitalsStayWithoutStandardCase", "DOC", 3, 0, false, "document", "DOCument", 8},
    {"AMemberReplacesWhatWasTypedAfterTheDot", "document.getE", 13, 0, true, "getElementById",
     "document.getElementById", 23},
    {"AMemberGetsItsRestWithoutStandardCase", "document.getE", 13, 0, false, "getElementById",
     "document.getElementById", 23},
    {"AMemberAfterABareDotGoesInWhole", "x document.", 11, 0, true, "getElementById",
     "x document.getElementById", 25},
    {"InsideAWordAtTheTextsStartTheWholeWordIsReplaced", "doc|ument", 3, 0, true, "documentElement",
     "documentElement", 15},
    {"InsideAWordMidTextOnlyTheWordIsReplaced", "a = doc|ument;", 7, 0, true, "documentElement",
     "a = documentElement;", 19},
    {"ASelectionIsReplacedByTheWholeOption", "x doc y", 2, 3, true, "doctype", "x doctype y", 9},
};
} // namespace

class AutocompleteChoice : public Autocomplete, public ::testing::WithParamInterface<Choice> {};

TEST_P(AutocompleteChoice, InsertsAsOneUndoStep) {
  const Choice &c = GetParam();
  std::string text = c.text;
  if (auto bar = text.find('|'); bar != std::string::npos)
    text.erase(bar, 1);
  field->SetText(text);
  field->AutocompleteAppliesStandardCase = c.standardCase;
  field->SetCaretPos(c.caret);
  if (c.selLength > 0)
    field->SetSelLength(c.selLength);
  else
    ASSERT_TRUE(field->fetchAutocompleteOptions());
  field->CurrentEventID = 0;
  field->AutocompleteOptionSelected(c.option);
  EXPECT_EQ(field->Text(), c.result);
  EXPECT_EQ(field->CaretPos(), c.caretAfter);
  EXPECT_EQ(field->SelLength(), 0);
  EXPECT_TRUE(field->AutoCompleteDone);
  field->Undo();
  EXPECT_EQ(field->Text(), text) << "one undo takes the whole choice back";
  EXPECT_FALSE(field->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Table, AutocompleteChoice, ::testing::ValuesIn(kChoices),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Autocomplete, AChosenWordThatClosesABlockTakesTheOpenersIndentation) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  words.addKey("end");
  words.addKey("enum");
  struct Case {
    bool autoIndent, visual;
    const char *option, *result;
  } cases[] = {
      {true, false, "end", "@implementation X\r@end"},
      {true, false, "enum", "@implementation X\r\t\t@enum"}, // no block end: left alone
      {false, false, "end", "@implementation X\r\t\t@end"},
      {true, true, "end", "@implementation X\r\t\t@end"},
  };
  for (const auto &c : cases) {
    field->AutoIndentNewLines = c.autoIndent;
    field->SetIndentVisually(c.visual);
    field->SetText("@implementation X\r\t\t@en");
    field->SetCaretPos(field->TextLength());
    ASSERT_TRUE(field->fetchAutocompleteOptions());
    field->AutocompleteOptionSelected(c.option);
    EXPECT_EQ(field->Text(), c.result) << c.option << " " << c.autoIndent << c.visual;
  }
}

TEST_F(Autocomplete, APressOnARowChoosesItAndTheRowsAreSixteenPixelsHigh) {
  Type("doc");
  ASSERT_TRUE(Trigger());
  ASSERT_NE(popup, nullptr);
  auto &list = *popup->optionList();
  ASSERT_TRUE(platform::testing::WaitForRows(list));
  EXPECT_EQ(list.CellBoundsAt(0, 0).Height, SuggestionWindow::kRowHeight);
  EXPECT_EQ(list.CellBoundsAt(2, 0).Top - list.CellBoundsAt(0, 0).Top,
            2 * SuggestionWindow::kRowHeight);
  platform::testing::ListClickCell(list, 1, 0);
  EXPECT_EQ(field->Text(), "document");
  EXPECT_EQ(spy->log, (std::vector<std::string>{"4 document"}));
  EXPECT_TRUE(WaitClosed());
}

TEST_F(Autocomplete, ASelectionSetByCodeComesIntoViewAndTheArrowKeysGoOnFromIt) {
  for (int i = 10; i < 90; ++i)
    words.addKey("dock" + std::to_string(i));
  Type("dock");
  ASSERT_TRUE(Trigger());
  ASSERT_NE(popup, nullptr);
  auto &list = *popup->optionList();
  ASSERT_TRUE(platform::testing::WaitForRows(list));
  ASSERT_EQ(list.RowCount(), 80);
  ASSERT_LT(popup->Height(), 80 * SuggestionWindow::kRowHeight) << "the list must scroll";
  list.SetSelectedRowIndex(70);
  platform::testing::ProcessEvents();
  EXPECT_GT(list.ScrollPosition(), 0);
  auto row = list.CellBoundsAt(70, 0);
  EXPECT_GE(row.Top, 0);
  EXPECT_LE(row.Top + row.Height, list.Height()) << "the row is in view";
  platform::testing::PressKey(list, "Down");
  EXPECT_EQ(list.SelectedRowIndex(), 71);
  platform::testing::PressKey(list, "Return");
  EXPECT_EQ(field->Text(), "dock81");
  EXPECT_TRUE(WaitClosed());
}

// Every glyph of an option is inside its 16-pixel row: the underscore of "sqrt1_2" lies below
// the baseline, where the row used to cut it off (the option read "sqrt1 2"). The keys go
// through the display; the underscore's place comes from the list's own font.
TEST_F(Autocomplete, AnOptionsUnderscoreIsDrawnInsideItsRow) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  words.addKey("sqra");
  words.addKey("sqrt1_2");
  platform::testing::FocusOnDisplay(*window);
  field->SetFocus();
  platform::testing::ScreenType("sqr");
  ASSERT_EQ(field->Text(), "sqr");
  platform::testing::ScreenKey("space", "ctrl");
  popup = field->currentSuggestionWindow;
  ASSERT_NE(popup, nullptr);
  auto &list = *popup->optionList();
  ASSERT_TRUE(platform::testing::WaitUntil(
      [&] { return platform::testing::IsOnScreen(list) && list.RowCount() == 2; }));
  ASSERT_EQ(list.CellTextAt(1, 0), "sqrt1_2");
  const platform::Rect row = list.CellBoundsAt(1, 0);
  ASSERT_EQ(row.Height, SuggestionWindow::kRowHeight);

  platform::Picture probe(1, 1);
  platform::Graphics &g = probe.Graphics();
  g.SetFontName(list.FontName());
  g.SetFontSize(list.FontSize());
  const double before = g.TextWidth("sqrt1"), underscore = g.TextWidth("_");
  ASSERT_GT(underscore, 2);
  // The ink of the row against its background, in the columns that only the underscore covers
  // (a pixel less at each side, for the letters around it); where the text starts is found as
  // the first inked column of the row.
  std::shared_ptr<platform::Picture> shown;
  ASSERT_TRUE(platform::testing::WaitUntil([&] {
    shown = platform::testing::ScreenPixels(list);
    return shown && shown->Height() >= row.Top + row.Height;
  }));
  if (const char *dir = std::getenv("ZS_SHOTS"))
    shown->Save(platform::FolderItem(std::string(dir) + "/Suggestions.png"));
  const Color back = shown->PixelAt(row.Left + 1, row.Top + 1);
  auto ink = [&](const Color &c) {
    return std::abs(c.Red - back.Red) + std::abs(c.Green - back.Green) +
               std::abs(c.Blue - back.Blue) >
           150;
  };
  int start = -1;
  for (int x = row.Left; x < row.Left + row.Width && start < 0; ++x)
    if (CountPixels(*shown, ink, x, row.Top, 1, row.Height) > 0)
      start = x;
  ASSERT_GE(start, row.Left) << "no text drawn in the row";
  const int left = start + int(std::ceil(before)) + 1;
  const int width = int(std::floor(underscore)) - 2;
  EXPECT_GT(CountPixels(*shown, ink, left, row.Top, width, row.Height), width / 2)
      << "the underscore is cut off";
}
