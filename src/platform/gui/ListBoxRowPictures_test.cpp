// Row pictures, read back from what the list draws.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using namespace platform::testing;

namespace {

class RowPicturesWindow : public WindowFixture<260, 200> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 240, 180);
    list->SetDefaultRowHeight(26);
    list->AddRows({{"alpha"}, {"beta"}, {"gamma"}});
    list->SetRowPictureAt(0, SolidPicture(20, 20, Color(255, 0, 0)));
  }
  // What row shows in the first column: red pixels and the left edge of its dark text.
  struct Shown {
    int red = 0, textLeft = -1;
  };
  Shown RowShows(int row) {
    auto pic = RenderControl(*list);
    EXPECT_TRUE(pic);
    Shown shown;
    if (!pic)
      return shown;
    const Rect cell = list->CellBoundsAt(row, 0);
    shown.red =
        CountPixels(*pic, Near(Color(255, 0, 0)), cell.Left, cell.Top, cell.Width, cell.Height);
    for (int x = cell.Left; x < cell.Left + cell.Width && shown.textLeft < 0; ++x)
      if (CountPixels(*pic, IsDark, x, cell.Top, 1, cell.Height) > 0)
        shown.textLeft = x - cell.Left;
    return shown;
  }
  std::shared_ptr<ListBox> list;
};

TEST_F(RowPicturesWindow, APictureComesBeforeTheTextAndTravelsWithItsRow) {
  ShowWindow();
  Shown withPicture = RowShows(0), without = RowShows(1);
  EXPECT_GE(withPicture.red, 20 * 20 - 40); // the whole picture, inside the row's height
  EXPECT_EQ(without.red, 0);
  ASSERT_GE(withPicture.textLeft, 0);
  ASSERT_GE(without.textLeft, 0);
  EXPECT_GE(withPicture.textLeft, 22); // the text starts after the picture
  EXPECT_LT(without.textLeft, 12);

  list->MoveRow(0, 2);
  EXPECT_FALSE(list->RowPictureAt(0));
  ASSERT_TRUE(list->RowPictureAt(2));
  EXPECT_EQ(RowShows(0).red, 0);
  EXPECT_GE(RowShows(2).red, 20 * 20 - 40);

  // A list that paints its own rows still shows the picture over its background.
  list->PaintCellBackground = [](Graphics &g, int, int) {
    g.SetDrawingColor(Color(200, 220, 255));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  EXPECT_GE(RowShows(2).red, 20 * 20 - 40);

  list->SetRowPictureAt(2, nullptr);
  Shown cleared = RowShows(2);
  EXPECT_EQ(cleared.red, 0);
  EXPECT_LT(cleared.textLeft, 12);
  list->AddRow("delta");
  EXPECT_FALSE(list->RowPictureAt(3));
  EXPECT_THROW(list->RowPictureAt(4), OutOfBoundsException);
}

} // namespace
