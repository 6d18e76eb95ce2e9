#pragma once
// The icon files of the generated web app, made from the project's full-size app icon: thirty
// PNG files of fixed sizes in "img" and a 32-pixel PNG "app.ico" in the folder above it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {
class Picture;
}

// A new picture whose longer side is size and whose other side keeps the aspect ratio (the ratio
// in double precision, times size, cut toward zero); size x size when that side would be below
// one pixel. The whole source is drawn scaled into it. nullptr for no picture.
std::shared_ptr<platform::Picture> ThumbnailImage(const std::shared_ptr<platform::Picture> &picture,
                                                  int size);

struct IconFile {
  std::string_view Name;
  int Size;
  bool InParent; // "app.ico" goes beside the icon folder, not into it
};
// The 31 files in the order they are written.
const std::array<IconFile, 31> &IconTable();

// Renders the icon set and keeps it while the icon's pixels stay the same, so that a generation
// after a change elsewhere makes no copies.
class IconSetCache {
public:
  // The PNG bytes of every file of the table, keyed by its path relative to the served folder
  // ("img/slogo-16.png", "app.ico"); empty for no icon.
  const std::map<std::string, std::string> &Files(const std::shared_ptr<platform::Picture> &icon);

private:
  bool valid_ = false;
  uint64_t fingerprint_ = 0;
  int width_ = 0, height_ = 0;
  std::map<std::string, std::string> files_;
};

// Writes the icon set into folder (which must exist) and "app.ico" into its parent; nothing for
// no icon. The first failure stops it and passes on.
void BuildAppIcons(const std::shared_ptr<platform::Picture> &icon,
                   const platform::FolderItem &folder);
