// The text field's input mask, typing limit and colours, the up/down arrows, a rectangle that
// holds controls, and the pointer shape of a control.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"

using namespace platform;
using platform::testing::Near;

namespace {

using FieldWindow = platform::testing::WindowFixture<320, 240>;

TEST(TextFieldMask, FitsDigitPositionsAndLiterals) {
  struct Case {
    const char *mask, *text;
    // Whether the text is acceptable so far, not whether it is complete: "25" fits "###" and
    // "12-3" fits "##-##", but a character too many or in the wrong place doesn't.
    bool fits;
  } cases[] = {
      {"###", "", true},          {"###", "25", true},     {"###", "999", true},
      {"###", "1000", false},     {"###", "2a", false},    {"###", "-1", false},
      {"##-##", "12-3", true},    {"##-##", "12x", false}, {"", "anything", true},
      {"###", "\xd9\xa3", false}, // an Arabic-Indic digit is not one of 0 to 9
  };
  for (const auto &c : cases)
    EXPECT_EQ(TextField::FitsMask(c.mask, c.text), c.fits) << c.mask << " / " << c.text;
  // Letter-or-digit places and escaped literals: a colour field's fixed "#" and eight places.
  const Case more[] = {
      {"\\#AAAAAAAA", "#0000FF", true},
      {"\\#AAAAAAAA", "#ff00AA11", true},
      {"\\#AAAAAAAA", "0000FF", false},
      {"\\#AAAAAAAA", "#00-0", false},
      {"\\#AAAAAAAA", "#0000FF001", false},
      {"A\\A", "zA", true},
      {"A\\A", "zB", false},
      {"A", "\xc3\xa9", false},
  };
  // In "A\\A" the mask itself is A\A: one free place, then a literal A, so "zA" fits and "zB"
  // doesn't. The colour mask has nine positions, which makes the ten characters of "#0000FF001"
  // too long.
  for (const auto &c : more)
    EXPECT_EQ(TextField::FitsMask(c.mask, c.text), c.fits) << c.mask << " / " << c.text;
}

TEST_F(FieldWindow, MaskAndLimitBindTypingAndPastingOnly) {
  auto field = Add<TextField>(10, 10, 120, 24);
  field->SetMask("###");
  field->SetMaximumCharactersAllowed(3);
  field->SetText("25");
  ShowWindow();
  // Typing goes in at the caret, so it is put after the "25" first.
  field->SetSelStart(2);
  platform::testing::TypeText(*field, "x7-9");
  EXPECT_EQ(field->Text(), "257") << "letters and signs refused, the fourth digit too";
  field->SetText("1");
  field->SetSelStart(0);
  // A paste is one insertion: the digits that fit go in where it was put.
  g_signal_emit_by_name(field->NativeWidget(), "insert-at-cursor", "4a56");
  // The "1" already fills one of three places, so of the digits 4, 5 and 6 only 4 and 5 go in,
  // ahead of it.
  EXPECT_EQ(field->Text(), "451");
  field->SetText("1000"); // from code: kept whole
  EXPECT_EQ(field->Text(), "1000");
  field->SetText("-1");
  EXPECT_EQ(field->Text(), "-1");

  // The characters a mask fixes come in with the next one typed or pasted where they stand.
  auto fixed = Add<TextField>(10, 90, 120, 24);
  // In "##-##" the typed 3 finds the dash due and brings it along, giving "12-3"; a dash typed by
  // hand is taken once, not doubled. "(###) ###" has six digit places, so the 4 of "5551234" is
  // dropped. A refused character brings nothing with it: "-" leaves the colour field empty,
  // without a lone "#".
  const struct {
    const char *mask, *typed, *shown;
  } supplied[] = {
      {"\\#AAAAAAAA", "00ff00", "#00ff00"},
      {"\\#AAAAAAAA", "#12", "#12"},
      {"##-##", "1234", "12-34"},
      {"(###) ###", "5551234", "(555) 123"},
      {"##-##", "12-", "12-"},
      {"\\#AAAAAAAA", "-", ""},
  };
  for (const auto &c : supplied) {
    fixed->SetMask(c.mask);
    // The same field serves every row, so the text of the row before has to go before typing
    // starts.
    fixed->SetText("");
    platform::testing::TypeText(*fixed, c.typed);
    EXPECT_EQ(fixed->Text(), c.shown) << c.mask << " / " << c.typed;
  }
  fixed->SetMask("\\#AAAAAAAA");
  fixed->SetText("");
  g_signal_emit_by_name(fixed->NativeWidget(), "insert-at-cursor", "ab-cd");
  // The refused dash is skipped without ending the paste, and the leading "#" is supplied once.
  EXPECT_EQ(fixed->Text(), "#abcd");
  fixed->SetMaximumCharactersAllowed(2);
  fixed->SetText("");
  platform::testing::TypeText(*fixed, "abc");
  EXPECT_EQ(fixed->Text(), "#a") << "the fixed characters count toward the limit";

  auto country = Add<TextField>(10, 50, 60, 24);
  country->SetMaximumCharactersAllowed(2);
  // É takes two bytes in UTF-8, so a limit counted in bytes would not let "dÉ" through. The "!" is
  // the third character and is refused.
  platform::testing::TypeText(*country, "dÉ!");
  EXPECT_EQ(country->Text(), "dÉ") << "any character, counted as characters";
}

TEST_F(FieldWindow, FieldColoursShowOnScreen) {
  auto field = Add<TextField>(10, 10, 120, 24);
  field->SetBackgroundColor(Color(200, 30, 30));
  field->SetTextColor(Color(0, 0, 0));
  ShowWindow();
  // Asks for half of the field's 2880 pixels, which leaves room for the frame and other parts
  // drawn in different colours.
  EXPECT_TRUE(platform::testing::WaitForPixels(*field, Near(Color(200, 30, 30)), 120 * 24 / 2));
}

TEST_F(FieldWindow, ArrowsRaiseUpAndDownByHalf) {
  auto arrows = Add<UpDownArrows>(10, 10, 13, 23);
  int up = 0, down = 0;
  arrows->UpPressed = [&] { ++up; };
  arrows->DownPressed = [&] { ++down; };
  ShowWindow();
  // The control is 23 high, so its middle lies near 11: y 3 is in the upper half, 20 and 19 in the
  // lower.
  platform::testing::Click(*arrows, 6, 3);
  platform::testing::Click(*arrows, 6, 20);
  platform::testing::Click(*arrows, 6, 19);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 2);
  EXPECT_FALSE(arrows->HasFocus()) << "focus off: a click leaves the focus where it was";
  arrows->SetEnabled(false);
  // A disabled control ignores PressUp called from code as well, so the count stays at 1.
  arrows->PressUp();
  EXPECT_EQ(up, 1);
  // Two arrow heads are drawn.
  arrows->SetEnabled(true);
  auto pic = platform::testing::RenderControl(*arrows);
  // Rows 0 to 10 and 12 to 22 are counted apart, leaving out the middle row, so each half has to
  // show an arrow head of its own.
  EXPECT_GT(platform::testing::CountPixels(*pic, platform::testing::IsDark, 0, 0, 13, 11), 3);
  EXPECT_GT(platform::testing::CountPixels(*pic, platform::testing::IsDark, 0, 12, 13, 11), 3);
}

TEST_F(FieldWindow, RectangleHoldsLabelsOverItsFill) {
  auto box = Add<Rectangle>(20, 20, 200, 100);
  box->SetFillColor(Color(60, 60, 60));
  box->SetBorderColor(Color(128, 128, 128));
  box->SetCornerSize(16);
  auto label = std::make_shared<Label>();
  label->SetBounds(40, 40, 160, 20); // window coordinates, inside the box
  label->SetText("MMMMMMMMMMMM");
  label->SetTextColor(Color(255, 0, 0));
  window->AddControl(label, box);
  ShowWindow();
  EXPECT_EQ(label->Parent(), box);
  // Left still answers in window coordinates after the label is put in the box; it doesn't become
  // 20.
  EXPECT_EQ(label->Left(), 40);
  auto pic = platform::testing::RenderControl(*box);
  EXPECT_GT(platform::testing::CountPixels(*pic, Near(Color(60, 60, 60), 10)), 200 * 100 / 2);
  // The picture starts at the box's own corner, so the label at window position 40,40 is found at
  // 20,20.
  EXPECT_GT(platform::testing::CountPixels(*pic, Near(Color(255, 0, 0), 60), 20, 20, 160, 20), 20)
      << "the label's red text shows over the fill";
}

TEST_F(FieldWindow, PointingHandOverTheWholeLabel) {
  auto label = Add<Label>(10, 10, 200, 20);
  label->SetText("link");
  label->SetMouseCursor(MouseCursors::FingerPointer); // before the window exists
  auto other = Add<Label>(10, 40, 200, 20);
  ShowWindow();
  // Reads the cursor from the toolkit's side. It goes through the child windows of the GDK window
  // the outer widget reports and picks the one whose user data is that widget. "none" means the
  // window was found but has no cursor of its own, which a missing window must not be mistaken
  // for.
  auto cursorOf = [](DesktopUIControl &c) -> std::string {
    GtkWidget *outer = c.OuterWidget();
    GdkWindow *parent = gtk_widget_get_window(outer);
    for (GList *l = gdk_window_peek_children(parent); l; l = l->next) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
      if (owner == outer) {
        GdkCursor *cur = gdk_window_get_cursor(GDK_WINDOW(l->data));
        if (!cur)
          return "none";
        // Named cursors keep their name on the cursor object.
        return gdk_cursor_get_cursor_type(cur) == GDK_CURSOR_IS_PIXMAP ? "named" : "typed";
      }
    }
    return "no input window";
  };
  EXPECT_EQ(label->MouseCursor(), MouseCursors::FingerPointer);
  // The cursor was chosen before there was a GDK window to set it on, so this shows that the
  // choice was kept and applied later.
  EXPECT_EQ(cursorOf(*label), "named");
  EXPECT_EQ(cursorOf(*other), "none");
  // Going back to Standard takes the cursor off the window again, leaving it like the untouched
  // label's.
  label->SetMouseCursor(MouseCursors::Standard);
  EXPECT_EQ(cursorOf(*label), "none");
}

} // namespace
