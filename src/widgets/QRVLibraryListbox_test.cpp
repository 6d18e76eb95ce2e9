#include "widgets/QRVLibraryListbox.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListBoxInput.h"
#include "widgets/WidgetTestSupport.h"

using namespace widgets_testing;
using platform::Picture;
using platform::testing::CountPixels;
using platform::testing::Near;
using platform::testing::SolidPicture;
namespace input = platform::testing;

namespace {

class LibraryListTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    list = Add<QRVLibraryListbox>(6, 6, 222, 341);
    list->Open = [this] { ++opens; };
    list->Change = [this](const std::string &text) { changes.push_back(text); };
  }
  // header, item, item, header, item
  void Fill() {
    list->AddHeader("Forms");
    list->AddItem(SolidPicture(32, 8, Color(200, 0, 0)), "Login");
    list->AddItem(nullptr, "Signup");
    list->AddHeader("Lists");
    list->AddItem(SolidPicture(4, 4, Color(0, 150, 0)), "Table");
  }
  void ClickRow(int row) { input::ClickCell(*list, row, 0); }
  std::shared_ptr<Picture> PaintRow(int row, int width = 222) {
    auto pic = std::make_shared<Picture>(width, 20);
    list->Event_PaintCellText(pic->Graphics(), row, 0, 0, 0);
    return pic;
  }
  std::shared_ptr<QRVLibraryListbox> list;
  int opens = 0;
  std::vector<std::string> changes;
};

using Texts = std::vector<std::string>;

TEST_F(LibraryListTest, SelectingAnItemNamesItAndHeadersCannotStaySelected) {
  Fill();
  ShowWindow();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(list->PreviousIndex(), -1);
  ClickRow(0);
  EXPECT_EQ(list->SelectedRowIndex(), -1) << "a header pressed before any item: no selection";
  EXPECT_EQ(changes, Texts{});

  list->SetSelectedRowIndex(4);
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_EQ(list->List(2), "Table");
  EXPECT_EQ(list->PreviousIndex(), 4);
  EXPECT_EQ(changes, Texts{"Table"});

  ClickRow(1);
  EXPECT_EQ(list->SelectedRowIndex(), 1);
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->PreviousIndex(), 1);
  ClickRow(3);
  EXPECT_EQ(list->SelectedRowIndex(), 1) << "the header press goes back to the item";
  list->SetSelectedRowIndex(0);
  EXPECT_EQ(list->SelectedRowIndex(), 1) << "also when code selects a header";
  list->SetSelectedRowIndex(-1);
  EXPECT_EQ(list->SelectedRowIndex(), 1) << "clearing the selection selects the item again";
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->PreviousIndex(), 1);
  EXPECT_EQ(changes.back(), "Login");
}

TEST_F(LibraryListTest, TagsBeginningWithTheMarkersBehaveAsTheirKinds) {
  list->AddItem(nullptr, "plain");
  list->AddItem(nullptr, ">odd");
  list->AddItem(nullptr, "<>");
  ShowWindow();
  list->SetSelectedRowIndex(0);
  list->SetSelectedRowIndex(1);
  EXPECT_EQ(list->SelectedRowIndex(), 0) << "an item text beginning with > acts as a header";
  list->SetSelectedRowIndex(2);
  EXPECT_EQ(list->SelectedRowIndex(), 0) << "an item text <> acts as a spacer";
  EXPECT_EQ(list->List(1), ">odd") << "both are still registered";
  EXPECT_EQ(list->List(2), "<>");
  EXPECT_THROW(list->List(3), platform::OutOfBoundsException);
  EXPECT_THROW(list->List(-1), platform::OutOfBoundsException);
}

TEST_F(LibraryListTest, EmptyingAndRefillingForgetsTheEarlierFilling) {
  Fill();
  ShowWindow();
  list->SetSelectedRowIndex(4);
  list->RemoveAllRows();
  EXPECT_THROW(list->List(0), platform::OutOfBoundsException);
  EXPECT_EQ(list->PreviousIndex(), -1);
  list->AddHeader("Again");
  list->AddItem(nullptr, "Fresh");
  list->AddItem(nullptr, "Second");
  changes.clear();
  list->SetSelectedRowIndex(2);
  EXPECT_EQ(list->SelectedIndex, 1);
  EXPECT_EQ(list->List(list->SelectedIndex), "Second");
  EXPECT_EQ(changes, Texts{"Second"});
  list->RemoveRowAt(1);
  EXPECT_EQ(list->List(0), "Second") << "the items below a removed row move up with it";
  EXPECT_EQ(list->PreviousIndex(), 1);
  list->SetSelectedRowIndex(1);
  EXPECT_EQ(list->SelectedIndex, 0);
}

// Rows painted as the list asks for them: the ground, the header text, the icon and the text.
TEST_F(LibraryListTest, PaintsHeaderSpacerItemAndPictureRowsInTheBrightAppearance) {
  Fill();
  list->AddBlankLine();
  ShowWindow();
  list->SetSelectedRowIndex(1);

  auto header = PaintRow(0);
  EXPECT_EQ(header->PixelAt(200, 10), QRVLibraryListbox::Ground);
  Box text = BoundingBox(*header, Near(QRVLibraryListbox::HeaderText, 40));
  ASSERT_FALSE(text.Empty());
  EXPECT_GE(text.left, 5);
  EXPECT_LE(text.left, 7);
  EXPECT_LE(text.bottom, 15) << "baseline at 14";

  auto spacer = PaintRow(5);
  EXPECT_EQ(CountPixels(*spacer, [](const Color &c) { return c == QRVLibraryListbox::Ground; }),
            222 * 20)
      << "a spacer shows its ground only";

  auto selected = PaintRow(1);
  EXPECT_EQ(selected->PixelAt(200, 0), QRVLibraryListbox::BarTop);
  EXPECT_EQ(selected->PixelAt(200, 10), Color(63, 116, 193));
  EXPECT_EQ(selected->PixelAt(200, 19), Color(84, 140, 209));
  EXPECT_EQ(selected->PixelAt(15, 2), Color(200, 0, 0)) << "the icon squeezed to 16 x 16";
  EXPECT_EQ(selected->PixelAt(30, 17), Color(200, 0, 0));
  EXPECT_NE(selected->PixelAt(31, 10), Color(200, 0, 0));
  EXPECT_NE(selected->PixelAt(15, 18), Color(200, 0, 0));
  Box white = BoundingBox(*selected, Bright);
  ASSERT_FALSE(white.Empty()) << "white text on the bar";
  EXPECT_GE(white.left, 38);
  EXPECT_LE(white.left, 40);

  auto noPicture = PaintRow(2);
  EXPECT_EQ(noPicture->PixelAt(20, 10), QRVLibraryListbox::Ground) << "an empty icon area";
  Box black = BoundingBox(*noPicture, [](const Color &c) { return c.Red + c.Green < 120; });
  ASSERT_FALSE(black.Empty()) << "black text";
  EXPECT_GE(black.left, 38);

  auto wide = PaintRow(1, 400);
  EXPECT_EQ(wide->PixelAt(221, 0), QRVLibraryListbox::BarTop);
  EXPECT_EQ(wide->PixelAt(222, 0).Alpha, 255) << "the bar keeps the width of the opening";
}

TEST_F(LibraryListTest, PaintsNoGroundsAndNoBarInTheDarkAppearance) {
  DarkAppearance dark(true);
  Fill();
  ShowWindow();
  list->SetSelectedRowIndex(1);
  auto header = PaintRow(0);
  EXPECT_EQ(header->PixelAt(200, 10).Alpha, 255) << "no ground";
  EXPECT_FALSE(BoundingBox(*header, Near(QRVLibraryListbox::HeaderText, 40)).Empty())
      << "the header text keeps its colour";
  auto selected = PaintRow(1);
  EXPECT_EQ(selected->PixelAt(200, 5).Alpha, 255) << "no bar";
  EXPECT_EQ(selected->PixelAt(20, 10), Color(200, 0, 0)) << "the icon";
  EXPECT_GT(CountPixels(
                *selected, [](const Color &c) { return c.Alpha < 128; }, 38, 0),
            10)
      << "the text in the colour the list gives";
}

} // namespace
