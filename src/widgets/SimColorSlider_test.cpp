/*
 * Checks the slider's mapping between pointer, value and knob, its filter for drag steps, and the
 * pixels it paints. The fixture places a slider of 155 by 19 fading from black to red and collects
 * the raised values in a list that the tests empty as they go. Time stands still unless a test
 * advances the slider's tick count, so the tick limit can be hit exactly. The painting tests
 * render the control before they look, because the knob's place and the colours reach the picture
 * only in a paint pass.
 */
#include "widgets/SimColorSlider.h"

#include "widgets/QRVGraphicsRoutines.h"
#include "widgets/WidgetTestSupport.h"

using namespace widgets_testing;
using platform::testing::RenderControl;
namespace input = platform::testing;

namespace {

// A slider on a clock the test moves, and with no pause after a drag step.
class TestSlider : public SimColorSlider {
public:
  // A press at 1000 is the reference for the drag limit, so adding 9 or 10 lands just before or
  // exactly on the first accepted tick.
  int64_t now = 1000;
  int pauses = 0;

protected:
  int64_t CurrentTicks() const override { return now; }
  // Counts the accepted drag steps in place of waiting after them.
  void PauseAfterStep() override { ++pauses; }
};

class SliderTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    slider = Add<TestSlider>(20, 20, 155, 19);
    slider->SetColorLeft(Color(0, 0, 0));
    slider->SetColorRight(Color(255, 0, 0));
    slider->ValueChange = [this](int64_t v) { values.push_back(v); };
    ShowWindow();
  }
  // Swapping leaves values empty, so an expectation sees only the events raised since the previous
  // call.
  std::vector<int64_t> Take() {
    std::vector<int64_t> out;
    out.swap(values);
    return out;
  }
  void Press(int x, int y = 9) { input::MouseDown(*slider, x, y); }
  void DragTo(int x, int y = 9) { input::MouseMove(*slider, x, y, true); }
  void Release(int x, int y = 9) { input::MouseUp(*slider, x, y); }
  std::shared_ptr<TestSlider> slider;
  std::vector<int64_t> values;
};

using Values = std::vector<int64_t>;

TEST_F(SliderTest, PointerPositionsMapToValuesAtBothEnds) {
  EXPECT_TRUE(slider->OutlineInvisible()) << "the opening hides the canvas's marks";
  EXPECT_TRUE(slider->HandlesInvisible());
  EXPECT_FALSE(slider->UseDefaultCursors);
  // The expected values are x * 255 / 155 cut to a whole number: 1 gives 1 and 154 gives 253, so
  // the last column inside falls short of 255. Positions outside are held to the edges, which is
  // how 500 reaches 255.
  for (auto [x, want] : {std::pair{0, 0}, {1, 1}, {154, 253}, {-30, 0}, {500, 255}}) {
    Press(x);
    Release(x);
    EXPECT_EQ(Take(), Values{want}) << "press at " << x;
    EXPECT_EQ(slider->Value(), want);
  }
  Press(154);
  EXPECT_EQ(Take(), Values{253}) << "the same value again still raises";
  slider->now += 10;
  DragTo(400);
  EXPECT_EQ(Take(), Values{255}) << "beyond the right edge";
  // The clock has not moved since the step to 400, yet this step counts too: the ten ticks run
  // from the press, not from the previous step.
  DragTo(-50);
  EXPECT_EQ(Take(), Values{0}) << "beyond the left edge";
  EXPECT_EQ(slider->pauses, 2);
  Release(-50);
}

TEST_F(SliderTest, DragStepsAreTakenOnlyFromTheTenthTickAtNewPositionsInside) {
  Press(50);
  EXPECT_EQ(Take(), Values{82});
  slider->now += 9;
  DragTo(60);
  EXPECT_EQ(Take(), Values{}) << "within 9 ticks of the press";
  slider->now += 1;
  // The move to 60 refused at 9 ticks must not be remembered as the last position, or this one
  // would be dropped as a repeat.
  DragTo(60);
  EXPECT_EQ(Take(), Values{98});
  DragTo(60);
  EXPECT_EQ(Take(), Values{}) << "the same position again";
  DragTo(60, 12);
  EXPECT_EQ(Take(), Values{98}) << "a move down only raises with the same value";
  // Column 100 would give 164, so a value still at 98 shows that the row alone turns these steps
  // down. Rows 0 and 19 are the nearest ones outside.
  for (int y : {0, -5, 19, 40}) {
    DragTo(100, y);
    EXPECT_EQ(Take(), Values{}) << "outside the rows 1 .. 18: y " << y;
    EXPECT_EQ(slider->Value(), 98);
  }
  DragTo(100, 40);
  DragTo(100, 5);
  EXPECT_EQ(Take(), Values{164}) << "back inside";
  Release(100, 5);
  // Position 10 would set the value to 16 if this press counted.
  input::MouseDown(*slider, 10, 9, 3);
  input::MouseUp(*slider, 10, 9, 3);
  EXPECT_EQ(Take(), Values{}) << "a right click";
  EXPECT_EQ(slider->Value(), 164);
}

// Columns of the knob and the track in row 9, the frame in the rows at the edges.
void ExpectSliderPixels(const platform::Picture &pic, int64_t value, bool dark) {
  // The knob reaches from kx - 2 to kx + 3, so kx + 4 must show the track again. Column 140 is
  // clear of the knob for both values in use: 128 puts it at 77 and 20 at 12.
  int kx = int(SimColorSlider::KnobAt(value, 155));
  EXPECT_EQ(pic.PixelAt(kx - 2, 9), SimColorSlider::KnobGrey) << dark;
  EXPECT_EQ(pic.PixelAt(kx - 1, 9), SimColorSlider::KnobGrey) << dark;
  EXPECT_EQ(pic.PixelAt(kx, 9), SimColorSlider::KnobLight) << dark;
  EXPECT_EQ(pic.PixelAt(kx + 1, 9), SimColorSlider::KnobLight) << dark;
  EXPECT_EQ(pic.PixelAt(kx + 3, 9), SimColorSlider::KnobGrey) << dark;
  EXPECT_EQ(pic.PixelAt(kx + 4, 9),
            QRVGraphicsRoutines::GradientStep(Color(255, 0, 0), Color(0, 0, 0), kx + 4, 155));
  EXPECT_EQ(pic.PixelAt(140, 0), SimColorSlider::FrameGrey);
  EXPECT_EQ(pic.PixelAt(140, 18), SimColorSlider::FrameGrey);
  EXPECT_EQ(pic.PixelAt(140, 1), SimColorSlider::KnobLight);
  EXPECT_EQ(pic.PixelAt(140, 17), SimColorSlider::KnobLight);
}

TEST_F(SliderTest, DrawsTheGradientAndTheKnobWhereTheValueSays) {
  for (bool dark : {false, true}) {
    DarkAppearance appearance(dark);
    slider->SetValue(128);
    auto pic = RenderControl(*slider);
    EXPECT_EQ(SimColorSlider::KnobAt(128, 155), 77);
    ExpectSliderPixels(*pic, 128, dark);
    EXPECT_EQ(pic->PixelAt(40, 9), Color(65, 0, 0)) << "the track: 40/155 of the red";
    slider->SetValue(20);
    ExpectSliderPixels(*RenderControl(*slider), 20, dark);
  }
  slider->SetSliderColor(Color(255, 255, 0));
  RenderControl(*slider);
  EXPECT_EQ(slider->SliderColor(), SimColorSlider::KnobGrey) << "every repaint sets it back";
  // 300 * 155 / 255 is about 182, beyond the picture's 155 columns.
  slider->SetValue(300);
  auto far = RenderControl(*slider);
  EXPECT_EQ(platform::testing::CountPixels(
                *far, [](const Color &c) { return c == SimColorSlider::KnobGrey; }),
            0)
      << "a value past 255 draws the knob past the right edge";
  EXPECT_EQ(slider->Value(), 300) << "stored unchecked";
}

TEST_F(SliderTest, AResizedSliderPaintsAtItsNewSizeAndNoSizePaintsNothing) {
  slider->SetValue(255);
  slider->SetWidth(300);
  // The new width may take effect on a later turn of the main loop, so the picture's size is
  // polled.
  ASSERT_TRUE(input::WaitUntil([&] { return RenderControl(*slider)->Width() == 300; }));
  auto pic = RenderControl(*slider);
  int kx = int(SimColorSlider::KnobAt(255, 300));
  // The top value stands in the last column, so the knob's right-hand lines fall outside and only
  // its left side can be checked.
  EXPECT_EQ(kx, 299);
  EXPECT_EQ(pic->PixelAt(kx - 2, 9), SimColorSlider::KnobGrey);
  EXPECT_EQ(pic->PixelAt(200, 9),
            QRVGraphicsRoutines::GradientStep(Color(255, 0, 0), Color(0, 0, 0), 200, 300));
  EXPECT_EQ(SimColorSlider::ValueAt(10, 0), 0) << "no division by a zero width";
  // Nothing is asserted after this; painting without a width only has to return.
  slider->SetWidth(0);
  input::ProcessEvents();
  slider->PaintToPicture();
}

} // namespace
