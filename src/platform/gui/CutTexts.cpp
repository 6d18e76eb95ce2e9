#include "platform/gui/CutTexts.h"

#include <set>

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"

namespace platform::testing {

namespace {

std::string Line(const std::string &text, int room, int needs) {
  return "\"" + text + "\": " + std::to_string(room) + " px for " + std::to_string(needs) + " px";
}

// A scrolled pane shows part of what it holds on purpose (a list's headers stay in view).
bool Scrolls(GtkWidget *w) {
  return GTK_IS_VIEWPORT(w) || GTK_IS_TEXT_VIEW(w);
}

// One control's captions against the box the layout gives the control: its designed width and
// height, whatever size the toolkit would rather give it.
struct ControlCheck {
  GtkWidget *outer;
  int width, height;
  const std::set<GtkWidget *> &others; // the outer widgets of the other controls
  std::vector<std::string> &cut;

  void Label(GtkWidget *widget) {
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
    bool wraps = gtk_label_get_line_wrap(label);
    if (wraps ? h > ah + 1 : w > aw + 1) {
      cut.push_back(wraps ? Line(text, ah, h) + " high" : Line(text, aw, w));
      return;
    }
    // Where the text lies in the control's box.
    int x = static_cast<int>((aw - w) * gtk_label_get_xalign(label));
    int y = static_cast<int>((ah - h) * gtk_label_get_yalign(label));
    int cx = 0, cy = 0;
    if (!gtk_widget_translate_coordinates(widget, outer, x, y, &cx, &cy))
      return;
    // A pixel of slack: a box may paint over its edge by one.
    if (cx < -1 || cx + w > width + 1)
      cut.push_back(Line(text, width - cx, w) + " (beyond its control)");
    else if (wraps && (cy < -1 || cy + h > height + 1))
      cut.push_back(Line(text, height - cy, h) + " high (beyond its control)");
  }

  // The row a pop-up menu shows in its button; the open list is as wide as its rows need.
  void Popup(GtkWidget *combo) {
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
    // What the toolkit gives the button beyond the control's width is not on screen.
    int over = gtk_widget_get_allocated_width(outer) - width;
    int room = gtk_widget_get_allocated_width(shown) - 2 * pad - (over > 0 ? over : 0);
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

  void Walk(GtkWidget *widget) {
    // A box shut to nothing (a list's hidden column) hides what it holds on purpose; another
    // control's widgets are that control's to check.
    if (!gtk_widget_is_drawable(widget) || gtk_widget_get_allocated_width(widget) <= 1 ||
        (widget != outer && others.count(widget)) || (widget != outer && Scrolls(widget)))
      return;
    if (GTK_IS_LABEL(widget))
      Label(widget);
    else if (GTK_IS_COMBO_BOX(widget))
      Popup(widget);
    if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(
          GTK_CONTAINER(widget),
          [](GtkWidget *child, gpointer self) { static_cast<ControlCheck *>(self)->Walk(child); },
          this);
  }
};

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
  std::set<GtkWidget *> outers;
  for (const auto &c : window.Controls())
    outers.insert(c->OuterWidget());
  std::vector<std::string> cut;
  for (const auto &c : window.Controls())
    ControlCheck{c->OuterWidget(), c->Width(), c->Height(), outers, cut}.Walk(c->OuterWidget());
  return cut;
}

} // namespace platform::testing
