// An editor that was never given a text: typing into it lays out lines like any other edit.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

namespace {

class UntouchedEditor : public editor_testing::EditorFixture<> {};

TEST_F(UntouchedEditor, TypingIntoItMakesLines) {
  Show();
  EXPECT_EQ(field->lines()->Count(), 1) << "the empty text is one empty line";
  field->Insert(0, "a");
  field->Insert(1, "b\rc");
  auto table = field->lines();
  ASSERT_EQ(table->Count(), 2);
  EXPECT_EQ(table->getLine(0)->Length(), 3);
  EXPECT_EQ(table->getLine(1)->Length(), 1);
  EXPECT_EQ(field->CaretLine(), 1);
  EXPECT_EQ(field->CaretPos(), 4);
  while (field->CanUndo())
    field->Undo();
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(field->lines()->Count(), 1);
}

} // namespace
