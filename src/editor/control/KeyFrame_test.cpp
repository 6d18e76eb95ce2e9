// What the first frame after a key shows: the pixels the display holds, read back from the
// window after the one frame that the key brings, with the key pressed in the window.
#include <gtest/gtest.h>

#include <string>

#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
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
