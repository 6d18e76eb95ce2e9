// The toolkit's text renderer builds and shapes a new layout for every cell it draws, each
// frame; a list of one look draws the same few texts over and over, so their layouts are kept.
#include "platform/gui/ListBoxCellText.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace platform::gui_internal {

namespace {

// The widget's font with the cell's over it, as the toolkit's renderer sets the text up.
PangoLayout *FontedLayout(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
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
  return layout;
}

PangoEllipsizeMode Ellipsis(GtkCellRenderer *cell) {
  gboolean set = FALSE;
  PangoEllipsizeMode mode = PANGO_ELLIPSIZE_NONE;
  g_object_get(cell, "ellipsize-set", &set, "ellipsize", &mode, nullptr);
  return set ? mode : PANGO_ELLIPSIZE_NONE;
}

// The layouts of one renderer (one column, or a pop-up's rows), by widget and text: a pop-up's
// shown row and each row of its open list are drawn on widgets of their own. A layout follows its
// widget's font and screen settings by itself (it notices its context's changes, and holds the
// context, so no other widget's takes its place); a change of the renderer's font empties the
// store.
struct KeptLayout {
  PangoLayout *layout = nullptr;
  PangoRectangle logical{}; // of the whole text, however wide the cell
  PangoRectangle ink{};     // of its glyphs as drawn
};

class KeptLayouts {
public:
  ~KeptLayouts() { Clear(); }
  void Clear() {
    for (auto &[key, kept] : layouts_)
      g_object_unref(kept.layout);
    layouts_.clear();
  }
  KeptLayout &For(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
    PangoContext *context = gtk_widget_get_pango_context(widget);
    Key key{context, text};
    auto found = layouts_.find(key);
    if (found != layouts_.end())
      return found->second;
    // A list scrolled through many rows would otherwise keep a layout for each.
    if (layouts_.size() >= kMostKept)
      Clear();
    KeptLayout kept;
    kept.layout = NewLayout(cell, widget, text);
    pango_layout_get_pixel_extents(kept.layout, &kept.ink, &kept.logical);
    return layouts_.emplace(std::move(key), kept).first->second;
  }

private:
  static constexpr size_t kMostKept = 512;
  using Key = std::pair<PangoContext *, std::string>;

  // What the toolkit's renderer sets up for a cell whose look comes from its font and its
  // ellipsis alone (the lists and pop-ups set nothing else on their text renderers).
  static PangoLayout *NewLayout(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
    PangoLayout *layout = FontedLayout(cell, widget, text);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
    pango_layout_set_ellipsize(layout, Ellipsis(cell));
    pango_layout_set_width(layout, -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    return layout;
  }

  std::map<Key, KeptLayout> layouts_;
};

void LookChanged(GObject *, GParamSpec *, gpointer kept) {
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
    g_signal_connect(cell, "notify::font-desc", G_CALLBACK(LookChanged), kept);
    g_signal_connect(cell, "notify::ellipsize", G_CALLBACK(LookChanged), kept);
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
  KeptLayout &kept = LayoutsOf(cell).For(cell, widget, text);
  g_free(text);

  // Placed as the toolkit's renderer places it: aligned in the cell less its padding, the
  // height centred and never above the cell's top.
  int xpad = 0, ypad = 0;
  gtk_cell_renderer_get_padding(cell, &xpad, &ypad);
  float xalign = 0, yalign = 0;
  gtk_cell_renderer_get_alignment(cell, &xalign, &yalign);
  const PangoRectangle &logical = kept.logical;
  const int room = area->width - 2 * xpad;
  const int width = std::min(logical.width, room);
  const int height = std::min(logical.height, area->height - 2 * ypad);
  int xOffset = static_cast<int>(xalign * (area->width - (width + 2 * xpad)));
  // The text's top, from the cell's.
  int top = ypad + std::max(0, static_cast<int>(yalign * (area->height - (height + 2 * ypad))));
  // A text taller than the cell less its padding, whose glyphs would reach below the cell (an
  // underscore at 16-pixel rows, which the cell cut off), moves up until they are inside: into
  // its padding and the empty room a line keeps above its letters. A glyph taller than the
  // cell keeps its top.
  const PangoRectangle &ink = kept.ink;
  if (ink.height > 0 && top + ink.y + ink.height > area->height)
    top = std::max(area->height - (ink.y + ink.height), -ink.y);
  xOffset -= logical.x;
  // An ellipsis only where the whole text does not fit: a text that fits is laid out once and
  // drawn as it is, whatever the cell's width.
  if (pango_layout_get_ellipsize(kept.layout) != PANGO_ELLIPSIZE_NONE) {
    // (No room at all: the toolkit's renderer asks for no width, which leaves the text whole.)
    const int limit = logical.width > room && room >= 0 ? room * PANGO_SCALE : -1;
    if (pango_layout_get_width(kept.layout) != limit)
      pango_layout_set_width(kept.layout, limit);
  }

  cairo_save(cr);
  gdk_cairo_rectangle(cr, area);
  cairo_clip(cr);
  gtk_render_layout(gtk_widget_get_style_context(widget), cr, area->x + xOffset + xpad,
                    area->y + top, kept.layout);
  cairo_restore(cr);
  return true;
}

int CellTextWidth(GtkCellRenderer *cell, GtkWidget *widget, const char *text) {
  PangoLayout *layout = FontedLayout(cell, widget, text);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

bool KeptCellTextHeight(GtkCellRenderer *cell, GtkWidget *widget, int &height) {
  // A text that may wrap is as tall as the width it is given makes it: the toolkit measures it.
  int wrapWidth = -1;
  g_object_get(cell, "wrap-width", &wrapWidth, nullptr);
  if (!keepLayouts || Ellipsis(cell) == PANGO_ELLIPSIZE_NONE || wrapWidth != -1)
    return false;
  gchar *text = nullptr;
  g_object_get(cell, "text", &text, nullptr);
  const KeptLayout &kept = LayoutsOf(cell).For(cell, widget, text ? text : "");
  g_free(text);
  int xpad = 0, ypad = 0;
  gtk_cell_renderer_get_padding(cell, &xpad, &ypad);
  height = kept.logical.height + 2 * ypad;
  return true;
}

void KeepCellTextLayouts(bool keep) {
  keepLayouts = keep;
}

} // namespace platform::gui_internal

// ---- A text renderer drawn and measured from kept layouts

extern "C" {
typedef struct {
  GtkCellRendererText parent;
} ZsKeptText;
typedef struct {
  GtkCellRendererTextClass parent_class;
} ZsKeptTextClass;
}

G_DEFINE_TYPE(ZsKeptText, zs_kept_text, GTK_TYPE_CELL_RENDERER_TEXT)

static void ZsKeptTextRender(GtkCellRenderer *cell, cairo_t *cr, GtkWidget *widget,
                             const GdkRectangle *background, const GdkRectangle *area,
                             GtkCellRendererState flags) {
  if (!platform::gui_internal::DrawKeptCellText(cell, cr, widget, area))
    GTK_CELL_RENDERER_CLASS(zs_kept_text_parent_class)
        ->render(cell, cr, widget, background, area, flags);
}

// The height from the kept layout; false where the toolkit's renderer must measure.
static bool KeptHeight(GtkCellRenderer *cell, GtkWidget *widget, gint *minimum, gint *natural) {
  int height = 0;
  if (!platform::gui_internal::KeptCellTextHeight(cell, widget, height))
    return false;
  if (minimum)
    *minimum = height;
  if (natural)
    *natural = height;
  return true;
}

static void ZsKeptTextHeightForWidth(GtkCellRenderer *cell, GtkWidget *widget, gint width,
                                     gint *minimum, gint *natural) {
  if (!KeptHeight(cell, widget, minimum, natural))
    GTK_CELL_RENDERER_CLASS(zs_kept_text_parent_class)
        ->get_preferred_height_for_width(cell, widget, width, minimum, natural);
}

static void ZsKeptTextHeight(GtkCellRenderer *cell, GtkWidget *widget, gint *minimum,
                             gint *natural) {
  if (!KeptHeight(cell, widget, minimum, natural))
    GTK_CELL_RENDERER_CLASS(zs_kept_text_parent_class)
        ->get_preferred_height(cell, widget, minimum, natural);
}

static void zs_kept_text_class_init(ZsKeptTextClass *klass) {
  GtkCellRendererClass *cc = GTK_CELL_RENDERER_CLASS(klass);
  cc->render = ZsKeptTextRender;
  cc->get_preferred_height_for_width = ZsKeptTextHeightForWidth;
  cc->get_preferred_height = ZsKeptTextHeight;
}
static void zs_kept_text_init(ZsKeptText *) {}

namespace platform::gui_internal {

GtkCellRenderer *NewKeptTextRenderer() {
  return GTK_CELL_RENDERER(g_object_new(zs_kept_text_get_type(), nullptr));
}

} // namespace platform::gui_internal
