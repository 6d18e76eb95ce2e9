/*
 * Keeps drawing in an offscreen cairo surface made similar to a target's, with a context and a
 * Graphics of its own. What is drawn through that Graphics can be painted onto a target by
 * DrawInto, copied into another bitmap by CopyArea or shifted in place by MoveArea. These three
 * flush the surface they read first, so that pending drawing is included. MoveArea writes past
 * cairo, so it also has to report the changed area afterwards.
 */
#include "platform/gui/CachingBitmap.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/gui/Graphics.h"

namespace platform {

CachingBitmap::CachingBitmap(platform::Graphics &target, int width, int height, bool opaque)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  cairo_surface_t *like = cairo_get_target(target.Handle());
  auto *surface = cairo_surface_create_similar(
      like, opaque ? CAIRO_CONTENT_COLOR : CAIRO_CONTENT_COLOR_ALPHA, width_, height_);
  // Taken from the target's surface, not the new one, because Suits compares it with the surfaces
  // of other targets.
  kind_ = cairo_surface_get_type(like);
  surface_ = surface;
  cairo_t *cr = cairo_create(surface);
  cr_ = cr;
  graphics_ = std::make_unique<platform::Graphics>(cr, width_, height_);
}

CachingBitmap::~CachingBitmap() {
  // The Graphics draws through the context and the context onto the surface, so they are released
  // in that order.
  graphics_.reset();
  cairo_destroy(static_cast<cairo_t *>(cr_));
  cairo_surface_destroy(static_cast<cairo_surface_t *>(surface_));
}

bool CachingBitmap::Suits(platform::Graphics &target) const {
  return cairo_surface_get_type(cairo_get_target(target.Handle())) == kind_;
}

void CachingBitmap::DrawInto(platform::Graphics &g, double x, double y, double w, double h) {
  // An empty area draws nothing, and a scale of 0 would put the target's context into an error
  // state.
  if (w <= 0 || h <= 0)
    return;
  auto *surface = static_cast<cairo_surface_t *>(surface_);
  cairo_surface_flush(surface);
  cairo_t *cr = g.Handle();
  cairo_save(cr);
  // The clip is set in the target's units, before the move and the scaling, so that nothing is
  // painted outside the w x h area. A bitmap 100 wide drawn at w = 50 is then scaled by 0.5.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  if (w != width_ || h != height_)
    cairo_scale(cr, w / width_, h / height_);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void CachingBitmap::CopyArea(CachingBitmap &source, int sx, int sy, int w, int h, int x, int y) {
  if (w <= 0 || h <= 0 || &source == this)
    return;
  auto *from = static_cast<cairo_surface_t *>(source.surface_);
  cairo_surface_flush(from);
  cairo_t *cr = static_cast<cairo_t *>(cr_);
  cairo_save(cr);
  // Drawing through Graphics may have left a transform or clip on this shared context. Both are
  // reset so that the coordinates are plain pixels, and the restore below brings them back.
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Replaces the pixels, alpha included; the default operator would blend, and old content would
  // show through transparent parts.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Places the source's origin so that sx falls on x: with sx = 10 and x = 30 the origin is at 20.
  cairo_set_source_surface(cr, from, x - sx, y - sy);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool CachingBitmap::MoveArea(int x, int y, int w, int h, int dy) {
  // Clipped to the bitmap at both ends, as a copy within it would be.
  const int left = std::max(0, x), right = std::min(width_, x + w);
  // Keeps both the rows read and the rows written inside the bitmap. With height 100 and dy = -10
  // on the full area, top is 10 and bottom 100, so rows 10 to 99 move to 0 to 89.
  const int top = std::max({0, y, -dy}), bottom = std::min({height_, y + h, height_ - dy});
  if (right <= left || bottom <= top || dy == 0)
    return true;
  auto *surface = static_cast<cairo_surface_t *>(surface_);
  cairo_surface_flush(surface);
  switch (cairo_surface_get_type(surface)) {
  case CAIRO_SURFACE_TYPE_XLIB: {
    // The display server copies overlapping areas as if through a buffer of its own.
    Display *display = cairo_xlib_surface_get_display(surface);
    const Drawable drawable = cairo_xlib_surface_get_drawable(surface);
    XGCValues values;
    values.graphics_exposures = False; // a pixmap has nothing to expose
    GC gc = XCreateGC(display, drawable, GCGraphicsExposures, &values);
    XCopyArea(display, drawable, drawable, gc, left, top, unsigned(right - left),
              unsigned(bottom - top), left, top + dy);
    XFreeGC(display, gc);
    break;
  }
  case CAIRO_SURFACE_TYPE_IMAGE: {
    unsigned char *data = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // The offsets below count four bytes a pixel, which holds for these two formats. Refusing here
    // comes before any write, so the bitmap is unchanged.
    if (!data || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
      return false;
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row from the far end, so that no row is read after it was written.
    const size_t offset = size_t(left) * 4, length = size_t(right - left) * 4;
    for (int k = 0; k < bottom - top; ++k) {
      // Moving down starts with the bottom row and moving up with the top one, so each write lands
      // on a row already copied or outside the source area.
      const int row = dy > 0 ? bottom - 1 - k : top + k;
      std::memmove(data + size_t(row + dy) * size_t(stride) + offset,
                   data + size_t(row) * size_t(stride) + offset, length);
    }
    break;
  }
  default:
    return false;
  }
  // The pixels changed without cairo's drawing calls, so it must be told to discard anything it
  // cached for the destination area.
  cairo_surface_mark_dirty_rectangle(surface, left, top + dy, right - left, bottom - top);
  return true;
}

} // namespace platform
