// The edit primitives, undo and redo, the clean point and saving, on the real control.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/input/UndoManager.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "testing/TestSupport.h"

using Edit = editor_testing::EditorFixture<300, 200>;

namespace {
std::string ReadFile(const std::string &path) {
  // Binary mode keeps the bytes as written, so the CR line ends can be compared exactly.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
} // namespace

TEST_F(Edit, EventsComeAsTextChangedThenTextRemovedThenTextInserted) {
  Show();
  field->SetText("0123456789abcdef");
  std::vector<std::string> events;
  field->TextChanged = [&] { events.push_back("changed"); };
  field->TextRemoved = [&](int64_t o, const std::string &t) {
    events.push_back("removed " + std::to_string(o) + " " + t);
  };
  field->TextInserted = [&](int64_t o, const std::string &t) {
    events.push_back("inserted " + std::to_string(o) + " " + t);
  };
  // Nothing is replaced, so no removal is reported. The caret ends after the new text, at 5 + 3 =
  // 8.
  field->private_replace(5, 0, "xyz", true, -1, false, false);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "inserted 5 xyz"}));
  EXPECT_EQ(field->CaretPos(), 8);
  EXPECT_EQ(field->SelLength(), 0);
  events.clear();
  // An empty replacement still reports its insertion, as the last event shows.
  field->private_replace(0, 3, "", true, -1, false, false);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "removed 0 012", "inserted 0 "}));
  events.clear();
  // A removal reports before the line table changes, and also while redoing.
  field->private_remove(0, 2, false);
  EXPECT_EQ(events, (std::vector<std::string>{"removed 0 34", "changed"}));
  events.clear();
  field->Undo();
  field->Redo();
  // Undo puts the text back through private_replace, which is silent during a replay, so only
  // ReplayHistory's "changed" appears. Redo runs private_remove, which raises both of its events,
  // and ReplayHistory adds the second "changed".
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "removed 0 34", "changed", "changed"}));
}

TEST_F(Edit, KeepSelectionMovesOnlyTheEndsAfterTheChange) {
  Show();
  field->SetText(std::string(40, 'a'));
  struct Case {
    int64_t selStart, selEnd, offset, length, newLength;
    int64_t wantStart, wantEnd;
  } cases[] = {
      {12, 20, 10, 4, 2, 10, 18}, // k = 12: both ends move by -2
      {8, 11, 10, 4, 2, 8, 11},   // before k: unchanged
      {12, 20, 10, 4, 4, 12, 20}, // same length: nothing moves
      {12, 20, 10, 0, 3, 15, 23}, // an insertion before the selection
      {11, 20, 10, 4, 0, 10, 16}, // an end inside the removed part goes to the offset
  };
  for (const auto &c : cases) {
    // Each case needs the 40 characters again, because the one before it changed the length.
    field->SetText(std::string(40, 'a'));
    field->changeSelection(c.selStart, c.selEnd - c.selStart, false);
    // keepSelection is on. The last flag turns off the bracket check, which has no part in this
    // test.
    field->private_replace(c.offset, c.length, std::string(size_t(c.newLength), 'b'), false, -1,
                           true, true);
    EXPECT_EQ(field->SelStart(), c.wantStart) << c.selStart << "-" << c.selEnd;
    EXPECT_EQ(field->SelStart() + field->SelLength(), c.wantEnd) << c.selStart << "-" << c.selEnd;
  }
}

TEST_F(Edit, LineEndsAndCharacterThreeBecomeTheDocumentsLineEnd) {
  Show();
  field->SetText("");
  // The literal is split before "d" because a hex escape takes every hex digit that follows;
  // "\x03d" would be one character.
  field->private_replace(0, 0,
                         "a\r\nb\nc\x03"
                         "d",
                         true, -1, false, false);
  // CR LF, LF and character 3 each give a single CR, which makes four lines.
  EXPECT_EQ(field->Text(), "a\rb\rc\rd");
  EXPECT_EQ(field->lines()->Count(), 4);
}

TEST_F(Edit, ReadOnlyRefusesEditsAndUndoLeavesTheHistoryAlone) {
  Show();
  field->SetText("abc");
  // After SetText the caret is at 0, so the X goes in front.
  field->SetSelText("X");
  field->SetReadOnly(true);
  field->SetSelText("Y");
  field->private_remove(0, 1, false);
  EXPECT_EQ(field->Text(), "Xabc");
  // Refused as a whole: had the history moved while the text stayed, CanRedo would be true below
  // and the later Undo would have nothing to take back.
  field->Undo();
  EXPECT_EQ(field->Text(), "Xabc");
  EXPECT_TRUE(field->CanUndo()) << "the history did not move";
  EXPECT_FALSE(field->CanRedo());
  field->SetReadOnly(false);
  field->Undo();
  EXPECT_EQ(field->Text(), "abc");
  field->Redo();
  EXPECT_EQ(field->Text(), "Xabc");
}

TEST_F(Edit, GroupsUndoByEventIDAndPutTheCaretBack) {
  Show();
  field->SetText("start ");
  field->SetSelStart(6);
  // Inserts that share an event ID form one undo step. The change to 78 makes the "!" a step of
  // its own, so the first Undo takes back only that.
  field->CurrentEventID = 77;
  for (const char *c : {"a", "b", "c"})
    field->Insert(field->CaretPos(), c);
  field->CurrentEventID = 78;
  field->Insert(field->CaretPos(), "!");
  EXPECT_EQ(field->Text(), "start abc!");
  std::vector<std::string> sel;
  // Installed after the typing, so the list holds only what the replays report.
  field->SelChanged = [&](int64_t l, int64_t c, int64_t n) {
    sel.push_back(std::to_string(l) + ":" + std::to_string(c) + ":" + std::to_string(n));
  };
  field->Undo();
  EXPECT_EQ(field->Text(), "start abc");
  field->Undo();
  EXPECT_EQ(field->Text(), "start ");
  EXPECT_EQ(field->CaretPos(), 6);
  EXPECT_EQ(sel.back(), "1:6:0") << "one SelChanged of Undo itself, counted from 1";
  field->Redo();
  EXPECT_EQ(field->Text(), "start abc");
  // Redo leaves the caret after the restored text, at 6 + 3 = 9.
  EXPECT_EQ(field->CaretPos(), 9);
  EXPECT_FALSE(field->IsUndoing());
  EXPECT_FALSE(field->IgnoreRepaint());
  // Losing the focus ends a group.
  field->CurrentEventID = 5;
  field->Event_FocusLost();
  EXPECT_EQ(field->CurrentUndoEventID(), 0);
}

TEST_F(Edit, RedoAfterUndoOfTextWithOtherLineEndsRemovesExactlyWhatWasPutBack) {
  Show();
  field->SetText("one\r\ntwo\nthree");
  // 14 characters are the whole text: 5 with CR LF, 4 with LF and 5 in the last line. CR LF counts
  // as two.
  field->changeSelection(0, 14, false);
  field->SetSelText("X");
  EXPECT_EQ(field->Text(), "X");
  field->Undo();
  EXPECT_EQ(field->Text(), "one\r\ntwo\nthree") << "undo puts the old line ends back";
  field->Redo();
  EXPECT_EQ(field->Text(), "X");
  // Inserted text with LF is stored with CR: redo of that removes as many characters.
  field->SetText("abc");
  field->SetSelStart(3);
  // Six characters go in, but the CR LF shrinks to one CR and five are stored. An undo that
  // counted the text as given would remove one too many.
  field->SetSelText("1\n2\r\n3");
  field->Undo();
  field->Redo();
  EXPECT_EQ(field->Text(), "abc1\r2\r3");
  field->Undo();
  EXPECT_EQ(field->Text(), "abc");
}

TEST_F(Edit, TheCleanPointIsAPlaceInTheHistory) {
  Show();
  field->SetText("text");
  field->SetDisplayDirtyLines(true);
  EXPECT_FALSE(field->IsDirty());
  field->SetSelStart(4);
  field->SetSelText("1");
  EXPECT_TRUE(field->IsDirty());
  EXPECT_TRUE(field->lines()->getLine(0)->isDirty());
  // Undo arrives at the state in which the history was clean, so the flag and the line mark both
  // go.
  field->Undo();
  EXPECT_FALSE(field->IsDirty());
  EXPECT_FALSE(field->lines()->getLine(0)->isDirty()) << "back at the clean point: marks wiped";
  field->Redo();
  EXPECT_TRUE(field->IsDirty());

  // The clean point is now the state with the "1", so the Undo after it leads away from the clean
  // state and makes the document dirty.
  field->ResetUndoDirtyFlag();
  field->Undo();
  EXPECT_TRUE(field->IsDirty());
  field->SetSelText("2"); // a different edit in place of the undone one
  EXPECT_TRUE(field->IsDirty()) << "one undo and a different edit is not the saved text";
  // The new edit discarded the redo step that led to the clean point, so no undo can reach that
  // state any more.
  field->Undo();
  EXPECT_TRUE(field->IsDirty());

  // Dropping the history also makes the present text the clean state, whatever it holds.
  field->ResetUndo();
  EXPECT_FALSE(field->CanUndo());
  EXPECT_FALSE(field->CanRedo());
  EXPECT_FALSE(field->IsDirty());
}

TEST_F(Edit, AttributesOfTheLinesComeBackWithTheirText) {
  Show();
  field->SetText("a\rb\rc");
  auto icon = platform::testing::SolidPicture(3, 3, editor_testing::Color(9, 9, 9));
  field->lines()->getLine(1)->Seticon(icon);
  field->changeSelection(2, 2, false); // "b" and its line end
  field->SetSelText("");
  EXPECT_EQ(field->lines()->Count(), 2);
  field->Undo();
  ASSERT_EQ(field->lines()->Count(), 3);
  // The very same picture object is expected back, carried by the attributes that the undo record
  // took before the deletion.
  EXPECT_EQ(field->lines()->getLine(1)->icon(), icon);
}

TEST_F(Edit, SaveReplacesTheFileWholeAndMarksTheStateClean) {
  ::testing::TempFolder folder;
  Show();
  field->SetText("short\rtext");
  field->SetSelStart(0);
  field->SetSelText("é");
  auto file = folder.Item().Child("saved.txt");
  {
    std::ofstream out(file.NativePath(), std::ios::binary);
    // The old file is longer than the 12 bytes to be saved, so leftovers at its end would show if
    // it were only overwritten from the start.
    out << std::string(100, 'x');
  }
  EXPECT_TRUE(field->Save(file, ""));
  EXPECT_EQ(ReadFile(file.NativePath()), "\xc3\xa9short\rtext");
  EXPECT_FALSE(field->IsDirty());
  EXPECT_TRUE(field->Save(file, "ISO-8859-1"));
  // The same "é" that took two bytes in UTF-8 is the single byte E9 in ISO-8859-1.
  EXPECT_EQ(ReadFile(file.NativePath()), "\xe9short\rtext");
  // An empty file item is answered with false and no exception, unlike the write that fails below.
  EXPECT_FALSE(field->Save(platform::FolderItem(), ""));

  // A folder that cannot be written: reported, and the editor stays dirty.
  field->SetSelText("more");
  // The parent folder does not exist, so the write throws before Save can mark the state clean.
  auto missing = folder.Item().Child("no such folder").Child("f.txt");
  EXPECT_THROW(field->Save(missing, ""), platform::IOException);
  EXPECT_TRUE(field->IsDirty());
}

TEST_F(Edit, PastedNulBecomesCharacterOneAndTextRangesAndReverse) {
  Show();
  field->SetText("ab");
  field->SetSelStart(1);
  // The length is given because a string built from the bare literal would end at the NUL.
  field->PasteText(std::string("x\0y", 3));
  EXPECT_EQ(field->Text(), std::string("ax\x01yb"));
  // A negative start gives an empty string; it is not moved up to 0.
  EXPECT_EQ(field->Text(-1, 5), "");
  EXPECT_EQ(field->Text(0, 0), "");
  EXPECT_EQ(CodeEditField::Reverse("abcd"), "dcba");
  EXPECT_EQ(CodeEditField::Reverse("é1"), "1é");
  EXPECT_EQ(CodeEditField::Reverse(""), "");
  int events = 0;
  field->TextRemoved = [&](int64_t, const std::string &) { ++events; };
  // One offset lies before the text and the other past its end, and both calls return before
  // TextRemoved is raised.
  field->private_remove(-1, 2, false);
  field->private_remove(99, 2, false);
  EXPECT_EQ(events, 0);
}

TEST_F(Edit, SelTextAssignmentsWithinOneTickUndoTogether) {
  Show();
  field->SetText("abc");
  // With the clock standing still, the first two assignments are certain to fall into the same
  // tick, however slowly the test runs.
  platform::FreezeClockForTesting(true);
  // The guard sets the clock going again on leaving the test, so later tests do not run with a
  // frozen one.
  auto thaw = platform::ScopeGuard([] { platform::FreezeClockForTesting(false); });
  field->SetSelStart(3);
  field->SetSelText("1");
  field->SetSelStart(4);
  field->SetSelText("2");
  // Just over a sixtieth of a second, counted in microseconds, which takes the third assignment
  // into a new tick and a new undo group.
  platform::AdvanceClockForTesting(1e6 / 60 + 1);
  field->SetSelStart(5);
  field->SetSelText("3");
  EXPECT_EQ(field->Text(), "abc123");
  field->Undo();
  EXPECT_EQ(field->Text(), "abc12") << "a tick later: a group of its own";
  field->Undo();
  EXPECT_EQ(field->Text(), "abc") << "the two of one tick together";
}
