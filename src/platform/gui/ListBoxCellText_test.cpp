// The list keeps its cells' text layouts from frame to frame: what it draws must stay what the
// toolkit's own text renderer draws, through changes of text, font, selection and theme.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxCellText.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"

using namespace platform;
using namespace platform::testing;

namespace {

// The control drawn with its texts' layouts kept, or left to the toolkit's renderer.
std::shared_ptr<Picture> RenderWithKeptText(DesktopUIControl &control, bool kept) {
  gui_internal::KeepCellTextLayouts(kept);
  ProcessEvents();
  auto shot = RenderControl(control);
  gui_internal::KeepCellTextLayouts(true);
  return shot;
}

class KeptCellTextWindow : public WindowFixture<300, 220> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 280, 200);
    list->SetColumnCount(2);
    list->SetColumnWidths("160,100");
    list->AddRows({{"alpha", "1"}, {"beta gamma", "22"}, {"", "x"}, {"Äpfel & ß", "W"}});
  }
  void TearDown() override {
    gui_internal::KeepCellTextLayouts(true);
    PreferDarkTheme(false);
    WindowFixture::TearDown();
  }
  std::shared_ptr<Picture> Render(bool kept) { return RenderWithKeptText(*list, kept); }
  std::shared_ptr<ListBox> list;
};

int DifferentPixels(const Picture &a, const Picture &b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return -1;
  int different = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
      if (p.Red != q.Red || p.Green != q.Green || p.Blue != q.Blue || p.Alpha != q.Alpha)
        ++different;
    }
  return different;
}

// Each look is put on the list that has already drawn the ones before it, so a layout kept
// from an earlier look would show.
TEST_F(KeptCellTextWindow, EveryLookDrawsAsTheToolkitsRenderer) {
  ShowWindow();
  const std::vector<std::pair<std::string, std::function<void()>>> looks = {
      {"plain", [] {}},
      {"selected row", [&] { list->SetSelectedRowIndex(1); }},
      {"picture before the text",
       [&] { list->SetRowPictureAt(0, SolidPicture(20, 16, Color(255, 0, 0))); }},
      {"changed text", [&] { list->SetCellTextAt(0, 0, "alpha, longer now"); }},
      {"larger font, taller rows",
       [&] {
         list->SetFontSize(18);
         list->SetDefaultRowHeight(30);
       }},
      {"other font", [&] { list->SetFontName("Monospace"); }},
      {"the default font again",
       [&] {
         list->SetFontName("System");
         list->SetFontSize(0);
       }},
      {"own row ground",
       [&] {
         list->PaintCellBackground = [](Graphics &g, int row, int) {
           g.SetDrawingColor(row % 2 ? Color(209, 215, 223) : Color(255, 255, 255));
           g.FillRectangle(0, 0, g.Width(), g.Height());
           return false;
         };
       }},
      {"disabled", [&] { list->SetEnabled(false); }},
      {"dark theme",
       [&] {
         list->SetEnabled(true);
         PreferDarkTheme(true);
       }},
  };
  for (const auto &[name, apply] : looks) {
    SCOPED_TRACE(name);
    apply();
    auto kept = Render(true), toolkit = Render(false);
    ASSERT_TRUE(kept && toolkit);
    // The text of the second row is there to compare: pixels unlike the cell's ground.
    const Rect cell = list->CellBoundsAt(1, 0);
    const Color ground = toolkit->PixelAt(cell.Left + cell.Width - 2, cell.Top + 1);
    EXPECT_GT(CountPixels(
                  *toolkit,
                  [&](const Color &c) { return c.Red != ground.Red || c.Blue != ground.Blue; },
                  cell.Left, cell.Top, cell.Width, cell.Height),
              20);
    EXPECT_EQ(DifferentPixels(*kept, *toolkit), 0);
  }
}

// A pop-up's rows: the shown row is drawn and measured from kept layouts, a row too long for
// the control ending in an ellipsis as the toolkit's renderer ends it.
class KeptPopupTextWindow : public WindowFixture<300, 80> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    popup = Add<PopupMenu>(10, 10, 150, 26);
    popup->AddRows({"all", "forms", "a row far too long to fit the pop-up's own width",
                    "Äpfel & ß", ""});
  }
  void TearDown() override {
    gui_internal::KeepCellTextLayouts(true);
    WindowFixture::TearDown();
  }
  std::shared_ptr<Picture> Render(bool kept) { return RenderWithKeptText(*popup, kept); }
  // The shown row's text cell, measured as the shown row's view measures it.
  int CellHeight(bool kept) {
    GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(popup->NativeWidget()));
    EXPECT_EQ(g_list_length(cells), 1u);
    auto *cell = GTK_CELL_RENDERER(cells->data);
    g_list_free(cells);
    GtkWidget *view = gtk_bin_get_child(GTK_BIN(popup->NativeWidget()));
    gui_internal::KeepCellTextLayouts(kept);
    int minimum = 0, natural = 0;
    gtk_cell_renderer_get_preferred_height_for_width(cell, view, 120, &minimum, &natural);
    gui_internal::KeepCellTextLayouts(true);
    EXPECT_EQ(minimum, natural);
    return minimum;
  }
  std::shared_ptr<PopupMenu> popup;
};

TEST_F(KeptPopupTextWindow, ShownRowsDrawAndMeasureAsTheToolkitsRenderer) {
  ShowWindow();
  for (bool enabled : {true, false}) {
    popup->SetEnabled(enabled);
    for (int row = 0; row < popup->RowCount(); ++row) {
      SCOPED_TRACE(popup->RowValueAt(row) + (enabled ? "" : ", disabled"));
      popup->SetSelectedRowIndex(row);
      auto kept = Render(true), toolkit = Render(false);
      ASSERT_TRUE(kept && toolkit);
      EXPECT_EQ(DifferentPixels(*kept, *toolkit), 0);
      const int height = CellHeight(false);
      EXPECT_GT(height, 8);
      EXPECT_EQ(CellHeight(true), height);
    }
  }
}

} // namespace
