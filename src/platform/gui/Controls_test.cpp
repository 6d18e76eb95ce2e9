// Controls built in a real window under Xvfb, driven through their toolkit events.
#include <gtest/gtest.h>

#include <algorithm>
#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using platform::testing::WaitUntil;

namespace {

using ControlWindow = platform::testing::WindowFixture<320, 240>;

// Counts pixels of a picture for which pred holds.
template <class P> int CountPixels(Picture &pic, P pred) {
  // Each pixel is visited once, row by row, so the result lies between 0 and Width() * Height().
  int n = 0;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if (pred(pic.PixelAt(x, y)))
        ++n;
  return n;
}

// Alpha counts transparency here, 0 being opaque, so Alpha < 128 asks for a pixel that is more
// than half covered. The loose channel limits let part of a glyph's blended edge count as well:
// (200, 60, 60) passes, (200, 120, 120) does not.
bool IsReddish(const Color &c) {
  return c.Alpha < 128 && c.Red > 150 && c.Green < 100 && c.Blue < 100;
}

TEST_F(ControlWindow, LabelTextIsSelectableOnlyWhenAllowed) {
  auto label = Add<Label>(10, 10, 150, 20);
  label->SetText("copy me");
  ShowWindow();
  auto *gl = GTK_LABEL(label->NativeWidget());
  for (bool selectable : {true, false}) {
    label->SetSelectable(selectable);
    // The selection is asked for through the toolkit, which ignores the request on a label that is
    // not selectable. The order of the rounds matters: going from true to false also shows that
    // switching off drops the four characters selected before.
    gtk_label_select_region(gl, 0, 4);
    int start = -1, end = -1;
    EXPECT_EQ(bool(gtk_label_get_selection_bounds(gl, &start, &end)), selectable) << selectable;
    if (selectable) {
      EXPECT_EQ(end - start, 4);
    }
  }
}

TEST_F(ControlWindow, LabelShowsItsTextInItsColour) {
  auto label = Add<Label>(10, 10, 200, 24);
  label->SetText("Hello there");
  label->SetTextColor(Color(255, 0, 0));
  label->SetBold(true);
  label->SetFontSize(14);
  ShowWindow();
  EXPECT_EQ(label->ClassName(), "Label");
  auto pic = label->Render();
  // Only a lower bound is checked, because the number of red pixels depends on the font and on how
  // its edges are smoothed.
  int red = CountPixels(*pic, IsReddish);
  EXPECT_GT(red, 20) << "the text is not drawn in red";
  int downX = -1, downY = -1, ups = 0;
  // The handler returns true to accept the press and keeps its position. The label sits at 10,10
  // in the window, so window coordinates would give 17,19 instead of 7,9.
  label->MouseDown = [&](int x, int y) {
    downX = x;
    downY = y;
    return true;
  };
  label->MouseUp = [&](int, int) { ++ups; };
  platform::testing::Click(*label, 7, 9);
  EXPECT_EQ(downX, 7) << "a label takes presses in its own coordinates";
  EXPECT_EQ(downY, 9);
  EXPECT_EQ(ups, 1);
  // With no text left the red must be gone too. This shows that the pixels counted above came from
  // the letters and not from the label's box.
  label->SetText("");
  platform::testing::ProcessEvents();
  EXPECT_EQ(CountPixels(*label->Render(), IsReddish), 0);
}

TEST_F(ControlWindow, PushButtonPressedByClickEnterAndEscape) {
  auto ok = Add<PushButton>(10, 10, 80, 24);
  auto cancel = Add<PushButton>(100, 10, 80, 24);
  auto field = Add<TextField>(10, 50, 120, 22);
  ok->SetCaption("&OK");
  ok->SetDefault(true);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  int okPressed = 0, cancelPressed = 0;
  ok->Pressed = [&] { ++okPressed; };
  cancel->Pressed = [&] { ++cancelPressed; };
  ShowWindow();
  EXPECT_EQ(ok->Caption(), "&OK");

  platform::testing::ClickButton(*ok);
  EXPECT_EQ(okPressed, 1);
  // The focus is put in the field so that Return can reach ok only in its role as default button,
  // not because the button itself was focused.
  field->SetFocus();
  platform::testing::PressKeyInWindow(*window, "Return");
  // The toolkit shows the press for a moment before it reports it.
  EXPECT_TRUE(WaitUntil([&] { return okPressed == 2; }))
      << "Enter in a field presses the default button";
  platform::testing::PressKeyInWindow(*window, "Escape");
  EXPECT_EQ(cancelPressed, 1);
  // The count stays at 2, one from the click and one from Return.
  ok->SetEnabled(false);
  platform::testing::ClickButton(*ok);
  EXPECT_EQ(okPressed, 2) << "a disabled button cannot be pressed";
}

TEST_F(ControlWindow, TextFieldTypingLimitsAndKeyDown) {
  auto field = Add<TextField>(10, 10, 150, 22);
  int changes = 0;
  field->TextChanged = [&] { ++changes; };
  ShowWindow();
  platform::testing::TypeText(*field, "abc");
  EXPECT_EQ(field->Text(), "abc");
  // Each typed character reports its own change: three letters, three events.
  EXPECT_EQ(changes, 3);

  // KeyDown sees the key first; true keeps it from the field.
  std::string seen;
  // The handler notes both keys but claims only x. The field therefore gets just the d, and "abc"
  // becomes "abcd".
  field->KeyDown = [&](const std::string &k) {
    seen += k;
    return k == "x";
  };
  platform::testing::TypeText(*field, "xd");
  EXPECT_EQ(seen, "xd");
  EXPECT_EQ(field->Text(), "abcd");
  // Taken off again so that the keys typed from here on go straight to the field and seen stays as
  // it was checked.
  field->KeyDown = nullptr;

  // The field holds four characters, so a limit of 5 leaves room for one: é goes in, f and g do
  // not. In UTF-8 é takes two bytes, so "abcdé" is six bytes long and a limit on bytes would have
  // refused it.
  field->SetMaximumCharactersAllowed(5);
  platform::testing::TypeText(*field, "éfg");
  EXPECT_EQ(field->Text(), "abcdé") << "the limit counts characters, not bytes";

  field->SetReadOnly(true);
  platform::testing::TypeText(*field, "z");
  EXPECT_EQ(field->Text(), "abcdé");

  // Zero lifts the limit of 5. The eleven characters set next are kept whole, as the selection of
  // positions 6 to 10 shows.
  field->SetMaximumCharactersAllowed(0);
  field->SetText("hello world");
  field->SetSelStart(6);
  field->SetSelLength(5);
  EXPECT_EQ(field->SelectedText(), "world");
  // The steps above have already raised the count by varying amounts, so it is noted here and
  // compared, not tested against a fixed number.
  int before = changes;
  field->SetText("hello world");
  EXPECT_EQ(changes, before) << "setting the same text is no change";
}

TEST_F(ControlWindow, TextFieldPasswordAndHint) {
  auto field = Add<TextField>(10, 10, 150, 22);
  field->SetPassword(true);
  field->SetHint("Your name");
  ShowWindow();
  // Both settings are made before the window is shown and read back from the GTK entry itself, so
  // the test covers what reached the toolkit and not just what the control remembers.
  EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(field->NativeWidget())));
  EXPECT_STREQ(gtk_entry_get_placeholder_text(GTK_ENTRY(field->NativeWidget())), "Your name");
}

TEST_F(ControlWindow, TextAreaEditsAndSelection) {
  auto area = Add<TextArea>(10, 10, 200, 100);
  int changes = 0;
  area->TextChanged = [&] { ++changes; };
  ShowWindow();
  area->SetText("line one\n");
  area->AddText("line two");
  EXPECT_EQ(area->Text(), "line one\nline two");
  // One call from code is one change, however many characters it brings: SetText and AddText make
  // two.
  EXPECT_EQ(changes, 2);
  // Positions count from 0 at the start of the text. "line " takes 0 to 4, so a start of 5 and a
  // length of 3 cover "one".
  area->SetSelStart(5);
  area->SetSelLength(3);
  EXPECT_EQ(area->SelStart(), 5);
  EXPECT_EQ(area->SelLength(), 3);
  EXPECT_EQ(area->SelectedText(), "one");
  // Typing replaces the selection: the three characters of "one" give way to the single "1".
  platform::testing::TypeText(*area, "1");
  EXPECT_EQ(area->Text(), "line 1\nline two");
  area->SetReadOnly(true);
  platform::testing::TypeText(*area, "x");
  EXPECT_EQ(area->Text(), "line 1\nline two");
}

TEST_F(ControlWindow, TextAreaMaximumCharactersCutsTypingAndPastingOnly) {
  auto area = Add<TextArea>(10, 10, 200, 100);
  ShowWindow();
  area->SetMaximumCharactersAllowed(5);
  platform::testing::TypeText(*area, "abcdefg");
  EXPECT_EQ(area->Text(), "abcde");
  area->SetText("ab");
  // The cursor goes between a and b. Two characters are held and the limit is 5, so three of the
  // four é fit, which gives five characters in eight bytes.
  area->SetSelStart(1);
  // A paste arrives as one insertion at the cursor: only what fits goes in, where it was put.
  g_signal_emit_by_name(area->NativeWidget(), "insert-at-cursor",
                        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
  EXPECT_EQ(area->Text(), "a\xc3\xa9\xc3\xa9\xc3\xa9"
                          "b")
      << "cut on a character, not a byte";
  area->SetText("longer than five"); // from code: kept whole
  EXPECT_EQ(area->Text(), "longer than five");
  // AddText counts as code too, so a text already beyond the limit can still grow.
  area->AddText("!");
  EXPECT_EQ(area->Text(), "longer than five!");
  area->SetMaximumCharactersAllowed(0);
  // The cursor is moved to the front so that the place where the typed x lands is known.
  area->SetSelStart(0);
  platform::testing::TypeText(*area, "x");
  EXPECT_EQ(area->Text(), "xlonger than five!") << "no limit";
}

TEST_F(ControlWindow, TextAreaTabsTypeOrMoveTheFocus) {
  auto area = Add<TextArea>(10, 10, 200, 100);
  ShowWindow();
  area->SetText("ab");
  area->SetSelStart(1);
  // SetAllowTabs has not been called yet, so this is the default: the tab is typed at the cursor,
  // between a and b.
  platform::testing::PressKey(*area, "Tab");
  EXPECT_EQ(area->Text(), "a\tb");
  area->SetAllowTabs(false);
  platform::testing::PressKey(*area, "Tab");
  EXPECT_EQ(area->Text(), "a\tb") << "without tabs the key only moves the focus";
}

// The theme's selection tint (blue, pale while unfocused); text and background are grey.
bool IsSelectionTint(const Color &c) {
  // Grey has equal channels and fails. A pale tint such as (200, 215, 235) passes, its blue being
  // 35 above its red.
  return c.Alpha < 128 && c.Blue > c.Red + 25;
}

// Gives the widget a made-up focus change. gtk_widget_send_focus_change also updates the widget's
// own has-focus state, so drawing code that asks for it sees the new value without the X server
// taking part. The event lives on the stack and is needed only during the call.
void SendFocus(GtkWidget *widget, bool in) {
  GdkEventFocus ev{};
  ev.type = GDK_FOCUS_CHANGE;
  ev.in = in;
  gtk_widget_send_focus_change(widget, reinterpret_cast<GdkEvent *>(&ev));
}

TEST_F(ControlWindow, TextAreaHidesTheSelectionWhileItHasNoFocus) {
  // The X server's focus moves as other tests' windows come and go: the window drops those
  // changes, so the focus changes sent below are the only ones the area sees.
  auto ignore = +[](GtkWidget *, GdkEvent *, gpointer) -> gboolean { return TRUE; };
  // Returning TRUE ends the emission, so the window's default handler does not run. The handlers
  // are connected before ShowWindow so that they are in place for the first events the window
  // gets.
  g_signal_connect(window->NativeWindow(), "focus-in-event", G_CALLBACK(ignore), nullptr);
  g_signal_connect(window->NativeWindow(), "focus-out-event", G_CALLBACK(ignore), nullptr);
  // Losing the X focus also turns the whole window to its backdrop look, which pales the
  // selection whatever the area does: keep the window out of it.
  g_signal_connect(window->NativeWindow(), "window-state-event", G_CALLBACK(ignore), nullptr);
  auto area = Add<TextArea>(10, 10, 200, 60);
  area->SetText("WWWWWWWWWWWW");
  ShowWindow();
  // With the state events dropped, the toolkit no longer clears a backdrop flag the window may
  // already carry, so it is cleared by hand.
  gtk_widget_unset_state_flags(window->NativeWindow(), GTK_STATE_FLAG_BACKDROP);
  // First comes the opposite case: an area that does not hide its selection must show it without
  // focus. Otherwise the missing tint further down could just mean that no selection was ever
  // drawn.
  area->SelectAll();
  SendFocus(area->NativeWidget(), false);
  ASSERT_TRUE(platform::testing::WaitForPixels(*area, IsSelectionTint, 100))
      << "the selection shows on an area without focus that does not hide it";
  area->SetHideSelection(true);
  // Draws the area afresh on each call, so that WaitUntil can follow the repaint. Fewer than 10
  // tinted pixels count as hidden, against the 100 wanted when the selection shows, which leaves
  // room for a few stray ones.
  auto tinted = [&] {
    return CountPixels(*platform::testing::RenderControl(*area), IsSelectionTint);
  };
  EXPECT_TRUE(WaitUntil([&] { return tinted() < 10; })) << tinted();
  EXPECT_EQ(area->SelectedText(), "WWWWWWWWWWWW") << "hidden, not dropped";
  SendFocus(area->NativeWidget(), true);
  EXPECT_TRUE(platform::testing::WaitForPixels(*area, IsSelectionTint, 100)) << "focused: shown";
  SendFocus(area->NativeWidget(), false);
  EXPECT_TRUE(WaitUntil([&] { return tinted() < 10; })) << "the focus left: hidden again";
}

TEST_F(ControlWindow, TextAreaColoursBorderAndScrollbars) {
  auto area = Add<TextArea>(10, 10, 200, 80);
  std::string lines;
  // Forty lines are far more than 80 pixels of height can show, so the vertical bar is needed.
  for (int i = 0; i < 40; ++i)
    lines += "line " + std::to_string(i) + "\n";
  area->SetText(lines);
  area->SetTextColor(Color(0, 0, 255));
  area->SetBackgroundColor(Color(255, 255, 0));
  ShowWindow();
  auto isYellow = [](const Color &c) {
    return c.Alpha < 128 && c.Red > 200 && c.Green > 200 && c.Blue < 60;
  };
  auto isBlue = [](const Color &c) {
    return c.Alpha < 128 && c.Blue > 150 && c.Red < 90 && c.Green < 90;
  };
  // The box has 200 * 80 = 16000 pixels and the background must fill a quarter of them. The thin
  // letters need only 30 in their own colour.
  EXPECT_TRUE(platform::testing::WaitForPixels(*area, isYellow, 4000));
  EXPECT_TRUE(platform::testing::WaitForPixels(*area, isBlue, 30));

  // The outer widget is a scrolled window, and the bars and the border belong to it. It decides on
  // its bars while laying out and marks them through the child-visible flag, which is why that
  // flag is read, and waited for, after each change.
  auto *sw = GTK_SCROLLED_WINDOW(area->OuterWidget());
  GtkWidget *vbar = gtk_scrolled_window_get_vscrollbar(sw);
  EXPECT_TRUE(WaitUntil([&] { return gtk_widget_get_child_visible(vbar); }))
      << "text taller than the area shows the vertical bar";
  area->SetHasVerticalScrollbar(false);
  EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_child_visible(vbar); }));
  area->SetMultiline(false); // no wrapping: the long line needs the horizontal bar
  // One unbroken run of 200 letters cannot fit across 200 pixels and offers no space to break at.
  area->SetText(std::string(200, 'x'));
  GtkWidget *hbar = gtk_scrolled_window_get_hscrollbar(sw);
  EXPECT_TRUE(WaitUntil([&] { return gtk_widget_get_child_visible(hbar); }));
  area->SetHasHorizontalScrollbar(false);
  EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_child_visible(hbar); }));

  // The border is the scrolled window's shadow. It is there by default, as nothing above has set
  // it.
  EXPECT_EQ(gtk_scrolled_window_get_shadow_type(sw), GTK_SHADOW_IN);
  area->SetHasBorder(false);
  EXPECT_EQ(gtk_scrolled_window_get_shadow_type(sw), GTK_SHADOW_NONE);
}

TEST_F(ControlWindow, CheckBoxStatesAndValueChanged) {
  auto box = Add<CheckBox>(10, 10, 150, 22);
  box->SetCaption("Remember me");
  int changes = 0;
  box->ValueChanged = [&] { ++changes; };
  ShowWindow();
  EXPECT_FALSE(box->Value());
  // The click is raised through the toolkit's button, so the new value and the event both have to
  // come back from there to the control.
  gtk_button_clicked(GTK_BUTTON(box->NativeWidget()));
  EXPECT_TRUE(box->Value());
  EXPECT_EQ(changes, 1);
  box->SetValue(true);
  EXPECT_EQ(changes, 1) << "no change, no event";
  // The mixed state is not a checked one: Value() goes from true to false, and that is reported as
  // the second change.
  box->SetVisualState(CheckBox::VisualStates::Indeterminate);
  EXPECT_EQ(box->VisualState(), CheckBox::VisualStates::Indeterminate);
  EXPECT_FALSE(box->Value());
  EXPECT_EQ(changes, 2);
  // Value() is false already, yet the call still has to turn the mixed state into Unchecked. A
  // setter that returned early on an equal value would leave the box Indeterminate.
  box->SetValue(false);
  EXPECT_EQ(box->VisualState(), CheckBox::VisualStates::Unchecked);
}

TEST_F(ControlWindow, PopupMenuRowsTagsAndSelection) {
  auto menu = Add<PopupMenu>(10, 10, 150, 24);
  int changes = 0;
  menu->SelectionChanged = [&] { ++changes; };
  ShowWindow();
  menu->AddRows({"Red", "Green"});
  // std::any_cast throws unless it names the exact type stored, so the tag goes in as the
  // std::string it is read back as.
  menu->AddRow("Blue", std::string("b"));
  EXPECT_EQ(menu->RowCount(), 3);
  EXPECT_EQ(menu->LastRowIndex(), 2);
  // Adding rows chooses none of them: the index stays at -1 and the value is empty until a row is
  // picked.
  EXPECT_EQ(menu->SelectedRowIndex(), -1);
  EXPECT_EQ(menu->SelectedRowValue(), "");
  EXPECT_EQ(std::any_cast<std::string>(menu->RowTagAt(2)), "b");
  menu->SetRowTagAt(0, 7);
  EXPECT_EQ(std::any_cast<int>(menu->RowTagAt(0)), 7);

  menu->SetSelectedRowIndex(1);
  EXPECT_EQ(menu->SelectedRowValue(), "Green");
  EXPECT_EQ(changes, 1);
  // Picking the row that is chosen already reports nothing.
  menu->SetSelectedRowIndex(1);
  EXPECT_EQ(changes, 1);
  // With three rows the valid indexes are 0 to 2, so 3 is the first that must throw.
  EXPECT_THROW(menu->RowValueAt(3), OutOfBoundsException);
  EXPECT_THROW(menu->SetSelectedRowIndex(5), OutOfBoundsException);

  EXPECT_EQ(menu->InitialValue(), "Red\nGreen\nBlue");
  // Both \r\n and \n separate rows here, so the text holds three labels for the three rows.
  menu->SetInitialValue("Rot\r\nGrün\nBlau");
  EXPECT_EQ(menu->RowCount(), 3);
  EXPECT_EQ(menu->SelectedRowValue(), "Grün") << "relabelling keeps the chosen row";
  EXPECT_EQ(changes, 1);

  // Removing the rows also drops the chosen one, and that counts as a change of selection.
  menu->RemoveAllRows();
  EXPECT_EQ(menu->RowCount(), 0);
  EXPECT_EQ(menu->SelectedRowIndex(), -1);
  EXPECT_EQ(changes, 2);

  // Many rows at once (filled apart from the shown pop-up): the chosen row and its text stay,
  // no change is reported, and each row is the toolkit's too, in order.
  menu->AddRows({"a", "b", "c"});
  menu->SetSelectedRowIndex(1);
  EXPECT_EQ(changes, 3);
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i)
    many.push_back("row " + std::to_string(i));
  // The new rows follow the three there: 3 + 40 = 43. Row r holds "row " and r - 3, so the last
  // one, 42, is "row 39".
  menu->AddRows(many);
  EXPECT_EQ(menu->RowCount(), 43);
  EXPECT_EQ(menu->SelectedRowIndex(), 1);
  EXPECT_EQ(menu->SelectedRowValue(), "b");
  EXPECT_EQ(changes, 3);
  // The rows are read back from the combo box's own model, to catch a control whose list and
  // toolkit rows have drifted apart.
  GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(menu->NativeWidget()));
  ASSERT_EQ(gtk_tree_model_iter_n_children(model, nullptr), 43);
  // The sample takes the very first row, the first of the added batch and the last row.
  for (int r : {0, 3, 42}) {
    GtkTreeIter it;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &it, nullptr, r));
    gchar *text = nullptr;
    // The model hands out a copy of the string, so each round has to free it. The -1 ends the list
    // of columns.
    gtk_tree_model_get(model, &it, 0, &text, -1);
    EXPECT_EQ(std::string(text ? text : ""), menu->RowValueAt(r));
    g_free(text);
  }
  EXPECT_EQ(menu->RowValueAt(42), "row 39");
  menu->SetSelectedRowIndex(42);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(menu->NativeWidget())), 42);
}

TEST_F(ControlWindow, ProgressAndScrollBarsClampTheirValues) {
  auto bar = Add<ProgressBar>(10, 10, 200, 12);
  auto scroll = Add<ScrollBar>(10, 40, 16, 150);
  int changes = 0;
  scroll->ValueChanged = [&] { ++changes; };
  ShowWindow();
  bar->SetMaximumValue(50);
  bar->SetValue(25);
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0.5);
  // A value outside the range moves to its nearer end: 80 becomes the maximum of 50, and -3
  // becomes 0.
  bar->SetValue(80);
  EXPECT_DOUBLE_EQ(bar->Value(), 50);
  bar->SetValue(-3);
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0);

  // Each move of the value is one change: 0 to 4, then 4 to 10 for the 99 asked for, then 10 to 6
  // when the maximum drops. Setting this first maximum moves nothing and reports nothing.
  scroll->SetMaximum(10);
  scroll->SetValue(4);
  EXPECT_EQ(scroll->Value(), 4);
  EXPECT_EQ(changes, 1);
  scroll->SetValue(99);
  EXPECT_EQ(scroll->Value(), 10);
  scroll->SetMaximum(6);
  EXPECT_EQ(scroll->Value(), 6) << "a smaller maximum pulls the value in";
  EXPECT_EQ(changes, 3);
  // No direction is set anywhere: a bar 16 wide and 150 high counts as vertical.
  EXPECT_TRUE(scroll->IsVertical());
}

TEST_F(ControlWindow, CanvasPaintsAndFollowsTheMouse) {
  auto canvas = Add<Canvas>(10, 10, 100, 80);
  int paints = 0;
  canvas->Paint = [&](Graphics &g, const std::vector<Rect> &areas) {
    ++paints;
    EXPECT_FALSE(areas.empty());
    g.SetDrawingColor(Color(0, 0, 255));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  std::vector<std::string> log;
  canvas->MouseDown = [&](int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    return true;
  };
  canvas->MouseDrag = [&](int x, int y) {
    log.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
  };
  canvas->MouseUp = [&](int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  canvas->MouseWheel = [&](int, int, int dx, int dy) {
    log.push_back("wheel " + std::to_string(dx) + "," + std::to_string(dy));
    return true;
  };
  ShowWindow();
  // The wait makes sure that the toolkit itself has asked for a paint before the canvas is
  // rendered by hand.
  ASSERT_TRUE(WaitUntil([&] { return paints > 0; }));
  auto pic = canvas->Render();
  EXPECT_EQ(pic->PixelAt(50, 40), Color(0, 0, 255));

  // The way from 5,6 to 25,46 is made in two steps of 10,20 each, so the drags are reported at
  // 15,26 and 25,46 and the release at the last of them.
  platform::testing::MouseDrag(*canvas, 5, 6, 25, 46, 2);
  platform::testing::MouseWheel(*canvas, 10, 10, 0, 1);
  std::vector<std::string> want{"down 5,6", "drag 15,26", "drag 25,46", "up 25,46", "wheel 0,1"};
  EXPECT_EQ(log, want);
  log.clear();

  int doubles = 0;
  // The comparison adds 0 or 1, so only a double press at exactly 30,20 is counted.
  canvas->DoublePressed = [&](int x, int y) { doubles += x == 30 && y == 20; };
  platform::testing::DoubleClick(*canvas, 30, 20);
  EXPECT_EQ(doubles, 1);

  // Without a MouseDown that accepts, there is no drag and no MouseUp.
  log.clear();
  // The handlers for dragging and releasing are still set, so the empty log shows that refusing
  // the press is what keeps them quiet.
  canvas->MouseDown = [](int, int) { return false; };
  platform::testing::MouseDrag(*canvas, 5, 5, 20, 20, 2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlWindow, CanvasBackdropAndKeys) {
  auto canvas = Add<Canvas>(0, 0, 40, 40);
  auto pic = std::make_shared<Picture>(20, 20);
  pic->Graphics().SetDrawingColor(Color(255, 0, 0));
  pic->Graphics().FillRectangle(0, 0, 20, 20);
  canvas->SetBackdrop(pic);
  canvas->SetAllowFocus(true);
  std::string keys;
  canvas->KeyDown = [&](const std::string &k) {
    keys += k;
    return true;
  };
  ShowWindow();
  auto shown = canvas->Render();
  // The backdrop of 20 by 20 is drawn at its own size from the top left corner of the 40 by 40
  // canvas, so 5,5 lies inside it and 30,30 outside. An Alpha of 255 is fully see-through.
  EXPECT_EQ(shown->PixelAt(5, 5), Color(255, 0, 0));
  EXPECT_EQ(shown->PixelAt(30, 30).Alpha, 255) << "outside the backdrop nothing is drawn";
  canvas->MouseDown = [](int, int) { return true; };
  platform::testing::Click(*canvas, 3, 3);
  EXPECT_TRUE(canvas->HasFocus()) << "a press gives a focusable canvas the focus";
  // The keys are sent to the window and not to the canvas, so they arrive only because the click
  // gave the canvas the focus.
  platform::testing::PressKeyInWindow(*window, "q");
  platform::testing::PressKeyInWindow(*window, "Left");
  platform::testing::PressKeyInWindow(*window, "Return");
  // A printable key arrives as its character and a named one as its constant from Keys, not under
  // the toolkit's name such as "Left".
  EXPECT_EQ(keys, std::string("q") + Keys::Left + Keys::Return);
  bool control = false;
  canvas->KeyDown = [&](const std::string &k) {
    // The modifier is read inside the handler because it is tied to the key being handled. The
    // check after the press expects it to be gone.
    control = Keyboard::ControlKey() && k == "c";
    return true;
  };
  platform::testing::PressKeyInWindow(*window, "c", "ctrl");
  EXPECT_TRUE(control) << "the modifiers of the key being handled";
  EXPECT_FALSE(Keyboard::ControlKey()) << "outside the handler no key is held";
}

TEST_F(ControlWindow, RectangleAndImageViewerPaint) {
  auto rect = Add<platform::Rectangle>(10, 10, 40, 30);
  rect->SetFillColor(Color(0, 255, 0));
  rect->SetBorderColor(Color(0, 0, 0));
  rect->SetBorderThickness(2);
  auto viewer = Add<ImageViewer>(60, 10, 50, 50);
  auto pic = std::make_shared<Picture>(10, 10);
  pic->Graphics().SetDrawingColor(Color(255, 0, 0));
  pic->Graphics().FillRectangle(0, 0, 10, 10);
  viewer->SetImage(pic);
  auto sep = Add<Separator>(10, 70, 2, 100);
  ShowWindow();
  auto r = rect->Render();
  // The border is two pixels thick, so 0,0 belongs to it, while 20,15 is the middle of the 40 by
  // 30 box and shows the fill.
  EXPECT_EQ(r->PixelAt(20, 15), Color(0, 255, 0));
  EXPECT_EQ(r->PixelAt(0, 0), Color(0, 0, 0));
  auto v = viewer->Render();
  // The picture of 10 by 10 keeps its size in the box of 50 by 50 and covers 20 to 29 on both
  // axes, so 2,2 stays see-through.
  EXPECT_EQ(v->PixelAt(25, 25), Color(255, 0, 0)) << "the picture is centred";
  EXPECT_EQ(v->PixelAt(2, 2).Alpha, 255);
  // The separator takes its direction from its shape, 2 wide and 100 high.
  EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(sep->NativeWidget())),
            GTK_ORIENTATION_VERTICAL);
}

TEST_F(ControlWindow, FocusEventsFollowTheFocusedControl) {
  auto a = Add<TextField>(10, 10, 100, 22);
  auto b = Add<TextField>(10, 40, 100, 22);
  a->SetName("first");
  b->SetName("second");
  std::vector<std::string> log;
  for (auto &f : {a, b}) {
    // The pointer is copied into the handlers because f refers to the loop's temporary list, which
    // is gone by the time a focus event runs them.
    TextField *raw = f.get();
    f->GotFocus = [&log, raw] { log.push_back("got " + raw->Name()); };
    f->LostFocus = [&log, raw] { log.push_back("lost " + raw->Name()); };
  }
  ShowWindow();
  a->SetFocus();
  b->SetFocus();
  EXPECT_TRUE(b->HasFocus());
  EXPECT_FALSE(a->HasFocus());
  EXPECT_EQ(window->Focus(), b);
  // The order is part of the rule: the old control hears of its loss before the new one hears of
  // its gain.
  std::vector<std::string> want{"got first", "lost first", "got second"};
  EXPECT_EQ(log, want);
}

TEST_F(ControlWindow, AFailingHandlerReachesTheUnhandledExceptionHandler) {
  auto button = Add<PushButton>(10, 10, 80, 24);
  button->Pressed = [] { throw NilObjectException("nothing there"); };
  std::string caught;
  Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    caught = ExceptionTypeName(e) + ": " + ExceptionMessage(e);
    return true;
  });
  ShowWindow();
  platform::testing::ClickButton(*button);
  // The handler is set for the whole program and holds a reference to the local caught, so it has
  // to be taken off before the test returns.
  Runtime::SetUnhandledExceptionHandler(nullptr);
  EXPECT_EQ(caught, "NilObjectException: nothing there");
  EXPECT_TRUE(window->IsOpen()) << "the program goes on";
}

TEST_F(ControlWindow, DisabledAndHiddenControls) {
  auto field = Add<TextField>(10, 10, 100, 22);
  field->SetTooltip("Type here");
  ShowWindow();
  field->SetEnabled(false);
  EXPECT_FALSE(gtk_widget_is_sensitive(field->NativeWidget()));
  field->SetVisible(false);
  // The pending events are handled first, and then the mapped state is read, which tells whether
  // the widget is really on show.
  platform::testing::ProcessEvents();
  EXPECT_FALSE(gtk_widget_get_mapped(field->NativeWidget()));
  gchar *tip = gtk_widget_get_tooltip_text(field->OuterWidget()); // the caller's copy
  EXPECT_STREQ(tip, "Type here");
  g_free(tip);
}

} // namespace

namespace {

TEST_F(ControlWindow, LabelTellsWhetherItsTextIsCut) {
  auto label = Add<Label>(10, 10, 60, 20);
  label->SetText("short");
  ShowWindow();
  EXPECT_FALSE(label->TextIsCut());
  label->SetText("a text far too long for sixty pixels");
  // Whether the text is cut is known only after the toolkit has laid out the new text.
  platform::testing::ProcessEvents();
  EXPECT_TRUE(label->TextIsCut()) << "ends in an ellipsis";
  label->SetWidth(300);
  ASSERT_TRUE(WaitUntil([&] { return !label->TextIsCut(); })) << "whole once the box is wide";
}

TEST_F(ControlWindow, ButtonTellsWhetherItsCaptionIsCut) {
  auto button = Add<PushButton>(10, 10, 60, 22);
  button->SetCaption("OK");
  ShowWindow();
  EXPECT_FALSE(button->CaptionIsCut());
  button->SetCaption("Install && Setup Everything");
  platform::testing::ProcessEvents();
  EXPECT_TRUE(WaitUntil([&] { return button->CaptionIsCut(); })) << "wider than the button";
  button->SetWidth(300);
  EXPECT_TRUE(WaitUntil([&] { return !button->CaptionIsCut(); })) << "whole once it is wide";
  // The button is 300 wide by now, so the short caption runs out of height and not of width: at
  // size 40 it does not fit into 22 pixels.
  button->SetCaption("OK");
  button->SetFontSize(40);
  EXPECT_TRUE(WaitUntil([&] { return button->CaptionIsCut(); })) << "taller than the button";
}

} // namespace
