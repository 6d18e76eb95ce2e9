/*
 * Checks pictures from drawing to storage: tests paint into a picture through its Graphics and
 * read single pixels back, or send it through a file or a block of data and compare what returns.
 * In a Color, Alpha counts transparency, so 0 is opaque and 255 fully clear. Solid supplies plain
 * test pictures, LoaderPixels and PicturePixels give whole surfaces as bytes for exact comparison,
 * and BmpHeader builds data that claims a given size. Files are written to temporary folders; the
 * PNG comparison also reads the shipped pictures.
 */
#include "platform/gui/Picture.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PictureCodecs.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/SpecialFolder.h"

using namespace platform;

namespace {

// Relies on Graphics() keeping its state between calls: the colour set through the first call is
// the one the second call fills with.
std::shared_ptr<Picture> Solid(int w, int h, const Color &c) {
  auto p = std::make_shared<Picture>(w, h);
  p->Graphics().SetDrawingColor(c);
  p->Graphics().FillRectangle(0, 0, w, h);
  return p;
}

TEST(PictureTest, NewPicturesAreClearAndDrawingFillsPixels) {
  Picture p(20, 10);
  EXPECT_EQ(p.Width(), 20);
  EXPECT_EQ(p.Height(), 10);
  EXPECT_EQ(p.PixelAt(3, 3).Alpha, 255) << "a new picture is fully clear";
  Graphics &g = p.Graphics();
  g.SetDrawingColor(Color(255, 0, 0));
  g.FillRectangle(0, 0, 10, 10);
  g.SetDrawingColor(Color(0, 0, 255, 128)); // about half clear
  g.FillRectangle(10, 0, 10, 10);
  EXPECT_EQ(p.PixelAt(5, 5), Color(255, 0, 0));
  Color half = p.PixelAt(15, 5);
  // The surface holds colours multiplied by their opacity in 8 bits, so a half-clear colour comes
  // back only to within rounding.
  EXPECT_NEAR(half.Alpha, 128, 2);
  EXPECT_NEAR(half.Blue, 255, 2);
  // Columns run from 0 to Width() - 1, so 20 is the first one outside on the right.
  EXPECT_THROW(p.PixelAt(20, 0), OutOfBoundsException);
  EXPECT_THROW(p.PixelAt(-1, 0), OutOfBoundsException);
  p.SetPixelAt(0, 9, Color(1, 2, 3));
  EXPECT_EQ(p.PixelAt(0, 9), Color(1, 2, 3));
}

TEST(PictureTest, ShapesClipsAndStates) {
  Picture p(40, 40);
  Graphics &g = p.Graphics();
  g.SetDrawingColor(Color(0, 0, 0));
  g.SaveState();
  // The clip is set before the translation, so it stays at x 0 to 20 while the fill moves to 5 to
  // 45. Only 5 to 20 turns green, which is why x = 2 and x = 25 must still be clear.
  g.ClipToRectangle(0, 0, 20, 40);
  g.Translate(5, 0);
  g.SetDrawingColor(Color(0, 255, 0));
  g.FillRectangle(0, 0, 40, 10); // clipped at x = 20
  g.RestoreState();
  EXPECT_EQ(g.DrawingColor(), Color(0, 0, 0)) << "RestoreState brings the colour back";
  EXPECT_EQ(p.PixelAt(2, 5).Alpha, 255) << "translated past x = 2";
  EXPECT_EQ(p.PixelAt(10, 5), Color(0, 255, 0));
  EXPECT_EQ(p.PixelAt(25, 5).Alpha, 255) << "clipped";
  g.RestoreState(); // nothing saved: nothing happens

  g.SetPenSize(1);
  g.DrawLine(0, 20, 39, 20);
  EXPECT_EQ(p.PixelAt(30, 20), Color(0, 0, 0));
  EXPECT_EQ(p.PixelAt(30, 21).Alpha, 255) << "a 1-point line is one pixel high";
  g.DrawRectangle(0, 25, 10, 10);
  EXPECT_EQ(p.PixelAt(0, 30), Color(0, 0, 0));
  EXPECT_EQ(p.PixelAt(5, 30).Alpha, 255) << "DrawRectangle leaves the inside";
  // The oval's box spans x 20 to 34 and y 25 to 39, so (27, 32) is its centre and (20, 25) its
  // corner.
  g.FillOval(20, 25, 14, 14);
  EXPECT_EQ(p.PixelAt(27, 32), Color(0, 0, 0));
  EXPECT_EQ(p.PixelAt(20, 25).Alpha, 255) << "an oval misses its corners";
  g.ClearRectangle(0, 0, 40, 40);
  EXPECT_EQ(p.PixelAt(27, 32).Alpha, 255);
}

TEST(PictureTest, TextMetricsAndDrawing) {
  Picture p(200, 40);
  Graphics &g = p.Graphics();
  g.SetFontSize(16);
  double ascent = g.TextAscent();
  double h = g.TextHeight();
  EXPECT_GT(ascent, 8);
  EXPECT_GT(h, ascent);
  double w1 = g.TextWidth("ab"), w2 = g.TextWidth("abab");
  EXPECT_GT(w1, 0);
  // The 2 leaves room for rounding and for kerning where the two halves meet.
  EXPECT_NEAR(w2, 2 * w1, 2);
  g.SetBold(true);
  // Bold need not be wider, only not narrower; the 0.01 lets equal widths pass.
  EXPECT_GT(g.TextWidth("abab"), w2 - 0.01);
  // h is the height of one line, taken before bold was set; the text must wrap to about two such
  // lines or more.
  EXPECT_GT(g.TextHeight("one two three four five", 40), 2 * h - 1) << "wrapping adds lines";

  g.SetDrawingColor(Color(0, 0, 0));
  g.DrawText("Hg", 10, 30); // baseline at y = 30
  // Ink is a pixel more than half opaque. The descent is h - ascent: with a height of 19 and an
  // ascent of 15, ink would be an error only past row 35, so the tail of the "g" just under the
  // baseline is not counted.
  int inkAbove = 0, inkBelowDescent = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (p.PixelAt(x, y).Alpha < 128) {
        if (y < 30)
          ++inkAbove;
        if (y > 30 + (h - ascent) + 1)
          ++inkBelowDescent;
      }
  EXPECT_GT(inkAbove, 10) << "the text sits on its baseline";
  EXPECT_EQ(inkBelowDescent, 0);
}

// The interface's own face is Liberation Sans (the layouts were drawn for its widths) whatever the
// desktop's sans font is, but a face asked for by name is that face: here the code font, which
// is monospaced ("iiii" as wide as "WWWW"), where the interface face is not.
TEST(PictureTest, TheInterfaceFaceIsLiberationSansAndANamedFaceIsItself) {
  ::testing::InitRuntimeOnce();
  Picture p(10, 10);
  Graphics &g = p.Graphics();
  g.SetFontSize(14);
  // Gives the widths of a narrow and a wide text in one face. The face stays set on g afterwards,
  // so each call names its own before measuring.
  auto widths = [&](const std::string &face) {
    g.SetFontName(face);
    return std::pair(g.TextWidth("iiii"), g.TextWidth("WWWW"));
  };
  auto system = widths("System"), liberation = widths("Liberation Sans");
  EXPECT_EQ(system, liberation);
  EXPECT_LT(system.first * 2, system.second);
  auto code = widths("Fira Code");
  // Rules out widths of nothing, which would also pass as equal in the next check.
  EXPECT_GT(code.first, 10);
  EXPECT_NEAR(code.first, code.second, 0.5) << "Fira Code, not the interface face";
}

TEST(PictureTest, DrawPictureScalesAndCuts) {
  auto src = std::make_shared<Picture>(4, 4);
  src->Graphics().SetDrawingColor(Color(255, 0, 0));
  src->Graphics().FillRectangle(0, 0, 2, 4);
  src->Graphics().SetDrawingColor(Color(0, 0, 255));
  src->Graphics().FillRectangle(2, 0, 2, 4);
  Picture dst(40, 20);
  // Each source pixel becomes 5 wide, so the colours meet at x = 10. The pixels read at 4 and 16
  // lie well away from there, where smoothing may mix them.
  dst.Graphics().DrawPicture(*src, 0, 0, 20, 20);
  EXPECT_EQ(dst.PixelAt(4, 10), Color(255, 0, 0));
  EXPECT_EQ(dst.PixelAt(16, 10), Color(0, 0, 255));
  // Only the blue half of the source, into 20..40.
  dst.Graphics().DrawPicture(*src, 20, 0, 20, 20, 2, 0, 2, 4);
  // Close to the left edge of the cut, so red would show here if the whole source were drawn or
  // its neighbouring red column blended in.
  EXPECT_EQ(dst.PixelAt(22, 10), Color(0, 0, 255));
}

TEST(PictureTest, SaveAndOpenKeepPixelsAndTransparency) {
  ::testing::TempFolder tmp;
  auto p = Solid(8, 6, Color(10, 20, 30));
  p->SetPixelAt(0, 0, Color(0, 0, 0, 255));
  p->Save(tmp.Child("a.png"));
  auto back = Picture::Open(tmp.Child("a.png"));
  EXPECT_EQ(back->Width(), 8);
  EXPECT_EQ(back->PixelAt(3, 3), Color(10, 20, 30));
  EXPECT_EQ(back->PixelAt(0, 0).Alpha, 255);

  p->Save(tmp.Child("a.jpg"), Picture::Formats::JPEG);
  auto jpg = Picture::Open(tmp.Child("a.jpg"));
  // JPEG is lossy, so the colour is checked only to within 8, and away from the corner that was
  // made clear.
  EXPECT_NEAR(jpg->PixelAt(4, 3).Red, 10, 8);

  auto fromData = Picture::FromData(p->ToData());
  ASSERT_TRUE(fromData);
  EXPECT_EQ(fromData->PixelAt(3, 3), Color(10, 20, 30));
  // Data that cannot be read gives nullptr, whereas Open throws for a file that is missing or
  // unreadable.
  EXPECT_EQ(Picture::FromData("not a picture"), nullptr);

  EXPECT_THROW(Picture::Open(tmp.Child("missing.png")), IOException);
  platform::FolderItem junk = tmp.Child("junk.png");
  {
    FILE *f = fopen(junk.NativePath().c_str(), "w");
    fputs("junk", f);
    fclose(f);
  }
  EXPECT_THROW(Picture::Open(junk), IOException);
  EXPECT_THROW(p->Save(tmp.Child("no/such/folder/x.png")), IOException);
}

// The pixels of a file as the toolkit's picture loader gives them, premultiplied in a surface.
std::string LoaderPixels(const FolderItem &file, int &width, int &height) {
  GdkPixbuf *pb = gdk_pixbuf_new_from_file(file.NativePath().c_str(), nullptr);
  // An empty result means the file could not be loaded; width and height are then left as they
  // were, so the caller checks for it first.
  if (!pb)
    return {};
  width = gdk_pixbuf_get_width(pb);
  height = gdk_pixbuf_get_height(pb);
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *cr = cairo_create(s);
  // Painting through cairo turns the loader's plain colours into the premultiplied form a
  // Picture's surface has, so the bytes can be compared directly.
  gdk_cairo_set_source_pixbuf(cr, pb, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  g_object_unref(pb);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  // The bytes are copied out before the surface is destroyed, as its memory goes with it.
  std::string bytes(reinterpret_cast<const char *>(cairo_image_surface_get_data(s)),
                    static_cast<size_t>(stride) * height);
  cairo_surface_destroy(s);
  return bytes;
}

// The counterpart of LoaderPixels for an open picture. The format is checked because the bytes
// compare only if both sides are ARGB32. The surface is borrowed from the picture and not
// destroyed here.
std::string PicturePixels(const Picture &p) {
  cairo_surface_t *s = p.Surface();
  cairo_surface_flush(s);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
  return std::string(reinterpret_cast<const char *>(cairo_image_surface_get_data(s)),
                     static_cast<size_t>(cairo_image_surface_get_stride(s)) * p.Height());
}

// PNG files are read by the drawing library where it can: each shipped picture, and files of
// every transparency, come out exactly as the picture loader gives them; a PNG of another kind
// (no alpha) still opens, and a damaged one still fails.
TEST(PictureTest, PngFilesOpenWithTheLoadersExactPixels) {
  ::testing::TempFolder tmp;
  std::vector<FolderItem> files;
  // Every alpha level over changing colours, saved as 8-bit RGBA.
  GdkPixbuf *levels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 256, 3);
  guchar *px = gdk_pixbuf_get_pixels(levels);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 256; ++x) {
      // Rows are found by the row stride in bytes, as a pixbuf may pad them; a pixel takes 4
      // bytes.
      guchar *p = px + y * gdk_pixbuf_get_rowstride(levels) + x * 4;
      p[0] = static_cast<guchar>(255 - x);
      // The cast wraps at 256: x = 100 and y = 1 give 750, stored as 238.
      p[1] = static_cast<guchar>(x * 7 + y * 50);
      p[2] = static_cast<guchar>(y * 120);
      // A pixbuf's alpha is opacity, the reverse of Color's: column 0 is fully clear, column 255
      // opaque.
      p[3] = static_cast<guchar>(x);
    }
  files.push_back(tmp.Child("levels.png"));
  ASSERT_TRUE(gdk_pixbuf_save(levels, files.back().NativePath().c_str(), "png", nullptr, nullptr));
  GdkPixbuf *opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 5, 4);
  gdk_pixbuf_fill(opaque, 0x3366ccff);
  files.push_back(tmp.Child("opaque.png"));
  ASSERT_TRUE(gdk_pixbuf_save(opaque, files.back().NativePath().c_str(), "png", nullptr, nullptr));
  g_object_unref(levels);
  g_object_unref(opaque);
  for (const FolderItem &f : SpecialFolder::Resources().Child("pictures").Children())
    if (EqualsCI(f.Extension(), "png"))
      files.push_back(f);
  // Two files were made above, so at least 49 must come from the resources; otherwise an empty or
  // misplaced folder would let the loop pass having compared almost nothing.
  ASSERT_GT(files.size(), 50u);
  for (const FolderItem &f : files) {
    int w = 0, h = 0;
    const std::string expected = LoaderPixels(f, w, h);
    ASSERT_FALSE(expected.empty()) << f.Name();
    auto pic = Picture::Open(f);
    ASSERT_TRUE(pic) << f.Name();
    EXPECT_EQ(pic->Width(), w) << f.Name();
    EXPECT_EQ(pic->Height(), h) << f.Name();
    // Compared inside EXPECT_TRUE, so a mismatch names the file instead of printing all its bytes.
    EXPECT_TRUE(PicturePixels(*pic) == expected) << f.Name();
  }
  // A plain PNG's header on damaged data.
  std::string bytes = ReadFileBytes(files.front());
  FolderItem cut = tmp.Child("cut.png");
  // Half of levels.png keeps the signature and header whole while the pixel data stops short, so
  // the failure must come from reading the pixels.
  WriteFileAtomically(cut, bytes.substr(0, bytes.size() / 2));
  EXPECT_THROW(Picture::Open(cut), IOException);
}

TEST(PictureTest, DensityVariantsBesideAPngAreItsImages) {
  ::testing::TempFolder tmp;
  Solid(4, 4, Color(255, 0, 0))->Save(tmp.Child("icon.png"));
  Solid(8, 8, Color(0, 255, 0))->Save(tmp.Child("icon@2x.png"));
  Solid(12, 12, Color(0, 0, 255))->Save(tmp.Child("icon@3x.png"));
  auto pic = Picture::Open(tmp.Child("icon.png"));
  // Only icon.png is opened; the other two are found by their names and follow it in order of
  // density, at indexes 1 and 2.
  ASSERT_EQ(pic->ImageCount(), 3u);
  EXPECT_EQ(pic->Width(), 4);
  EXPECT_EQ(pic->ImageAt(1)->Width(), 4) << "a @2x image has the same size in points";
  EXPECT_EQ(pic->ImageAt(1)->ScaleFactor(), 2);
  EXPECT_EQ(pic->BestImageForScale(1), pic);
  EXPECT_EQ(pic->BestImageForScale(2), pic->ImageAt(1));
  EXPECT_EQ(pic->BestImageForScale(1.5), pic->ImageAt(1)) << "the next larger";
  EXPECT_EQ(pic->BestImageForScale(4), pic->ImageAt(2)) << "else the largest";
  EXPECT_THROW(pic->ImageAt(3), OutOfBoundsException);

  // Drawn at twice its size, the @2x pixels are used.
  Picture big(16, 16);
  big.Graphics().DrawPicture(*pic, 0, 0, 8, 8);
  EXPECT_EQ(big.PixelAt(4, 4), Color(0, 255, 0));

  Solid(4, 4, Color(1, 1, 1))->Save(tmp.Child("plain.png"));
  // The folder still holds the icon variants, so a count of one shows that variants are matched by
  // the picture's own name.
  EXPECT_EQ(Picture::Open(tmp.Child("plain.png"))->ImageCount(), 1u);
}

TEST(PictureTest, OpenFilesFromAppReadsTheResourcesFolder) {
  ::testing::TempFolder res;
  ::testing::ScopedEnv env("ZENTAVO_RESOURCES", res.Path());
  res.Child("pictures").CreateFolder();
  Solid(4, 4, Color(255, 0, 0))->Save(res.Child("pictures").Child("save.png"));
  Solid(8, 8, Color(0, 255, 0))->Save(res.Child("pictures").Child("save@2x.png"));
  auto pic = Picture::OpenFilesFromApp({"save.png", "save@2x.png", "save@3x.png"});
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->ImageCount(), 2u) << "a missing variant is left out";
  // PixelAt counts the image's own pixels: (6, 6) exists in the 8-pixel variant but lies outside
  // the 4 pixels of save.png.
  EXPECT_EQ(pic->BestImageForScale(2)->PixelAt(6, 6), Color(0, 255, 0));
  EXPECT_EQ(Picture::OpenFilesFromApp({"nothere.png"}), nullptr);
  // Placed in the resources folder itself, not in pictures, so both places are searched. A file
  // that is found but unreadable throws, while one that is not found is merely skipped.
  FILE *f = fopen(res.Child("broken.png").NativePath().c_str(), "w");
  fputs("x", f);
  fclose(f);
  EXPECT_THROW(Picture::OpenFilesFromApp({"broken.png"}), IOException);
}

TEST(PictureTest, MasksTurnGreyIntoTransparency) {
  auto p = Solid(2, 1, Color(200, 100, 50));
  Picture mask(2, 1);
  mask.SetPixelAt(0, 0, Color(0, 0, 0));       // opaque
  mask.SetPixelAt(1, 0, Color(255, 255, 255)); // clear
  // The grey of each mask pixel becomes the transparency of the picture's pixel at the same place:
  // black gives Alpha 0, white gives 255. CopyMask below goes the other way, and a mask of another
  // size is refused.
  p->ApplyMask(mask);
  EXPECT_EQ(p->PixelAt(0, 0), Color(200, 100, 50));
  EXPECT_EQ(p->PixelAt(1, 0).Alpha, 255);
  auto copy = p->CopyMask();
  EXPECT_EQ(copy->PixelAt(0, 0), Color(0, 0, 0));
  EXPECT_EQ(copy->PixelAt(1, 0), Color(255, 255, 255));
  Picture wrong(3, 3);
  EXPECT_THROW(p->ApplyMask(wrong), InvalidArgumentException);
}

} // namespace

namespace {

// A BMP header of a 24-bit picture of width x height, with no pixel data after it.
std::string BmpHeader(int32_t width, int32_t height) {
  std::string h(54, '\0');
  // BMP numbers are stored low byte first: 40000, or 0x9c40, is written as 40 9c 00 00.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      h[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  h[0] = 'B', h[1] = 'M';
  put32(2, 54 + 3 * static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
  // Pixel data begins at 54, after the 14-byte file header and the 40-byte information header
  // whose size comes next.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  h[28] = 24;
  return h;
}

TEST(PictureTest, OpaqueAndClearPicturesOfCheckedSizes) {
  auto clear = Picture::Create(3, 2);
  EXPECT_TRUE(clear->HasAlphaChannel());
  EXPECT_EQ(clear->PixelAt(1, 1).Alpha, 255);
  // Giving a colour depth makes the picture opaque, and so black at first instead of clear.
  auto opaque = Picture::Create(3, 2, Picture::ScreenColorDepth());
  EXPECT_FALSE(opaque->HasAlphaChannel());
  EXPECT_EQ(opaque->PixelAt(1, 1), Color(0, 0, 0));
  opaque->SetPixelAt(0, 0, Color(10, 20, 30, 200)); // no alpha to keep
  EXPECT_EQ(opaque->PixelAt(0, 0), Color(10, 20, 30));
  EXPECT_GT(Picture::ScreenColorDepth(), 0);
  // Create refuses a side below one, where the constructor would raise it to one.
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {32768, 1}, {1, 40000}, {-1, 5}})
    EXPECT_THROW(Picture::Create(w, h), OutOfBoundsException) << w << " x " << h;
  EXPECT_NO_THROW(Picture::Create(32767, 1));
  EXPECT_THROW(Picture::Create(2, 2, -1), InvalidArgumentException);
}

TEST(PictureTest, TiffAndGifDataReadBack) {
  auto p = Solid(12, 10, Color(200, 30, 40));
  p->SetPixelAt(1, 1, Color(0, 90, 250));
  for (auto format : {Picture::Formats::TIFF, Picture::Formats::GIF, Picture::Formats::BMP}) {
    auto back = Picture::FromData(p->ToData(format));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 12);
    // Exact colours can be asked for even of GIF, as two colours fit easily in its palette of 256.
    EXPECT_EQ(back->PixelAt(5, 5), Color(200, 30, 40));
    EXPECT_EQ(back->PixelAt(1, 1), Color(0, 90, 250));
  }
  // Reading back alone would not show that the data is in the format asked for; its signature
  // does.
  EXPECT_EQ(p->ToData(Picture::Formats::GIF).substr(0, 3), "GIF");
}

TEST(PictureTest, QuantiserKeepsFewColoursAndMapsManyToNearLevels) {
  // The palette lists colours in order of first appearance, and the repeated third one reuses
  // index 0.
  auto few = QuantiseTo256({0x112233, 0x445566, 0x112233});
  EXPECT_EQ(few.palette, (std::vector<uint32_t>{0x112233, 0x445566}));
  EXPECT_EQ(few.indices, (std::vector<uint8_t>{0, 1, 0}));
  std::vector<uint32_t> many;
  // 300 distinct colours, more than the palette's 256 entries, so some have to share one.
  for (uint32_t i = 0; i < 300; ++i)
    many.push_back(i * 0x010203);
  many.push_back(0xFF0000);
  many.push_back(0xFFFFFF);
  auto q = QuantiseTo256(many);
  ASSERT_EQ(q.palette.size(), 256u);
  // Indexes 300 and 301 are the red and white added last; both must survive exactly, however full
  // the palette is.
  EXPECT_EQ(q.palette[q.indices[300]], 0xFF0000u);
  EXPECT_EQ(q.palette[q.indices[301]], 0xFFFFFFu);
  for (size_t i = 0; i < many.size(); ++i) {
    uint32_t a = many[i], b = q.palette[q.indices[i]];
    // Red, green and blue are compared one by one, each allowed to move by at most 43; bits above
    // the lowest 24, which the larger steps set, play no part.
    for (int shift : {16, 8, 0})
      EXPECT_LE(std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)), 43) << i;
  }
}

TEST(PictureTest, DataOfAHugePictureIsRefusedUnread) {
  // 40000 is above the largest side of 32767, tried once as width and once as height.
  EXPECT_EQ(Picture::FromData(BmpHeader(40000, 1)), nullptr);
  EXPECT_EQ(Picture::FromData(BmpHeader(1, 40000)), nullptr);
  // Two pixels take 6 bytes, and BMP rows are padded to a multiple of 4, hence 8. That this one
  // opens shows the header's form is readable, so the refusals above are not due to a malformed
  // header.
  std::string small = BmpHeader(2, 1) + std::string(8, '\x7f');
  auto ok = Picture::FromData(small);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->Width(), 2);
}

} // namespace
