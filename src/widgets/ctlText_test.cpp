/*
 * Checks ctlText by recording its callbacks as text: log gains F for ActiveTextFired and T for
 * TextChanged, so one string shows both order and number, while keys collects what KeyPressed
 * hands over. Two tests call the timer's Action by hand and one waits for the real timer. The
 * later tests read bounds or count pixels in rendered pictures.
 */
#include "widgets/ctlText.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Timer.h"
#include "widgets/WidgetTestSupport.h"

using namespace widgets_testing;
using platform::Timer;
using platform::testing::CountPixels;
using platform::testing::Near;
using platform::testing::RenderControl;
namespace input = platform::testing;

namespace {

bool Green(const Color &c) {
  // Green has to lead red by more than 40 but blue by just 1: on these two tests (60, 120, 110)
  // passes and (90, 120, 60) does not.
  return c.Alpha < 128 && c.Green > c.Red + 40 && c.Green > c.Blue;
}

class CtlTextTest : public WidgetTest {
protected:
  void Place(bool activeText = true) {
    field = Add<ctlText>(30, 30, 137, 25);
    field->ActiveText = activeText;
    field->ActiveTextFired = [this] { log += "F"; };
    field->TextChanged = [this] { log += "T"; };
    field->KeyPressed = [this](const std::string &key) { keys += key; };
    ShowWindow();
  }
  // Calls Action whatever the run mode is, so whether the timer has stopped must be checked with
  // Running().
  void Tick() { field->tActiveText()->Action(); }
  // The field as shown once its icon is drawn.
  std::shared_ptr<platform::Picture> Shown() {
    return RenderWhen(*field, [](const platform::Picture &p) {
      return CountPixels(p, Green, 3, 4, 16, 16) > 100;
    });
  }
  bool Running() const { return field->tActiveText()->RunMode() != Timer::RunModes::Off; }
  std::shared_ptr<ctlText> field;
  std::string log, keys;
};

TEST_F(CtlTextTest, OneChangeThenSilenceFiresOnceAtTheSecondTick) {
  Place();
  EXPECT_FALSE(Running()) << "off until a change";
  field->SetText("ab");
  EXPECT_TRUE(Running());
  EXPECT_EQ(field->tActiveText()->Period(), 200);
  Tick();
  EXPECT_EQ(log, "T");
  Tick();
  EXPECT_EQ(log, "TFT") << "ActiveTextFired, then TextChanged";
  EXPECT_FALSE(Running());

  log.clear();
  field->SetText("");
  EXPECT_TRUE(Running()) << "emptying the field counts as a change";
  Tick();
  // The count stood at 1 and goes back to 0, so the next tick brings it to 1 and gives T alone;
  // the one after reaches 2 and fires.
  field->SetText("x");
  Tick();
  EXPECT_EQ(log, "TT") << "a change between ticks starts the count again";
  Tick();
  EXPECT_EQ(log, "TTFT");
}

TEST_F(CtlTextTest, SwitchingActiveTextOffOrOnTakesEffectAtTheNextTickOrChange) {
  Place();
  field->SetText("a");
  // ActiveText is a plain field: writing it does not touch the timer, which stays on until a tick
  // reads the new value.
  field->ActiveText = false;
  Tick();
  EXPECT_EQ(log, "T") << "only TextChanged, and the timer stops";
  EXPECT_FALSE(Running());
  field->ActiveText = true;
  EXPECT_FALSE(Running()) << "nothing starts before the next change";
  field->SetText("ab");
  EXPECT_TRUE(Running());
}

TEST_F(CtlTextTest, TypingRaisesKeyPressedAtOnceAndOneDebouncedNoticeOnTheRealTimer) {
  Place();
  input::TypeText(*field->BGColor1(), "abc");
  EXPECT_EQ(keys, "abc");
  EXPECT_EQ(log, "") << "nothing before the first tick";
  ASSERT_TRUE(input::WaitUntil([&] { return log.find('F') != std::string::npos; }));
  // The wait ends at F, yet the last T is there too, since tActiveText_Action raises both before
  // it returns.
  EXPECT_EQ(log, "TFT");
  EXPECT_EQ(field->Text(), "abc");
  EXPECT_FALSE(Running());
}

TEST_F(CtlTextTest, WithoutActiveTextTypingRaisesOnlyKeyPressed) {
  Place(false);
  input::TypeText(*field->BGColor1(), "xy");
  EXPECT_EQ(keys, "xy");
  EXPECT_FALSE(Running());
  EXPECT_EQ(log, "");
}

TEST_F(CtlTextTest, TheIconFocusesTheFieldAndIsEnabledReachesOnlyTheField) {
  Place();
  field->SetText("keep");
  input::Click(*field->Canvas1(), 5, 5);
  EXPECT_TRUE(field->BGColor1()->HasFocus());
  EXPECT_EQ(field->Text(), "keep");
  field->SetIsEnabled(false);
  EXPECT_FALSE(field->BGColor1()->Enabled());
  // The field was added with the frame as its parent, so this shows that disabling it does not
  // spread to the parent or to the icon beside it.
  EXPECT_TRUE(field->Rectangle1()->Enabled());
  EXPECT_TRUE(field->Canvas1()->Enabled());
  field->SetIsEnabled(true);
  EXPECT_TRUE(field->BGColor1()->Enabled());
}

TEST_F(CtlTextTest, BackColorKeepsTheAssignedColourWhileTheOpeningPaintsTheFieldWhite) {
  // Place() would show the window at once; here the colour must be set before the opening runs.
  field = Add<ctlText>(30, 30, 137, 25);
  field->SetBackColor(Color(200, 0, 0));
  ShowWindow();
  EXPECT_EQ(field->BackColor(), Color(200, 0, 0));
  auto red = Near(Color(200, 0, 0), 10);
  EXPECT_EQ(CountPixels(*RenderControl(*field), red), 0) << "the opening painted it white";
  // The same colour again: a setter that skipped equal values would leave the field white.
  field->SetBackColor(Color(200, 0, 0));
  EXPECT_TRUE(platform::testing::WaitForPixels(*field, red, 1000)) << "after opening: at once";
}

TEST_F(CtlTextTest, LaysItsControlsOutInTheOwnersSize) {
  field = Add<ctlText>(30, 30, 200, 25);
  ShowWindow();
  EXPECT_EQ(field->Rectangle1()->Bounds(), (platform::Rect{30, 30, 200, 25}));
  EXPECT_EQ(field->Canvas1()->Bounds(), (platform::Rect{33, 34, 16, 16}));
  EXPECT_EQ(field->BGColor1()->Bounds(), (platform::Rect{50, 34, 175, 20}));
}

// The frame's border and fill, the icon and the white field.
void ExpectFramedField(const platform::Picture &pic, Color fill) {
  EXPECT_GT(CountPixels(pic, Near(ctlText::FrameBorder, 30), 20, 0, 100, 1), 80) << "top edge";
  EXPECT_GT(CountPixels(pic, Near(ctlText::FrameBorder, 30), 20, 24, 100, 1), 80) << "bottom";
  // The field ends at column 20 + 112 = 132 and the right border is at 136, so this 3 x 10 strip
  // holds 30 pixels of fill.
  EXPECT_GT(CountPixels(pic, Near(fill, 12), 133, 8, 3, 10), 25) << "fill right of the field";
  EXPECT_GT(CountPixels(pic, Near(Color(255, 255, 255), 8), 25, 8, 100, 12), 1100)
      << "the field stays white";
  EXPECT_GT(CountPixels(pic, Green, 3, 4, 16, 16), 100) << "the magnifier's green square";
  EXPECT_EQ(CountPixels(pic, Green, 19, 0), 0) << "only in the icon's place";
}

TEST_F(CtlTextTest, RendersItsFrameIconAndFieldInTheBrightAppearance) {
  Place();
  auto pic = Shown();
  pic->Save(::testing::InBuildFolder("ctltext-bright.png"));
  ExpectFramedField(*pic, Color(255, 255, 255));
}

TEST_F(CtlTextTest, RendersItsFrameDarkInsideInTheDarkAppearance) {
  // The dark appearance must be in force before Place(), because Rectangle1_Opening chooses the
  // fill when the frame opens.
  DarkAppearance dark(true);
  Place();
  EXPECT_EQ(field->Rectangle1()->FillColor(), ctlText::DarkFill);
  auto pic = Shown();
  ExpectFramedField(*pic, ctlText::DarkFill);
}

} // namespace
