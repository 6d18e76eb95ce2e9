/*
 * Clicks a cell of a list by sending hand-made button events through the toolkit's main dispatch.
 * ClickCell checks the cell, scrolls to it and lets the main loop settle before it measures the
 * cell, because an earlier measurement could be out of date. SendButton then builds, delivers and
 * frees one event at a time.
 */
#include "platform/gui/ListBoxTestInput.h"

#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/ListBox.h"

namespace platform::testing {

namespace {

void SendButton(GtkWidget *tree, GdkWindow *bin, GdkEventType type, double x, double y) {
  GdkEvent *ev = gdk_event_new(type);
  // The event gives up a window reference when it is freed, so it takes its own here.
  ev->button.window = GDK_WINDOW(g_object_ref(bin));
  ev->button.send_event = TRUE;
  ev->button.time = GDK_CURRENT_TIME;
  ev->button.x = x;
  ev->button.y = y;
  ev->button.button = 1;
  if (type == GDK_BUTTON_RELEASE)
    ev->button.state = GDK_BUTTON1_MASK;
  GdkDisplay *d = gdk_display_get_default();
  GdkSeat *seat = d ? gdk_display_get_default_seat(d) : nullptr;
  if (seat)
    gdk_event_set_device(ev, gdk_seat_get_pointer(seat));
  (void)tree;
  // Through the toolkit's own dispatch, so the list's gestures see it as a real press.
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

} // namespace

void ClickCell(ListBox &list, int row, int column, int clicks) {
  GtkWidget *tree = list.NativeWidget();
  GtkTreeView *tv = GTK_TREE_VIEW(tree);
  GtkTreeViewColumn *col = gtk_tree_view_get_column(tv, column);
  if (!col || row < 0 || row >= list.RowCount())
    throw OutOfBoundsException("No cell " + std::to_string(row) + ", " + std::to_string(column));
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  // The list lays out new rows when it is idle: the row's place is known only after that.
  gtk_tree_view_scroll_to_cell(tv, path, nullptr, FALSE, 0, 0);
  // Each round runs until nothing is pending; the limit of three keeps the wait from repeating
  // without end.
  for (int i = 0; i < 3; ++i)
    while (g_main_context_pending(nullptr))
      g_main_context_iteration(nullptr, FALSE);
  GdkRectangle cell;
  // The area is already in the coordinates of the rows' window, so its middle goes into the events
  // unconverted.
  gtk_tree_view_get_cell_area(tv, path, col, &cell);
  gtk_tree_path_free(path);
  GdkWindow *bin = gtk_tree_view_get_bin_window(tv);
  if (!bin)
    throw UnsupportedOperationException("The list is not on screen.");
  double x = cell.x + cell.width / 2.0, y = cell.y + cell.height / 2.0;
  SendButton(tree, bin, GDK_BUTTON_PRESS, x, y);
  SendButton(tree, bin, GDK_BUTTON_RELEASE, x, y);
  // Together with the pair above this makes press, release, press, double press, release, the
  // order GDK uses for a double click.
  if (clicks >= 2) {
    SendButton(tree, bin, GDK_BUTTON_PRESS, x, y);
    SendButton(tree, bin, GDK_2BUTTON_PRESS, x, y);
    SendButton(tree, bin, GDK_BUTTON_RELEASE, x, y);
  }
}

} // namespace platform::testing
