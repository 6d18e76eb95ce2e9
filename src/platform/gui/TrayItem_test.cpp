/*
 * Checks a tray item through the native icon it wraps: what was set is read back from GTK, and
 * emitted signals stand in for clicks, so no notification area has to be present.
 */
#include "platform/gui/TrayItem.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace platform;

namespace {

TEST(TrayItemTest, IconTooltipVisibilityAndClicks) {
  ::testing::InitRuntimeOnce();
  DesktopTrayItem tray;
  auto icon = std::make_shared<Picture>(16, 16);
  icon->Graphics().SetDrawingColor(Color(255, 0, 0));
  icon->Graphics().FillRectangle(0, 0, 16, 16);
  tray.SetIcon(icon);
  tray.SetTooltip("Zentavo Studio");
  auto *native = static_cast<GtkStatusIcon *>(tray.NativeItem());
  EXPECT_EQ(tray.Icon(), icon);
  // The getter returns a fresh string that the caller frees; the pixbuf fetched next still belongs
  // to the icon and is not unreferenced.
  gchar *tip = gtk_status_icon_get_tooltip_text(native);
  EXPECT_STREQ(tip, "Zentavo Studio");
  g_free(tip);
  GdkPixbuf *pb = gtk_status_icon_get_pixbuf(native);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(pb), 16);
  guchar *px = gdk_pixbuf_get_pixels(pb);
  // The first byte of a pixbuf pixel is red, so a full value shows that the colour channels came
  // through the conversion in the right order.
  EXPECT_EQ(px[0], 255) << "the icon's own pixels";

  EXPECT_FALSE(tray.Visible());
  tray.Show();
  EXPECT_TRUE(tray.Visible());
  EXPECT_TRUE(gtk_status_icon_get_visible(native));

  std::vector<DesktopTrayItem::Causes> causes;
  tray.Action = [&](DesktopTrayItem::Causes c) { causes.push_back(c); };
  g_signal_emit_by_name(native, "activate");
  // The popup-menu signal carries a button and a time, hence the two extra arguments.
  g_signal_emit_by_name(native, "popup-menu", 3u, GDK_CURRENT_TIME);
  std::vector<DesktopTrayItem::Causes> want{DesktopTrayItem::Causes::LeftMouseButton,
                                            DesktopTrayItem::Causes::RightMouseButton};
  EXPECT_EQ(causes, want);
  tray.Hide();
  EXPECT_FALSE(gtk_status_icon_get_visible(native));
}

} // namespace

#pragma GCC diagnostic pop
