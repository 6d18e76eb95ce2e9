/*
 * Drives the catalogue list in a test window and checks which rows can stay selected, what the
 * owner hears, and how the rows look. Selection tests go through clicks and SetSelectedRowIndex
 * and then read the list's positions and the recorded Change texts. Painting is tested twice: by
 * calling the text handler on a picture of one row, which shows the list's own drawing alone, and
 * by rendering the whole control, which adds what the toolkit draws. The bar is made when the list
 * opens, so tests that look at it call ShowWindow before they paint.
 */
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
  // The base SetUp goes first, since Add needs its window. The handlers are set before any test
  // calls ShowWindow, so the opening is counted too.
  void SetUp() override {
    WidgetTest::SetUp();
    list = Add<QRVLibraryListbox>(6, 6, 222, 341);
    list->Open = [this] { ++opens; };
    list->Change = [this](const std::string &text) { changes.push_back(text); };
  }
  // header, item, item, header, item
  void Fill() {
    // The items sit on rows 1, 2 and 4 and have the positions 0, 1 and 2. One picture is wide, one
    // is square and one is nil, so stretching and the empty icon area both get a row.
    list->AddHeader("Forms");
    list->AddItem(SolidPicture(32, 8, Color(200, 0, 0)), "Login");
    list->AddItem(nullptr, "Signup");
    list->AddHeader("Lists");
    list->AddItem(SolidPicture(4, 4, Color(0, 150, 0)), "Table");
  }
  void ClickRow(int row) { input::ClickCell(*list, row, 0); }
  // Asks for the text alone, because that handler paints the background first. The picture stands
  // for one cell of 20 pixels, and whatever the list leaves unpainted keeps alpha 255.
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
  // No item has been chosen yet, so the row to go back to is -1 and Change has nothing to report.
  ClickRow(0);
  EXPECT_EQ(list->SelectedRowIndex(), -1) << "a header pressed before any item: no selection";
  EXPECT_EQ(changes, Texts{});

  // Row 4 is the third item row after 1 and 2, hence position 2.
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
  // Row -1 has no tag. The lookup throws inside the list, which catches it and selects row 1
  // again.
  list->SetSelectedRowIndex(-1);
  EXPECT_EQ(list->SelectedRowIndex(), 1) << "clearing the selection selects the item again";
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->PreviousIndex(), 1);
  // Just the last text is compared, since going back to row 1 may report Login more than once.
  EXPECT_EQ(changes.back(), "Login");
}

TEST_F(LibraryListTest, TagsBeginningWithTheMarkersBehaveAsTheirKinds) {
  list->AddItem(nullptr, "plain");
  // Kinds are read from the tag alone, so this row is registered as an item yet refused as a
  // header when selected.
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
  // Three items have the positions 0 to 2; one step outside on either side has to throw.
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
  // Drops the Table of the first filling, so that the comparison below sees the new selection
  // alone.
  changes.clear();
  list->SetSelectedRowIndex(2);
  EXPECT_EQ(list->SelectedIndex, 1);
  EXPECT_EQ(list->List(list->SelectedIndex), "Second");
  EXPECT_EQ(changes, Texts{"Second"});
  // Takes out Fresh. Second moves from row 2 to row 1 and from position 1 to 0, and the remembered
  // row follows from 2 to 1.
  list->RemoveRowAt(1);
  EXPECT_EQ(list->List(0), "Second") << "the items below a removed row move up with it";
  EXPECT_EQ(list->PreviousIndex(), 1);
  list->SetSelectedRowIndex(1);
  EXPECT_EQ(list->SelectedIndex, 0);
}

// Groups added at once after rows added one by one: the same rows, tags and items as the single
// calls would make, counted on from the rows already there.
TEST_F(LibraryListTest, GroupsAddedAtOnceAreTheRowsOfSingleCalls) {
  list->AddHeader("First");
  list->AddItem(nullptr, "One");
  // Two rows exist already, so the first group starts at row 2. The group without items adds its
  // header alone, and the empty Shown lists leave the cell texts blank.
  list->AddGroups({{"Forms", {"Login", "Signup"}, {}, nullptr},
                   {"Empty", {}, {}, nullptr},
                   {"Lists", {"Table"}, {}, nullptr}});
  ShowWindow();
  const Texts tags{">First", "One", ">Forms", "Login", "Signup", ">Empty", ">Lists", "Table"};
  ASSERT_EQ(list->RowCount(), static_cast<int>(tags.size()));
  for (int r = 0; r < list->RowCount(); ++r) {
    // The cast throws for a tag of another type, so it also checks that tags are stored as
    // std::string.
    EXPECT_EQ(std::any_cast<std::string>(list->RowTagAt(r)), tags[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(list->CellTextAt(r, 0), "") << r;
  }
  // The item rows are 1, 3, 4 and 7: Table is the fourth item, although three headers of the
  // groups lie around it.
  EXPECT_EQ(list->List(3), "Table");
  EXPECT_THROW(list->List(4), platform::OutOfBoundsException);
  list->SetSelectedRowIndex(7);
  EXPECT_EQ(list->SelectedIndex, 3);
  EXPECT_EQ(changes, Texts{"Table"});
  list->SetSelectedRowIndex(5);
  EXPECT_EQ(list->SelectedRowIndex(), 7) << "a header added in a group cannot stay selected";
  list->SetSelectedRowIndex(4);
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_EQ(list->List(list->SelectedIndex), "Signup");
}

// Rows painted as the list asks for them: the ground, the header text, the icon and the text.
TEST_F(LibraryListTest, PaintsHeaderSpacerItemAndPictureRowsInTheBrightAppearance) {
  Fill();
  list->AddBlankLine();
  ShowWindow();
  list->SetSelectedRowIndex(1);

  auto header = PaintRow(0);
  // Column 200 is far to the right of the short header text, so the ground shows there.
  EXPECT_EQ(header->PixelAt(200, 10), QRVLibraryListbox::Ground);
  Box text = BoundingBox(*header, Near(QRVLibraryListbox::HeaderText, 40));
  ASSERT_FALSE(text.Empty());
  EXPECT_GE(text.left, 5);
  EXPECT_LE(text.left, 7);
  EXPECT_LE(text.bottom, 15) << "baseline at 14";

  // Row 5 has no entry among the pictures, and the painter returns before it draws an icon or a
  // text. All 4440 pixels have to be ground.
  auto spacer = PaintRow(5);
  EXPECT_EQ(CountPixels(*spacer, [](const Color &c) { return c == QRVLibraryListbox::Ground; }),
            222 * 20)
      << "a spacer shows its ground only";

  auto selected = PaintRow(1);
  EXPECT_EQ(selected->PixelAt(200, 0), QRVLibraryListbox::BarTop);
  EXPECT_EQ(selected->PixelAt(200, 10), Color(63, 116, 193));
  EXPECT_EQ(selected->PixelAt(200, 19), Color(84, 140, 209));
  // The icon covers columns 15 to 30 and rows 2 to 17. These two points are its opposite corners;
  // the next two lie one pixel outside it, to the right and below.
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
  // Red and green of the ground add up to 209 + 215 = 424, far above 120, so just the dark text is
  // matched.
  Box black = BoundingBox(*noPicture, [](const Color &c) { return c.Red + c.Green < 120; });
  ASSERT_FALSE(black.Empty()) << "black text";
  EXPECT_GE(black.left, 38);

  // The list was 222 wide when it opened, so column 221 is the last of the bar and column 222
  // stays untouched.
  auto wide = PaintRow(1, 400);
  EXPECT_EQ(wide->PixelAt(221, 0), QRVLibraryListbox::BarTop);
  EXPECT_EQ(wide->PixelAt(222, 0).Alpha, 255) << "the bar keeps the width of the opening";
}

TEST_F(LibraryListTest, ANameTooLongForItsRowIsSetSmallerToShowWhole) {
  list->AddItem(nullptr, "Login");
  list->AddItem(nullptr, "Open in system browser");
  ShowWindow();
  auto isText = [](const Color &c) { return c.Red + c.Green < 120; };
  // These widths leave 130 and 150 pixels for the name, after the 38 before it and the 2 behind
  // it.
  for (int width : {170, 190}) {
    Box longName = BoundingBox(*PaintRow(1, width), isText);
    ASSERT_FALSE(longName.Empty());
    EXPECT_LT(longName.right, width - 1) << width << ": the whole name lies inside the row";
    EXPECT_GE(longName.bottom - longName.top, 8) << "still a readable size";
  }
  // A name that fits keeps the list's size.
  Box narrow = BoundingBox(*PaintRow(0, 170), isText),
      wide = BoundingBox(*PaintRow(0, 400), isText);
  // Both texts start at column 38, so equal right edges and heights mean that the same font size
  // was used.
  EXPECT_EQ(narrow.right, wide.right);
  EXPECT_EQ(narrow.bottom - narrow.top, wide.bottom - wide.top);
}

TEST_F(LibraryListTest, PaintsNoGroundsAndNoBarInTheDarkAppearance) {
  DarkAppearance dark(true);
  Fill();
  ShowWindow();
  list->SetSelectedRowIndex(1);
  // The picture starts out clear and the toolkit takes no part here, so alpha 255 proves that the
  // list painted no ground.
  auto header = PaintRow(0);
  EXPECT_EQ(header->PixelAt(200, 10).Alpha, 255) << "no ground";
  EXPECT_FALSE(BoundingBox(*header, Near(QRVLibraryListbox::HeaderText, 40)).Empty())
      << "the header text keeps its colour";
  auto selected = PaintRow(1);
  EXPECT_EQ(selected->PixelAt(200, 5).Alpha, 255) << "no bar";
  EXPECT_EQ(selected->PixelAt(20, 10), Color(200, 0, 0)) << "the icon";
  // Counting starts at column 38, where the text begins, to leave out the icon, which is opaque
  // too.
  EXPECT_GT(CountPixels(
                *selected, [](const Color &c) { return c.Alpha < 128; }, 38, 0),
            10)
      << "the text in the colour the list gives";
}

} // namespace

namespace {

// The matching pixels within r, in r's coordinates.
Box BoxIn(const Picture &pic, const platform::Rect &r,
          const std::function<bool(const Color &)> &match) {
  // Stays empty without a match. The first match makes a box of one pixel, and later ones stretch
  // it; right and bottom are the last matching pixels, not one past them.
  Box b;
  for (int y = 0; y < r.Height; ++y)
    for (int x = 0; x < r.Width; ++x)
      if (match(pic.PixelAt(r.Left + x, r.Top + y))) {
        if (b.Empty())
          b = {x, y, x, y};
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
      }
  return b;
}

// The list as the toolkit draws it: the cells come from the list's own handlers.
class LibraryListRender : public LibraryListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LibraryListRender, TheToolkitDrawsTheRowsTheListPaints) {
  bool darkOn = GetParam();
  DarkAppearance dark(darkOn);
  Fill();
  list->AddBlankLine();
  ShowWindow();
  list->SetSelectedRowIndex(1);
  using platform::Rect;
  // Rows 0 to 5 exist, so row 7 lies below the last one and shows how the list paints its unused
  // area.
  Rect header = list->CellBoundsAt(0, 0), item = list->CellBoundsAt(1, 0),
       noPicture = list->CellBoundsAt(2, 0), spacer = list->CellBoundsAt(5, 0),
       below = list->CellBoundsAt(7, 0);
  // The point lies inside the icon of row 1, which is red in both appearances, so one condition
  // serves for both runs.
  auto shown = RenderWhen(*list, [&](const Picture &pic) {
    return pic.PixelAt(item.Left + 20, item.Top + 10) == Color(200, 0, 0);
  });
  // Saved before the checks so that the picture is there when one of them fails; the name keeps
  // the two appearances apart.
  shown->Save(platform::FolderItem(std::string(ZS_BINARY_DIR) + "/library_list_" +
                                   (darkOn ? "dark" : "bright") + ".png"));
  EXPECT_EQ(item.Height, 20) << "rows of 20 pixels";
  EXPECT_EQ(item.Top - header.Top, 20);
  auto ground = [](const Color &c) { return c == QRVLibraryListbox::Ground; };
  auto headerText = Near(QRVLibraryListbox::HeaderText, 40);

  Box title = BoxIn(*shown, header, headerText);
  ASSERT_FALSE(title.Empty()) << "the header text in its colour in both appearances";
  EXPECT_GE(title.left, 5);
  EXPECT_LE(title.left, 7);
  EXPECT_LE(title.bottom, 15);
  auto icon = [&](const Rect &r) {
    return CountPixels(
        *shown, [](const Color &c) { return c == Color(200, 0, 0); }, r.Left, r.Top, r.Width,
        r.Height);
  };
  EXPECT_EQ(icon(item), 16 * 16) << "the picture squeezed to 16 x 16";
  EXPECT_EQ(shown->PixelAt(item.Left + 15, item.Top + 2), Color(200, 0, 0));
  // The wide picture belongs to row 1 alone; here a nil one was added, and no red may show.
  EXPECT_EQ(icon(noPicture), 0);
  // Texts right of the icon.
  auto textPart = [](const Rect &r) { return Rect{r.Left + 30, r.Top, r.Width - 30, r.Height}; };
  auto lightText = [&](const Rect &r) { return BoxIn(*shown, textPart(r), Bright); };
  auto darkText = [&](const Rect &r) {
    return BoxIn(*shown, textPart(r),
                 [](const Color &c) { return c.Red + c.Green + c.Blue < 150; });
  };
  // The text of the selected item is light on the bar or on the toolkit's selection.
  Box selectedText = lightText(item);
  ASSERT_FALSE(selectedText.Empty());
  // The box is counted from column 30 of the cell, so a text drawn at 38 is found at 8 and 30 is
  // added back.
  EXPECT_GE(selectedText.left + 30, 38);
  EXPECT_LE(selectedText.left + 30, 40);

  if (!darkOn) {
    EXPECT_EQ(shown->PixelAt(header.Left + 200, header.Top + 10), QRVLibraryListbox::Ground);
    EXPECT_EQ(shown->PixelAt(item.Left + 200, item.Top), QRVLibraryListbox::BarTop);
    EXPECT_EQ(shown->PixelAt(item.Left + 200, item.Top + 10), Color(63, 116, 193));
    EXPECT_EQ(shown->PixelAt(item.Left + 200, item.Top + 19), Color(84, 140, 209));
    EXPECT_EQ(CountPixels(*shown, ground, spacer.Left, spacer.Top, spacer.Width, spacer.Height),
              spacer.Width * spacer.Height)
        << "a spacer shows its ground only";
    EXPECT_EQ(shown->PixelAt(below.Left + 100, below.Top + 10), QRVLibraryListbox::Ground)
        << "also below the last row";
    Box black = darkText(noPicture);
    ASSERT_FALSE(black.Empty()) << "black text on the ground";
    EXPECT_GE(black.left + 30, 38);
  } else {
    EXPECT_EQ(CountPixels(*shown, ground), 0) << "no grounds in the dark";
    EXPECT_EQ(CountPixels(*shown, [](const Color &c) { return c == QRVLibraryListbox::BarTop; }), 0)
        << "and no bar";
    // Both points have the same place in their rows, right of the text, so just the selection can
    // make them differ.
    EXPECT_NE(shown->PixelAt(item.Left + 200, item.Top + 10),
              shown->PixelAt(noPicture.Left + 200, noPicture.Top + 10))
        << "the toolkit's own selection shows instead";
    EXPECT_FALSE(lightText(noPicture).Empty()) << "light text on the dark list";
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, LibraryListRender, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Bright"; });

} // namespace
