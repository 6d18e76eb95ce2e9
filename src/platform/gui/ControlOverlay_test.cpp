// Controls that hold controls (canvases here) and a change of size request inside them: the
// window is laid out again, but only what changed is drawn again and the stacking stays.
#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/WindowShot.h"

using namespace platform;

namespace {

std::shared_ptr<Canvas> Holder(Color fill) {
  auto canvas = std::make_shared<Canvas>(true);
  canvas->Paint = [fill](Graphics &g, const std::vector<Rect> &) {
    g.SetDrawingColor(fill);
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  return canvas;
}

bool Inside(const Rect &inner, const Rect &outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top &&
         inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}

// An outer canvas holding two canvases side by side, a toolbar and a page, each with a label:
// the shape of the main window, whose left and centre were drawn again whole on a filter choice.
class ControlOverlay : public platform::testing::WindowFixture<400, 300> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    outer = Holder(Color(255, 255, 255));
    outer->SetBounds(0, 0, 400, 300);
    window->AddControl(outer);
    outer->Paint = [this](Graphics &g, const std::vector<Rect> &areas) {
      painted.insert(painted.end(), areas.begin(), areas.end());
      g.SetDrawingColor(Color(255, 255, 255));
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    bar = Holder(Color(220, 220, 220));
    bar->SetBounds(0, 0, 400, 40);
    window->AddControl(bar, outer);
    page = Holder(Color(240, 240, 240));
    page->SetBounds(0, 40, 400, 260);
    window->AddControl(page, outer);
    barLabel = std::make_shared<Label>();
    barLabel->SetBounds(10, 10, 80, 16);
    barLabel->SetText("(0)");
    window->AddControl(barLabel, bar);
    pageLabel = std::make_shared<Label>();
    pageLabel->SetBounds(10, 60, 80, 16);
    pageLabel->SetText("first");
    window->AddControl(pageLabel, page);
    ShowWindow();
  }
  // Paints what the outer canvas is asked to draw again for the changes, after the window's
  // first frames.
  std::vector<Rect> RepaintedFor(const std::function<void()> &changes) {
    platform::testing::WaitUntil([&] { return !painted.empty(); });
    platform::testing::ProcessEvents();
    painted.clear();
    const int frames = platform::testing::FramesDrawn(*window);
    changes();
    EXPECT_TRUE(platform::testing::WaitForFrame(*window, frames, 5000));
    EXPECT_TRUE(platform::testing::WaitUntil([&] { return !painted.empty(); }, 5000));
    platform::testing::ProcessEvents();
    return painted;
  }
  std::shared_ptr<Canvas> outer, bar, page;
  std::shared_ptr<Label> barLabel, pageLabel;
  std::vector<Rect> painted;
};

TEST_F(ControlOverlay, NewTextsInTwoSiblingsRepaintOnlyTheirLabels) {
  const Rect labels[] = {{10, 10, 80, 16}, {10, 60, 80, 16}};
  struct Case {
    const char *what;
    bool bar, page;
  } cases[] = {{"the bar's label", true, false},
               {"the page's label", false, true},
               {"both in one frame", true, true}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    auto areas = RepaintedFor([&] {
      if (c.bar)
        barLabel->SetText("(" + std::to_string(n) + ")");
      if (c.page)
        pageLabel->SetText("text " + std::to_string(n));
    });
    ASSERT_FALSE(areas.empty());
    for (const Rect &r : areas)
      EXPECT_TRUE(Inside(r, labels[0]) || Inside(r, labels[1]))
          << "drawn again: " << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
  }
}

// Laid out again without its child window being shown and raised, the bar keeps its place in
// the stacking: a later sibling that overlaps it still covers its label.
TEST_F(ControlOverlay, ALaidOutCanvasStaysUnderALaterSibling) {
  auto cover = Holder(Color(200, 0, 0));
  cover->SetBounds(0, 0, 60, 40);
  window->AddControl(cover, outer);
  RepaintedFor([&] {
    barLabel->SetText("(wide text wide text)");
    pageLabel->SetText("other");
  });
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  const int y0 = shot->Height() - 300; // below the menu bar's rows, if any
  for (int x = 10; x < 60; ++x)
    for (int y = 10; y < 26; ++y)
      ASSERT_EQ(shot->PixelAt(x, y0 + y), Color(200, 0, 0))
          << "the bar's label shows through its cover at " << x << "," << y;
}

// A label that holds controls shows its text as any label does, under controls of its own
// that are hidden and beside one that is shown.
TEST_F(ControlOverlay, ALabelHoldingControlsShowsItsText) {
  auto title = std::make_shared<Label>(true);
  title->SetBounds(100, 10, 200, 20);
  title->SetTextColor(Color(0, 0, 0));
  title->SetTextAlignment(TextAlignments::Center);
  title->SetText("Views");
  window->AddControl(title, bar);
  auto hidden = Holder(Color(0, 0, 200));
  hidden->SetBounds(100, 10, 20, 20);
  window->AddControl(hidden, title);
  hidden->SetVisible(false);
  auto shown = Holder(Color(0, 200, 0));
  shown->SetBounds(280, 10, 20, 20);
  window->AddControl(shown, title);
  auto dark = [](const Color &c) { return c.Red + c.Green + c.Blue < 200; };
  ASSERT_TRUE(::testing::RunLoopUntil([&] {
    auto pixels = platform::testing::ScreenPixels(*title);
    return pixels && platform::testing::CountPixels(*pixels, dark, 40, 0, 120, 20) > 10;
  })) << "the label's text is drawn nowhere";
  auto pixels = platform::testing::ScreenPixels(*title);
  EXPECT_GT(platform::testing::CountPixels(*pixels, platform::testing::Near(Color(0, 200, 0), 10),
                                           180, 0, 20, 20),
            300);
}

// A canvas that holds controls takes the double click and the wheel beside its controls, once
// each, as a canvas without controls does (its controls' layer lies over it), and not those on
// its controls.
TEST_F(ControlOverlay, ACanvasHoldingControlsTakesDoubleClicksAndTheWheelBesideThem) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  auto child = std::make_shared<Canvas>();
  child->SetBounds(300, 10, 20, 20);
  const int frames = platform::testing::FramesDrawn(*window);
  window->AddControl(child, bar);
  // The clicks come after the layout that takes the new control in (the control layer's input
  // is shaped around its controls then), as a user's do, however soon the test sends them.
  ASSERT_TRUE(platform::testing::WaitForFrame(*window, frames, 5000));
  int doubles = 0, wheels = 0;
  bar->DoublePressed = [&](int, int) { ++doubles; };
  bar->MouseWheel = [&](int, int, int, int) {
    ++wheels;
    return false; // not taken: the event goes on to the canvas's parents
  };
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return platform::testing::IsOnScreen(*bar); }));
  platform::testing::ScreenClick(*bar, 150, 20, 2);
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return doubles > 0; }, 5000));
  platform::testing::ScreenWheel(*bar, 150, 20, 1);
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return wheels > 0; }, 5000));
  platform::testing::ProcessEvents();
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(wheels, 1);
  // A double click on the control it holds is the control's, not the canvas's.
  platform::testing::ScreenClick(*child, 10, 10, 2);
  platform::testing::ProcessEvents();
  EXPECT_EQ(doubles, 1);
}

} // namespace
