/*
 * Exercises the editor container inside a real window: its layout and opening, the coupling of
 * bars and text, Tab handling, completion and the frame around the caret's line. Place builds the
 * container, fills in the text and words and then shows the window, and the tests work on the
 * editor control it leaves in code. Keys are sent either straight to the control's handlers,
 * through the input helpers, or through the window when focus movement matters. Painting is judged
 * by counting matching pixels in a rendered picture.
 */
#include "widgets/ctlEditor.h"

#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/assist/SuggestionWindow.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/HighlightDefinition.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/TextField.h"
#include "widgets/WidgetTestSupport.h"

using namespace widgets_testing;
using platform::testing::CountPixels;
namespace input = platform::testing;

namespace {

class CtlEditorTest : public WidgetTest {
protected:
  // The word list must be set before ShowWindow, since the container reads it only once, on
  // opening.
  void Place(const std::string &text, const std::string &words = {}) {
    editor = Add<ctlEditor>(10, 10, 490, 390);
    editor->MyautoCompleteWords = words;
    code = editor->txtCode();
    code->SetText(text);
    ShowWindow();
  }
  std::shared_ptr<ctlEditor> editor;
  std::shared_ptr<CodeEditField> code;
};

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(CtlEditorTest, OpensWithItsBarsTheMarkupDefinitionAndTheWordList) {
  Place("<a href=\"x\">", " alpha, beta,,alpha ,gamma, ");
  // With the container at 10, 10, the bar's x is 10 + 490 - 16 = 484 and its height 390 - 16 =
  // 374. The editor gives up 17 pixels each way, one more than a bar is thick.
  EXPECT_EQ(editor->sbVert()->Bounds(), (platform::Rect{484, 10, 16, 374}));
  EXPECT_EQ(editor->sbHoriz()->Bounds(), (platform::Rect{10, 384, 474, 16}));
  EXPECT_EQ(code->Bounds(), (platform::Rect{10, 10, 473, 373}));
  EXPECT_FALSE(code->IgnoreRepaint()) << "the placed editor repaints on its own";
  ASSERT_TRUE(code->SyntaxDefinition());
  EXPECT_EQ(code->SyntaxDefinition()->Name(), "XML extended");
  // Colours near the tag colour count as well, and more than 20 such pixels are needed, so a few
  // stray ones do not pass.
  auto tagColour = platform::testing::Near(Color(0x88, 0x12, 0x80), 30);
  EXPECT_TRUE(input::WaitUntil([&] {
    return CountPixels(*code->PaintToPicture(), tagColour) > 20;
  })) << "the tag is coloured by the definition";
  EXPECT_EQ(editor->CompletionWordList(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_TRUE(ctlEditor::CompletionWords("").empty());
  EXPECT_TRUE(ctlEditor::CompletionWords(" , ,").empty());
}

TEST_F(CtlEditorTest, KeepsItsScrollBarsInStepWithTheEditor) {
  Place(Lines(200));
  auto bar = editor->sbVert();
  // The bound stays well below 200 because the maximum is the last possible first line, which
  // leaves out the lines that fit in the view below it.
  ASSERT_GT(bar->Maximum(), 150) << "the editor set the range from its lines";
  bar->SetValue(10);
  EXPECT_EQ(code->ScrollPosition(), 10) << "bar to editor";
  code->SetScrollPosition(25);
  EXPECT_EQ(bar->Value(), 25) << "editor to bar";
  code->SetScrollPosition(100000);
  EXPECT_EQ(code->ScrollPosition(), bar->Maximum()) << "clamped to the last possible first line";
  EXPECT_EQ(bar->Value(), bar->Maximum());
  bar->SetValue(0);
  EXPECT_EQ(code->ScrollPosition(), 0);
}

// Follows one Tab from press to release, then a held key. The selected "bc" is replaced, so the
// caret moves from 1 to 2; the two repeated presses add a tab each and take it to 4, where the
// single release must leave it.
TEST_F(CtlEditorTest, TabReplacesTheSelectionWithATabAndKeepsTheCaretAfterIt) {
  Place("abcd");
  code->SetSelStart(1);
  code->SetSelLength(2);
  input::PressKey(*code, "Tab");
  EXPECT_EQ(code->Text(), "a\td");
  EXPECT_EQ(editor->CurrentCursorPosition, 2);
  EXPECT_FALSE(editor->TabPressed) << "the release ends it";
  EXPECT_EQ(code->SelStart(), 2);
  EXPECT_EQ(code->SelLength(), 0);
  EXPECT_TRUE(code->HasFocus());

  // A repeating key: two presses before one release.
  EXPECT_TRUE(code->KeyDown("\t"));
  EXPECT_TRUE(code->KeyDown("\t"));
  // This release arrives while Tab is still down, so it must neither end the press nor move the
  // caret.
  code->KeyUp("a");
  EXPECT_TRUE(editor->TabPressed) << "another key's release changes nothing";
  code->KeyUp("\t");
  EXPECT_FALSE(editor->TabPressed);
  EXPECT_EQ(code->Text(), "a\t\t\td");
  EXPECT_EQ(code->SelStart(), 4);
}

TEST_F(CtlEditorTest, TabPressedInTheWindowStaysInTheEditor) {
  Place("ab");
  auto next = Add<platform::TextField>(10, 420, 100, 22); // where the focus would go on
  code->SetSelStart(1);
  code->SetFocus();
  // Sent through the window and not to the control, so that the window could use Tab to move the
  // focus to the text field.
  input::PressKeyInWindow(*window, "Tab");
  EXPECT_EQ(code->Text(), "a\tb");
  EXPECT_TRUE(code->HasFocus()) << "the focus did not move on";
  EXPECT_FALSE(next->HasFocus());
}

TEST_F(CtlEditorTest, TabIsLeftToTheEditorWhileACompletionRunsAndTakenWhenReadOnly) {
  Place("xy");
  code->SetSelStart(1);
  code->AutoCompleteDone = false;
  EXPECT_FALSE(code->KeyDown("\t"));
  EXPECT_EQ(code->Text(), "xy");
  EXPECT_FALSE(code->KeyDown("a")) << "other keys always go to the editor";
  code->AutoCompleteDone = true;
  code->SetReadOnly(true);
  // The press is still recorded although nothing was inserted, so the release below restores the
  // caret to 1, where it already was.
  EXPECT_TRUE(code->KeyDown("\t")) << "taken although the edit is refused";
  EXPECT_EQ(code->Text(), "xy");
  code->KeyUp("\t");
  EXPECT_EQ(code->SelStart(), 1);
}

TEST_F(CtlEditorTest, OnlyTabWithOptionsOpensTheSuggestionList) {
  Place("");
  // Whether there are options is passed in directly, so the empty word list plays no part here.
  EXPECT_TRUE(editor->txtCode_ShouldTriggerAutocomplete("\t", true));
  EXPECT_FALSE(editor->txtCode_ShouldTriggerAutocomplete("\t", false));
  EXPECT_FALSE(editor->txtCode_ShouldTriggerAutocomplete("a", true));
  EXPECT_FALSE(editor->txtCode_ShouldTriggerAutocomplete("\r", true));
}

// Typing as the editor's key handler does it: the owner's trigger first, then the character.
void Type(CodeEditField &code, const std::string &text) {
  // The text is fed byte by byte, so it has to be plain ASCII; a longer UTF-8 character would be
  // torn apart.
  for (char c : text) {
    std::string key(1, c);
    // A true result means that the completion has used the key, and inserting it as well would add
    // it twice.
    if (!code.AutocompleteKeyDown(key))
      code.Insert(code.CaretPos(), key);
  }
}

TEST_F(CtlEditorTest, CompletesWordsFromItsWordList) {
  Place("", "getElementById, getElementsByTagName,document ,getElementById,,");
  ASSERT_TRUE(editor->MyAutoComplete);
  std::string common;
  EXPECT_EQ(editor->MyAutoComplete->wordsForPrefix("", common).size(), 3u)
      << "each word once, blanks and empty pieces left out";
  // The prefix is matched without regard to case, but the words and their common prefix come back
  // as they are spelled in the list.
  auto options = editor->txtCode_AutocompleteOptionsForPrefix("GET");
  EXPECT_EQ(options->Prefix, "GET");
  EXPECT_EQ(options->Options, (std::vector<std::string>{"getElementById", "getElementsByTagName"}));
  EXPECT_EQ(options->LongestCommonPrefix, "getElement");
  auto none = editor->txtCode_AutocompleteOptionsForPrefix("x");
  EXPECT_TRUE(none->Options.empty());
  EXPECT_EQ(none->LongestCommonPrefix, "");

  // Typed into the editor, the rest of the word shows in grey at the end of the line.
  code->SetFocus();
  Type(*code, "getE");
  // Two words still match, so only their common part "getElement" is offered, less the typed
  // "getE", with an ellipsis to show that more follows. Once "B" is typed a single word is left,
  // and its remainder "yId" stands without one.
  EXPECT_EQ(code->TrailingSuggestion(), "lement\xE2\x80\xA6");
  Type(*code, "lementB");
  EXPECT_EQ(code->TrailingSuggestion(), "yId");
  EXPECT_EQ(code->Text(), "getElementB");

  // While a completion runs (the container takes every other Tab), Tab accepts the one word
  // shown in grey, or opens the list when several words are left.
  code->SetText("doc");
  code->SetCaretPos(3);
  code->AutoCompleteDone = false;
  ASSERT_TRUE(code->AutocompleteKeyDown("\t"));
  EXPECT_EQ(code->Text(), "document");
  EXPECT_EQ(code->currentSuggestionWindow, nullptr);
  code->SetText("getElement");
  // The caret goes to the end of the ten characters, so that the whole text is the prefix. It
  // already equals the common part of both words, which leaves Tab nothing to add and makes it
  // open the list.
  code->SetCaretPos(10);
  code->AutoCompleteDone = false;
  ASSERT_TRUE(code->AutocompleteKeyDown("\t"));
  auto popup = code->currentSuggestionWindow;
  ASSERT_NE(popup, nullptr);
  // Other programs' windows on the shared display may take the activation at any time.
  popup->Deactivated = nullptr;
  ASSERT_EQ(popup->optionList()->RowCount(), 2);
  EXPECT_EQ(popup->optionList()->CellTextAt(1, 0), "getElementsByTagName");
  popup->optionList()->SetSelectedRowIndex(1);
  input::PressKey(*popup->optionList(), "Return");
  EXPECT_EQ(code->Text(), "getElementsByTagName");
  // Accepting a word ends the completion, so the container takes Tab again from here on.
  EXPECT_TRUE(code->AutoCompleteDone);
  EXPECT_EQ(code->currentSuggestionWindow, nullptr);
  // The editor lets go of the window at once, but the closing itself may finish later, so it is
  // awaited through popup.
  EXPECT_TRUE(input::WaitUntil([&] { return !popup->IsOpen(); }, 5000));
}

TEST_F(CtlEditorTest, AnEmptyWordListCompletesNothing) {
  Place("");
  Type(*code, "get");
  EXPECT_EQ(code->Text(), "get");
  EXPECT_EQ(code->TrailingSuggestion(), "");
  EXPECT_TRUE(editor->txtCode_AutocompleteOptionsForPrefix("get")->Options.empty());
  // Puts the editor in the state where the container would leave Tab to it, so that only the lack
  // of options keeps the list shut.
  code->AutoCompleteDone = false;
  EXPECT_FALSE(code->AutocompleteKeyDown("\t")) << "no options: Tab does not open a list";
  EXPECT_EQ(code->currentSuggestionWindow, nullptr);
}

// Rows of the text area where the grey frame runs across.
std::vector<int> FrameRows(const platform::Picture &pic, int left) {
  std::vector<int> rows;
  // A row counts when the frame's grey fills more than half of the text area's width, which rules
  // out scattered grey pixels in the glyphs. The last 10 columns are not examined. For a picture
  // 473 wide and left at 40, 423 columns are searched and at least 217 must match.
  for (int y = 0; y < pic.Height(); ++y)
    if (CountPixels(
            pic, [](const Color &c) { return c == ctlEditor::CaretLineFrame; }, left, y,
            pic.Width() - left - 10, 1) > (pic.Width() - left) / 2)
      rows.push_back(y);
  return rows;
}

TEST_F(CtlEditorTest, FramesTheCaretLineInBothAppearances) {
  Place("one\ntwo\nthree\nfour");
  for (bool dark : {false, true}) {
    DarkAppearance appearance(dark);
    // Starts just right of the gutter, so that its own colours are not searched.
    int left = int(code->GutterWidth()) + 2;
    int h = int(code->TextHeight());
    code->SetSelStart(4);
    ASSERT_EQ(code->CaretLine(), 1);
    auto rows = FrameRows(*code->PaintToPicture(), left);
    ASSERT_EQ(rows.size(), 2u) << "dark " << dark;
    EXPECT_EQ(rows[1] - rows[0], h - 1) << "the top and bottom rows of one line";
    code->SetSelStart(14);
    ASSERT_EQ(code->CaretLine(), 3);
    auto moved = FrameRows(*code->PaintToPicture(), left);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0] - rows[0], 2 * h) << "the frame moves with the caret";
  }
}

} // namespace
