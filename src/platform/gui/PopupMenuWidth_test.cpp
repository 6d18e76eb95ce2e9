// Pop-up menus and combo boxes keep the width they are placed with, however long their rows:
// the toolkit would otherwise widen them over the control beside them.
#include <gtk/gtk.h>

#include "platform/gui/ComboBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PopupMenu.h"

using namespace platform;

using PopupMenuWidth = platform::testing::WindowFixture<400, 120>;

TEST_F(PopupMenuWidth, LongRowsNeitherWidenTheMenuNorTheComboBox) {
  auto menu = Add<PopupMenu>(10, 10, 120, 22);
  menu->SetInitialValue("any\nportrait-secondary and a good deal more text than fits\nnatural");
  menu->SetSelectedRowIndex(1);
  auto combo = Add<ComboBox>(140, 10, 150, 22);
  combo->SetInitialValue("Select a Platform\nAndroid");
  combo->SetSelectedRowIndex(0);
  auto right = Add<PopupMenu>(300, 10, 90, 22);
  ShowWindow();
  platform::testing::ProcessEvents();
  EXPECT_EQ(gtk_widget_get_allocated_width(menu->OuterWidget()), 120);
  EXPECT_EQ(gtk_widget_get_allocated_width(combo->OuterWidget()), 150);
  // The selected row is still the whole text; only its drawing is cut.
  EXPECT_EQ(menu->SelectedRowValue(), "portrait-secondary and a good deal more text than fits");
  EXPECT_EQ(combo->Text(), "Select a Platform");
  // A row that fits shows as before.
  menu->SetSelectedRowIndex(0);
  platform::testing::ProcessEvents();
  EXPECT_EQ(gtk_widget_get_allocated_width(menu->OuterWidget()), 120);
  EXPECT_EQ(gtk_widget_get_allocated_width(right->OuterWidget()), 90);
}
