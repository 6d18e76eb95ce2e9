// The one selection setter: clamping, line ends, placeholders and folded lines, and the
// line and offset queries.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "editor/text/TextSegment.h"

using Selection = editor_testing::EditorFixture<300, 200>;

// The text has 20 characters, with CR at 16 and LF at 17. A negative length selects backwards, so
// 10 and -4 become 6 and 4; 15 and 50 are cut to the 5 characters left. The last two rows ask for
// the same offset but depend on the caret before them: coming from the start it goes on to 18, and
// from 18 it goes back to 16.
TEST_F(Selection, StartsAndLengthsAreNormalisedAndKeptInTheText) {
  Show();
  field->SetText("0123456789abcdef\r\nxy");
  struct Case {
    int64_t start, length, selStart, selLength;
  } cases[] = {{10, -4, 6, 4}, {99, 0, 20, 0}, {15, 50, 15, 5}, {-3, 2, 0, 2},
               {17, 0, 18, 0}, {17, 0, 16, 0}}; // between CR and LF: forward, then backward
  for (const auto &c : cases) {
    field->changeSelection(c.start, c.length, false);
    EXPECT_EQ(field->SelStart(), c.selStart) << c.start << "," << c.length;
    EXPECT_EQ(field->SelLength(), c.selLength) << c.start << "," << c.length;
  }
  EXPECT_EQ(field->CharPosAtLineNum(1), 18);
  // For a line that does not exist this query answers -1, while LineOffset answers 0.
  EXPECT_EQ(field->CharPosAtLineNum(2), -1);
  EXPECT_EQ(field->LineOffset(2), 0);
  EXPECT_EQ(field->GetLine(0), "0123456789abcdef\r\n");
  EXPECT_EQ(field->GetLine(1), "xy");
  EXPECT_EQ(field->LineCount(), 2);
}

TEST_F(Selection, ACaretSteppingIntoAPlaceholderSelectsItWhole) {
  Show();
  field->SetText("ab <#x#> cd");
  auto line = field->lines()->getLine(0);
  // Added by hand: it covers the 5 characters from 3, and its label is the one character at 5.
  line->placeholders.push_back(std::make_shared<TextPlaceholder>(
      3, 5, 5, 1, editor_testing::Color(0, 0, 0), editor_testing::Color(), false, false, false));
  std::vector<std::string> labels;
  // Each report is kept as label and line number, so a single "x0" also shows that the caret at 3
  // reported nothing.
  field->PlaceholderSelected = [&](const std::string &label, int64_t l,
                                   const std::shared_ptr<TextLine> &, const auto &,
                                   bool) { labels.push_back(label + std::to_string(l)); };
  field->changeSelection(3, 0, false);
  EXPECT_EQ(field->SelLength(), 0) << "its first position is outside it";
  field->changeSelection(4, 0, false);
  EXPECT_EQ(field->SelStart(), 3);
  EXPECT_EQ(field->SelLength(), 5);
  EXPECT_EQ(labels, std::vector<std::string>{"x0"});
}

TEST_F(Selection, TheCaretSkipsLinesAFoldHides) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("a();\rvoid g() {\r\tx();\r}\rb();");
  // Gives the lines the block states that folding needs. It may also change the indentation, so
  // the offsets below are asked for by line and not written as numbers.
  field->ReindentText();
  field->SetEnableLineFoldings(true);
  field->ToggleLineFold(1);
  ASSERT_FALSE(field->lines()->getLine(2)->visible());
  ASSERT_FALSE(field->lines()->getLine(3)->visible()) << "the block's end is folded in too";
  field->changeSelection(field->CharPosAtLineNum(1), 0, false);
  field->changeSelection(field->CharPosAtLineNum(2) + 1, 0, false);
  EXPECT_EQ(field->CaretLine(), 4) << "forward onto a hidden line: the next shown one";
  field->changeSelection(field->CharPosAtLineNum(2), 0, false);
  EXPECT_EQ(field->CaretLine(), 1) << "backward: the shown line before it";
}

TEST_F(Selection, TheCurrentWordIsARunOfWordCharactersAndDots) {
  Show();
  // Carets count characters, not bytes, so 3 is just before the arrow although the arrow takes
  // three bytes. The literal is split after the arrow because a c right behind \x92 would be read
  // as another hex digit. Between two blanks the word is empty.
  struct Case {
    const char *text;
    int64_t caret;
    const char *word;
  } cases[] = {
      {"x = document.getElem", 20, "document.getElem"},
      {"a.b\xE2\x86\x92"
       "c",
       3, "a.b"},             // an arrow ends the word
      {"x\xC3\x97y", 1, "x"}, // and a multiplication sign
      {"f(get_Elm2)", 5, "get_Elm2"},
      {"a  b", 2, ""},
  };
  for (const auto &c : cases) {
    field->SetText(c.text);
    field->SetCaretPos(c.caret);
    // The word comes back as a range, so its text is read from the store.
    auto word = field->CurrentWord();
    EXPECT_EQ(field->TextStorage()->getText(word->Offset(), word->Length()), c.word) << c.text;
  }
}
