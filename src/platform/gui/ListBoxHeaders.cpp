// Headings painted by the program: each column's heading button is drawn through a Graphics of
// its whole size, then the heading's text is drawn on it in the heading's own colour.
#include <cmath>

#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBox.h"

namespace platform {

namespace {

gboolean OnHeaderDraw(GtkWidget *button, cairo_t *cr, gpointer self) {
  const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "zs-column"));
  return Runtime::CallGuarded<gboolean>(
      [&] {
        return static_cast<ListBox *>(self)->HandleHeaderDraw(
                   cr, column, gtk_widget_get_allocated_width(button),
                   gtk_widget_get_allocated_height(button))
                   ? TRUE
                   : FALSE;
      },
      FALSE);
}

} // namespace

void ListBox::ConnectHeaderPainting(void *column) {
  GtkWidget *button = gtk_tree_view_column_get_button(static_cast<GtkTreeViewColumn *>(column));
  if (!button)
    return;
  g_object_set_data(G_OBJECT(button), "zs-column",
                    g_object_get_data(G_OBJECT(column), "zs-column"));
  g_signal_connect(button, "draw", G_CALLBACK(OnHeaderDraw), this);
}

void ListBox::DisconnectHeaderPainting() {
  GList *columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(tree_));
  for (GList *c = columns; c; c = c->next)
    if (GtkWidget *button = gtk_tree_view_column_get_button(GTK_TREE_VIEW_COLUMN(c->data)))
      g_signal_handlers_disconnect_by_data(button, this);
  g_list_free(columns);
}

bool ListBox::HandleHeaderDraw(cairo_t *cr, int column, int width, int height) {
  if (!PaintHeaderBackground || column < 0 || column >= columnCount_ || width < 1 || height < 1)
    return false;
  gui_internal::CairoSaved saved(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  Graphics g(cr, width, height);
  if (PaintHeaderBackground(g, column))
    return true;
  // The text as the toolkit places a heading's: from the left, centred in the height, in the
  // colour of the heading's style.
  GtkWidget *button =
      gtk_tree_view_column_get_button(gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), column));
  GdkRGBA fg{0, 0, 0, 1};
  if (button) {
    GtkStyleContext *style = gtk_widget_get_style_context(button);
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &fg);
  }
  auto channel = [](double v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  g.SetDrawingColor(Color(channel(fg.red), channel(fg.green), channel(fg.blue)));
  const double ascent = g.TextAscent();
  const double line = g.TextHeight();
  g.DrawText(headers_[static_cast<size_t>(column)], 6, std::floor((height - line) / 2 + ascent));
  return true;
}

} // namespace platform
