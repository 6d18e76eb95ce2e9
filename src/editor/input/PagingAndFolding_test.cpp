/*
 * Runs the paging, line selection and folding commands on a small shown field and reads back the
 * scroll position, selection and line visibility. Within a test the steps build on each other,
 * since each command starts from the state the one before it left. Folding also needs a syntax
 * definition and block states on the lines, so the last test sets these up before it toggles
 * anything.
 */
#include <gtest/gtest.h>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Text.h"

using Paging = editor_testing::EditorFixture<300, 200>;

namespace {
// Joins n lines with CR and puts none after the last, so the text has exactly n lines and no empty
// one at the end.
std::string Numbered(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "line " + std::to_string(i) + (i + 1 < n ? "\r" : "");
  return text;
}
} // namespace

TEST_F(Paging, PagesMoveOnlyTheViewAndStopAtTheLastFullPage) {
  Show();
  field->SetText(Numbered(100));
  field->changeSelection(3, 2, false);
  int64_t page = field->MaxVisibleLines();
  // More than two lines must fit, or the three-line text at the end of this test would not be
  // shorter than the view.
  ASSERT_GT(page, 2);
  // The steps run in order from scroll position 0. With a page of 10 lines the wanted positions
  // are 10, 20, 90, 90, 80, 0 and 0: the second PageDown at the end and the PageUp at the top
  // change nothing.
  struct Step {
    void (CodeEditField::*command)();
    int64_t want;
  } steps[] = {{&CodeEditField::PageDown, page},
               {&CodeEditField::PageDown, 2 * page},
               {&CodeEditField::ScrollEnd, 100 - page},
               {&CodeEditField::PageDown, 100 - page},
               {&CodeEditField::PageUp, 100 - 2 * page},
               {&CodeEditField::ScrollHome, 0},
               {&CodeEditField::PageUp, 0}};
  for (const auto &s : steps) {
    (field.get()->*s.command)();
    EXPECT_EQ(field->ScrollPosition(), s.want);
  }
  EXPECT_EQ(field->SelStart(), 3);
  EXPECT_EQ(field->SelLength(), 2);

  field->SetText(Numbered(3));
  field->PageDown();
  EXPECT_EQ(field->ScrollPosition(), 0) << "a text shorter than the view";
}

TEST_F(Paging, SelectLineTakesTheLineWithoutItsLineEndAndBeepsOutsideTheText) {
  Show();
  field->SetText("first\r\rlast");
  struct Case {
    int64_t line, start, length;
  } cases[] = {{0, 0, 5}, {1, 6, 0}, {2, 7, 4}, {-1, 7, 4}, {3, 7, 4}};
  for (const auto &c : cases) {
    field->SelectLine(c.line, false);
    EXPECT_EQ(field->SelStart(), c.start) << c.line;
    EXPECT_EQ(field->SelLength(), c.length) << c.line;
  }
}

TEST_F(Paging, FoldingTogglesKeepTheCaretVisibleAndUnfoldAllOpensEverything) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("void f() {\r  if (a) {\r    b();\r  }\r  c();\r}\rd();");
  ASSERT_TRUE(WaitForColouring());
  auto table = field->lines();
  // The block state that re-indentation gives the lines.
  auto definition = field->SyntaxDefinition();
  // Each line's outgoing state is the next line's incoming one, so the lines must be visited from
  // the top and none left out.
  std::string state;
  for (int64_t i = 0; i < table->Count(); ++i) {
    auto line = table->getLine(i);
    std::string text = platform::TrimLeft(
        platform::TrimRight(field->Text(line->Offset(), line->Length() - line->delimiterLength())));
    line->UpdateIndentationState(definition.get(), state, text);
    state = line->IndentationStateOut();
  }
  ASSERT_TRUE(table->getLine(0)->isBlockStart());
  // Folding off: nothing happens.
  field->ToggleLineFold(0);
  EXPECT_TRUE(table->getLine(1)->visible());

  field->SetEnableLineFoldings(true);
  field->SetSelStart(table->LineOffset(6) + 1); // outside the blocks
  // Painting settles the lines already marked invalid, so the set checked below holds only what
  // the toggle added.
  field->PaintToPicture();
  field->ToggleLineFold(6);
  EXPECT_EQ(field->invalidLines(), std::set<int64_t>{6}) << "no block: only that line";

  field->ToggleLineFold(3); // the end line of the inner block folds it
  EXPECT_FALSE(table->getLine(2)->visible());
  EXPECT_TRUE(table->getLine(1)->folded());
  EXPECT_EQ(field->SelStart(), table->LineOffset(6) + 1) << "the caret was elsewhere";

  field->SetSelStart(table->LineOffset(4) + 3); // inside the outer block
  field->ToggleLineFold(0);
  EXPECT_FALSE(table->getLine(4)->visible());
  EXPECT_EQ(field->CaretPos(), 0) << "the caret moves to the start of the block's first line";
  EXPECT_EQ(field->SelLength(), 0);

  field->ToggleLineFold(0);
  EXPECT_TRUE(table->getLine(4)->visible());
  EXPECT_FALSE(table->getLine(2)->visible()) << "the inner fold stays folded";

  int counts = 0;
  // Counting starts only here, with just the inner block still folded, so the earlier toggles are
  // not counted.
  field->LineCountChangedEvent = [&](int64_t) { ++counts; };
  field->UnfoldAllLines();
  EXPECT_TRUE(table->getLine(2)->visible());
  EXPECT_EQ(counts, 1);
  field->UnfoldAllLines();
  EXPECT_EQ(counts, 1) << "nothing folded: no report";
}
