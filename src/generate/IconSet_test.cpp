/*
 * Checks the scaled icon set, its cache and the icon file format by making pictures, writing into
 * temporary folders and decoding the results again. Many expected sizes, offsets and bytes are
 * spelled out as numbers, so a change of the layout shows up here. One test also runs icotool as
 * an outside reader, which must be installed for it to pass.
 */
#include "generate/IconSet.h"

#include <gtest/gtest.h>

#include "generate/GenerateTestSupport.h"
#include "generate/ICO.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "testing/TestSupport.h"

using platform::Picture;

namespace {

struct ThumbCase {
  int w, h, size, expectW, expectH;
};

TEST(IconSet, ThumbnailSidesAreCutTowardZero) {
  // 600 x 300 at 16 gives 16 x 8; 1000 x 333 at 1024 gives a height of 340.992, cut to 340; 2000 x
  // 1 falls back to the square.
  const ThumbCase cases[] = {
      {1024, 1024, 192, 192, 192}, {600, 300, 1024, 1024, 512}, {600, 300, 16, 16, 8},
      {600, 300, 32, 32, 16},      {300, 600, 374, 187, 374},   {1000, 333, 1024, 1024, 340},
      {1000, 333, 16, 16, 5},      {2000, 1, 16, 16, 16},       {16, 16, 1024, 1024, 1024},
      {512, 256, 192, 192, 96},
  };
  for (const auto &c : cases) {
    auto thumb = ThumbnailImage(gentest::FilledPicture(c.w, c.h), c.size);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Width(), c.expectW) << c.w << "x" << c.h << " at " << c.size;
    EXPECT_EQ(thumb->Height(), c.expectH) << c.w << "x" << c.h << " at " << c.size;
  }
  EXPECT_FALSE(ThumbnailImage(nullptr, 16));
  // The whole source is drawn into the copy: no empty border.
  auto thumb = ThumbnailImage(gentest::FilledPicture(600, 300), 16);
  EXPECT_EQ(thumb->PixelAt(15, 7), platform::Color(20, 120, 220));
  EXPECT_EQ(thumb->PixelAt(0, 0), platform::Color(20, 120, 220));
}

TEST(IconSet, WritesThirtyIconsAndAppIcoBesideTheFolder) {
  testing::TempFolder dir;
  auto img = dir.Child("img");
  img.CreateFolder();
  BuildAppIcons(gentest::FilledPicture(600, 300), img);
  EXPECT_EQ(img.Count(), 30u);
  for (const auto &row : IconTable()) {
    auto file = row.InParent ? dir.Child(std::string(row.Name)) : img.Child(std::string(row.Name));
    auto bytes = gentest::ReadFile(file.NativePath());
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << row.Name;
    auto picture = Picture::FromData(bytes);
    ASSERT_TRUE(picture) << row.Name;
    EXPECT_EQ(picture->Width(), row.Size) << row.Name;
    // The source is twice as wide as high, so each height is half the size with the fraction cut:
    // 87 gives 43.
    EXPECT_EQ(picture->Height(), row.Size / 2) << row.Name;
  }
}

TEST(IconSet, NoIconWritesNothingAndAMissingFolderFailsAtTheFirstRow) {
  testing::TempFolder dir;
  gentest::WriteFile(dir.Path() + "/keep", "x");
  BuildAppIcons(nullptr, dir.Child("img"));
  EXPECT_EQ(dir.Item().Count(), 1u);
  // The folder was never created, so the first row throws; the count of 1 afterwards shows that no
  // app.ico was left in the parent.
  EXPECT_THROW(BuildAppIcons(gentest::SquareIcon(), dir.Child("img")), platform::IOException);
  EXPECT_EQ(dir.Item().Count(), 1u);
}

TEST(IconSet, CacheRendersAgainOnlyWhenThePixelsChange) {
  IconSetCache cache;
  auto icon = gentest::SquareIcon(32);
  const std::string first = cache.Files(icon).at("img/slogo-16.png");
  EXPECT_EQ(cache.Files(icon).size(), 31u);
  const auto *kept = &cache.Files(icon).at("img/slogo-16.png");
  EXPECT_EQ(*kept, first);
  // The picture object and its sides stay the same, so only the pixel fingerprint can tell the
  // cache that the icon changed.
  icon->Graphics().SetDrawingColor(platform::Color(0, 255, 0));
  icon->Graphics().FillRectangle(0, 0, 32, 32);
  EXPECT_NE(cache.Files(icon).at("img/slogo-16.png"), first);
  EXPECT_TRUE(cache.Files(nullptr).empty());
}

// Reads four bytes, lowest first; the casts to uint8_t keep bytes above 0x7F from being
// sign-extended.
uint32_t Le32(const std::string &s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

TEST(ICO, LaysOutHeaderEntriesAndPngData) {
  ICO empty;
  // The explicit length is needed because the text holds zero bytes, and a plain literal would end
  // at the first of them.
  EXPECT_EQ(empty.Operator_convert(), std::string("\0\0\1\0\0\0", 6));

  ICO icon;
  auto a = gentest::FilledPicture(32, 32), b = gentest::FilledPicture(256, 300);
  icon.addImageToICO(a);
  icon.addImageToICO(b);
  const std::string bytes = icon.Operator_convert();
  const std::string pa = a->ToData(), pb = b->ToData();
  // Six bytes of header and two entries of 16 bytes come before the PNG data, so the first image
  // starts at 38.
  ASSERT_EQ(bytes.size(), 6 + 32 + pa.size() + pb.size());
  EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\2\0", 6));
  EXPECT_EQ(bytes.substr(6, 8), std::string("\x20\x20\0\0\0\0\0\0", 8));
  EXPECT_EQ(Le32(bytes, 14), pa.size());
  EXPECT_EQ(Le32(bytes, 18), 38u);
  EXPECT_EQ(bytes.substr(22, 2), std::string("\0\x2c", 2)); // 256 gives 0, 300 gives 44
  EXPECT_EQ(Le32(bytes, 30), pb.size());
  EXPECT_EQ(Le32(bytes, 34), 38u + pa.size());
  // Each entry's data decodes to the picture's size.
  for (size_t i = 0; i < 2; ++i) {
    // Within an entry the length is at byte 8 and the offset at byte 12; after the 6-byte header
    // that makes 14 + 16 * i and 18 + 16 * i.
    auto picture =
        Picture::FromData(bytes.substr(Le32(bytes, 18 + 16 * i), Le32(bytes, 14 + 16 * i)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), i == 0 ? 32 : 256);
    EXPECT_EQ(picture->Height(), i == 0 ? 32 : 300);
  }
  ICO missing;
  missing.addImageToICO(nullptr);
  EXPECT_THROW(missing.Operator_convert(), platform::NilObjectException);
}

TEST(ICO, CreateIconNeverReplacesAFile) {
  testing::TempFolder dir;
  auto file = dir.Child("app.ico");
  EXPECT_TRUE(CreateIcon(gentest::SquareIcon(16), file));
  EXPECT_EQ(gentest::ReadFile(file.NativePath()).substr(0, 4), std::string("\0\0\1\0", 4));
  // An outside reader sees one 16 x 16 image.
  std::string listing;
  ASSERT_EQ(gentest::Run({"icotool", "-l", file.NativePath()}, &listing), 0) << listing;
  EXPECT_NE(listing.find("--index=1 --width=16 --height=16"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("--index=2"), std::string::npos) << listing;
  gentest::WriteFile(dir.Path() + "/taken.ico", "mine");
  EXPECT_FALSE(CreateIcon(gentest::SquareIcon(16), dir.Child("taken.ico")));
  EXPECT_EQ(gentest::ReadFile(dir.Path() + "/taken.ico"), "mine");
  // The parent folder "no" does not exist, so opening the file fails and the result is false
  // rather than an exception.
  EXPECT_FALSE(CreateIcon(gentest::SquareIcon(16), dir.Child("no").Child("such.ico")));
}

} // namespace
