#pragma once
// A bitmap with an alpha channel (a cairo image surface). A picture may stand for several
// images of one picture at different pixel densities (the "@2x"/"@3x" files beside a PNG):
// Width/Height are the base image's points, ImageAt(i) the representations, BestImageForScale
// the one to draw at a screen scale.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/GuiTypes.h"
#include "platform/io/FolderItem.h"

namespace platform {

class Graphics;

class Picture : public std::enable_shared_from_this<Picture> {
public:
  // TIFF through the pixbuf writer, GIF through giflib with up to 256 colours (exactly when
  // the picture has no more, else quantised to a fixed palette), no transparency.
  enum class Formats { PNG, JPEG, BMP, TIFF, GIF };

  // A transparent picture of width x height pixels (at least 1 x 1). A side above 32767, which
  // the framework refuses, fails with OutOfBoundsException.
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;

  // Reads a picture file (PNG, JPEG, BMP, GIF...) and, for a PNG, the "name@2x.png" and
  // "name@3x.png" files beside it when they exist. IOException when unreadable or no picture.
  static std::shared_ptr<Picture> Open(const FolderItem &file);
  // One picture for these files of the application's resources folder, the first the base and
  // the next its @2x and @3x images. nullptr when the base file does not exist; IOException when
  // a file exists but is no picture.
  static std::shared_ptr<Picture> OpenFilesFromApp(const std::vector<std::string> &names);
  // The pictures given, the first the base image, as one picture.
  static std::shared_ptr<Picture> FromImages(const std::vector<std::shared_ptr<Picture>> &images);
  // From the bytes of a picture file; nullptr when they are no picture or one larger than
  // MaxSide on a side.
  static std::shared_ptr<Picture> FromData(const std::string &bytes);
  static constexpr int MaxSide = 32767;
  // A new picture that is transparent (depth 0, with an alpha channel) or opaque black without
  // an alpha channel (any screen depth above 0, kept as 24-bit colour). OutOfBoundsException
  // for a side outside 1..MaxSide, InvalidArgumentException for a negative depth.
  static std::shared_ptr<Picture> Create(int width, int height, int depth = 0);
  // The colour depth of the main screen's visual (24 without a display).
  static int ScreenColorDepth();
  bool HasAlphaChannel() const;

  int Width() const; // points of the base image
  int Height() const;
  double ScaleFactor() const { return scale_; } // pixels per point of this image
  platform::Graphics &Graphics();

  size_t ImageCount() const { return 1 + images_.size(); }
  // Representation i (0: the base, which is this picture itself when it has no others).
  std::shared_ptr<Picture> ImageAt(size_t index);
  // The representation made for scale, else the next larger, else the largest.
  std::shared_ptr<Picture> BestImageForScale(double scale);

  // IOException on failure. The file is written beside its place and renamed over it, so a
  // failed save leaves an existing file as it was. The quality (0..100, JPEG only; -1 the
  // encoder's default) is ignored by the other formats.
  void Save(const FolderItem &file, Formats format = Formats::PNG, int quality = -1) const;
  std::string ToData(Formats format = Formats::PNG, int quality = -1) const;

  Color PixelAt(int x, int y) const; // OutOfBoundsException outside
  void SetPixelAt(int x, int y, const Color &c);
  // The alpha as a grey picture: black where opaque, white where transparent.
  std::shared_ptr<Picture> CopyMask() const;
  // Sets the alpha from a grey mask of the same size (black opaque, white clear).
  void ApplyMask(const Picture &mask);

  // Internal: the surface of this image (pixel size Width()*ScaleFactor()).
  cairo_surface_t *Surface() const { return surface_; }
  static std::shared_ptr<Picture> FromSurface(cairo_surface_t *surface, double scale = 1);

private:
  struct SurfaceTag {};

public:
  Picture(SurfaceTag, cairo_surface_t *surface, double scale);

private:
  void FlushGraphics() const;
  cairo_surface_t *surface_ = nullptr;
  double scale_ = 1;
  std::unique_ptr<platform::Graphics> graphics_;
  cairo_t *cr_ = nullptr;
  std::vector<std::shared_ptr<Picture>> images_; // the representations after the base
};

} // namespace platform
