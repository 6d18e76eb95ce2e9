/*
 * Builds GDK button and motion events by hand and sends them to the window that holds a list's
 * rows. Callers give points in the list's coordinates; BinPoint turns them into that window's, and
 * Deliver passes the finished event to the toolkit and frees it. The helpers that take a row and
 * column first wait for the rows to be measured, then aim at the middle of the cell, while
 * ListMouseDown, ListMouseUp and ListMouseMove send at once.
 */
#include "platform/gui/ListBoxInput.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/SyntheticInput.h"

namespace platform::testing {

namespace {

GdkDevice *Pointer() {
  GdkDisplay *d = gdk_display_get_default();
  GdkSeat *seat = d ? gdk_display_get_default_seat(d) : nullptr;
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// Through the main event dispatch, as a real event comes (the list asks for the current event
// to tell the user's selections from others).
void Deliver(GdkEvent *ev) {
  // An event made by hand has no device, so the seat's pointer is set before the toolkit handles
  // it.
  gdk_event_set_device(ev, Pointer());
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

// The list's point x, y in the coordinates of the rows' window.
void BinPoint(ListBox &list, int x, int y, double &bx, double &by) {
  // Two steps: from the outer widget to the tree view inside it, then to the rows' window, whose
  // origin moves with scrolling and lies below the headings.
  GtkTreeView *tv = GTK_TREE_VIEW(list.NativeWidget());
  int tx = 0, ty = 0, ix = 0, iy = 0;
  gtk_widget_translate_coordinates(list.OuterWidget(), GTK_WIDGET(tv), x, y, &tx, &ty);
  gtk_tree_view_convert_widget_to_bin_window_coords(tv, tx, ty, &ix, &iy);
  bx = ix;
  by = iy;
}

void SendButton(ListBox &list, GdkEventType type, int x, int y, unsigned state) {
  GtkWidget *tree = list.NativeWidget();
  GdkWindow *bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(tree));
  GdkEvent *ev = gdk_event_new(type);
  // gdk_event_free drops a reference to the window, so the event needs one of its own.
  ev->button.window = bin ? GDK_WINDOW(g_object_ref(bin)) : nullptr;
  ev->button.send_event = TRUE;
  ev->button.time = GDK_CURRENT_TIME;
  BinPoint(list, x, y, ev->button.x, ev->button.y);
  ev->button.button = 1;
  // GDK reports the state just before the event: the button counts as held in a release, but not
  // yet in a press.
  ev->button.state = state | (type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0);
  Deliver(ev);
}

// Case and spaces do not matter: "Shift + Ctrl" gives both masks. Other words are ignored, and an
// empty string gives 0.
unsigned Modifiers(const std::string &mods) {
  unsigned m = 0;
  for (const std::string &part : Split(Lowercase(mods), "+")) {
    std::string p = Trim(part);
    if (p == "shift")
      m |= GDK_SHIFT_MASK;
    else if (p == "ctrl")
      m |= GDK_CONTROL_MASK;
  }
  return m;
}

void CellCentre(ListBox &list, int row, int column, int &x, int &y) {
  WaitForRows(list);
  Rect r = list.CellBoundsAt(row, column);
  x = r.Left + r.Width / 2;
  y = r.Top + r.Height / 2;
}

} // namespace

bool WaitForRows(ListBox &list) {
  ProcessEvents();
  return WaitUntil([&] {
    GtkWidget *tree = list.NativeWidget();
    Rect first = list.CellBoundsAt(0, 0);
    // An unallocated GTK widget reports a width of 1, hence the comparison with 1 rather than 0.
    return gtk_widget_get_mapped(tree) && gtk_widget_get_allocated_width(tree) > 1 &&
           first.Height > 0 && first.Width > 1;
  });
}

void ListMouseDown(ListBox &list, int x, int y, int clicks, unsigned modifiers) {
  // For clicks 2 this sends the double press alone, without the presses and release that come
  // before it in a real double click.
  SendButton(list, clicks == 2 ? GDK_2BUTTON_PRESS : GDK_BUTTON_PRESS, x, y, modifiers);
}

void ListMouseUp(ListBox &list, int x, int y) {
  SendButton(list, GDK_BUTTON_RELEASE, x, y, 0);
}

void ListMouseMove(ListBox &list, int x, int y, bool buttonHeld) {
  GtkWidget *tree = list.NativeWidget();
  GdkWindow *bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(tree));
  GdkEvent *ev = gdk_event_new(GDK_MOTION_NOTIFY);
  ev->motion.window = bin ? GDK_WINDOW(g_object_ref(bin)) : nullptr;
  ev->motion.send_event = TRUE;
  ev->motion.time = GDK_CURRENT_TIME;
  BinPoint(list, x, y, ev->motion.x, ev->motion.y);
  ev->motion.state = buttonHeld ? GDK_BUTTON1_MASK : 0;
  Deliver(ev);
}

void ListClickCell(ListBox &list, int row, int column, const std::string &modifiers) {
  int x, y;
  CellCentre(list, row, column, x, y);
  unsigned m = Modifiers(modifiers);
  SendButton(list, GDK_BUTTON_PRESS, x, y, m);
  SendButton(list, GDK_BUTTON_RELEASE, x, y, m);
}

void ListDoubleClickCell(ListBox &list, int row, int column) {
  int x, y;
  CellCentre(list, row, column, x, y);
  SendButton(list, GDK_BUTTON_PRESS, x, y, 0);
  SendButton(list, GDK_BUTTON_RELEASE, x, y, 0);
  SendButton(list, GDK_BUTTON_PRESS, x, y, 0);
  // GDK sends the second press as a plain one first and then adds the double press, so both are
  // sent here.
  SendButton(list, GDK_2BUTTON_PRESS, x, y, 0);
  SendButton(list, GDK_BUTTON_RELEASE, x, y, 0);
}

void ClickCell(ListBox &list, int row, int column, int clicks) {
  GtkTreeView *tv = GTK_TREE_VIEW(list.NativeWidget());
  // Checked before anything is scrolled or sent, so a wrong cell throws instead of clicking
  // elsewhere.
  if (!gtk_tree_view_get_column(tv, column) || row < 0 || row >= list.RowCount())
    throw OutOfBoundsException("No cell " + std::to_string(row) + ", " + std::to_string(column));
  if (!gtk_tree_view_get_bin_window(tv))
    throw UnsupportedOperationException("The list is not on screen.");
  // A row out of view has its place only once the list has scrolled to it and laid it out.
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  gtk_tree_view_scroll_to_cell(tv, path, nullptr, FALSE, 0, 0);
  gtk_tree_path_free(path);
  ProcessEvents();
  if (clicks >= 2)
    ListDoubleClickCell(list, row, column);
  else
    ListClickCell(list, row, column);
}

void ListDragRow(ListBox &list, int fromRow, int toRow) {
  int x, y, tx, ty;
  CellCentre(list, fromRow, 0, x, y);
  CellCentre(list, toRow, 0, tx, ty);
  SendButton(list, GDK_BUTTON_PRESS, x, y, 0);
  // Four moves with the button held, at the x of the first row. From y 10 to 50 they go to 20, 30,
  // 40 and 50, so the last one reaches the target before the release.
  for (int i = 1; i <= 4; ++i)
    ListMouseMove(list, x, y + (ty - y) * i / 4, true);
  SendButton(list, GDK_BUTTON_RELEASE, tx, ty, 0);
}

} // namespace platform::testing
