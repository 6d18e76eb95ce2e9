// Spell checking of a text area: unknown words are underlined in red while the area checks, and
// nothing is once it stops (the checker takes the desktop's language, or else the one dictionary
// the tests install, English).
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/TestSupport.h"

namespace platform {
namespace {

class TextAreaSpelling : public testing::WindowFixture<300, 170> {
protected:
  // The pixels of the area in the reddish tones of the toolkit's error underline (the text is
  // black on white).
  static int RedPixels(TextArea &area) {
    testing::ProcessEvents();
    auto pic = testing::ControlOnScreen(area);
    if (!pic)
      return -1;
    int red = 0;
    for (int x = 0; x < pic->Width(); ++x)
      for (int y = 0; y < pic->Height(); ++y) {
        const Color c = pic->PixelAt(x, y);
        red += c.Red > c.Green + 60 && c.Red > c.Blue + 60;
      }
    return red;
  }
};

TEST_F(TextAreaSpelling, UnknownWordsAreUnderlinedOnlyWhileTheAreaChecks) {
  auto area = Add<TextArea>(10, 10, 280, 100);
  area->SetTextColor(Color(0, 0, 0));
  area->SetText("A plain sentence that is spelled well.");
  ShowWindow();
  area->SetAllowSpellChecking(true);
  ASSERT_TRUE(area->AllowSpellChecking());
  ::testing::RunLoopFor(200);
  EXPECT_EQ(RedPixels(*area), 0) << "known words only";

  area->SetText("Thiss sentensse is mispeled.");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return RedPixels(*area) > 20; }))
      << "the unknown words underlined";

  area->SetAllowSpellChecking(false);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return RedPixels(*area) == 0; }));
}

// A read-only area (a tool's output) is never checked, whichever of the two is set first; the
// same text in an editable area beside it is underlined, so the checker did run meanwhile.
TEST_F(TextAreaSpelling, AReadOnlyAreaIsNotChecked) {
  const std::string text = "Thiss sentensse is mispeled.";
  auto editable = Add<TextArea>(10, 10, 280, 45);
  auto output = Add<TextArea>(10, 60, 280, 45);
  auto later = Add<TextArea>(10, 110, 280, 45);
  for (auto &area : {editable, output, later}) {
    area->SetTextColor(Color(0, 0, 0));
    area->SetText(text);
  }
  output->SetReadOnly(true);
  ShowWindow();
  editable->SetAllowSpellChecking(true);
  output->SetAllowSpellChecking(true);
  later->SetAllowSpellChecking(true);
  later->SetReadOnly(true);
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return RedPixels(*editable) > 20; }));
  for (auto &area : {output, later}) {
    EXPECT_EQ(RedPixels(*area), 0);
    EXPECT_FALSE(area->ChecksSpellingNow());
    EXPECT_TRUE(area->AllowSpellChecking()); // the setting is kept for when it may be edited
  }
  EXPECT_TRUE(editable->ChecksSpellingNow());

  output->SetReadOnly(false);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return RedPixels(*output) > 20; }));
  output->SetReadOnly(true);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return RedPixels(*output) == 0; }));
}

} // namespace
} // namespace platform
