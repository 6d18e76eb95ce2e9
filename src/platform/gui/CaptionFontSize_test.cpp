// The caption size of push buttons and check boxes: set before or after the caption, it stays on
// the caption, and a larger size asks for more room.
#include <gtk/gtk.h>

#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PushButton.h"

using namespace platform;

namespace {

// The size the caption's label is drawn at, in points (0: none set).
double CaptionPoints(DesktopUIControl &c) {
  GtkWidget *label = gtk_bin_get_child(GTK_BIN(c.NativeWidget()));
  if (!GTK_IS_LABEL(label))
    return -1;
  PangoAttrList *attrs = gtk_label_get_attributes(GTK_LABEL(label));
  if (!attrs)
    return 0;
  PangoAttrIterator *it = pango_attr_list_get_iterator(attrs);
  double points = 0;
  if (auto *size = reinterpret_cast<PangoAttrInt *>(pango_attr_iterator_get(it, PANGO_ATTR_SIZE)))
    points = static_cast<double>(size->value) / PANGO_SCALE;
  pango_attr_iterator_destroy(it);
  return points;
}

int PreferredWidth(DesktopUIControl &c) {
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width(c.NativeWidget(), &minimum, &natural);
  return natural;
}

} // namespace

using CaptionFontSize = platform::testing::WindowFixture<300, 200>;

TEST_F(CaptionFontSize, SizeHoldsAcrossCaptionChangesAndTakesRoom) {
  auto plain = Add<PushButton>(10, 10, 70, 48);
  plain->SetCaption("->");
  auto big = Add<PushButton>(90, 10, 70, 48);
  big->SetFontSize(24); // before the caption
  big->SetCaption("->");
  auto check = Add<CheckBox>(10, 70, 200, 20);
  check->SetCaption("Refresh view");
  check->SetFontSize(11); // after the caption
  ShowWindow();
  EXPECT_EQ(plain->FontSize(), 0);
  EXPECT_EQ(CaptionPoints(*plain), 0);
  EXPECT_EQ(CaptionPoints(*big), 24);
  EXPECT_EQ(CaptionPoints(*check), 11);
  EXPECT_GT(PreferredWidth(*big), PreferredWidth(*plain));
  big->SetCaption("<-");
  check->SetCaption("Refresh view when code tab changes.");
  EXPECT_EQ(CaptionPoints(*big), 24);
  EXPECT_EQ(CaptionPoints(*check), 11);
  EXPECT_EQ(big->Caption(), "<-");
  // Back to the system size.
  big->SetFontSize(0);
  EXPECT_EQ(CaptionPoints(*big), 0);
  EXPECT_EQ(PreferredWidth(*big), PreferredWidth(*plain));
}
