/*
 * Draws shapes, text and pictures on a cairo context with the colour, pen and font held in state_.
 * Shape methods push colour and antialiasing into cairo through UseColor, build a path and use it
 * up with a fill or stroke, so nothing is left over for the next call. Drawing and measuring text
 * share Layout, so both see the same font and wrapping. Clip and transform live in cairo itself,
 * which is why SaveState and RestoreState move both halves together and have to be paired.
 */
#include "platform/gui/Graphics.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "platform/gui/Picture.h"
#include "platform/gui/PictureOnDevice.h"

namespace platform {

namespace {
void RoundRectPath(cairo_t *cr, double x, double y, double w, double h, double arcW, double arcH) {
  // The radii are capped at half the sides so that opposite corners cannot overlap. With w 100 and
  // arcW 20, rx is 10.
  double rx = std::min(arcW / 2, w / 2), ry = std::min(arcH / 2, h / 2);
  // Square corners need no arcs, and a scale by zero would put the cairo context into an error
  // state.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Keeps cairo from joining an earlier current point to the first arc with a line.
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  // In units of the radii each corner is a quarter of a unit circle: with w 100 and rx 10, sw is
  // 10 and the right-hand centres lie at 9, which is x + 90. The arcs run clockwise from the top
  // right, and cairo adds the straight sides between them.
  double sw = w / rx, sh = h / ry;
  cairo_arc(cr, sw - 1, 1, 1, -M_PI / 2, 0);
  cairo_arc(cr, sw - 1, sh - 1, 1, 0, M_PI / 2);
  cairo_arc(cr, 1, sh - 1, 1, M_PI / 2, M_PI);
  cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
  // Back to the normal scale before the caller strokes; the path keeps its shape, and the pen is
  // not stretched with the corners.
  cairo_restore(cr);
  cairo_close_path(cr);
}

// Pixels are 1/96 inch, as the font map's resolution has them.
double FontSizeInPoints(double size, int unit) {
  // Unit 1 turns 16 into 12 points, unit 3 turns 1 into 72, and unit 4 turns 25.4 into 72; other
  // units pass the size through as points.
  switch (unit) {
  case 1:
    return size * 72.0 / 96.0;
  case 3:
    return size * 72.0;
  case 4:
    return size * 72.0 / 25.4;
  default:
    return size;
  }
}

void OvalPath(cairo_t *cr, double x, double y, double w, double h) {
  // Also keeps a zero scale away from cairo. No path is added, so the caller's fill or stroke
  // paints nothing.
  if (w <= 0 || h <= 0)
    return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}
} // namespace

// Takes a reference of its own, which the destructor drops, so the caller may release its context
// earlier.
Graphics::Graphics(cairo_t *cr, int width, int height)
    : cr_(cairo_reference(cr)), width_(width), height_(height) {}

Graphics::~Graphics() {
  cairo_destroy(cr_);
}

// Changes to state_ reach cairo only here, so a method that fills, strokes or shows text has to
// call this before it paints.
void Graphics::UseColor() {
  cairo_set_source_rgba(cr_, state_.color.RedF(), state_.color.GreenF(), state_.color.BlueF(),
                        state_.color.Opacity());
  cairo_set_antialias(cr_, state_.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Graphics::FillRectangle(double x, double y, double w, double h) {
  if (w <= 0 || h <= 0)
    return;
  UseColor();
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Graphics::DrawRectangle(double x, double y, double w, double h) {
  if (w <= 0 || h <= 0)
    return;
  UseColor();
  double p = state_.penSize;
  cairo_set_line_width(cr_, p);
  // A stroke lies half on each side of its path, so the path is inset by half the pen to stay in
  // the box: 10 by 10 with pen 2 gives an 8 by 8 path at offset 1, covering 0 to 10.
  cairo_rectangle(cr_, x + p / 2, y + p / 2, std::max(0.0, w - p), std::max(0.0, h - p));
  cairo_stroke(cr_);
}

void Graphics::FillRoundRectangle(double x, double y, double w, double h, double arcW,
                                  double arcH) {
  if (w <= 0 || h <= 0)
    return;
  UseColor();
  RoundRectPath(cr_, x, y, w, h, arcW, arcH);
  cairo_fill(cr_);
}

void Graphics::DrawRoundRectangle(double x, double y, double w, double h, double arcW,
                                  double arcH) {
  if (w <= 0 || h <= 0)
    return;
  UseColor();
  double p = state_.penSize;
  cairo_set_line_width(cr_, p);
  RoundRectPath(cr_, x + p / 2, y + p / 2, std::max(0.0, w - p), std::max(0.0, h - p), arcW, arcH);
  cairo_stroke(cr_);
}

void Graphics::FillOval(double x, double y, double w, double h) {
  UseColor();
  OvalPath(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Graphics::DrawOval(double x, double y, double w, double h) {
  UseColor();
  double p = state_.penSize;
  cairo_set_line_width(cr_, p);
  // Inset like the rectangle's outline; an oval no larger than the pen in either direction leaves
  // no path and is not drawn.
  OvalPath(cr_, x + p / 2, y + p / 2, w - p, h - p);
  cairo_stroke(cr_);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  UseColor();
  cairo_set_line_width(cr_, state_.penSize);
  // Pixel-centred so a 1-point line covers one row of pixels.
  double o = std::fmod(state_.penSize, 2.0) != 0 ? 0.5 : 0;
  cairo_move_to(cr_, x1 + o, y1 + o);
  cairo_line_to(cr_, x2 + o, y2 + o);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr_);
}

void Graphics::FillPolygon(const std::vector<double> &points) {
  // The list holds x and y in turn, so six values make the smallest area, a triangle. An odd value
  // at the end is ignored by the loop.
  if (points.size() < 6)
    return;
  UseColor();
  cairo_move_to(cr_, points[0], points[1]);
  for (size_t i = 2; i + 1 < points.size(); i += 2)
    cairo_line_to(cr_, points[i], points[i + 1]);
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

void Graphics::DrawPolygon(const std::vector<double> &points) {
  // Two points are enough for an outline, which is then a line.
  if (points.size() < 4)
    return;
  UseColor();
  cairo_set_line_width(cr_, state_.penSize);
  cairo_move_to(cr_, points[0], points[1]);
  for (size_t i = 2; i + 1 < points.size(); i += 2)
    cairo_line_to(cr_, points[i], points[i + 1]);
  cairo_close_path(cr_);
  cairo_stroke(cr_);
}

// Builds the layout for one text, with wrapping only if wrapWidth is above zero. The caller owns
// the result and must release it with g_object_unref after casting it back to PangoLayout.
void *Graphics::Layout(const std::string &text, double wrapWidth) {
  PangoLayout *layout = pango_cairo_create_layout(cr_);
  PangoFontDescription *fd = pango_font_description_new();
  const std::string &face = state_.fontName;
  pango_font_description_set_family(
      fd, (face.empty() || face == "System" || face == "SmallSystem") ? "Sans" : face.c_str());
  // A size of zero or less picks a default that is already in points, so only a size that was set
  // is converted from textUnit_.
  double size = state_.fontSize > 0 ? state_.fontSize : (face == "SmallSystem" ? 9 : 10);
  if (state_.fontSize > 0)
    size = FontSizeInPoints(size, textUnit_);
  // Points, as labels and text areas take them (the font map's fixed 96 dpi, not the screen's,
  // so a text measures the same everywhere).
  pango_font_description_set_size(fd, static_cast<int>(size * PANGO_SCALE));
  pango_font_description_set_weight(fd, state_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(fd, state_.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, fd);
  // The layout has copied the description, so it can be freed at once; the attribute list below is
  // reference-counted and likewise released after it is set.
  pango_font_description_free(fd);
  if (state_.underline) {
    PangoAttrList *attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
    // Breaks between words, and inside a word only if it is too long for a line by itself.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  // The check also fails on a zero byte inside the text; the repair replaces such bytes, so the
  // result can be passed as a C string with length -1.
  if (g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  } else {
    // Text from a file may be any bytes; the layout takes only UTF-8 (and shows nothing else).
    char *valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }
  return layout;
}

void Graphics::DrawText(const std::string &text, double x, double y, double wrapWidth) {
  auto *layout = static_cast<PangoLayout *>(Layout(text, wrapWidth));
  UseColor();
  int baseline = pango_layout_get_baseline(layout);
  // The caller's y is the baseline of the first line, while Pango draws from the layout's top-left
  // corner, so the text is moved up by the baseline's distance from the top.
  cairo_move_to(cr_, x, y - baseline / double(PANGO_SCALE));
  pango_cairo_show_layout(cr_, layout);
  // Drops the current point left by the move, so that no later path starts from it.
  cairo_new_path(cr_);
  g_object_unref(layout);
}

double Graphics::TextWidth(const std::string &text) {
  auto *layout = static_cast<PangoLayout *>(Layout(text, 0));
  PangoRectangle logical;
  // Logical extents include the spacing around the glyphs, not just their ink, so a text of spaces
  // still has a width. Pango counts in 1/PANGO_SCALE units, hence the division.
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width / double(PANGO_SCALE);
}

double Graphics::TextHeight() {
  auto *layout = static_cast<PangoLayout *>(Layout("Xg", 0));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.height / double(PANGO_SCALE);
}

double Graphics::TextHeight(const std::string &text, double wrapWidth) {
  // An empty text is measured as one line.
  auto *layout = static_cast<PangoLayout *>(Layout(text.empty() ? "X" : text, wrapWidth));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.height / double(PANGO_SCALE);
}

// The distance from the top of a line to its baseline, the same one DrawText subtracts; a text
// whose top should be at y is drawn at y + TextAscent().
double Graphics::TextAscent() {
  auto *layout = static_cast<PangoLayout *>(Layout("Xg", 0));
  double b = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  g_object_unref(layout);
  return b;
}

void Graphics::DrawPicture(const Picture &pic, double x, double y) {
  DrawPicture(pic, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height());
}

void Graphics::DrawPicture(const Picture &pic, double x, double y, double w, double h) {
  DrawPicture(pic, x, y, w, h, 0, 0, pic.Width(), pic.Height());
}

void Graphics::DrawPicture(const Picture &pic, double x, double y, double w, double h, double srcX,
                           double srcY, double srcW, double srcH) {
  // Sizes of zero would lead to a division by zero or a singular scale below.
  if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0)
    return;
  // Draw the image that suits the target's pixel density best.
  double deviceScale = 1;
  {
    // Device pixels per source unit: on a context scaled by 2, a part 100 wide drawn 50 wide gives
    // 2 * 0.5 = 1.
    double sx = 1, sy = 1;
    cairo_user_to_device_distance(cr_, &sx, &sy);
    deviceScale = std::max(std::fabs(sx), std::fabs(sy)) * (w / srcW);
  }
  // Empty if the picture is not held by a shared_ptr; then pic itself is drawn. best keeps the
  // chosen image alive until the painting is done.
  auto self = std::const_pointer_cast<Picture>(pic.weak_from_this().lock());
  const Picture *img = &pic;
  std::shared_ptr<Picture> best;
  if (self && pic.ImageCount() > 1) {
    best = self->BestImageForScale(deviceScale);
    if (best)
      img = best.get();
  }
  // Source coordinates are in picture units, and the surface has s pixels to each. With s 2, a
  // source 100 wide covers 200 pixels, and drawing it 100 wide scales by 0.5.
  double s = img->ScaleFactor();
  cairo_surface_t *surf = img->Surface();
  // Finishes pending drawing on the surface before its pixels are read.
  cairo_surface_flush(surf);
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / (srcW * s), h / (srcH * s));
  // A whole picture drawn unscaled into a window comes from the copy kept on the display.
  cairo_surface_t *kept = nullptr;
  // Only the whole surface qualifies, as the kept copy is painted from its origin. A null copy
  // falls back to the part below; a kept one is not released here.
  if (srcX == 0 && srcY == 0 && srcW * s == cairo_image_surface_get_width(surf) &&
      srcH * s == cairo_image_surface_get_height(surf))
    kept = gui_internal::DeviceCopy(cr_, surf);
  // Only the source part is sampled (a cut never picks up colour from beyond its edges).
  cairo_surface_t *part =
      kept ? nullptr
           : cairo_surface_create_for_rectangle(surf, srcX * s, srcY * s, srcW * s, srcH * s);
  cairo_set_source_surface(cr_, kept ? kept : part, 0, 0);
  // Samples past the border repeat the edge pixels; otherwise a scaled picture would blend with
  // transparency along its edges.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint(cr_);
  cairo_restore(cr_);
  if (part)
    cairo_surface_destroy(part);
}

void Graphics::ClearRectangle(double x, double y, double w, double h) {
  cairo_save(cr_);
  // Makes the pixels transparent, whatever the colour. The save and restore around it keep later
  // drawing from erasing as well.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Graphics::SaveState() {
  saved_.push_back(state_);
  cairo_save(cr_);
}

void Graphics::RestoreState() {
  // An unmatched call is ignored, since cairo_restore without a save would put the context into an
  // error state.
  if (saved_.empty())
    return;
  state_ = saved_.back();
  saved_.pop_back();
  cairo_restore(cr_);
}

void Graphics::ClipToRectangle(double x, double y, double w, double h) {
  // A clip can only shrink: it is intersected with the current one, and RestoreState brings back
  // the wider one. A negative size becomes an empty clip instead of a rectangle reaching to the
  // left or up.
  cairo_rectangle(cr_, x, y, std::max(0.0, w), std::max(0.0, h));
  cairo_clip(cr_);
}

void Graphics::Translate(double dx, double dy) {
  cairo_translate(cr_, dx, dy);
}

// The points give the top-left corner of the pen, not its centre: from (0, 5) to (10, 5) with pen
// 2, the rectangle is 12 by 2 at (0, 5). A slanted line is shifted by half the pen to match.
void Graphics::DrawPenLine(double x1, double y1, double x2, double y2) {
  double p = state_.penSize, o = p / 2;
  if (y1 == y2 || x1 == x2) {
    // The pen's square swept along the line: a rectangle, much cheaper than a stroke.
    FillRectangle(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1) + p,
                  std::fabs(y2 - y1) + p);
    return;
  }
  UseColor();
  cairo_set_line_width(cr_, p);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr_, x1 + o, y1 + o);
  cairo_line_to(cr_, x2 + o, y2 + o);
  cairo_stroke(cr_);
}

void Graphics::DrawRectangleWithPen(double x, double y, double w, double h, double penWidth,
                                    double penHeight) {
  if (w <= 0 || h <= 0 || penWidth <= 0 || penHeight <= 0)
    return;
  // The sides would meet or overlap, so the frame is a solid rectangle.
  if (2 * penWidth >= w || 2 * penHeight >= h) {
    FillRectangle(x, y, w, h);
    return;
  }
  // The side bars run only between the top and bottom bars, so no pixel is painted twice, which
  // would show at the corners with a translucent colour. For 10 by 10 and a pen of 2 by 3, the
  // sides are 2 by 4.
  FillRectangle(x, y, w, penHeight);
  FillRectangle(x, y + h - penHeight, w, penHeight);
  FillRectangle(x, y + penHeight, penWidth, h - 2 * penHeight);
  FillRectangle(x + w - penWidth, y + penHeight, penWidth, h - 2 * penHeight);
}

void Graphics::DrawOvalWithPen(double x, double y, double w, double h, double penWidth,
                               double penHeight) {
  if (w <= 0 || h <= 0 || penWidth <= 0 || penHeight <= 0)
    return;
  UseColor();
  OvalPath(cr_, x, y, w, h);
  // An elliptical pen: the path is stroked in a space scaled to the pen's sides.
  cairo_save(cr_);
  // The finished path is not affected by the new scale, only the pen is: a width of 1 becomes
  // penWidth across and penHeight down.
  cairo_scale(cr_, penWidth, penHeight);
  cairo_set_line_width(cr_, 1);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

} // namespace platform
