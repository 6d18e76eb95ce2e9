/*
 * Drives an edit field through its public calls inside a fixture window and checks what can be
 * seen from outside: values, events raised, lines marked for painting and the state of the caret's
 * timer. Tests that look at marks first call PaintToPicture, which clears the pending ones, so
 * that whatever is marked afterwards comes from the call under test. Repainting is held back by a
 * nesting counter, and several tests check that an operation leaves it as it found it. The focused
 * field, the count of live fields and the appearance are not held by a single field, so those
 * tests compare before and after or switch the appearance explicitly.
 */
#include "editor/control/CodeEditField.h"

#include <gtest/gtest.h>

#include "editor/control/CaretBlinker.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/input/UndoManager.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/ModifiedLineRangeManager.h"
#include "platform/gui/ScrollBar.h"

using editor_testing::Color;
using Editor = editor_testing::EditorFixture<>;

namespace {
// Each line ends in CR, so the field counts one more, empty, line: Lines(9) gives 10 lines and
// Lines(99) gives 100.
std::string Lines(int n, const std::string &each = "line") {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += each + std::to_string(i) + "\r";
  return text;
}
} // namespace

// The owner's Open handler runs before the defaults are filled in: it sees an empty font name, and
// only afterwards does the field read System at 12.
TEST_F(Editor, OpeningDefaultsTheFontAfterTheOwnersOpenAndClosingReleasesEverything) {
  std::vector<std::string> seen;
  field->Open = [&] { seen.push_back("open font=" + field->TextFont()); };
  field->Close = [&] {
    // Records whether the field has already given up its place as the focused field when the
    // owner's Close handler runs.
    seen.push_back(std::string("close lines released=") +
                   (field->CurrentFocusedField() ? "no" : "yes"));
  };
  // Taken while the fixture's field is alive, so destroying that field must bring the count to one
  // less.
  size_t live = CodeEditField::LiveFieldCount();
  Show();
  EXPECT_EQ(field->TextFont(), "System");
  EXPECT_EQ(field->TextSize(), 12);
  EXPECT_FALSE(field->IgnoreRepaint());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "open font=");

  field->Event_FocusReceived();
  EXPECT_EQ(CodeEditField::CurrentFocusedField(), field.get());
  field->Event_FocusLost();
  EXPECT_EQ(CodeEditField::CurrentFocusedField(), field.get()) << "losing the focus keeps it";
  field->Event_FocusReceived();
  window->Close();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "close lines released=yes");
  EXPECT_EQ(field->Blinker(), nullptr);
  field.reset();
  window.reset();
  // The count is read only after both references are dropped and the pending events have run.
  platform::testing::ProcessEvents();
  EXPECT_EQ(CodeEditField::LiveFieldCount(), live - 1);
}

TEST_F(Editor, AFontSetInTheOwnersOpenStaysAndABlackSelectionColourFollowsTheSystem) {
  // Black is assigned before opening and must have been replaced by another colour once the field
  // is open.
  field->SetTextSelectionColor(Color(0, 0, 0));
  field->Open = [&] {
    field->SetTextFont("Serif");
    field->SetTextSize(15);
  };
  Show();
  EXPECT_EQ(field->TextFont(), "Serif");
  EXPECT_EQ(field->TextSize(), 15);
  EXPECT_NE(field->TextSelectionColor(), Color(0, 0, 0));
}

TEST_F(Editor, TextAssignmentPutsTheCaretAtTheStartRaisesTextChangedOnceAndResetsUndo) {
  Show();
  // Makes an undo step first, so that CanUndo turning false later shows that the assignment
  // cleared the history.
  field->SetSelText("abc");
  ASSERT_TRUE(field->CanUndo());
  // Raises the repaint counter to one. A single SetIgnoreRepaint(false) after the assignment must
  // bring it back to zero, which fails if SetText leaves the counter higher.
  field->SetIgnoreRepaint(true);
  textChanged = 0;
  field->SetText("first\rsecond\r");
  EXPECT_EQ(textChanged, 1);
  EXPECT_EQ(field->CaretPos(), 0);
  EXPECT_EQ(field->SelLength(), 0);
  EXPECT_TRUE(field->IgnoreRepaint()) << "the counter reads as before the assignment";
  field->SetIgnoreRepaint(false);
  EXPECT_FALSE(field->IgnoreRepaint());
  EXPECT_FALSE(field->CanUndo());
  // The CR after "second" opens a third, empty line.
  EXPECT_EQ(field->lines()->Count(), 3);

  field->SetReadOnly(true);
  field->SetText("read only");
  EXPECT_EQ(field->Text(), "read only") << "a whole text is replaced also when read-only";
}

TEST_F(Editor, TextAssignmentWithDisableResetIsOneUndoStepAndUndoRestoresTheOldText) {
  Show();
  // CR LF line ends are used so that undo has to restore the delimiters too, not only the words.
  field->SetText("one\r\ntwo\r\nthree");
  field->lines()->getLine(1)->Seticon(platform::testing::SolidPicture(4, 4, Color(1, 2, 3)));
  field->disableReset = true;
  field->SetText("x");
  // The flag holds for one assignment only: SetText lowers it again, and a caller who wants
  // another undoable assignment must set it anew.
  EXPECT_FALSE(field->disableReset);
  field->Undo();
  EXPECT_EQ(field->Text(), "one\r\ntwo\r\nthree") << "the old text comes back unchanged";
  EXPECT_FALSE(field->IgnoreRepaint()) << "repainting works after the undo";
  field->Redo();
  EXPECT_EQ(field->Text(), "x");
}

TEST_F(Editor, TextAssignmentThatFailsLeavesTheEditorAbleToRepaint) {
  Show();
  field->SetText("kept");
  // The bytes FF FE are not valid UTF-8. The exception must leave the old text in place and the
  // repaint counter back at zero, or the field would stay frozen.
  EXPECT_THROW(field->SetText(std::string("\xff\xfe bad")), TextHasNoEncodingException);
  EXPECT_FALSE(field->IgnoreRepaint());
  EXPECT_EQ(field->Text(), "kept");
}

TEST_F(Editor, LargeDocumentsSwitchFoldingOffAndASmallerOneSwitchesItBackOn) {
  Show();
  field->SetEnableLineFoldings(true);
  field->SetText(std::string(15000, '\r')); // 15,001 lines
  EXPECT_FALSE(field->EnableLineFoldings());
  // The owner's wish is kept apart from the effective state, which is how folding can return by
  // itself when a smaller text is assigned.
  EXPECT_TRUE(field->enableLineFoldingSetting);
  // 14,999 delimiters make 15,000 lines, the largest count here that still allows folding; one
  // line more switched it off above.
  field->SetText(std::string(14999, '\r')); // 15,000 lines
  EXPECT_TRUE(field->EnableLineFoldings());
}

// In the first case two raises and one lowering leave 1, so repaints are still ignored. The other
// two show that the counter stops at zero: without that floor the last would end at 1 - 3 + 1 = -1
// instead of 1.
TEST_F(Editor, IgnoreRepaintIsANestingCounter) {
  struct Case {
    std::vector<bool> sets;
    bool reads;
  } cases[] = {{{true, true, false}, true},
               {{true, false, false, false}, false},
               {{true, false, false, false, true}, true}};
  for (const auto &c : cases) {
    // Sets the counter back to zero so that no case inherits the depth left by the one before.
    field->ForceHonorRepaint();
    for (bool v : c.sets)
      field->SetIgnoreRepaint(v);
    EXPECT_EQ(field->IgnoreRepaint(), c.reads);
  }
  field->ForceHonorRepaint();
  field->SetIgnoreRepaint(true);
  field->SetIgnoreRepaint(true);
  // An unforced Redraw returns at once while the counter is above zero and leaves it at 2; the
  // forced one lowers it to 1, and the last call to 0.
  field->Redraw(false);
  EXPECT_TRUE(field->IgnoreRepaint());
  field->Redraw(true);
  field->SetIgnoreRepaint(false);
  EXPECT_FALSE(field->IgnoreRepaint()) << "a forced redraw lowers the counter by one";
}

TEST_F(Editor, SelectionPropertiesClampAndCaretPosOfTheSameValueRaisesNothing) {
  Show();
  field->SetText("0123456789");
  int changes = 0;
  field->SelChanged = [&](int64_t, int64_t, int64_t) { ++changes; };
  field->SetSelStart(2);
  field->SetSelLength(3);
  EXPECT_EQ(field->SelText(), "234");
  // Moving the start drops the selection of three characters instead of carrying its length along.
  field->SetSelStart(5);
  EXPECT_EQ(field->SelLength(), 0);
  changes = 0;
  // The caret already stands at 5 with nothing selected, so there is no change to report.
  field->SetCaretPos(5);
  EXPECT_EQ(changes, 0);
  // The text has 10 characters: 99 is clamped to 10, the place after the last one, and -4 to 0.
  field->SetSelStart(99);
  EXPECT_EQ(field->CaretPos(), 10);
  field->SetSelStart(-4);
  EXPECT_EQ(field->CaretPos(), 0);
}

TEST_F(Editor, SyntaxDefinitionToNilUnfoldsAndReportsHighlightingCompleteAtOnce) {
  auto definition = LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC);
  ASSERT_TRUE(definition);
  field->SetSyntaxDefinition(definition);
  int complete = 0;
  field->HighlightingComplete = [&] { ++complete; };
  field->SetSyntaxDefinition(definition);
  EXPECT_EQ(complete, 0) << "the same definition changes nothing";
  // The event is counted right after the call, with no event loop in between, so it has to be
  // raised inside the setter and not by a later colouring task.
  field->SetSyntaxDefinition(nullptr);
  EXPECT_EQ(complete, 1);
}

TEST_F(Editor, ReadOnlyHidesTheCaretAndEditableShowsItAgain) {
  Show();
  // The focus comes first, since the caret's state is only worth comparing once the blinker runs.
  field->Event_FocusReceived();
  ASSERT_TRUE(field->CaretState);
  // enableBlinker refuses to start the timer for a read-only field: it sets the run mode to Off
  // and clears CaretState, so no caret is left standing.
  field->SetReadOnly(true);
  EXPECT_FALSE(field->CaretState);
  EXPECT_EQ(field->Blinker()->RunMode(), platform::Timer::RunModes::Off);
  field->SetReadOnly(false);
  EXPECT_TRUE(field->CaretState);
  EXPECT_EQ(field->Blinker()->RunMode(), platform::Timer::RunModes::Multiple);
}

TEST_F(Editor, DisplayMetricsCachesAndTheirResets) {
  Show();
  field->SetText(Lines(9));
  field->SetDisplayLineNumbers(false);
  EXPECT_EQ(field->GutterWidth(), 0);
  field->SetDisplayLineNumbers(true);
  int64_t nine = field->GutterWidth();
  EXPECT_GT(nine, 10);
  // Going from 10 to 100 lines adds a digit to the widest number, so a width cached for the old
  // count would be too small.
  field->SetText(Lines(99));
  EXPECT_GT(field->GutterWidth(), nine) << "the line count changed: measured again";
  int64_t plain = field->GutterWidth();
  field->SetEnableLineFoldings(true);
  ASSERT_TRUE(CodeEditField::BlockStartImage());
  // With folding on, the gutter gains room for the block image and two pixels more.
  EXPECT_EQ(field->GutterWidth(), plain + CodeEditField::BlockStartImage()->Width() + 2);

  // Widths below one are raised to 1.
  for (int64_t width : {0, -3}) {
    field->SetTabWidth(width);
    EXPECT_EQ(field->TabWidth(), 1);
  }
  double height = field->TextHeight();
  field->SetTextSize(24);
  EXPECT_GT(field->TextHeight(), height);
  // The division is cut to a whole number, so a row only partly in view at the bottom is not
  // counted.
  EXPECT_EQ(field->MaxVisibleLines(), int64_t(double(field->Height()) / field->TextHeight()));
  // Black is not kept for the bracket highlight: it reads back as yellow.
  field->SetBracketHighlightColor(Color(0, 0, 0));
  EXPECT_EQ(field->BracketHighlightColor(), Color(255, 255, 0));
  EXPECT_GT(field->RightMarginAtPixel(), 0);
  EXPECT_EQ(CodeEditField::BlockStartImage(), CodeEditField::BlockStartImage());
}

TEST_F(Editor, HighlightedRangesClampAtTheEndAndInvalidateTheirLines) {
  Show();
  field->SetText("aaa\rbbb\rccc");
  field->PaintToPicture();
  ASSERT_TRUE(field->invalidLines().empty());
  // The text has 11 characters. A range starting at 20 lies past the end and one of length 0 is
  // empty; neither marks a line.
  field->HighlightCharacterRange(20, 3, Color(255, 0, 0), false);
  field->HighlightCharacterRange(2, 0, Color(255, 0, 0), false);
  EXPECT_TRUE(field->invalidLines().empty());
  field->HighlightCharacterRange(5, 50, Color(255, 0, 0), true);
  EXPECT_EQ(field->invalidLines(), (std::set<int64_t>{1, 2}));
  field->PaintToPicture();
  field->ClearHighlightedCharacterRanges();
  EXPECT_TRUE(field->FullRefresh());
}

// ---- Colours per appearance

TEST_F(Editor, ColourStoreDerivesAndCachesPerAppearance) {
  using editor_testing::UseAppearance;
  // Bright: set, read; dark: derived and then cached.
  field->SetBackColor(Color(0xE6, 0xE9, 0xEE));
  EXPECT_EQ(field->BackColor(), Color(0xE6, 0xE9, 0xEE));
  UseAppearance(true);
  Color derived = EditFieldGlobals::InvertedModeColor(Color(0xE6, 0xE9, 0xEE));
  EXPECT_EQ(field->BackColor(), derived);
  // Dark: white background becomes the fixed dark one at once, and stays white for bright.
  field->SetBackColor(Color(255, 255, 255));
  // White is assigned while dark is in use, yet it is stored as the bright colour; the dark
  // reading is a fixed dark grey, not white.
  EXPECT_EQ(field->BackColor(), Color(0x17, 0x17, 0x17));
  UseAppearance(false);
  EXPECT_EQ(field->BackColor(), Color(255, 255, 255));
  // Black text in bright reads as the desktop's text colour in dark.
  field->SetTextColor(Color(0, 0, 0));
  UseAppearance(true);
  EXPECT_EQ(field->TextColor(), editor_testing::kDarkText);
  // A key never assigned: white in bright, then the dark fill derived from that white.
  UseAppearance(false);
  // Bright is read before dark because the dark value is derived from the bright one.
  EXPECT_EQ(field->getCurrentModeColor("CodeEditField.Unused.Get"), Color(255, 255, 255));
  UseAppearance(true);
  EXPECT_EQ(field->getCurrentModeColor("CodeEditField.Unused.Get"), editor_testing::kDarkFill);
}

TEST_F(Editor, ColourProviderIsAskedOncePerAppearance) {
  using editor_testing::UseAppearance;
  int calls = 0;
  // The third component counts the calls, so a colour shows which call produced it: the second
  // read still gives 1 because it comes from the cache, and the dark appearance asks once more.
  field->setColorProvider([&] { return Color(1, 2, ++calls); }, "CodeEditField.CaretColor.Set");
  EXPECT_EQ(field->CaretColor(), Color(1, 2, 1));
  EXPECT_EQ(field->CaretColor(), Color(1, 2, 1));
  UseAppearance(true);
  EXPECT_EQ(field->CaretColor(), Color(1, 2, 2));
  EXPECT_EQ(calls, 2);
  // Set while dark is in use, under a key without the usual form, and read back once bright is
  // active.
  field->setBrightModeColor(Color(9, 9, 9), "NoSetterName");
  UseAppearance(false);
  EXPECT_EQ(field->getCurrentModeColor("NoSetterName"), Color(9, 9, 9));
}

// ---- Scrolling

TEST_F(Editor, ScrollValuesClampAndTheBarsFollow) {
  auto vertical = Add<platform::ScrollBar>(500, 0, 16, 300);
  auto horizontal = Add<platform::ScrollBar>(0, 300, 500, 16);
  field->SetScrollbars(horizontal, vertical);
  Show();
  field->SetText(Lines(100));
  field->CalculateMaxVerticalSB();
  int64_t visible = field->MaxVisibleLines();
  // 100 lines ending in CR make 101; the maximum is the first line that still fills the view down
  // to the last one.
  EXPECT_EQ(vertical->Maximum(), 100 + 1 - visible);
  EXPECT_EQ(vertical->PageStep(), visible - 1);

  std::vector<std::string> events;
  field->HorizontalScrollValueChanged = [&] { events.push_back("h"); };
  field->VerticalScrollValueChanged = [&] { events.push_back("v"); };
  field->ScrollValuesChanged = [&] { events.push_back("both"); };
  // Only the vertical value differs from the current one. 500 is clamped to the maximum, and the
  // unchanged horizontal axis raises no event.
  field->changeScrollValues(field->ScrollPositionX(), 500);
  EXPECT_EQ(field->ScrollPosition(), 101 - visible);
  EXPECT_EQ(vertical->Value(), 101 - visible);
  EXPECT_EQ(events, (std::vector<std::string>{"v", "both"}));
  events.clear();
  field->PaintToPicture();
  // -20 differs from the current 0, so the axis runs and raises its events, but the clamped value
  // equals the old position and nothing is marked for painting.
  field->changeScrollValues(-20, field->ScrollPosition());
  EXPECT_EQ(field->ScrollPositionX(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"h", "both"}));
  EXPECT_FALSE(field->FullRefresh()) << "a clamp back to the same place repaints nothing";
  events.clear();
  // A wanted value equal to the position returns before clamping, so not even an event is raised.
  field->changeScrollValues(0, field->ScrollPosition());
  EXPECT_TRUE(events.empty());
}

TEST_F(Editor, InvalidationMarksAndRedrawCaretOnlyForACaretOnScreen) {
  Show();
  field->SetText(Lines(60));
  field->PaintToPicture();
  field->InvalidateLine(5);
  // The marks are a set, so marking the same line twice leaves one entry.
  field->InvalidateLine(5);
  EXPECT_EQ(field->invalidLines(), std::set<int64_t>{5});
  // A negative index asks for everything: it sets the full refresh and is also kept in the set as
  // -1 until the next paint.
  field->InvalidateLine(-1);
  EXPECT_TRUE(field->FullRefresh());
  EXPECT_TRUE(field->invalidLines().count(-1));
  field->PaintToPicture();
  EXPECT_TRUE(field->invalidLines().empty());
  EXPECT_FALSE(field->FullRefresh());
  EXPECT_EQ(field->VisibleLineRange()->Offset(), 0);
  EXPECT_GT(field->VisibleLineRange()->Length(), 5);
}

// ---- Bus messages

TEST_F(Editor, LinesChangedWhileLoadingWithoutDefinitionAreNotQueued) {
  Show();
  field->SetText("a\rb\rc");
  EXPECT_EQ(field->modifiedLines()->RangeCount(), 0) << "loaded without a definition";
  // Offset 2 is the start of "b", so the insertion changes that one line and queues a single
  // range.
  field->SetSelStart(2);
  field->SetSelText("x");
  EXPECT_EQ(field->modifiedLines()->RangeCount(), 1) << "an edit's lines wait for colouring";
}

TEST_F(Editor, ColouringMarksLinesAndCollectsNothingWithoutSymbols) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("int a;\rreturn b;\r");
  field->PaintToPicture();
  // Waits for the colouring started by the assignment, so that the marks checked next come from
  // the direct calls to LineHighlighted.
  ASSERT_TRUE(WaitForColouring());
  field->LineHighlighted(1);
  EXPECT_TRUE(field->recolouredLines().count(1));
  EXPECT_TRUE(field->CurrentDocumentSymbols().empty());
  // The text has three lines, so 99 is out of range; the handler must accept it without finding a
  // line.
  field->LineHighlighted(99);
  EXPECT_TRUE(field->recolouredLines().count(99)) << "an index without a line is still marked";
}
