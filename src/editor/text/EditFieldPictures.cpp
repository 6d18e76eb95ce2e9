// The masked gutter pictures of EditFieldGlobals. Pictures are made and drawn on the main thread
// only, so the caches take no lock.
#include <string>

#include "editor/text/EditFieldGlobals.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/io/SpecialFolder.h"

std::shared_ptr<platform::Picture>
EditFieldGlobals::loadMaskedPicture(const std::shared_ptr<platform::Picture> &source) {
  if (!source)
    return nullptr;
  int width = int(source->Width() * 0.5);
  int height = source->Height();
  auto picture = std::make_shared<platform::Picture>(width, height);
  // The whole strip at its own size: only its left half fits.
  picture->Graphics().DrawPicture(*source, 0, 0);
  // The right half, from x = width / 2 untruncated, scaled into the mask.
  auto mask = std::make_shared<platform::Picture>(width, height);
  double from = source->Width() * 0.5;
  mask->Graphics().DrawPicture(*source, 0, 0, width, height, from, 0, source->Width() - from,
                               height);
  picture->ApplyMask(*mask);
  return picture;
}

namespace {
// A gutter picture by file name from the picture resources; nullptr when it cannot be had.
std::shared_ptr<platform::Picture> LoadGutterPicture(const char *name) {
  try {
    platform::FolderItem file = platform::SpecialFolder::Resources().Child("editor").Child(name);
    if (!file.Exists())
      return nullptr;
    return platform::Picture::Open(file);
  } catch (const platform::RuntimeException &) {
    return nullptr;
  }
}

std::shared_ptr<platform::Picture> Cached(std::shared_ptr<platform::Picture> &cache,
                                          const char *name) {
  if (!cache)
    cache = LoadGutterPicture(name);
  return cache;
}
} // namespace

std::shared_ptr<platform::Picture> EditFieldGlobals::bookmarksimg() {
  static std::shared_ptr<platform::Picture> cache;
  return Cached(cache, "bookmarksimg.bmp");
}

std::shared_ptr<platform::Picture> EditFieldGlobals::blockEndMarker() {
  static std::shared_ptr<platform::Picture> cache;
  return Cached(cache, "blockEndMarker.bmp");
}

std::shared_ptr<platform::Picture> EditFieldGlobals::blockFoldedMarker() {
  static std::shared_ptr<platform::Picture> cache;
  return Cached(cache, "blockFoldedMarker.bmp");
}

std::shared_ptr<platform::Picture> EditFieldGlobals::blockFoldedTrailMarker() {
  static std::shared_ptr<platform::Picture> cache;
  return Cached(cache, "blockFoldedTrailMarker.bmp");
}

std::shared_ptr<platform::Picture> EditFieldGlobals::blockStartMarker() {
  static std::shared_ptr<platform::Picture> cache;
  return Cached(cache, "blockStartMarker.bmp");
}

std::shared_ptr<platform::Picture> EditFieldGlobals::BlockFoldedTrailImage() {
  static std::shared_ptr<platform::Picture> mBlocktrailimage;
  if (!mBlocktrailimage)
    mBlocktrailimage = loadMaskedPicture(blockFoldedTrailMarker());
  return mBlocktrailimage;
}
