// What the first frame after a key shows: the pixels the display holds, read back from the
// window after the one frame that the key brings, with the key pressed in the window.
#include <gtest/gtest.h>

#include <string>

#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/LineManager.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"

using editor_testing::Color;
using platform::testing::CountPixels;
using platform::testing::Near;

namespace {

class KeyFrame : public editor_testing::EditorFixture<400, 200> {
protected:
  // Red: the colour of "new" in the carried definition.
  int RedOnRow(platform::Picture &pic, int64_t line) {
    int h = int(field->TextHeight());
    int top = int(line - field->ScrollPosition()) * h;
    return CountPixels(pic, Near(Color(255, 0, 0), 90), int(field->GutterWidth()), top,
                       pic.Width() - int(field->GutterWidth()), h);
  }
  // Lets the frames that are due be drawn; returns the count of frames drawn.
  int Settle() {
    int frames = platform::testing::FramesDrawn(*window);
    while (platform::testing::WaitForFrame(*window, frames, 100))
      frames = platform::testing::FramesDrawn(*window);
    return frames;
  }
  // Presses key in the window once its frames have settled, and returns the pixels of the first
  // frame drawn after it.
  std::shared_ptr<platform::Picture> FirstFrameAfter(const std::string &key) {
    int frames = Settle();
    platform::testing::PressKeyInWindow(*window, key);
    if (!platform::testing::WaitForFrame(*window, frames, 5000))
      return nullptr;
    return platform::testing::ScreenPixels(*field);
  }
};

} // namespace

TEST_F(KeyFrame, ATypedLetterShowsWithItsColoursInTheFirstFrame) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetDisplayLineNumbers(true);
  Show();
  std::string filler;
  for (int i = 0; i < 60000; ++i)
    filler += "var a = b + 12; // filler text\r";
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "the highlighting task running" : "the highlighting task idle");
    field->SetText("ne x;\rsecond line\r" + filler);
    ASSERT_TRUE(WaitForColouring());
    field->SetFocus();
    field->SetCaretPos(2);
    Settle();
    auto before = platform::testing::ScreenPixels(*field);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(RedOnRow(*before, 0), 0) << "\"ne\" is no keyword";
    if (busy) {
      field->ReHighlight();
      ASSERT_TRUE(field->HighLighterTaskBusy());
    }
    auto after = FirstFrameAfter("w");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(field->Text().substr(0, 6), "new x;");
    EXPECT_GT(RedOnRow(*after, 0), 8) << "\"new\" in its colour in the first frame";
    EXPECT_EQ(RedOnRow(*after, 1), 0);
  }
}

TEST_F(KeyFrame, ALineEndTypedOrRemovedLaysOutOnlyTheLinesItChanged) {
  field->SetDisplayLineNumbers(true);
  Show();
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "line number " + std::to_string(i) + " of the text\r";
  field->SetText(text);
  field->SetFocus();
  field->SetCaretPos(field->lines()->LineOffset(3) + 4);
  Settle();
  for (const char *key : {"Return", "BackSpace"}) {
    SCOPED_TRACE(key);
    uint64_t before = field->LineLayoutsMade();
    auto after = FirstFrameAfter(key);
    ASSERT_NE(after, nullptr);
    Settle(); // the rows measured ahead of the view as well
    EXPECT_LE(field->LineLayoutsMade() - before, 2u)
        << "the lines below moved to other numbers but kept their text";
    // The rows below the caret's show what laying everything out again shows.
    int h = int(field->TextHeight());
    platform::Rect below{0, 6 * h, 400, 5 * h};
    auto kept = platform::testing::ScreenPixels(*field, below);
    int64_t caret = field->CaretPos();
    field->SetText(field->Text());
    field->SetCaretPos(caret);
    Settle();
    auto made = platform::testing::ScreenPixels(*field, below);
    ASSERT_TRUE(kept && made);
    int differ = 0;
    for (int y = 0; y < kept->Height(); ++y)
      for (int x = 0; x < kept->Width(); ++x)
        differ += kept->PixelAt(x, y) != made->PixelAt(x, y);
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(field->Text(), text);
}
