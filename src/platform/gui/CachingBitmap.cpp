#include "platform/gui/CachingBitmap.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gui/Graphics.h"

namespace platform {

CachingBitmap::CachingBitmap(platform::Graphics &target, int width, int height, bool opaque)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  cairo_surface_t *like = cairo_get_target(target.Handle());
  auto *surface = cairo_surface_create_similar(
      like, opaque ? CAIRO_CONTENT_COLOR : CAIRO_CONTENT_COLOR_ALPHA, width_, height_);
  kind_ = cairo_surface_get_type(like);
  surface_ = surface;
  cairo_t *cr = cairo_create(surface);
  cr_ = cr;
  graphics_ = std::make_unique<platform::Graphics>(cr, width_, height_);
}

CachingBitmap::~CachingBitmap() {
  graphics_.reset();
  cairo_destroy(static_cast<cairo_t *>(cr_));
  cairo_surface_destroy(static_cast<cairo_surface_t *>(surface_));
}

bool CachingBitmap::Suits(platform::Graphics &target) const {
  return cairo_surface_get_type(cairo_get_target(target.Handle())) == kind_;
}

void CachingBitmap::DrawInto(platform::Graphics &g, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0)
    return;
  auto *surface = static_cast<cairo_surface_t *>(surface_);
  cairo_surface_flush(surface);
  cairo_t *cr = g.Handle();
  cairo_save(cr);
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
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, x - sx, y - sy);
  cairo_paint(cr);
  cairo_restore(cr);
}

} // namespace platform
