#pragma once
// Checks of what an open suggestion list shows, for the tests of every window that opens one.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/assist/SuggestionWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScreenInput.h"

namespace suggestion_testing {

// Every option fits its row as the list shows it now: measured in the list's own font, with the
// margin the text has at its left (where its drawn ink starts) to spare at its right, inside the
// list's visible room (left of its scroll bar when it shows one). An option measured in another
// font, or a width that forgot the scroll bar, has its end cut.
inline void ExpectOptionsShownWhole(SuggestionWindow &popup) {
  platform::ListBox &list = *popup.optionList();
  ASSERT_GT(list.RowCount(), 0);
  platform::Picture probe(1, 1);
  platform::Graphics &g = probe.Graphics();
  g.SetFontName(list.FontName());
  g.SetFontSize(list.FontSize());
  const platform::Rect shown = platform::testing::ScreenRect(list);
  int room = shown.Width;
  platform::Rect slider;
  if (list.VerticalScrollbarShown() && platform::testing::VerticalScrollSlider(list, slider))
    room = slider.Left;
  // The left margin as drawn, from the first row that shows: the first column whose pixels
  // differ from the row's background at its left edge.
  auto picture = list.Render();
  ASSERT_TRUE(picture);
  const platform::Rect first = list.CellBoundsAt(list.ScrollPosition(), 0);
  const int middle = first.Top + first.Height / 2;
  const platform::Color back = picture->PixelAt(first.Left + 1, middle);
  auto differs = [&](const platform::Color &c) {
    return std::abs(c.Red - back.Red) + std::abs(c.Green - back.Green) +
               std::abs(c.Blue - back.Blue) >
           150;
  };
  int inkLeft = -1;
  for (int x = first.Left + 1; x < first.Left + first.Width && inkLeft < 0; ++x)
    for (int y = first.Top + 2; y < first.Top + first.Height - 2 && inkLeft < 0; ++y)
      if (differs(picture->PixelAt(x, y)))
        inkLeft = x;
  ASSERT_GT(inkLeft, first.Left) << "no text drawn in the first row shown";
  const int margin = inkLeft - first.Left;
  for (int row = 0; row < list.RowCount(); ++row) {
    const std::string option = list.CellTextAt(row, 0);
    const platform::Rect cell = list.CellBoundsAt(row, 0);
    const int width = int(std::ceil(g.TextWidth(option)));
    // The ink starts up to a pixel right of the text's origin, and the two measures round
    // apart by up to one: a cut option misses by a letter or a scroll bar.
    constexpr int kSlack = 2;
    EXPECT_LE(cell.Left + margin + width + margin, std::min(cell.Left + cell.Width, room) + kSlack)
        << "\"" << option << "\" is cut";
  }
}

} // namespace suggestion_testing
