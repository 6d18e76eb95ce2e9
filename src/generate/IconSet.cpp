/*
 * Scales the app icon to the sizes of a fixed table and delivers the results either as bytes in
 * memory or as files. IconSetCache::Files keeps the encoded set and compares a pixel fingerprint
 * to decide whether to render again, while BuildAppIcons renders and saves row by row without the
 * cache. Both take names and sizes from IconTable and pictures from ThumbnailImage.
 */
#include "generate/IconSet.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PictureFingerprint.h"

using namespace platform;

std::shared_ptr<Picture> ThumbnailImage(const std::shared_ptr<Picture> &picture, int size) {
  if (!picture)
    return nullptr;
  const int w = picture->Width(), h = picture->Height();
  int tw, th;
  if (h >= w) {
    // The cast cuts the fraction: a 333 x 1000 source at size 16 gives 0.333 * 16 = 5.328, so 5 x
    // 16.
    tw = static_cast<int>(static_cast<double>(w) / h * size);
    th = size;
  } else {
    tw = size;
    th = static_cast<int>(static_cast<double>(h) / w * size);
  }
  // A 2000 x 1 source at size 16 gives a height of 0.008, cut to 0, and becomes 16 x 16.
  if (tw < 1 || th < 1)
    tw = th = size;
  auto thumb = Picture::Create(tw, th);
  thumb->Graphics().DrawPicture(*picture, 0, 0, tw, th);
  return thumb;
}

const std::array<IconFile, 31> &IconTable() {
  static const std::array<IconFile, 31> table = {{
      {"icon-1024.png", 1024, false}, {"slogo-512.png", 512, false},
      {"slogo.png", 374, false},      {"slogo-256.png", 256, false},
      {"slogo-192.png", 192, false},  {"icon-60@3x.png", 180, false},
      {"icon-167.png", 167, false},   {"icon-76@2x.png", 152, false},
      {"icon-72@2x.png", 144, false}, {"slogo-144.png", 144, false},
      {"slogo-128.png", 128, false},  {"icon-60@2x.png", 120, false},
      {"icon@2x.png", 114, false},    {"icon-50@2x.png", 100, false},
      {"slogo-96.png", 96, false},    {"icon-small@3x.png", 87, false},
      {"icon-40@2x.png", 80, false},  {"icon-76.png", 76, false},
      {"icon-72.png", 72, false},     {"slogo-64.png", 64, false},
      {"icon-60.png", 60, false},     {"icon-small@2x.png", 58, false},
      {"icon.png", 57, false},        {"icon-50.png", 50, false},
      {"slogo-48.png", 48, false},    {"icon-40.png", 40, false},
      {"slogo-36.png", 36, false},    {"slogo-32.png", 32, false},
      {"icon-small.png", 29, false},  {"slogo-16.png", 16, false},
      {"app.ico", 32, true},
  }};
  return table;
}

// The returned reference is to the cache's own map, so a later call with another icon changes what
// the caller holds.
const std::map<std::string, std::string> &
IconSetCache::Files(const std::shared_ptr<Picture> &icon) {
  if (!icon) {
    files_.clear();
    valid_ = false;
    return files_;
  }
  const uint64_t fingerprint = PixelFingerprint(*icon);
  if (valid_ && fingerprint == fingerprint_ && width_ == icon->Width() && height_ == icon->Height())
    return files_;
  files_.clear();
  // Set again only at the very end, so an exception while rendering leaves no half-filled map that
  // counts as current.
  valid_ = false;
  // Every copy from the full-size icon; rows of one size share the encoding.
  std::map<int, std::string> bySize;
  for (const auto &row : IconTable()) {
    // The sizes 144 and 32 each occur twice in the table, so its 31 rows need 29 encodings.
    auto found = bySize.find(row.Size);
    if (found == bySize.end())
      found =
          bySize
              .emplace(row.Size, ThumbnailImage(icon, row.Size)->ToData(Picture::Formats::PNG, 80))
              .first;
    files_[row.InParent ? std::string(row.Name) : "img/" + std::string(row.Name)] = found->second;
  }
  fingerprint_ = fingerprint;
  width_ = icon->Width();
  height_ = icon->Height();
  valid_ = true;
  return files_;
}

void BuildAppIcons(const std::shared_ptr<Picture> &icon, const FolderItem &folder) {
  if (!icon)
    return;
  if (folder.IsEmpty())
    throw NilObjectException("BuildAppIcons: no folder");
  for (const auto &row : IconTable()) {
    FolderItem file = row.InParent ? folder.Parent().Child(row.Name) : folder.Child(row.Name);
    // The first row goes into folder, so a missing folder fails here before anything is written.
    if (!row.InParent && !folder.IsFolder())
      throw IOException("The icon folder " + folder.NativePath() + " does not exist");
    ThumbnailImage(icon, row.Size)->Save(file, Picture::Formats::PNG, 80);
  }
}
