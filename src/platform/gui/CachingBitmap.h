#pragma once
// A bitmap that caches drawing for one kind of target: made like the surface a Graphics draws
// on (on the screen: one kept by the display server), so that drawing it there is a copy within
// that surface's kind and not an upload of all its pixels. What a window's BitmapForCaching
// gives.
#include <memory>

namespace platform {

class Graphics;

class CachingBitmap {
public:
  // A bitmap of width x height points suited to target's surface (at least 1 x 1). An opaque
  // one has no alpha: drawing it is a plain copy, not a blend, and every pixel must be drawn.
  CachingBitmap(platform::Graphics &target, int width, int height, bool opaque = false);
  ~CachingBitmap();
  CachingBitmap(const CachingBitmap &) = delete;
  CachingBitmap &operator=(const CachingBitmap &) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  platform::Graphics &Graphics() { return *graphics_; }
  // Whether it was made for a surface of target's kind.
  bool Suits(platform::Graphics &target) const;
  // Draws the whole bitmap at x, y, scaled to w x h.
  void DrawInto(platform::Graphics &g, double x, double y, double w, double h);
  // Puts the w x h pixels at sx, sy of source (of the same kind) at x, y here, replacing what
  // was there: a copy within the display server for on-screen bitmaps.
  void CopyArea(CachingBitmap &source, int sx, int sy, int w, int h, int x, int y);
  // Moves the w x h pixels at x, y by dy rows within this bitmap, the two areas overlapping or
  // not; the pixels left behind keep what they showed. False, with nothing changed, where the
  // bitmap's kind cannot do it in place (the caller copies through another bitmap then).
  bool MoveArea(int x, int y, int w, int h, int dy);

private:
  void *surface_ = nullptr; // cairo_surface_t
  void *cr_ = nullptr;      // cairo_t
  int kind_ = 0;
  int width_, height_;
  std::unique_ptr<platform::Graphics> graphics_;
};

} // namespace platform
