/*
 * Encodes cairo image surfaces as PNG or GIF bytes in memory. Both encoders take their pixels from
 * ForEachPixel, which undoes cairo's premultiplication, and hand the library a callback that
 * appends its output to a string; the GIF path first reduces the colours with QuantiseTo256.
 * Library failures end as IOException: giflib's through return codes, libpng's through a jump back
 * into WritePng, which then returns false.
 */
#include "platform/gui/PictureCodecs.h"

#include <cairo.h>
#include <gif_lib.h>
#include <png.h>

#include <csetjmp>

#include <unordered_map>

#include "platform/core/Exceptions.h"

namespace platform {

// The first pass numbers colours as they appear and stops at the 257th distinct one; only then
// does the second pass overwrite the palette and all indices. Empty input gives an empty palette.
QuantisedPixels QuantiseTo256(const std::vector<uint32_t> &rgb) {
  QuantisedPixels q;
  q.indices.resize(rgb.size());
  std::unordered_map<uint32_t, uint8_t> seen;
  bool exact = true;
  for (size_t i = 0; i < rgb.size(); ++i) {
    auto it = seen.find(rgb[i]);
    if (it == seen.end()) {
      // Testing before inserting keeps the new index within 0..255, so it fits a byte.
      if (seen.size() == 256) {
        exact = false;
        break;
      }
      it = seen.emplace(rgb[i], static_cast<uint8_t>(seen.size())).first;
      q.palette.push_back(rgb[i]);
    }
    q.indices[i] = it->second;
  }
  if (exact)
    return q;
  q.palette.clear();
  for (uint32_t v = 0; v < 256; ++v) {
    // Index bits are rrrgggbb, each field stretched to 0..255: v = 227 (111 000 11) gives red 255,
    // green 0, blue 255.
    uint32_t r = (v >> 5) * 255 / 7, g = ((v >> 2) & 7) * 255 / 7, b = (v & 3) * 255 / 3;
    q.palette.push_back((r << 16) | (g << 8) | b);
  }
  for (size_t i = 0; i < rgb.size(); ++i) {
    uint32_t p = rgb[i];
    // Adding 127 rounds to the nearest level: red 100 gives 827 / 255 = 3, which the palette shows
    // as 109. The bit layout must stay that of the palette loop above.
    uint32_t r = (((p >> 16) & 0xff) * 7 + 127) / 255, g = (((p >> 8) & 0xff) * 7 + 127) / 255,
             b = ((p & 0xff) * 3 + 127) / 255;
    q.indices[i] = static_cast<uint8_t>((r << 5) | (g << 2) | b);
  }
  return q;
}

namespace {

// UserData is the string passed to EGifOpen. Returning the full length tells giflib that
// everything was written.
int AppendBytes(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<std::string *>(gif->UserData)
      ->append(reinterpret_cast<const char *>(data), static_cast<size_t>(length));
  return length;
}

[[noreturn]] void GifFailed(int error) {
  const char *why = GifErrorString(error);
  throw IOException(std::string("cannot encode the picture as GIF: ") + (why ? why : "unknown"));
}

// Calls visit(x, y, r, g, b, a) for every pixel with its colour as it shows (cairo keeps colours
// multiplied by their alpha); a picture without an alpha channel is opaque.
template <class Visit> void ForEachPixel(cairo_surface_t *surface, Visit visit) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  bool alpha = cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24;
  const unsigned char *data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < h; ++y) {
    const uint32_t *row = reinterpret_cast<const uint32_t *>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t px = row[x];
      uint32_t a = alpha ? px >> 24 : 255, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff,
               b = px & 0xff;
      // Alpha 0 is left out because it would divide by zero, and 255 because its colours are
      // already plain.
      if (a > 0 && a < 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      visit(x, y, r, g, b, a);
    }
  }
}

// Given to libpng twice, as the error pointer for PngError and as the output pointer for
// PngAppend.
struct PngSink {
  std::string *out;
  std::jmp_buf failed;
};

void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  static_cast<PngSink *>(png_get_io_ptr(png))
      ->out->append(reinterpret_cast<const char *>(data), length);
}

void PngFlush(png_structp) {}

// Libpng does not allow its error handler to return, so this jumps to the setjmp in WritePng.
[[noreturn]] void PngError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<PngSink *>(png_get_error_ptr(png))->failed, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so that the jump out of libpng skips no destructor.
bool WritePng(std::string *out, const unsigned char *rows, size_t rowBytes, int w, int h,
              bool alpha) {
  PngSink sink{out, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, PngError, PngWarning);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error comes back here with setjmp returning nonzero, so one branch cleans up
  // for both kinds of failure. It has to stand before the calls that write.
  if (!info || setjmp(sink.failed)) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &sink, PngAppend, PngFlush);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, rows + static_cast<size_t>(y) * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

} // namespace

std::string EncodePNG(cairo_surface_t *surface) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  bool alpha = cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24;
  size_t channels = alpha ? 4 : 3, rowBytes = channels * static_cast<size_t>(w);
  std::vector<unsigned char> rows(rowBytes * static_cast<size_t>(h));
  ForEachPixel(surface, [&](int x, int y, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Bytes are stored one by one as R, G, B and A, so the result does not depend on the machine's
    // byte order. Without alpha a pixel takes three bytes.
    unsigned char *dst = rows.data() + static_cast<size_t>(y) * rowBytes + channels * x;
    dst[0] = static_cast<unsigned char>(r);
    dst[1] = static_cast<unsigned char>(g);
    dst[2] = static_cast<unsigned char>(b);
    if (alpha)
      dst[3] = static_cast<unsigned char>(a);
  });
  std::string out;
  // The exception is thrown only after WritePng has returned, so rows and out are destroyed
  // normally.
  if (!WritePng(&out, rows.data(), rowBytes, w, h, alpha))
    throw IOException("cannot encode the picture as PNG");
  return out;
}

std::string EncodeGIF(cairo_surface_t *surface) {
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Fully clear pixels stay black: a GIF here has no transparency.
  ForEachPixel(surface, [&](int x, int y, uint32_t r, uint32_t g, uint32_t b, uint32_t) {
    rgb[static_cast<size_t>(y) * w + x] = (r << 16) | (g << 8) | b;
  });
  QuantisedPixels q = QuantiseTo256(rgb);
  // A GIF colour table needs a power of two of entries: 5 colours give bits = 3 and 8 entries, the
  // spare ones black. One colour still gets a table of 2.
  int bits = 1;
  while ((1u << bits) < q.palette.size())
    ++bits;
  std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < q.palette.size(); ++i)
    colours[i] = GifColorType{static_cast<GifByteType>(q.palette[i] >> 16),
                              static_cast<GifByteType>(q.palette[i] >> 8),
                              static_cast<GifByteType>(q.palette[i])};

  std::string out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, AppendBytes, &error);
  if (!gif)
    GifFailed(error);
  ColorMapObject *map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  bool ok = map && EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y)
    ok = EGifPutLine(gif, q.indices.data() + static_cast<size_t>(y) * w, w) == GIF_OK;
  // Read before closing, since EGifCloseFile frees gif.
  if (!ok)
    error = gif->Error;
  if (map)
    GifFreeMapObject(map);
  int closeError = 0;
  // Closing still writes the end of the file and can fail itself; an earlier error takes
  // precedence over this one.
  if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
    ok = false;
    error = closeError;
  }
  if (!ok)
    GifFailed(error);
  return out;
}

} // namespace platform
