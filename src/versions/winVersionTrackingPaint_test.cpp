// What the version-tracking window paints, in the light and the dark appearance: the header
// strips, the row backgrounds, the type marker and the edit button.
#include "platform/gui/Appearance.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PixelChecks.h"
#include "versions/VersionsTestSupport.h"

using platform::Color;
using platform::FolderItem;
using namespace platform::testing;

namespace {

class VersionPainting : public VersionsWindowTest {
protected:
  void TearDown() override {
    PreferDarkTheme(false);
    VersionsWindowTest::TearDown();
  }
  std::shared_ptr<class winVersionTracking> WithNotes() {
    auto w = Window();
    FolderItem file = dir.Child("p.vt");
    Write(file, R"({"Versions":[{"sVersion":"1.0.0","Changes":[{"sType":"Fixed","sNote":"one"},)"
                R"({"sType":"","sNote":"untyped"},{"sType":"New","sNote":"three"}]},)"
                R"({"sVersion":"1.1.0"}]})");
    EXPECT_TRUE(OpenFile(*w, file));
    ListClickCell(*w->lstVersions, 0, 0);
    // The notes page is laid out on later turns of the main loop.
    EXPECT_TRUE(WaitUntil([&] {
      return RenderControl(*w->Canvas2)->Width() == 872 &&
             RenderControl(*w->lstTracker)->Width() == 872;
    }));
    return w;
  }
  Color At(class winVersionTracking &w, platform::ListBox &list, int row, int column, int dx,
           int dy) {
    platform::Rect cell = list.CellBoundsAt(row, column);
    return RenderControl(list)->PixelAt(cell.Left + dx, cell.Top + dy);
    (void)w;
  }
};

TEST_F(VersionPainting, LightStripsRowsMarkerAndEditButton) {
  auto w = WithNotes();
  auto strip = RenderControl(*w->Canvas2);
  int h = strip->Height();
  EXPECT_EQ(strip->PixelAt(300, 0), Color(0xAF, 0xAF, 0xAF));
  EXPECT_TRUE(Near(Color(0xF0, 0xF0, 0xF0), 2)(strip->PixelAt(300, 1)));
  EXPECT_TRUE(Near(Color(0xC8, 0xC8, 0xC8), 3)(strip->PixelAt(300, h - 2)));
  EXPECT_EQ(strip->PixelAt(300, h - 1), Color(0xAF, 0xAF, 0xAF));
  auto left = RenderControl(*w->Canvas1);
  EXPECT_EQ(left->PixelAt(left->Width() - 2, 20), Color(0xAF, 0xAF, 0xAF)); // its right line

  // The selected version from the blue gradient; the others and the empty rows grey-blue.
  EXPECT_EQ(At(*w, *w->lstVersions, 0, 0, 60, 0), Color(0x27, 0x5A, 0xAF));
  EXPECT_EQ(At(*w, *w->lstVersions, 1, 0, 60, 3), Color(0xD1, 0xD7, 0xDF));
  EXPECT_EQ(At(*w, *w->lstVersions, 5, 0, 60, 3), Color(0xD1, 0xD7, 0xDF));

  // Notes: the type marker in typed rows only, black.
  platform::Rect type = w->lstTracker->CellBoundsAt(0, 0);
  EXPECT_EQ(At(*w, *w->lstTracker, 0, 0, type.Width - 22, 12), Color(0, 0, 0));
  EXPECT_EQ(At(*w, *w->lstTracker, 1, 0, type.Width - 22, 12), Color(0xD1, 0xD7, 0xDF));

  // The edit button follows the pointer's row; hot over the rightmost 37 pixels only.
  int width = w->lstTracker->Width();
  WaitForRows(*w->lstTracker);
  platform::Rect note = w->lstTracker->CellBoundsAt(1, 1);
  ListMouseMove(*w->lstTracker, width - 38, note.Top + 5);
  EXPECT_EQ(w->SelectedRow, 1);
  EXPECT_EQ(At(*w, *w->lstTracker, 1, 1, note.Width - 10, 8), Color(0xAA, 0xAA, 0xAA));
  EXPECT_EQ(At(*w, *w->lstTracker, 1, 1, note.Width - 11, 12), Color(0, 0, 0)); // a dot
  EXPECT_EQ(At(*w, *w->lstTracker, 0, 1, note.Width - 10, 8), Color(0xD1, 0xD7, 0xDF));
  ListMouseMove(*w->lstTracker, width - 37, note.Top + 5);
  EXPECT_EQ(At(*w, *w->lstTracker, 1, 1, note.Width - 10, 8), Color(0x55, 0x55, 0x55));

  // With several notes selected only the first is blue (the pointer off the edit strip, where
  // a new selection would open the note dialog).
  ListMouseMove(*w->lstTracker, 400, note.Top + 5);
  w->lstTracker->SetRowSelectedAt(0, true);
  w->lstTracker->SetRowSelectedAt(2, true);
  EXPECT_EQ(At(*w, *w->lstTracker, 0, 1, 40, 0), Color(0x27, 0x5A, 0xAF));
  EXPECT_EQ(At(*w, *w->lstTracker, 2, 1, 40, 3), Color(0xD1, 0xD7, 0xDF));
  Shot(*w, "version-tracking-light");
}

TEST_F(VersionPainting, DarkStripsAndNoRowFills) {
  PreferDarkTheme(true);
  ASSERT_TRUE(platform::IsDarkAppearance());
  auto w = WithNotes();
  auto strip = RenderControl(*w->Canvas2);
  EXPECT_TRUE(Near(Color(0x50, 0x50, 0x50), 2)(strip->PixelAt(300, 1)));
  EXPECT_TRUE(Near(Color(0, 0, 0), 3)(strip->PixelAt(300, strip->Height() - 2)));
  EXPECT_EQ(strip->PixelAt(300, 0), Color(0xAF, 0xAF, 0xAF));
  for (int row : {0, 1, 4}) {
    Color c = At(*w, *w->lstVersions, row, 0, 100, 3);
    EXPECT_NE(c, Color(0xD1, 0xD7, 0xDF)) << row;
    EXPECT_FALSE(Near(Color(0x27, 0x5A, 0xAF), 30)(c)) << row;
    EXPECT_TRUE(c.Alpha > 128 || IsDark(c)) << row << " " << c.ToHexRGB();
  }
  platform::Rect type = w->lstTracker->CellBoundsAt(0, 0);
  EXPECT_EQ(At(*w, *w->lstTracker, 0, 0, type.Width - 22, 12), Color(0xFF, 0xFF, 0xFF));
  // The release field keeps its white ground.
  auto field = RenderControl(*w->tRelease);
  EXPECT_EQ(field->PixelAt(20, field->Height() / 2), Color(0xFF, 0xFF, 0xFF));
  Shot(*w, "version-tracking-dark");
}

} // namespace
