// Dropping text into editors through their drop handlers: a move within one editor as one undo
// step, a copy into another, text from elsewhere, and drag state that ends with the drag; and the
// same moves made by the X server's pointer through the toolkit's drag and drop.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"

namespace {

// An editor whose text drag is begun by the test itself (a real one would need the pointer).
class DraggedFrom : public CodeEditField {
public:
  void Arm(int64_t start, int64_t length) {
    changeSelection(start, length, false);
    DragTextSelection = std::make_shared<DataRange>(start, length);
    DragSource = this;
  }
  bool Dragging() const { return DragTextSelection != nullptr; }
};

// Two editors one above the other, both on screen.
class Drops : public editor_testing::EditorFixture<400, 210> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    field->SetBounds(0, 0, 400, 100);
    source = this->template Add<DraggedFrom>(0, 110, 400, 100);
    source->SetIgnoreRepaint(false);
    Show();
  }
  void TearDown() override {
    source.reset();
    EditorFixture::TearDown();
  }
  // Moves the pointer of the drag over offset of editor e.
  void Over(CodeEditField &e, int64_t offset) {
    double x = 0, y = 0;
    e.XYAtCharPos(offset, x, y);
    e.Event_DragOver(int(x) + 1, int(y) - 4);
    ASSERT_EQ(e.DropPosition(), offset);
  }
  std::shared_ptr<DraggedFrom> source;
};

TEST_F(Drops, WithinOneEditorTheTextMovesAsOneStep) {
  struct Case {
    int64_t drop;
    const char *text;
  } cases[] = {{5, "adebcf"}, {0, "bcadef"}, {1, "abcdef"}, {3, "abcdef"}};
  for (const auto &c : cases) {
    source->SetText("abcdef");
    source->Arm(1, 2);
    Over(*source, c.drop);
    source->Event_DropObject("bc", true);
    EXPECT_EQ(source->Text(), c.text) << c.drop;
    if (std::string(c.text) != "abcdef") {
      EXPECT_EQ(source->SelText(), "bc") << "the moved text is selected";
      source->Undo();
      EXPECT_EQ(source->Text(), "abcdef") << "one step";
    }
    source->Event_DragEnded();
  }
  EXPECT_EQ(CodeEditField::DragSource, nullptr);
}

TEST_F(Drops, IntoAnotherEditorACopyAndTheDragStateEndsWithTheDrag) {
  source->SetText("abcdef");
  field->SetText("xyz");
  source->Arm(1, 2);
  Over(*field, 1);
  EXPECT_EQ(field->CaretPos(), 1) << "the caret follows the pointer";
  field->Event_DropObject("bc", true);
  EXPECT_EQ(field->Text(), "xbcyz");
  EXPECT_EQ(field->SelText(), "bc");
  EXPECT_EQ(source->Text(), "abcdef") << "the source keeps its text";
  EXPECT_EQ(CodeEditField::DragSource, nullptr);
  EXPECT_FALSE(source->Dragging());

  // A drag that ends over nothing (or the gutter) leaves nothing armed: a later drop of
  // outside text into the source removes nothing there.
  source->Arm(1, 2);
  source->Event_DragEnded();
  Over(*source, 4);
  source->Event_DropObject("!", true);
  EXPECT_EQ(source->Text(), "abcd!ef");
  source->Event_DropObject("", false);
  EXPECT_EQ(source->Text(), "abcd!ef") << "raw data without text is ignored";
}

// A person's drag: press on the selection, move, release over the drop place.
TEST_F(Drops, APointerDragMovesTextWithinAnEditorAndCopiesItIntoAnother) {
  auto pointAt = [](CodeEditField &e, int64_t offset, int &x, int &y) {
    double fx = 0, fy = 0;
    e.XYAtCharPos(offset, fx, fy);
    x = int(fx) + 1;
    y = int(fy) - 4;
  };
  struct Case {
    CodeEditField *to;
    int64_t drop;
    const char *toText, *sourceText;
  } cases[] = {{source.get(), 5, "adebcf", "adebcf"}, {field.get(), 1, "xbcyz", "abcdef"}};
  for (const auto &c : cases) {
    field->SetText("xyz");
    source->SetText("abcdef");
    source->changeSelection(1, 2, false);
    const std::string before = c.to->Text();
    int fx, fy, tx, ty;
    pointAt(*source, 2, fx, fy); // inside the selected "bc"
    pointAt(*c.to, c.drop, tx, ty);
    ASSERT_TRUE(platform::testing::ServerPointerDrag(*source, fx, fy, *c.to, tx, ty));
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return c.to->Text() != before; })) << c.toText;
    EXPECT_EQ(c.to->Text(), c.toText);
    EXPECT_EQ(source->Text(), c.sourceText) << "moved within one editor, copied into another";
    EXPECT_EQ(c.to->SelText(), "bc") << "the dropped text is selected";
    ASSERT_TRUE(platform::testing::WaitUntil([] { return !CodeEditField::DragSource; }))
        << "the drag ends with the drop";
    EXPECT_FALSE(source->Dragging());
    if (c.to == source.get()) {
      source->Undo();
      EXPECT_EQ(source->Text(), "abcdef") << "the move was one step";
    }
  }
}

} // namespace

TEST_F(Drops, TheDragPictureShowsTheSelectionCutAfter200CharactersAndWrapped) {
  auto &measure = field->tmpPicture()->Graphics();
  field->SetText("abc def");
  field->SelectAll();
  auto small = field->SelectedTextDragImage();
  EXPECT_EQ(small->Width(), int(measure.TextWidth("abc def ")));
  EXPECT_EQ(small->Height(), int(measure.TextHeight("abc def", small->Width())));
  EXPECT_GT(
      platform::testing::CountPixels(*small, platform::testing::Near(platform::Color(0, 0, 0), 80)),
      10)
      << "the caption is drawn";

  std::string words;
  for (int i = 0; i < 60; ++i)
    words += "word ";
  field->SetText(words); // 300 characters
  field->SelectAll();
  auto large = field->SelectedTextDragImage();
  const std::string caption = words.substr(0, 200) + " ...";
  EXPECT_EQ(large->Width(), field->Width()) << "no wider than the control";
  EXPECT_EQ(large->Height(), int(measure.TextHeight(caption, field->Width())));
  EXPECT_GT(large->Height(), 2 * int(measure.TextHeight())) << "wrapped over several lines";
}
