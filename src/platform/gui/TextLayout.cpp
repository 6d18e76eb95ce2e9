#include "platform/gui/TextLayout.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/gui/Graphics.h"

namespace platform {

namespace {
guint16 Channel(uint8_t v) {
  return static_cast<guint16>(v * 257);
}
} // namespace

TextLayout::TextLayout(Graphics &g, const std::string &text, const std::vector<Style> &styles)
    : text_(text) {
  auto *layout = static_cast<PangoLayout *>(g.Layout(text, 0));
  PangoAttrList *attrs = pango_attr_list_new();
  auto add = [&](PangoAttribute *a, const Style &s) {
    a->start_index = static_cast<guint>(s.Start);
    a->end_index = static_cast<guint>(s.End);
    pango_attr_list_insert(attrs, a);
  };
  for (const Style &s : styles) {
    if (s.End <= s.Start)
      continue;
    add(pango_attr_foreground_new(Channel(s.TextColor.Red), Channel(s.TextColor.Green),
                                  Channel(s.TextColor.Blue)),
        s);
    if (s.Bold)
      add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), s);
    if (s.Italic)
      add(pango_attr_style_new(PANGO_STYLE_ITALIC), s);
    if (s.Underline)
      add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), s);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  width_ = logical.width / double(PANGO_SCALE);
  ascent_ = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  layout_ = layout;
}

TextLayout::~TextLayout() {
  if (layout_)
    g_object_unref(static_cast<PangoLayout *>(layout_));
}

double TextLayout::XAtByte(size_t byte) const {
  if (byte >= text_.size())
    return width_;
  int x = 0;
  pango_layout_index_to_line_x(static_cast<PangoLayout *>(layout_), static_cast<int>(byte), FALSE,
                               nullptr, &x);
  return x / double(PANGO_SCALE);
}

size_t TextLayout::ByteAtX(double x) const {
  if (x <= 0 || text_.empty())
    return 0;
  if (x >= width_)
    return text_.size();
  int index = 0, trailing = 0;
  PangoLayoutLine *line = pango_layout_get_line_readonly(static_cast<PangoLayout *>(layout_), 0);
  pango_layout_line_x_to_index(line, static_cast<int>(x * PANGO_SCALE), &index, &trailing);
  const char *p = text_.c_str() + index;
  while (trailing-- > 0 && *p)
    p = g_utf8_next_char(p);
  return std::min(text_.size(), static_cast<size_t>(p - text_.c_str()));
}

void TextLayout::Draw(Graphics &g, double x, double y) const {
  cairo_t *cr = g.Handle();
  auto *layout = static_cast<PangoLayout *>(layout_);
  // Drawn as laid out: bringing the layout up to this surface's font options would shape it
  // again at every draw, and its widths would no longer be those measured.
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_move_to(cr, x, y - ascent_);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

void TextLayout::DrawPart(Graphics &g, double x, double y, double fromX, double toX,
                          const Color &c) const {
  if (toX <= fromX)
    return;
  cairo_t *cr = g.Handle();
  auto *layout = static_cast<PangoLayout *>(layout_);
  cairo_save(cr);
  cairo_rectangle(cr, x + fromX, y - ascent_ - 2, toX - fromX, g.Height() + ascent_ + 4);
  cairo_clip(cr);
  cairo_move_to(cr, x, y - ascent_);
  pango_cairo_layout_path(cr, layout);
  cairo_set_source_rgba(cr, c.RedF(), c.GreenF(), c.BlueF(), c.Opacity());
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
int64_t gBeeps = 0;
} // namespace

int64_t BeepCount() {
  return gBeeps;
}

void Beep() {
  ++gBeeps;
  if (GdkDisplay *d = gdk_display_get_default())
    gdk_display_beep(d);
}

} // namespace platform
