// An area that follows its end: scrolled at once while on screen, and only once it comes on
// screen while it is hidden.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/TestSupport.h"

namespace platform {
namespace {

class TextAreaScroll : public testing::WindowFixture<300, 200> {
protected:
  static GtkAdjustment *Vertical(TextArea &area) {
    return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(area.NativeWidget()));
  }
  static bool AtEnd(TextArea &area) {
    GtkAdjustment *a = Vertical(area);
    const double end = gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a);
    return end > 0 && gtk_adjustment_get_value(a) >= end - 1;
  }
  static void Fill(TextArea &area, int from) {
    std::string text;
    for (int i = from; i < from + 300; ++i)
      text += "line " + std::to_string(i) + "\n";
    area.AddText(text);
  }
};

TEST_F(TextAreaScroll, FollowsTheEndAtOnceOnScreenAndWhenShownAgain) {
  auto area = Add<TextArea>(0, 0, 300, 100);
  ShowWindow();
  Fill(*area, 0);
  area->ScrollToEndWhenShown();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return AtEnd(*area); }, 5000));

  area->SetVisible(false);
  testing::ProcessEvents();
  Fill(*area, 300);
  area->ScrollToEndWhenShown();
  area->ScrollToEndWhenShown(); // twice while hidden: still one scroll when shown
  ::testing::RunLoopFor(200);
  area->SetVisible(true);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return AtEnd(*area); }, 5000));

  // Shown again without a request, the area stays where the user put it.
  gtk_adjustment_set_value(Vertical(*area), 0);
  area->SetVisible(false);
  testing::ProcessEvents();
  area->SetVisible(true);
  ::testing::RunLoopFor(300);
  EXPECT_EQ(gtk_adjustment_get_value(Vertical(*area)), 0);
}

// An area without a bar keeps the size it was given whatever its text: one filled while hidden
// (as a page not shown yet is) took the width of its text when it came on screen.
TEST_F(TextAreaScroll, AnAreaWithoutABarKeepsItsSize) {
  const std::string sentence = "A shop for the neighbourhood that sells fresh bread, cheese and "
                               "vegetables every morning of the week";
  auto wide = Add<TextArea>(10, 10, 201, 47);
  wide->SetHasHorizontalScrollbar(false);
  auto tall = Add<TextArea>(10, 70, 201, 47);
  tall->SetHasVerticalScrollbar(false);
  for (auto &area : {wide, tall})
    area->SetVisible(false);
  ShowWindow();
  wide->SetText(sentence);
  tall->SetText("one\ntwo\nthree\nfour\nfive\nsix\nseven");
  for (auto &area : {wide, tall})
    area->SetVisible(true);
  ::testing::RunLoopFor(100);
  testing::ProcessEvents();
  for (auto &area : {wide, tall}) {
    const Rect shown = testing::ScreenRect(*area);
    EXPECT_EQ(shown.Width, 201);
    EXPECT_EQ(shown.Height, 47);
  }
}

} // namespace
} // namespace platform
