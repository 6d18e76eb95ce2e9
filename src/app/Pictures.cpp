/*
 * Loads interface pictures on demand and keeps one object for each. The macros at the end turn the
 * two picture lists into accessor functions, each with its own static slot. They all go through
 * Keep, which returns the kept picture or asks the current loader for it. Slots remembers the
 * address of each slot used so far, so that ResetForTesting can empty them all.
 */
#include "app/Pictures.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

#include <algorithm>
#include <cmath>

namespace Pictures {
namespace {

Loader &CurrentLoader() {
  static Loader loader;
  return loader;
}

// The pointers stay valid because they lead to the static slots inside the accessors.
std::vector<std::shared_ptr<platform::Picture> *> &Slots() {
  static std::vector<std::shared_ptr<platform::Picture> *> slots;
  return slots;
}

} // namespace

void SetLoader(Loader loader) {
  CurrentLoader() = std::move(loader);
}

const std::vector<Info> &All() {
  static const std::vector<Info> all = {
#define ZS_INFO_VARIANTS(NAME) {#NAME, true},
#define ZS_INFO_PLAIN(NAME) {#NAME, false},
      ZS_PICTURES_WITH_VARIANTS(ZS_INFO_VARIANTS) ZS_PICTURES_PLAIN(ZS_INFO_PLAIN)
#undef ZS_INFO_VARIANTS
#undef ZS_INFO_PLAIN
  };
  return all;
}

std::vector<std::string> FileNames(const Info &info) {
  std::string name = info.Name;
  if (!info.HasVariants)
    return {name + ".png"};
  return {name + ".png", name + "@2x.png", name + "@3x.png"};
}

void ResetForTesting() {
  // The addresses stay listed; only the pictures are let go, and callers that hold one keep it
  // alive.
  for (auto *slot : Slots())
    slot->reset();
}

std::shared_ptr<platform::Picture> Fitted(const std::shared_ptr<platform::Picture> &picture,
                                          int width, int height) {
  if (!picture || width < 1 || height < 1 ||
      (picture->Width() <= width && picture->Height() <= height))
    return picture;
  const double scale = std::min(static_cast<double>(width) / picture->Width(),
                                static_cast<double>(height) / picture->Height());
  // A long thin picture must not vanish: 300 x 1 into 100 x 100 has a scale of 1/3, and the height
  // of 0.33 rounds to 0, so it is raised to 1.
  const int w = std::max(1, static_cast<int>(std::lround(picture->Width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(picture->Height() * scale)));
  auto base = std::make_shared<platform::Picture>(width, height);
  // A 100 x 50 picture in 20 x 20 is drawn 20 x 10 at (0, 5), with a band of 5 left above and
  // below.
  base->Graphics().DrawPicture(*picture, (width - w) / 2, (height - h) / 2, w, h);
  // The full picture stands for the same place on a denser screen only when it fills it.
  if (w == width && h == height)
    return platform::Picture::FromImages({base, picture});
  return base;
}

// The one implementation behind every accessor; each accessor has its own slot.
std::shared_ptr<platform::Picture> Keep(std::shared_ptr<platform::Picture> &slot,
                                        const Info &info) {
  if (slot)
    return slot;
  bool known = false;
  // After a reset or a failed load an empty slot is already listed, and must not be listed twice.
  for (auto *s : Slots())
    known = known || s == &slot;
  if (!known)
    Slots().push_back(&slot);
  std::vector<std::string> names = FileNames(info);
  // A failure of the loader passes on unchanged and keeps nothing.
  std::shared_ptr<platform::Picture> picture =
      CurrentLoader() ? CurrentLoader()(names) : platform::Picture::OpenFilesFromApp(names);
  slot = picture;
  return picture;
}

} // namespace Pictures

#define ZS_DEFINE_PICTURE(NAME, VARIANTS)                                                          \
  std::shared_ptr<platform::Picture> NAME() {                                                      \
    static std::shared_ptr<platform::Picture> slot;                                                \
    static const Pictures::Info info{#NAME, VARIANTS};                                             \
    return Pictures::Keep(slot, info);                                                             \
  }
#define ZS_DEFINE_WITH_VARIANTS(NAME) ZS_DEFINE_PICTURE(NAME, true)
#define ZS_DEFINE_PLAIN(NAME) ZS_DEFINE_PICTURE(NAME, false)
ZS_PICTURES_WITH_VARIANTS(ZS_DEFINE_WITH_VARIANTS)
ZS_PICTURES_PLAIN(ZS_DEFINE_PLAIN)
