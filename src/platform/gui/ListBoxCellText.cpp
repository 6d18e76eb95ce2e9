// The toolkit's text renderer builds and shapes a new layout for every cell it draws, each
// frame; a list of one look draws the same few texts over and over, so their layouts are kept.
#include "platform/gui/ListBoxCellText.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace platform::gui_internal {

namespace {

// The layouts of one renderer (one column), by text. They follow the widget's own font and
// screen settings by themselves (a layout notices its context's changes); a change of the
// renderer's font empties the store.
class KeptLayouts {
public:
  ~KeptLayouts() { Clear(); }
  void Clear() {
    for (auto &[text, layout] : layouts_)
      g_object_unref(layout);
    layouts_.clear();
  }
  PangoLayout *For(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
    PangoContext *context = gtk_widget_get_pango_context(widget);
    if (context != context_) {
      Clear();
      context_ = context;
    }
    auto found = layouts_.find(text);
    if (found != layouts_.end())
      return found->second;
    // A list scrolled through many rows would otherwise keep a layout for each.
    if (layouts_.size() >= kMostKept)
      Clear();
    PangoLayout *layout = NewLayout(cell, widget, text);
    layouts_.emplace(text, layout);
    return layout;
  }

private:
  static constexpr size_t kMostKept = 512;

  // What the toolkit's renderer sets up for a cell whose look comes from its font alone (the
  // lists set nothing else on their text renderers).
  static PangoLayout *NewLayout(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
    PangoLayout *layout = gtk_widget_create_pango_layout(widget, text);
    PangoFontDescription *font = nullptr;
    g_object_get(cell, "font-desc", &font, nullptr);
    PangoAttrList *attributes = pango_attr_list_new();
    PangoAttribute *fontAttribute = pango_attr_font_desc_new(font);
    fontAttribute->start_index = 0;
    fontAttribute->end_index = G_MAXINT;
    pango_attr_list_insert(attributes, fontAttribute);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    if (font)
      pango_font_description_free(font);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_width(layout, -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    return layout;
  }

  PangoContext *context_ = nullptr;
  std::unordered_map<std::string, PangoLayout *> layouts_;
};

void FontChanged(GObject *, GParamSpec *, gpointer kept) {
  static_cast<KeptLayouts *>(kept)->Clear();
}

bool keepLayouts = true;

KeptLayouts &LayoutsOf(GtkCellRenderer *cell) {
  static const GQuark key = g_quark_from_static_string("zs-kept-layouts");
  auto *kept = static_cast<KeptLayouts *>(g_object_get_qdata(G_OBJECT(cell), key));
  if (!kept) {
    kept = new KeptLayouts;
    g_object_set_qdata_full(G_OBJECT(cell), key, kept,
                            [](gpointer p) { delete static_cast<KeptLayouts *>(p); });
    g_signal_connect(cell, "notify::font-desc", G_CALLBACK(FontChanged), kept);
  }
  return *kept;
}

} // namespace

bool DrawKeptCellText(GtkCellRenderer *cell, cairo_t *cr, GtkWidget *widget,
                      const GdkRectangle *area) {
  // Right-to-left cells are placed from the other side: the toolkit draws those.
  if (!keepLayouts || gtk_widget_get_direction(widget) == GTK_TEXT_DIR_RTL)
    return false;
  gchar *text = nullptr;
  g_object_get(cell, "text", &text, nullptr);
  if (!text)
    return false;
  PangoLayout *layout = LayoutsOf(cell).For(cell, widget, text);
  g_free(text);

  // Placed as the toolkit's renderer places it: aligned in the cell less its padding, the
  // height centred and never above the cell's top.
  int xpad = 0, ypad = 0;
  gtk_cell_renderer_get_padding(cell, &xpad, &ypad);
  float xalign = 0, yalign = 0;
  gtk_cell_renderer_get_alignment(cell, &xalign, &yalign);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const int width = std::min(logical.width, area->width - 2 * xpad);
  const int height = std::min(logical.height, area->height - 2 * ypad);
  int xOffset = static_cast<int>(xalign * (area->width - (width + 2 * xpad)));
  const int yOffset = std::max(0, static_cast<int>(yalign * (area->height - (height + 2 * ypad))));
  xOffset -= logical.x;

  cairo_save(cr);
  gdk_cairo_rectangle(cr, area);
  cairo_clip(cr);
  gtk_render_layout(gtk_widget_get_style_context(widget), cr, area->x + xOffset + xpad,
                    area->y + yOffset + ypad, layout);
  cairo_restore(cr);
  return true;
}

void KeepCellTextLayouts(bool keep) {
  keepLayouts = keep;
}

} // namespace platform::gui_internal
