#include "app/Pictures.h"

#include "platform/gui/Picture.h"

namespace Pictures {
namespace {

Loader &CurrentLoader() {
  static Loader loader;
  return loader;
}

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
  for (auto *slot : Slots())
    slot->reset();
}

// The one implementation behind every accessor; each accessor has its own slot.
std::shared_ptr<platform::Picture> Keep(std::shared_ptr<platform::Picture> &slot,
                                        const Info &info) {
  if (slot)
    return slot;
  bool known = false;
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
