/*
 * Computes the editor's colours for the bright and the dark appearance and counts the characters
 * two texts share at their start. Questions about the appearance go first to the answers held for
 * the current thread, then to the functions put in place by SetAppearance, and last to the
 * platform. A mutex guards the shared appearance, while the held answers are thread-local and need
 * no lock.
 */
#include "editor/text/EditFieldGlobals.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "editor/text/Utf8Cells.h"
#include "platform/core/Text.h"
#include "platform/sys/DesktopAppearance.h"

namespace {
// Channels are clamped to 0..255 and truncated: a negative shade amount moves the other way
// and still stops at the ends.
uint8_t Channel(double v) {
  return uint8_t(std::clamp(v, 0.0, 255.0));
}
platform::Color Opaque(double r, double g, double b) {
  return platform::Color(Channel(r), Channel(g), Channel(b), 0);
}
std::mutex &AppearanceLock() {
  static std::mutex lock;
  return lock;
}

// What a hold on this thread has asked so far.
struct HeldAppearance {
  // Number of holds alive on this thread; the slots below are filled only while it is above zero.
  int depth = 0;
  std::optional<bool> dark;
  std::optional<platform::Color> fill, text, highlight;
  void Forget() {
    dark.reset();
    fill.reset();
    text.reset();
    highlight.reset();
  }
};
thread_local HeldAppearance tHeld;

// Without a hold each call asks afresh and stores nothing. Under one, the first call fills the
// slot and later calls return that answer without running ask.
template <class T, class Ask> T Held(std::optional<T> &slot, Ask ask) {
  if (tHeld.depth == 0)
    return ask();
  if (!slot)
    slot = ask();
  return *slot;
}
} // namespace

EditFieldGlobals::AppearanceHold::AppearanceHold() {
  ++tHeld.depth;
}

EditFieldGlobals::AppearanceHold::~AppearanceHold() {
  // An inner hold that ends leaves the answers to the outer one; only the outermost drops them.
  if (--tHeld.depth == 0)
    tHeld.Forget();
}

platform::Color EditFieldGlobals::SystemHighlightColor() {
  return Held(tHeld.highlight, [] { return platform::SystemHighlightColor(); });
}

EditFieldGlobals::Appearance &EditFieldGlobals::CurrentAppearance() {
  static Appearance appearance;
  return appearance;
}

void EditFieldGlobals::SetAppearance(Appearance appearance) {
  std::lock_guard<std::mutex> guard(AppearanceLock());
  CurrentAppearance() = std::move(appearance);
  // The depth stays as it is, so a hold still alive on this thread goes on and fills its slots
  // from the new appearance.
  tHeld.Forget();
}

void EditFieldGlobals::ResetAppearance() {
  SetAppearance(Appearance{});
}

bool EditFieldGlobals::IsDarkMode() {
  return Held(tHeld.dark, [] {
    std::function<bool()> test;
    {
      // The function is copied under the lock but called after its release, because the mutex is
      // not recursive: a test function that reached SetAppearance would otherwise deadlock.
      std::lock_guard<std::mutex> guard(AppearanceLock());
      test = CurrentAppearance().isDark;
    }
    return test ? test() : platform::IsDarkAppearance();
  });
}

platform::Color EditFieldGlobals::InvertColor(platform::Color c) {
  return platform::Color(uint8_t(255 - c.Red), uint8_t(255 - c.Green), uint8_t(255 - c.Blue), 0);
}

platform::Color EditFieldGlobals::DarkerColor(platform::Color c, int64_t amount,
                                              bool honourDarkMode) {
  double n = double(amount);
  if (honourDarkMode && IsDarkMode())
    return Opaque(std::min(c.Red + n, 255.0), std::min(c.Green + n, 255.0),
                  std::min(c.Blue + n, 255.0));
  // max stops a positive amount at 0; a negative one can pass 255 and is stopped by Channel, as in
  // 250 + 20 = 270, which becomes 255.
  return Opaque(std::max(c.Red - n, 0.0), std::max(c.Green - n, 0.0), std::max(c.Blue - n, 0.0));
}

platform::Color EditFieldGlobals::LighterColor(platform::Color c, int64_t amount,
                                               bool honourDarkMode) {
  double n = double(amount);
  if (honourDarkMode && IsDarkMode())
    return Opaque(std::max(c.Red - n, 0.0), std::max(c.Green - n, 0.0), std::max(c.Blue - n, 0.0));
  return Opaque(std::min(c.Red + n, 255.0), std::min(c.Green + n, 255.0),
                std::min(c.Blue + n, 255.0));
}

double EditFieldGlobals::luminence(platform::Color c) {
  // Red, green and blue weigh 2, 3 and 1 sixths, scaled to 0..1: pure green gives 3 / 6 = 0.5.
  return (2.0 * c.Red + 3.0 * c.Green + c.Blue) / 6.0 / 255.0;
}

double EditFieldGlobals::lerp(double a, double b, double t) {
  // t is not limited to 0..1; values outside it run past a or b, and lerpColor then relies on
  // Channel to clamp.
  return (b - a) * t + a;
}

platform::Color EditFieldGlobals::lerpColor(platform::Color c1, platform::Color c2, double t) {
  // Truncated toward zero, not rounded.
  return Opaque(lerp(c1.Red, c2.Red, t), lerp(c1.Green, c2.Green, t), lerp(c1.Blue, c2.Blue, t));
}

platform::Color EditFieldGlobals::InvertedModeColor(platform::Color c) {
  // The platform's controls derive their dark colours by the same rule.
  return platform::InvertedModeColor(c);
}

platform::Color EditFieldGlobals::AdjustColorForDarkMode(platform::Color c) {
  if (!IsDarkMode())
    return c;
  // Returns a copy made under the lock, so the colour functions also run with the lock released.
  auto current = [] {
    std::lock_guard<std::mutex> guard(AppearanceLock());
    return CurrentAppearance();
  };
  if (c == platform::Color(255, 255, 255, 0))
    return Held(tHeld.fill, [&] {
      Appearance a = current();
      return a.fillColor ? a.fillColor() : platform::SystemFillColor();
    });
  if (c.ToInteger() == 0)
    return Held(tHeld.text, [&] {
      Appearance a = current();
      return a.textColor ? a.textColor() : platform::SystemTextColor();
    });
  return InvertedModeColor(c);
}

int64_t EditFieldGlobals::LongestCommonPrefixIndex(std::string_view a, std::string_view b) {
  // Decoding first makes the count one of characters rather than bytes, so an accented letter of
  // two bytes counts once.
  std::u32string ca = utf8cells::Decode(a), cb = utf8cells::Decode(b);
  size_t n = std::min(ca.size(), cb.size());
  int64_t count = 0;
  std::string sa, sb;
  for (size_t i = 0; i < n; ++i) {
    // Equal characters skip the costlier comparison; only a differing pair is encoded again for
    // the test that ignores case.
    if (ca[i] != cb[i]) {
      sa.clear();
      sb.clear();
      utf8cells::Append(sa, ca[i]);
      utf8cells::Append(sb, cb[i]);
      if (!platform::EqualsCI(sa, sb))
        break;
    }
    ++count;
  }
  return count;
}
