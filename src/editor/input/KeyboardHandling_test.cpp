// The editor typed in through real key events sent to its window: typing, Return with
// indentation, Tab on selections, caret movement with and without Shift, deletion, undo groups,
// brackets and the clipboard.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/input/UndoManager.h"
#include "editor/text/LineManager.h"
#include "platform/core/Clock.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextLayout.h"

namespace {

// Sends simulated keys to an editor in a shown, focused window and checks the text, selection,
// caret, undo steps, clipboard and owner callbacks that result. Key goes through the window and
// takes modifiers, Type sends text to the field. Place sets the selection and clears the event ID,
// so the next edit opens an undo group of its own. Undos empties the undo stack while it counts,
// which leaves the text as it was before the first recorded edit.
class Keys : public editor_testing::EditorFixture<400, 200> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Show();
    field->SetFocus();
    // Keys go to the window and have to reach the field, so no test may start before the focus has
    // arrived. A failed ASSERT here skips the test body.
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return field->HasFocusNow(); }));
  }
  void Key(const std::string &key, const std::string &mods = {}) {
    platform::testing::PressKeyInWindow(*window, key, mods);
  }
  void Type(const std::string &text) { platform::testing::TypeText(*field, text); }
  void Place(int64_t start, int64_t length = 0) {
    field->changeSelection(start, length, false);
    field->CurrentEventID = 0;
  }
  int64_t Undos() {
    int64_t n = 0;
    while (field->CanUndo()) {
      field->Undo();
      ++n;
    }
    return n;
  }
};

TEST_F(Keys, TypingReturnAndTabIndentTheWayTheBlocksSay) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetText("");
  ASSERT_TRUE(field->SyntaxDefinition());
  // Between keys the main loop runs, and with it the highlighting task.
  for (const char *piece : {"void f() {", "\n", "x();", "\n", "}"}) {
    Type(piece);
    ASSERT_TRUE(WaitForColouring());
  }
  // Return re-indents the new line, and a line that has become a block end is re-indented as its
  // brace is typed, which is why no tab stands before the last brace.
  EXPECT_EQ(field->Text(), "void f() {\r\tx();\r}") << "Return indents, the closing brace outdents";
  EXPECT_EQ(field->CaretPos(), field->TextLength());

  // Tab on a selection over lines indents those lines instead of replacing the text.
  field->SetText("a\rb\rc\rd");
  // Offsets 2 to 5 run from "b" to the end of "c", so the lines handed to IndentLines are 1 and 2.
  Place(2, 3); // from line 1 into line 2
  Key("Tab");
  EXPECT_EQ(field->Text(), "a\r\tb\r\tc\rd");
  Key("Tab", "shift");
  EXPECT_EQ(field->Text(), "a\rb\rc\rd");
  // Without a selection a tab is typed; while the whole text is kept indented the key is not
  // the editor's.
  Place(0);
  Key("Tab");
  EXPECT_EQ(field->Text(), "\ta\rb\rc\rd");
  field->SetKeepEntireTextIndented(true);
  // HandleKeyDown is called directly because its result is what counts: false says that the editor
  // did not use the key.
  EXPECT_FALSE(field->HandleKeyDown(platform::Keys::Tab));
  EXPECT_FALSE(field->HandleKeyDown(platform::Keys::Escape));
  EXPECT_FALSE(field->HandleKeyDown(platform::Keys::Enter));
  // Each refusal has to lift the repaint block set at the start of HandleKeyDown, or the editor
  // would stop painting.
  EXPECT_FALSE(field->IgnoreRepaint());
}

TEST_F(Keys, ArrowsWordsLinesAndShiftSelectFromTheAnchor) {
  // The lines begin at 0, 8 and 20 and the text ends at 25. Down from 7 keeps column 7 and lands
  // on 8 + 7 = 15. The third line has 5 characters, so the next Down stops at 25, and Up returns
  // to 15.
  field->SetText("abc def\rsecond line\rthird");
  struct Step {
    const char *key, *mods;
    // With Shift the caret value stays at the anchor while the selection's start and length
    // change.
    int64_t selStart, selLength, caret;
  } steps[] = {
      {"Right", "alt", 3, 0, 3},   {"Right", "alt", 7, 0, 7},   {"Left", "alt", 4, 0, 4},
      {"Left", "alt", 0, 0, 0},    {"Left", "", 0, 0, 0},       {"End", "", 7, 0, 7},
      {"Home", "", 0, 0, 0},       {"Right", "shift", 0, 1, 0}, {"Right", "shift", 0, 2, 0},
      {"Left", "shift", 0, 1, 0},  {"Left", "", 0, 0, 0},       {"End", "", 7, 0, 7},
      {"Down", "", 15, 0, 15},     {"Down", "", 25, 0, 25},     {"Down", "", 25, 0, 25},
      {"Up", "", 15, 0, 15},       {"Home", "shift", 8, 7, 15}, {"Right", "", 15, 0, 15},
      {"End", "shift", 15, 4, 15}, {"Left", "", 15, 0, 15},     {"End", "ctrl", 25, 0, 25},
      {"Home", "ctrl", 0, 0, 0},   {"Down", "shift", 0, 15, 0}, {"Up", "", 0, 0, 0},
  };
  // Each row starts from the state the row before left, so one wrong step can make later rows fail
  // too.
  for (const auto &s : steps) {
    Key(s.key, s.mods);
    EXPECT_EQ(field->SelStart(), s.selStart) << s.key << "+" << s.mods;
    EXPECT_EQ(field->SelLength(), s.selLength) << s.key << "+" << s.mods;
    EXPECT_EQ(field->CaretPos(), s.caret) << s.key << "+" << s.mods;
  }
}

TEST_F(Keys, ControlHomeAndEndReachTheEndsFromFarOutsideTheView) {
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += "line " + std::to_string(i) + "\r";
  text += "last";
  field->SetText(text);
  Place(field->CharPosAtLineNum(300) + 2);
  field->SetScrollPosition(0); // the caret far below the view
  Key("Home", "ctrl");
  EXPECT_EQ(field->CaretPos(), 0);
  field->SetScrollPosition(350);
  Place(field->CharPosAtLineNum(10));
  Key("End", "ctrl");
  EXPECT_EQ(field->CaretPos(), field->TextLength());
  EXPECT_EQ(field->CaretLine(), 400);
  EXPECT_GE(field->ScrollPosition(), 400 - field->MaxVisibleLines());
}

TEST_F(Keys, TypingGroupsUndoByWordsOfAtMostThreeSeconds) {
  field->SetText("");
  Type("ab");
  Key("BackSpace");
  Type("c");
  EXPECT_EQ(field->Text(), "ac");
  EXPECT_EQ(Undos(), 3) << "two characters, the deletion, the last character";
  EXPECT_EQ(field->Text(), "");

  // Left at the end of "one" puts the caret at 2 and clears the event ID. "two" then opens a
  // second group, and End leaves that group open for "x".
  Type("one");
  Key("Left");
  Type("two");
  Key("End");
  Type("x");
  EXPECT_EQ(field->Text(), "ontwoex");
  EXPECT_EQ(Undos(), 2) << "an arrow key ends a group, End does not";

  // A group lasts 3 seconds from its first key, however fast the keys come.
  Type("abc");
  // Moves past the 180 ticks a group lasts from its first key, so "d" opens a new one.
  platform::AdvanceClockForTesting(4e6);
  Type("de");
  EXPECT_EQ(field->Text(), "abcde");
  field->Undo();
  EXPECT_EQ(field->Text(), "abc");
  field->Undo();
  EXPECT_EQ(field->Text(), "");
}

TEST_F(Keys, BackspaceAndDeleteTakeSelectionsWordsAndRedoLeavesTheCaretAtTheDeletion) {
  field->SetText("alpha beta gamma");
  Place(11);
  Key("BackSpace", "alt");
  EXPECT_EQ(field->Text(), "alpha gamma") << "the blank and the word before it";
  Place(0, 5);
  Key("BackSpace", "alt");
  EXPECT_EQ(field->Text(), " gamma") << "a selection goes, whatever the modifier";
  Place(field->TextLength());
  Key("Delete");
  EXPECT_EQ(field->Text(), " gamma") << "nothing after the caret";
  Place(1);
  Key("Delete");
  EXPECT_EQ(field->Text(), " amma");
  field->Undo();
  EXPECT_EQ(field->Text(), " gamma");
  field->Redo();
  EXPECT_EQ(field->Text(), " amma");
  EXPECT_EQ(field->CaretPos(), 1) << "back at the deletion point";
}

TEST_F(Keys, BracketsCloseAndMatch) {
  field->AutoCloseBrackets = true;
  std::vector<std::string> matched;
  field->BlockCharsMatched = [&](const std::string &o, int64_t oo, const std::string &c,
                                 int64_t co) {
    matched.push_back(o + std::to_string(oo) + c + std::to_string(co));
  };
  field->SetText("");
  // Both brackets are inserted at once, which puts the caret at 3, and it is then moved back by
  // one.
  Type("f(");
  EXPECT_EQ(field->Text(), "f()");
  EXPECT_EQ(field->CaretPos(), 2) << "between the pair";
  Type(")");
  EXPECT_EQ(field->Text(), "f())") << "a typed closer is always inserted";
  field->SetText("x");
  Place(0, 1);
  Type("(");
  EXPECT_EQ(field->Text(), "(") << "a replaced selection gets no partner";

  // Crossing a bracket marks its partner and tells the owner, opener first.
  field->AutoCloseBrackets = false;
  // The outer pair stands at 0 and 6, the inner at 2 and 4. Crossing the outer closer leftwards
  // and the outer opener rightwards must report the same pair.
  field->SetText("(a(b)c)");
  matched.clear();
  Place(7);
  Key("Left");
  Place(0);
  Key("Right");
  EXPECT_EQ(matched, (std::vector<std::string>{"(0)6", "(0)6"}));
  EXPECT_GE(field->BlockBeginX(), 0) << "the outline waits for the next paint";
  int64_t beeps = platform::BeepCount();
  field->SetText("a)");
  Place(2);
  Key("Left");
  EXPECT_EQ(platform::BeepCount(), beeps + 1) << "a closer without an opener beeps";
  field->SetText("(a");
  Place(0);
  Key("Right");
  EXPECT_EQ(platform::BeepCount(), beeps + 1) << "an opener without a closer is silent";

  std::string close;
  // The accented letter takes two bytes but counts as one character, so the last pair is at 5 and
  // 7, not at 6 and 8.
  field->SetText("[(])\xC3\xA9(x)");
  EXPECT_EQ(field->NextBlockChar("[", 0, close), 2) << "the other kind does not count";
  EXPECT_EQ(close, "]");
  EXPECT_EQ(field->NextBlockChar("(", 5, close), 7) << "offsets in characters";
  EXPECT_EQ(field->NextBlockChar(")", 0, close), -1);
  EXPECT_EQ(close, "");

  // Read-only: the refused pair leaves the caret where it was.
  field->AutoCloseBrackets = true;
  field->SetText("ab");
  Place(1);
  field->SetReadOnly(true);
  // The text length stays the same here, and the key handler steps the caret back only when the
  // length has changed.
  Type("(");
  EXPECT_EQ(field->Text(), "ab");
  EXPECT_EQ(field->CaretPos(), 1);

  // A typed closer: the owner hears of the edit first, then of the pair.
  field->SetReadOnly(false);
  field->AutoCloseBrackets = false;
  field->SetText("(ab");
  Place(3);
  std::vector<std::string> order;
  field->TextChanged = [&] { order.push_back("changed"); };
  field->TextInserted = [&](int64_t, const std::string &t) { order.push_back("inserted " + t); };
  field->BlockCharsMatched = [&](const std::string &, int64_t, const std::string &, int64_t) {
    order.push_back("matched");
  };
  Type(")");
  EXPECT_EQ(order, (std::vector<std::string>{"changed", "inserted )", "matched"}));
}

// In a text of many blocks, a typed closer finds its opener however the typing before it moved
// and changed the blocks between them.
TEST_F(Keys, TypedCloserFindsItsOpenerAcrossALongText) {
  field->AutoCloseBrackets = false;
  std::string text = "(";
  // Every repeated line is balanced in itself, so the opener at 0 is the one left open.
  while (text.size() < 200000)
    text += "call(a, [b], {c: d(e)});\r";
  field->SetText(text);
  std::vector<std::pair<int64_t, int64_t>> matched;
  field->BlockCharsMatched = [&](const std::string &, int64_t open, const std::string &,
                                 int64_t close) {
    matched.push_back({open, close});
  };
  Place(field->TextLength());
  Type(")");
  const int64_t end = field->TextLength() - 1;
  ASSERT_EQ(matched, (std::vector<std::pair<int64_t, int64_t>>{{0, end}}));

  // An opener typed in the middle pairs with the first closer, so the next closer at the end
  // pairs with the first opener again; once the middle opener is gone it pairs with none.
  Place(100000);
  // With 25 characters per line after the first bracket, offset 100000 lies between a semicolon
  // and its line end, outside the line's own brackets. The new opener also moves the closer from
  // end to end + 1.
  Type("(");
  EXPECT_EQ(matched.back(), std::make_pair(int64_t(100000), end + 1)) << "a typed opener too";
  Place(field->TextLength());
  Type(")");
  EXPECT_EQ(matched.back(), std::make_pair(int64_t(0), field->TextLength() - 1));
  // Without the middle opener, two closers at the end face the single opener at 0, which leaves
  // none for a third.
  Place(100000, 1);
  Key("Delete");
  Place(field->TextLength());
  int64_t beeps = platform::BeepCount();
  const size_t before = matched.size();
  Type(")");
  EXPECT_EQ(matched.size(), before) << "nothing matched";
  EXPECT_EQ(platform::BeepCount(), beeps + 1) << "a closer without an opener beeps";
}

TEST_F(Keys, CopyCutAndPasteThroughTheClipboard) {
  field->SetText("one\r\ntwo\x01three");
  platform::Clipboard::SetText("kept");
  Place(0);
  Key("x", "ctrl");
  EXPECT_EQ(platform::Clipboard::Text(), "kept") << "cutting nothing keeps the clipboard";
  // Eight characters: "one", CR, LF and "two". The copy turns the CR LF into a single LF.
  Place(0, 8);
  Key("c", "ctrl");
  EXPECT_EQ(platform::Clipboard::Text(), "one\ntwo") << "copies carry LF line ends";
  Place(5, 3);
  Key("x", "ctrl");
  EXPECT_EQ(field->Text(), "one\r\n\x01three");
  Place(field->TextLength());
  platform::AdvanceClockForTesting(1e6); // a user's pause: edits within one tick undo together
  Key("v", "ctrl");
  EXPECT_EQ(field->Text(), "one\r\n\x01threetwo");
  field->Undo();
  EXPECT_EQ(field->Text(), "one\r\n\x01three") << "a paste is one step";
  platform::Clipboard::SetText(std::string("a\0b", 3));
  EXPECT_EQ(platform::Clipboard::Text(), std::string("a\0b", 3)) << "a NUL does not end the text";
  const std::string before = field->Text();
  field->SetText("");
  Key("v", "ctrl");
  // The literal is split because "\x01b" would be read as one hexadecimal escape.
  EXPECT_EQ(field->Text(), "a\x01"
                           "b")
      << "the paste carries all of it, its NUL kept as 1";
  field->SetText(before);
  Key("a", "ctrl");
  EXPECT_EQ(field->SelLength(), field->TextLength());

  auto base = std::make_shared<platform::DesktopMenuItem>();
  ASSERT_TRUE(field->Event_ConstructContextualMenu(base, 5, 5));
  std::vector<std::string> names;
  for (size_t i = 0; i < base->Count(); ++i)
    names.push_back(base->ItemAt(i)->IsSeparator() ? "-" : base->ItemAt(i)->Text());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
  Place(0, 3);
  // Index 3 is Delete, since the menu was empty before and got no separator in front.
  base->ItemAt(3)->Activate();
  EXPECT_EQ(field->Text(), "\r\n\x01three") << "Delete clears the selection";
}

} // namespace
