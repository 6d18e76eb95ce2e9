// The "Find" window acting on the focused editor, driven through its controls.
#include "editor/assist/FindWindow.h"

#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextLayout.h"

using editor_testing::Color;

namespace {

// Gives each test a shown window whose editor, field, counts as focused, and a find window without
// leftovers. The find window is never handed the editor: its commands look up the focused one, so
// tests work the controls and then read field.
class Find : public editor_testing::EditorFixture<> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Texts, boxes, position and histories are static, so without this they would pass from one
    // test into the next.
    FindWindow::ResetForTesting();
    Show();
    // Calling the handler directly makes field the focused editor without waiting for the desktop
    // to hand over real keyboard focus.
    field->Event_FocusReceived();
  }
  void TearDown() override {
    FindWindow::ResetForTesting();
    EditorFixture::TearDown();
  }
  std::shared_ptr<FindWindow> Open() {
    auto w = FindWindow::Instance();
    platform::testing::WaitForLayout(*w, 527, 154);
    return w;
  }
  std::vector<std::string> Rows(platform::ComboBox &box) {
    std::vector<std::string> rows;
    for (int i = 0; i < box.RowCount(); ++i)
      rows.push_back(box.RowValueAt(i));
    return rows;
  }
  void Select(int64_t start, int64_t length) {
    field->SetSelStart(start);
    field->SetSelLength(length);
  }
  // Start and length, not start and end: "foo" at offset 4 gives {4, 3}.
  std::pair<int64_t, int64_t> Selection() { return {field->SelStart(), field->SelLength()}; }
};

} // namespace

TEST_F(Find, TheFirstOpeningShowsTheControlsWithTheirTextsAndTicksBothBoxes) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Find");
  EXPECT_EQ(w->Width(), 527);
  EXPECT_EQ(w->Height(), 154);
  EXPECT_FALSE(w->Resizeable());
  EXPECT_EQ(FindWindow::Instance(), w) << "one find window";
  struct Expect {
    std::shared_ptr<platform::DesktopUIControl> control;
    std::string text;
    platform::Rect bounds;
  };
  Expect expected[] = {
      {w->StaticText1, "Find:", {18, 14, 100, 20}},
      {w->StaticText2, "Replace With:", {18, 46, 100, 20}},
      {w->txtToFind, "", {123, 15, 384, 26}},
      {w->txtToReplace, "", {123, 47, 384, 26}},
      {w->ignoreCase, "Ignore Case", {123, 79, 100, 20}},
      {w->wrapAround, "Wrap Around", {235, 79, 110, 20}},
      {w->btnReplaceAll, "Replace All", {100, 114, 93, 20}},
      {w->btnReplace, "Replace", {205, 114, 80, 20}},
      {w->btnReplaceAndFind, "Replace && Find", {297, 114, 118, 20}},
      {w->btnNext, "Next", {427, 114, 80, 20}},
      {w->results, "", {357, 79, 150, 20}},
  };
  for (auto &e : expected) {
    SCOPED_TRACE(e.control->Name());
    // The text is read through a different accessor in each control class. A control of none of
    // these classes would leave text empty and fail, unless its row expects an empty text.
    std::string text;
    if (auto l = std::dynamic_pointer_cast<platform::Label>(e.control))
      text = l->Text();
    else if (auto b = std::dynamic_pointer_cast<platform::PushButton>(e.control))
      text = b->Caption();
    else if (auto c = std::dynamic_pointer_cast<platform::CheckBox>(e.control))
      text = c->Caption();
    else if (auto box = std::dynamic_pointer_cast<platform::ComboBox>(e.control))
      text = box->Text();
    EXPECT_EQ(text, e.text);
    EXPECT_EQ(e.control->Bounds().Left, e.bounds.Left);
    EXPECT_EQ(e.control->Bounds().Top, e.bounds.Top);
    EXPECT_EQ(e.control->Bounds().Width, e.bounds.Width);
    EXPECT_EQ(e.control->Bounds().Height, e.bounds.Height);
  }
  // Both boxes start ticked after a reset; later tests rely on this where they leave the boxes
  // alone.
  EXPECT_TRUE(w->ignoreCase->Value());
  EXPECT_TRUE(w->wrapAround->Value());
  EXPECT_EQ(w->txtToFind->RowCount(), 0);
  EXPECT_TRUE(w->btnNext->Default());
  // A picture of the window's content, for a look by eye.
  platform::Picture shot(527, 154);
  // The controls are drawn one by one onto a plain ground; nothing is asserted about the picture.
  shot.Graphics().SetDrawingColor(Color(0xF0, 0xF0, 0xF0));
  shot.Graphics().FillRectangle(0, 0, 527, 154);
  for (auto &e : expected)
    e.control->DrawInto(shot, e.control->Left(), e.control->Top());
  shot.Save(platform::FolderItem(std::string(ZS_BINARY_DIR) + "/find_window.png"));
}

// Beeps are counted from one baseline, so the totals add up: none for a direct hit, one for a
// wrap, one for a plain miss, two for a wrapped miss and one for an empty text, five in all.
TEST_F(Find, NextSelectsTheMatchesWrapsWithABeepAndReportsNotFoundWithoutWrapping) {
  field->SetText("one foo two");
  field->SetCaretPos(0);
  auto w = Open();
  w->txtToFind->SetText("foo");
  int64_t beeps = platform::BeepCount();
  w->btnNext->Press();
  EXPECT_EQ(Selection(), std::make_pair(int64_t(4), int64_t(3)));
  EXPECT_EQ(platform::BeepCount(), beeps);
  // Return in the find box runs Next as well; past the only match it wraps with one beep.
  platform::testing::PressKey(*w->txtToFind, "Return");
  // The only match is selected again, so the selection cannot tell a wrap from a search that did
  // nothing; the beep count can.
  EXPECT_EQ(Selection(), std::make_pair(int64_t(4), int64_t(3)));
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_EQ(w->results->Text(), "");
  w->wrapAround->SetValue(false);
  w->btnNext->Press();
  EXPECT_EQ(platform::BeepCount(), beeps + 2);
  EXPECT_EQ(w->results->Text(), "Not Found");
  EXPECT_EQ(Selection(), std::make_pair(int64_t(4), int64_t(3))) << "the selection stays";
  // A wrapped search that finds nothing at all beeps twice.
  w->wrapAround->SetValue(true);
  w->txtToFind->SetText("bar");
  w->btnNext->Press();
  EXPECT_EQ(platform::BeepCount(), beeps + 4);
  // Three searches for "foo" left one row, and "bar" is recorded although it was not found.
  EXPECT_EQ(Rows(*w->txtToFind), (std::vector<std::string>{"foo", "bar"}))
      << "each text once, in the order first used";
  // An empty find text beeps and does nothing else.
  w->txtToFind->SetText("");
  w->btnNext->Press();
  EXPECT_EQ(platform::BeepCount(), beeps + 5);
  EXPECT_EQ(w->txtToFind->RowCount(), 2);
}

TEST_F(Find, CaseAndPatternCharactersAreMatchedAsTyped) {
  field->SetText("A.B axb FOO [x]*y foo");
  auto w = Open();
  w->wrapAround->SetValue(false);
  // The field at is the expected start, -1 for a miss. Read as a pattern, "." would match at 0 and
  // the case-sensitive "a.b" would match "axb" at 4; as plain text they give 1 and -1.
  struct Case {
    std::string find;
    bool ignore;
    int64_t at;
  } cases[] = {{".", false, 1},  {"[x]*", false, 12}, {"foo", true, 8}, {"foo", false, 18},
               {"a.b", true, 0}, {"a.b", false, -1},  {"x*", false, -1}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.find);
    // The last hit left the selection further on. With wrapping off, "foo" at 8 would be missed if
    // the search went on from "[x]*" at 12.
    field->SetCaretPos(0);
    w->txtToFind->SetText(c.find);
    w->ignoreCase->SetValue(c.ignore);
    EXPECT_EQ(FindWindow::findNext(), c.at >= 0);
    if (c.at >= 0) {
      EXPECT_EQ(Selection(), std::make_pair(c.at, int64_t(c.find.size())));
    }
  }
  // The store keeps its gap where the last edit was: a match that straddles it, one that ends
  // at the end of the text, and a needle longer than what is left.
  field->SetText("Axb FOO foo");
  // The "#" goes in and comes out again, so the text and its offsets stay the same while the place
  // of the last edit moves to 5.
  field->private_replace(5, 0, "#", true, -1, false, false);
  field->private_remove(5, 1, false); // the gap now sits between "F" and "OO"
  // "OO f" covers offsets 5 to 8, and "foox" from 8 has three characters left for its four. "o"
  // from 11 starts at the very end and misses because wrapping is still off; a wrapped search
  // would find the one at 9.
  struct Gap {
    std::string find;
    int64_t start, at;
  } gaps[] = {{"FOO", 0, 4}, {"OO f", 0, 5}, {"foo", 5, 8}, {"foox", 8, -1}, {"o", 11, -1}};
  w->ignoreCase->SetValue(false);
  for (auto &c : gaps) {
    SCOPED_TRACE(c.find);
    Select(c.start, 0);
    w->txtToFind->SetText(c.find);
    EXPECT_EQ(FindWindow::findNext(), c.at >= 0);
    if (c.at >= 0) {
      EXPECT_EQ(Selection(), std::make_pair(c.at, int64_t(c.find.size())));
    }
  }
}

TEST_F(Find, ReplaceInsertsAtTheCaretAndReplaceAndFindSelectsTheNextMatch) {
  field->SetText("cat dog cat");
  field->SetCaretPos(0);
  auto w = Open();
  w->txtToFind->SetText("cat");
  w->txtToReplace->SetText("cow");
  w->btnReplace->Press();
  EXPECT_EQ(field->Text(), "cowcat dog cat") << "nothing selected: the text goes in at the caret";
  // Offsets 3 to 5 hold the old "cat", pushed right by the inserted "cow".
  Select(3, 3);
  w->btnReplaceAndFind->Press();
  EXPECT_EQ(field->Text(), "cowcow dog cat");
  // The second "cat" began at 8 and moved to 11 with the first insertion; replacing three
  // characters by three moved it no further.
  EXPECT_EQ(Selection(), std::make_pair(int64_t(11), int64_t(3)));
  EXPECT_EQ(Rows(*w->txtToReplace), std::vector<std::string>{"cow"});
}

TEST_F(Find, ReplaceAllCountsTheMatchesAndOneUndoTakesTheRunBack) {
  auto w = Open();
  // In the first row each "a" becomes "aa", yet the count is 3: inserted text is not searched
  // again, or the run would not end. The "two" row needs Ignore Case, ticked since the reset.
  struct Case {
    std::string text, find, with, result, shown;
  } cases[] = {{"aaa", "a", "aa", "aaaaaa", "3 Replaced"},
               {"x.y.z", ".", "", "xyz", "2 Replaced"},
               {"one Two", "two", "2", "one 2", "1 Replaced"},
               {"abc", "q", "r", "abc", "Not Found"}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.find);
    field->SetText(c.text);
    field->SetCaretPos(0);
    w->txtToFind->SetText(c.find);
    w->txtToReplace->SetText(c.with);
    int64_t beeps = platform::BeepCount();
    w->btnReplaceAll->Press();
    EXPECT_EQ(field->Text(), c.result);
    EXPECT_EQ(w->results->Text(), c.shown);
    // Wrap Around is ticked, yet the final miss costs one beep and not the two of a wrapped miss,
    // so the run does not wrap.
    EXPECT_EQ(platform::BeepCount(), beeps + 1) << "the search that ends the run beeps";
    EXPECT_FALSE(field->IgnoreRepaint());
    // A single Undo has to cover three replacements in the first row; in the "q" row nothing was
    // replaced and the text must stay as it is.
    field->Undo();
    EXPECT_EQ(field->Text(), c.text);
  }
  EXPECT_EQ(Rows(*w->txtToFind), (std::vector<std::string>{"a", ".", "two", "q"}));
  // An empty replacement is a history term like the others, and "r" is kept although nothing was
  // replaced.
  EXPECT_EQ(Rows(*w->txtToReplace), (std::vector<std::string>{"aa", "", "2", "r"}));
}

// Replacing cannot use up the matches here, so the run has to stop by itself. One beep, the same
// text and repainting left on show that it did.
TEST_F(Find, ReplaceAllOnAReadOnlyEditorEndsAtOnce) {
  field->SetText("aaa");
  field->SetReadOnly(true);
  auto w = Open();
  w->txtToFind->SetText("a");
  w->txtToReplace->SetText("b");
  int64_t beeps = platform::BeepCount();
  w->btnReplaceAll->Press();
  EXPECT_EQ(field->Text(), "aaa");
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_FALSE(field->IgnoreRepaint());
}

TEST_F(Find, ClosingAndReopeningRestoresTheTextsBoxesHistoriesAndPlace) {
  field->SetText("Word word");
  auto w = Open();
  w->txtToFind->SetText("word");
  w->ignoreCase->SetValue(false);
  w->btnNext->Press();
  w->btnNext->Press();
  EXPECT_EQ(w->txtToFind->RowCount(), 1) << "the same text twice is one history row";
  w->SetBounds(70, 90, 527, 154);
  platform::testing::ProcessEvents();
  // The place is read back after the events have run, since the desktop may put the window
  // elsewhere than at 70, 90.
  int left = w->Left(), top = w->Top();
  w->Close();
  EXPECT_EQ(FindWindow::CurrentFindWindow, nullptr);
  // Gives up the test's own reference, so what the next window shows comes from the class-level
  // state and not from the old controls.
  w.reset();
  auto again = Open();
  EXPECT_EQ(again->txtToFind->Text(), "word");
  EXPECT_FALSE(again->ignoreCase->Value());
  EXPECT_TRUE(again->wrapAround->Value());
  EXPECT_EQ(Rows(*again->txtToFind), std::vector<std::string>{"word"});
  EXPECT_EQ(again->Left(), left);
  EXPECT_EQ(again->Top(), top);
}

TEST_F(Find, WithNoFocusedEditorTheCommandsDoNothing) {
  window->Close(); // the editor goes, and with it the focused editor
  ASSERT_EQ(CodeEditField::CurrentFocusedField(), nullptr);
  auto w = Open();
  w->txtToFind->SetText("x");
  int64_t beeps = platform::BeepCount();
  w->btnNext->Press();
  w->btnReplace->Press();
  w->btnReplaceAll->Press();
  // Silence sets a missing editor apart from an empty find text, which beeps once. The term is not
  // recorded either.
  EXPECT_EQ(platform::BeepCount(), beeps);
  EXPECT_EQ(w->results->Text(), "");
  EXPECT_EQ(w->txtToFind->RowCount(), 0);
}
