// A run of edits under IgnoreRepaint (Replace All, Undo) brings the caret into view once, when
// the run ends, and lands where a single edit would.
#include <gtest/gtest.h>

#include "editor/assist/FindWindow.h"
#include "editor/control/EditorTestSupport.h"

namespace {

class BulkEdits : public editor_testing::EditorFixture<> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Show();
    std::string text;
    for (int i = 0; i < 300; ++i)
      text += "line " + std::to_string(i) + (i % 50 == 49 ? " needle" : "") + "\r";
    field->SetText(text);
    field->SetFocus();
    field->Event_FocusReceived();
    FindWindow::lastSearchTerm = "needle";
    FindWindow::lastReplaceTerm = "pin";
    FindWindow::lastIgnoreCaseValue = false;
  }
};

TEST_F(BulkEdits, TheCaretIsBroughtIntoViewOnceTheRunEnds) {
  ASSERT_EQ(field->ScrollPosition(), 0);
  field->SetIgnoreRepaint(true);
  field->SetSelStart(field->Text().find("line 280"));
  EXPECT_EQ(field->ScrollPosition(), 0) << "nothing scrolls while the run holds the view";
  field->SetIgnoreRepaint(false);
  EXPECT_EQ(field->CaretLine(), 280);
  EXPECT_GT(field->ScrollPosition(), 200) << "the caret's line is shown";
  EXPECT_LE(field->ScrollPosition(), 280);
}

TEST_F(BulkEdits, ReplaceAllAndItsUndoEndWithTheCaretInView) {
  const std::string before = field->Text();
  FindWindow::replaceAll();
  EXPECT_EQ(field->Text().find("needle"), std::string::npos);
  EXPECT_EQ(field->CaretLine(), 299) << "after the last replacement";
  int64_t shown = field->ScrollPosition();
  EXPECT_GT(shown, 200);
  // A flag left set would keep later caret moves from scrolling.
  EXPECT_FALSE(field->IgnoreRepaint());
  // Back to the top first, so that only the undo can account for a position above 0.
  field->SetScrollPosition(0);
  field->Undo();
  EXPECT_EQ(field->Text(), before);
  EXPECT_GT(field->ScrollPosition(), 0) << "the undone edits' caret is shown again";
}

} // namespace
