/*
 * Loads, edits and encodes bitmaps held in cairo image surfaces. A file goes through LoadSurface,
 * which tries cairo's PNG reader and falls back to gdk-pixbuf, while bytes in memory go to a
 * pixbuf loader; both end in FromSurface, which gives the new picture its surface reference.
 * Drawing through Graphics and direct pixel access work on that same surface, so pixels are read
 * after a flush and a direct write is followed by marking the surface dirty. Images for other
 * densities hang off the base picture in images_ with scales of their own.
 */
#include "platform/gui/Picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/PictureCodecs.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/SpecialFolder.h"

namespace platform {

namespace {

// Painting onto a fresh, fully clear surface turns the pixbuf's plain colours into cairo's
// premultiplied ones. The caller owns the surface returned and still has to release pb.
cairo_surface_t *SurfaceFromPixbuf(GdkPixbuf *pb) {
  int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t *cr = cairo_create(s);
  gdk_cairo_set_source_pixbuf(cr, pb, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

// Cairo asks for an exact number of bytes, so a short read, as in a truncated file, counts as an
// error and makes LoadPlainPng give up on the file.
cairo_status_t ReadFromFile(void *closure, unsigned char *data, unsigned int length) {
  return std::fread(data, 1, length, static_cast<FILE *>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_READ_ERROR;
}

// The studio's own pictures are all 8-bit RGBA PNG files, and a start opens dozens of them.
// Those the drawing library reads itself: the pixels come out exactly as through the picture
// loader (the same premultiplication), without its sniffing of the file's type and the copy from
// its buffer. Any other kind of file, or one this reading refuses, takes the picture loader.
cairo_surface_t *LoadPlainPng(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    return nullptr;
  // Signature, then the header chunk: bit depth at 24, colour type at 25, interlacing at 28.
  unsigned char head[29];
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // After 8 signature bytes and a 4-byte chunk length the name IHDR stands at 12, then width and
  // height fill 16 to 23. Colour type 6 is RGBA. The length test comes first, so a file under 29
  // bytes never has the unfilled part of head looked at.
  const bool plain = std::fread(head, 1, sizeof head, f) == sizeof head &&
                     std::memcmp(head, kSignature, sizeof kSignature) == 0 &&
                     std::memcmp(head + 12, "IHDR", 4) == 0 && head[24] == 8 && head[25] == 6 &&
                     head[28] == 0;
  cairo_surface_t *s = nullptr;
  // The check above has consumed 29 bytes, and cairo's reader must start at the signature again.
  if (plain && std::fseek(f, 0, SEEK_SET) == 0) {
    s = cairo_image_surface_create_from_png_stream(ReadFromFile, f);
    // On failure cairo returns a surface in an error state, not null, so it has to be destroyed
    // too. The null result then sends LoadSurface to the picture loader.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
      cairo_surface_destroy(s);
      s = nullptr;
    }
  }
  std::fclose(f);
  return s;
}

// The caller owns the surface returned. Failure is always an IOException, never a null result.
cairo_surface_t *LoadSurface(const std::string &path) {
  if (cairo_surface_t *png = LoadPlainPng(path))
    return png;
  GError *err = nullptr;
  GdkPixbuf *pb = gdk_pixbuf_new_from_file(path.c_str(), &err);
  if (!pb) {
    std::string msg = err ? err->message : "unknown error";
    if (err)
      g_error_free(err);
    throw IOException("cannot read the picture " + path + ": " + msg);
  }
  cairo_surface_t *s = SurfaceFromPixbuf(pb);
  g_object_unref(pb);
  return s;
}

double ScaleFromName(const std::string &name, double fallback) {
  auto at = name.rfind('@');
  if (at != std::string::npos && at + 2 < name.size() && name[at + 2] == 'x') {
    char d = name[at + 1];
    if (d >= '1' && d <= '9')
      return d - '0';
  }
  return fallback;
}

} // namespace

// Only the upper limit throws; a side of zero or less is raised to 1, so Picture(0, -5) is 1 x 1.
// Create is the stricter way in.
Picture::Picture(int width, int height) {
  if (width > 32767 || height > 32767)
    throw OutOfBoundsException("Width/Height needs to be in the range 1-32767");
  surface_ =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
}

// Takes over the caller's reference to surface, which the destructor releases. A scale that is not
// positive becomes 1, since Width and Height divide by it.
Picture::Picture(SurfaceTag, cairo_surface_t *surface, double scale)
    : surface_(surface), scale_(scale > 0 ? scale : 1) {}

// The Graphics was built on cr_, so it goes before the context is destroyed.
Picture::~Picture() {
  graphics_.reset();
  if (cr_)
    cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::shared_ptr<Picture> Picture::FromSurface(cairo_surface_t *surface, double scale) {
  return std::make_shared<Picture>(SurfaceTag{}, surface, scale);
}

std::shared_ptr<Picture> Picture::Open(const FolderItem &file) {
  if (file.IsEmpty())
    throw NilObjectException("Picture.Open: no file");
  if (!file.Exists() || file.IsFolder())
    throw IOException("the picture file " + file.NativePath() + " does not exist");
  auto pic = FromSurface(LoadSurface(file.NativePath()));
  if (EqualsCI(file.Extension(), "png")) {
    std::string stem = file.NameWithoutExtension();
    for (int s = 2; s <= 3; ++s) {
      FolderItem variant = file.Parent().Child(stem + "@" + std::to_string(s) + "x.png");
      if (variant.Exists() && !variant.IsFolder())
        pic->images_.push_back(FromSurface(LoadSurface(variant.NativePath()), s));
    }
  }
  return pic;
}

std::shared_ptr<Picture> Picture::OpenFilesFromApp(const std::vector<std::string> &names) {
  if (names.empty())
    return nullptr;
  FolderItem res = SpecialFolder::Resources();
  // Looks in the resources folder itself first, then in its "pictures" subfolder; an empty item
  // means the name is in neither.
  auto find = [&](const std::string &name) -> FolderItem {
    for (const FolderItem &f : {res.Child(name), res.Child("pictures").Child(name)})
      if (f.Exists() && !f.IsFolder())
        return f;
    return {};
  };
  FolderItem base = find(names[0]);
  if (base.IsEmpty())
    return nullptr;
  auto pic = FromSurface(LoadSurface(base.NativePath()));
  // Missing variants are skipped without an error. A name carrying no density gets its place in
  // the list: names[1] counts as 2x, names[2] as 3x, even when an earlier one was missing.
  for (size_t i = 1; i < names.size(); ++i) {
    FolderItem f = find(names[i]);
    if (!f.IsEmpty())
      pic->images_.push_back(
          FromSurface(LoadSurface(f.NativePath()), ScaleFromName(names[i], double(i + 1))));
  }
  return pic;
}

std::shared_ptr<Picture> Picture::FromImages(const std::vector<std::shared_ptr<Picture>> &images) {
  if (images.empty() || !images[0])
    return nullptr;
  // The surfaces are shared by reference, not copied, so later drawing into a source picture also
  // shows in the combined one.
  const auto &base = images[0];
  base->FlushGraphics();
  auto pic = FromSurface(cairo_surface_reference(base->surface_), base->scale_);
  int baseW = base->Width();
  for (size_t i = 1; i < images.size(); ++i) {
    if (!images[i])
      continue;
    images[i]->FlushGraphics();
    // The scale comes from the widths, not from the image's own scale_: 32 pixels over a base 16
    // points wide give 2.
    double s = cairo_image_surface_get_width(images[i]->surface_) / double(std::max(1, baseW));
    pic->images_.push_back(FromSurface(cairo_surface_reference(images[i]->surface_), s));
  }
  return pic;
}

namespace {
// Runs inside gdk_pixbuf_loader_write once the header has told the size. It only raises the flag;
// the feeding loop in FromData sees it and stops.
void RefuseHugeSize(GdkPixbufLoader *, gint width, gint height, gpointer tooLarge) {
  if (width > Picture::MaxSide || height > Picture::MaxSide)
    *static_cast<bool *>(tooLarge) = true;
}
} // namespace

std::shared_ptr<Picture> Picture::FromData(const std::string &bytes) {
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
  bool tooLarge = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(RefuseHugeSize), &tooLarge);
  // Fed in slices, so that a picture announcing a huge size is dropped before it is decoded.
  bool ok = true;
  const size_t slice = 16384;
  for (size_t at = 0; ok && !tooLarge && at < bytes.size(); at += slice)
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(bytes.data()) + at,
                                 std::min(slice, bytes.size() - at), nullptr);
  // The close call stands first so that it runs even after a failed write: a loader has to be
  // closed before its last reference goes.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok && !tooLarge;
  // The pixbuf belongs to the loader, so it is copied into a surface before the loader is released
  // and is not released itself.
  GdkPixbuf *pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::shared_ptr<Picture> pic;
  if (pb)
    pic = FromSurface(SurfaceFromPixbuf(pb));
  g_object_unref(loader);
  return pic;
}

// Pixels over scale, rounded to the nearest point: 33 pixels at scale 2 are 16.5 and give 17.
int Picture::Width() const {
  return static_cast<int>(std::lround(cairo_image_surface_get_width(surface_) / scale_));
}

int Picture::Height() const {
  return static_cast<int>(std::lround(cairo_image_surface_get_height(surface_) / scale_));
}

// The context is made on first use and kept until the picture dies. Its scaling lets callers draw
// in points: at scale 2, x = 10 lands on pixel 20.
platform::Graphics &Picture::Graphics() {
  if (!graphics_) {
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale_, scale_);
    graphics_ = std::make_unique<platform::Graphics>(cr_, Width(), Height());
  }
  return *graphics_;
}

void Picture::FlushGraphics() const {
  cairo_surface_flush(surface_);
}

// Index 0 needs shared_from_this, so the picture must be owned by a shared_ptr. The others sit one
// place lower in images_, which makes index == images_.size() the last valid one.
std::shared_ptr<Picture> Picture::ImageAt(size_t index) {
  if (index == 0)
    return shared_from_this();
  if (index > images_.size())
    throw OutOfBoundsException("Picture.ImageAt " + std::to_string(index) + " of " +
                               std::to_string(ImageCount()));
  return images_[index - 1];
}

// Picks the smallest scale that is not below the one asked for. With images at 1, 2 and 3, a
// request for 1.5 gives 2; a request for 4 leaves bestScale at 1e9 and gives the largest, 3. The
// 1e-6 absorbs rounding in computed scales.
std::shared_ptr<Picture> Picture::BestImageForScale(double scale) {
  std::shared_ptr<Picture> best = shared_from_this(), largest = best;
  double bestScale = 1e9;
  for (size_t i = 0; i < ImageCount(); ++i) {
    auto img = ImageAt(i);
    if (img->scale_ > largest->scale_)
      largest = img;
    if (img->scale_ + 1e-6 >= scale && img->scale_ < bestScale) {
      bestScale = img->scale_;
      best = img;
    }
  }
  return bestScale < 1e9 ? best : largest;
}

void Picture::Save(const FolderItem &file, Formats format, int quality) const {
  if (file.IsEmpty())
    throw NilObjectException("Picture.Save: no file");
  std::string bytes;
  // Encoding finishes before the file is touched, so a picture that cannot be encoded leaves it
  // alone. The catch only adds the path to the message.
  try {
    bytes = ToData(format, quality);
  } catch (const IOException &e) {
    throw IOException("cannot write the picture " + file.NativePath() + ": " + e.what());
  }
  WriteFileAtomically(file, bytes);
}

std::string Picture::ToData(Formats format, int quality) const {
  FlushGraphics();
  std::string out;
  if (format == Formats::PNG)
    return EncodePNG(surface_);
  if (format == Formats::GIF)
    return EncodeGIF(surface_);
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  GdkPixbuf *pb = gdk_pixbuf_get_from_surface(surface_, 0, 0, w, h);
  gchar *buf = nullptr;
  gsize len = 0;
  GError *err = nullptr;
  gboolean ok = FALSE;
  if (pb) {
    if (format == Formats::JPEG) {
      // Negative values become 90 and those above 100 are capped, so -1 gives "90" and 150 gives
      // "100".
      std::string q = std::to_string(quality < 0 ? 90 : std::min(quality, 100));
      ok = gdk_pixbuf_save_to_buffer(pb, &buf, &len, "jpeg", &err, "quality", q.c_str(), nullptr);
    } else {
      ok = gdk_pixbuf_save_to_buffer(pb, &buf, &len, format == Formats::TIFF ? "tiff" : "bmp", &err,
                                     nullptr);
    }
    g_object_unref(pb);
  }
  // A null pixbuf also ends here, with ok still FALSE and no GError, hence the message of its own.
  if (!ok) {
    std::string msg = err ? err->message : "no pixel data";
    if (err)
      g_error_free(err);
    throw IOException("cannot encode the picture: " + msg);
  }
  out.assign(buf, len);
  g_free(buf);
  return out;
}

std::shared_ptr<Picture> Picture::Create(int width, int height, int depth) {
  if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
    throw OutOfBoundsException("a picture of " + std::to_string(width) + " x " +
                               std::to_string(height) + " cannot be made");
  if (depth < 0)
    throw InvalidArgumentException("no pictures of depth " + std::to_string(depth));
  if (depth == 0)
    return std::make_shared<Picture>(width, height);
  // Cairo keeps opaque pictures as 24-bit colour in 32-bit words, black when made.
  return FromSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

int Picture::ScreenColorDepth() {
  GdkScreen *screen = gdk_screen_get_default();
  GdkVisual *visual = screen ? gdk_screen_get_system_visual(screen) : nullptr;
  return visual ? gdk_visual_get_depth(visual) : 24;
}

bool Picture::HasAlphaChannel() const {
  return cairo_image_surface_get_format(surface_) != CAIRO_FORMAT_RGB24;
}

// Coordinates are surface pixels, not points, so on a 2x image they run to about twice Width().
// The Color returned counts alpha the other way from cairo: 0 is opaque, 255 clear.
Color Picture::PixelAt(int x, int y) const {
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  if (x < 0 || y < 0 || x >= w || y >= h)
    throw OutOfBoundsException("Picture.PixelAt " + std::to_string(x) + "," + std::to_string(y));
  FlushGraphics();
  const unsigned char *data = cairo_image_surface_get_data(surface_);
  uint32_t px = *reinterpret_cast<const uint32_t *>(
      data + y * cairo_image_surface_get_stride(surface_) + x * 4);
  int a = (px >> 24) & 0xff, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
  // The top byte of an RGB24 pixel is unused and may hold anything.
  if (!HasAlphaChannel())
    a = 255;
  // A fully clear pixel has no colour left to recover, and the divisions below would be by zero.
  if (a == 0)
    return Color(0, 0, 0, 255);
  // Undoes the premultiplication with rounding: a stored red of 64 at a = 128 gives (16320 + 64) /
  // 128 = 128.
  if (a < 255) {
    r = std::min(255, (r * 255 + a / 2) / a);
    g = std::min(255, (g * 255 + a / 2) / a);
    b = std::min(255, (b * 255 + a / 2) / a);
  }
  return Color(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
               static_cast<uint8_t>(255 - a));
}

// Replaces the pixel rather than blending over it. Without an alpha channel the colour's Alpha is
// ignored.
void Picture::SetPixelAt(int x, int y, const Color &c) {
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  if (x < 0 || y < 0 || x >= w || y >= h)
    throw OutOfBoundsException("Picture.SetPixelAt " + std::to_string(x) + "," + std::to_string(y));
  FlushGraphics();
  unsigned char *data = cairo_image_surface_get_data(surface_);
  // Turns the clearness into cairo's opacity and premultiplies: Red 128 with Alpha 127 gives a =
  // 128 and a stored red of 128 * 128 / 255 = 64, which PixelAt reads back as 128.
  int a = HasAlphaChannel() ? 255 - c.Alpha : 255;
  uint32_t px = (uint32_t(a) << 24) | (uint32_t(c.Red * a / 255) << 16) |
                (uint32_t(c.Green * a / 255) << 8) | uint32_t(c.Blue * a / 255);
  *reinterpret_cast<uint32_t *>(data + y * cairo_image_surface_get_stride(surface_) + x * 4) = px;
  // Cairo must be told of pixels changed behind its back, or it may go on using what it cached.
  cairo_surface_mark_dirty(surface_);
}

// Works pixel by pixel and keeps the scale, so the mask has the pixel size ApplyMask asks for.
std::shared_ptr<Picture> Picture::CopyMask() const {
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  auto mask = FromSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), scale_);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t g = PixelAt(x, y).Alpha; // 0 where opaque: black
      mask->SetPixelAt(x, y, Color(g, g, g));
    }
  return mask;
}

// Sizes are compared in pixels, whatever the two scales are. The mask multiplies the opacity
// already there, so it can make a pixel clearer but never more opaque.
void Picture::ApplyMask(const Picture &mask) {
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  if (cairo_image_surface_get_width(mask.surface_) != w ||
      cairo_image_surface_get_height(mask.surface_) != h)
    throw InvalidArgumentException("Picture.ApplyMask: the mask has another size");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color m = mask.PixelAt(x, y);
      Color c = PixelAt(x, y);
      // With c.Alpha 127 and grey 127 the opacity is 128 * 128 / 255 = 64, stored as Alpha 191. A
      // fully clear mask pixel reads as black and so changes nothing.
      int grey = (m.Red + m.Green + m.Blue) / 3;
      if (c.Alpha == 255)
        c = Color(0, 0, 0, 255);
      // The mask's grey becomes the clearness: white is fully clear.
      int opacity = (255 - c.Alpha) * (255 - grey) / 255;
      SetPixelAt(x, y, Color(c.Red, c.Green, c.Blue, static_cast<uint8_t>(255 - opacity)));
    }
}

} // namespace platform
