#include "platform/gui/CutTexts.h"

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"

namespace platform::testing {

namespace {

std::string Line(const std::string &text, int room, int needs) {
  return "\"" + text + "\": " + std::to_string(room) + " px for " + std::to_string(needs) + " px";
}

// A box that scrolls shows part of what it holds on purpose; the check stops at it.
bool Scrolls(GtkWidget *w) {
  return GTK_IS_SCROLLABLE(w) || GTK_IS_SCROLLED_WINDOW(w) || GTK_IS_VIEWPORT(w);
}

// Whether the run [x, x + width) of the widget's own coordinates lies inside every box around it
// up to the window or the first box that scrolls.
bool InsideItsBoxes(GtkWidget *widget, int x, int width, int &room) {
  for (GtkWidget *box = gtk_widget_get_parent(widget); box; box = gtk_widget_get_parent(box)) {
    int bx = 0, by = 0;
    if (!gtk_widget_translate_coordinates(widget, box, x, 0, &bx, &by))
      return true;
    int w = gtk_widget_get_allocated_width(box);
    // A box may paint over its edge by a pixel; a cut loses more.
    // A box shut to a pixel or none (a list's hidden column at its edge) hides it on purpose.
    if ((bx < -1 || bx + width > w + 1) && w - bx > 1) {
      room = w - bx;
      return false;
    }
    if (Scrolls(box) || GTK_IS_WINDOW(box))
      break;
  }
  return true;
}

void CheckLabel(GtkWidget *widget, std::vector<std::string> &cut) {
  GtkLabel *label = GTK_LABEL(widget);
  const char *text = gtk_label_get_text(label);
  if (!text || !*text)
    return;
  PangoLayout *layout = gtk_label_get_layout(label);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  int aw = gtk_widget_get_allocated_width(widget), ah = gtk_widget_get_allocated_height(widget);
  if (pango_layout_is_ellipsized(layout)) {
    cut.push_back(Line(text, aw, w) + " (ellipsized)");
    return;
  }
  if (gtk_label_get_line_wrap(label) ? h > ah + 1 : w > aw + 1) {
    cut.push_back(gtk_label_get_line_wrap(label) ? Line(text, ah, h) + " high" : Line(text, aw, w));
    return;
  }
  int x = static_cast<int>((aw - w) * gtk_label_get_xalign(label));
  int room = 0;
  if (!InsideItsBoxes(widget, x, w, room))
    cut.push_back(Line(text, room, w) + " (beyond its box)");
}

// The row a pop-up menu shows in its button; the open list is as wide as its rows need.
void CheckPopup(GtkWidget *combo, std::vector<std::string> &cut) {
  GtkWidget *shown = gtk_bin_get_child(GTK_BIN(combo));
  GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
  GtkTreeIter it;
  if (!shown || !GTK_IS_CELL_VIEW(shown) || !model || gtk_tree_model_get_n_columns(model) < 1 ||
      gtk_tree_model_get_column_type(model, 0) != G_TYPE_STRING ||
      !gtk_combo_box_get_active_iter(GTK_COMBO_BOX(combo), &it))
    return;
  int pad = 0;
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  if (cells)
    g_object_get(cells->data, "xpad", &pad, nullptr);
  g_list_free(cells);
  int room = gtk_widget_get_allocated_width(shown) - 2 * pad;
  gchar *row = nullptr;
  gtk_tree_model_get(model, &it, 0, &row, -1);
  if (row && *row) {
    PangoLayout *layout = gtk_widget_create_pango_layout(shown, row);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    if (w > room + 1)
      cut.push_back(Line(row, room, w) + " (pop-up)");
  }
  g_free(row);
}

void Walk(GtkWidget *widget, std::vector<std::string> &cut) {
  // A box shut to nothing (a list's hidden column) hides what it holds on purpose.
  if (!gtk_widget_is_drawable(widget) || gtk_widget_get_allocated_width(widget) <= 1)
    return;
  if (GTK_IS_LABEL(widget))
    CheckLabel(widget, cut);
  else if (GTK_IS_COMBO_BOX(widget))
    CheckPopup(widget, cut);
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget *child, gpointer data) {
          Walk(child, *static_cast<std::vector<std::string> *>(data));
        },
        &cut);
}

// Lets the toolkit lay out what was just shown: waits for the window's next layout phase.
void NextLayout(GtkWidget *window) {
  GdkFrameClock *clock = gtk_widget_get_frame_clock(window);
  if (!clock)
    return;
  bool done = false;
  gulong id = g_signal_connect_swapped(clock, "after-paint",
                                       G_CALLBACK(+[](bool *flag) { *flag = true; }), &done);
  gtk_widget_queue_resize(window);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
  for (int n = 0; n < 1000 && !done; ++n)
    g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(clock, id);
}

} // namespace

std::vector<std::string> CutTexts(DesktopWindow &window) {
  // A page just shown is measured once the toolkit has laid it out.
  NextLayout(window.NativeWindow());
  std::vector<std::string> cut;
  Walk(window.NativeWindow(), cut);
  return cut;
}

} // namespace platform::testing
