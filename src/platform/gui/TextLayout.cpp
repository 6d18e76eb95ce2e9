/*
 * Keeps one Pango layout of a styled text and answers measuring and drawing from it. The
 * constructor applies the styles and then takes width and ascent, which the other methods rely on.
 * XAtByte and ByteAtX convert between byte offsets and x positions, through a table from
 * ClusterIndex when the text is long and simple enough, and otherwise through Pango. Pango's
 * integer units are divided by PANGO_SCALE on the way out and multiplied on the way in.
 */
#include "platform/gui/TextLayout.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/gui/Graphics.h"

namespace platform {

namespace {
// Widens 8 bits to Pango's 16 so that both ends of the range match: 255 * 257 is 65535, and 0
// stays 0.
guint16 Channel(uint8_t v) {
  return static_cast<guint16>(v * 257);
}
} // namespace

TextLayout::TextLayout(Graphics &g, const std::string &text, const std::vector<Style> &styles)
    : text_(text) {
  auto *layout = static_cast<PangoLayout *>(g.Layout(text, 0));
  PangoAttrList *attrs = pango_attr_list_new();
  // The list takes ownership of each attribute, so none is freed here.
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
  // Attributes go in before the extents are read, because bold or italic glyphs can change the
  // width. The layout holds its own reference to the list, so ours is dropped.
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

// Builds the table on first use and returns null when Pango has to be asked instead. A failed
// attempt is remembered as well: clusters_ stays set with usable false, so the walk is not
// repeated at each measure.
const TextLayout::Clusters *TextLayout::ClusterIndex() const {
  // Short texts are measured fast enough without one.
  constexpr size_t kLongText = 2048;
  if (text_.size() < kLongText || !layout_)
    return nullptr;
  if (!clusters_) {
    clusters_ = std::make_unique<Clusters>();
    Clusters &c = *clusters_;
    PangoLayoutIter *it = pango_layout_get_iter(static_cast<PangoLayout *>(layout_));
    bool ordered = true;
    int32_t end = 0;
    do {
      const int index = pango_layout_iter_get_index(it);
      PangoRectangle ext;
      pango_layout_iter_get_cluster_extents(it, nullptr, &ext);
      const int32_t x = ext.x;
      // Left to right only, one character a cluster: otherwise the toolkit's own rules apply.
      if (ext.width < 0 || (!c.byte.empty() && (uint32_t(index) <= c.byte.back() || x < end)))
        ordered = false;
      c.byte.push_back(uint32_t(index));
      c.x.push_back(x);
      end = ext.x + ext.width;
    } while (ordered && pango_layout_iter_next_cluster(it));
    pango_layout_iter_free(it);
    c.x.push_back(end);
    // Each cluster must span exactly one character. If "fi" were drawn as one ligature, the
    // cluster after byte 0 would start at byte 2 instead of 1, and the table could not place the
    // boundary between the letters.
    for (size_t k = 0; ordered && k < c.byte.size(); ++k) {
      const size_t next = k + 1 < c.byte.size() ? c.byte[k + 1] : text_.size();
      if (g_utf8_next_char(text_.c_str() + c.byte[k]) != text_.c_str() + next)
        ordered = false;
    }
    c.usable = ordered && !c.byte.empty() && c.byte.front() == 0;
    if (!c.usable) {
      c.byte = {};
      c.x = {};
    }
  }
  return clusters_->usable ? clusters_.get() : nullptr;
}

double TextLayout::XAtByte(size_t byte) const {
  if (byte >= text_.size())
    return width_;
  if (const Clusters *c = ClusterIndex()) {
    // Finds the last cluster starting at or before byte. With starts 0, 1 and 3, byte 3 is found,
    // while byte 2 lies inside a character and is left to Pango.
    auto k = std::upper_bound(c->byte.begin(), c->byte.end(), uint32_t(byte)) - c->byte.begin();
    if (k > 0 && c->byte[size_t(k - 1)] == byte)
      return c->x[size_t(k - 1)] / double(PANGO_SCALE);
  }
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
  if (const Clusters *c = ClusterIndex()) {
    // The cluster under x; its right half counts as the boundary after it.
    const auto px = static_cast<int32_t>(x * PANGO_SCALE);
    // The last entry of x is the end of the text, not a cluster, so it stays out of the search.
    auto k = std::upper_bound(c->x.begin(), c->x.end() - 1, px) - c->x.begin();
    const size_t i = size_t(std::max<std::ptrdiff_t>(k - 1, 0));
    const size_t next = i + 1 < c->byte.size() ? c->byte[i + 1] : text_.size();
    // Compares px with the cluster's middle without halving, in 64 bits because the doubled value
    // may not fit in 32. For a cluster from 0 to 10240 units, 5120 already gives the next boundary
    // and 5119 still the one before.
    return 2 * int64_t(px) >= int64_t(c->x[i]) + c->x[i + 1] ? next : c->byte[i];
  }
  int index = 0, trailing = 0;
  PangoLayoutLine *line = pango_layout_get_line_readonly(static_cast<PangoLayout *>(layout_), 0);
  pango_layout_line_x_to_index(line, static_cast<int>(x * PANGO_SCALE), &index, &trailing);
  // Pango gives the start of the character group hit, and in trailing how many characters to step
  // over when x is in its far half.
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
  // Pango draws from the layout's top left corner, so the baseline is turned into a top by taking
  // off the ascent.
  cairo_move_to(cr, x, y - ascent_);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

// Fills the glyph outlines instead of showing the layout, since the styles' own colours would
// otherwise win over c. With x 50, fromX 20 and toX 35, only what lies between 70 and 85 is
// painted.
void TextLayout::DrawPart(Graphics &g, double x, double y, double fromX, double toX,
                          const Color &c) const {
  if (toX <= fromX)
    return;
  cairo_t *cr = g.Handle();
  auto *layout = static_cast<PangoLayout *>(layout_);
  cairo_save(cr);
  cairo_rectangle(cr, x + fromX, y - ascent_ - 2, toX - fromX, g.Height() + ascent_ + 4);
  // Clipping also clears the rectangle from the path, so the fill below covers only the glyphs.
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
  // Counted before the display is looked up, so the count grows even when there is none to sound
  // on.
  ++gBeeps;
  if (GdkDisplay *d = gdk_display_get_default())
    gdk_display_beep(d);
}

} // namespace platform
