// The colour store: each colour once per appearance, derived for the other appearance on first
// use and cached; a provider stands for a system colour and is asked once per appearance.
#include "editor/control/CodeEditField.h"
#include "editor/text/EditFieldGlobals.h"
#include "platform/gui/Appearance.h"

namespace {
// Setters pass a name ending in ".Set", while the maps are keyed by ".Get":
// "CodeEditField.TextColor.Set" becomes "CodeEditField.TextColor.Get". A name without ".Set" is
// used as it is.
std::string KeyOf(const std::string &name) {
  std::string key = name;
  auto at = key.find(".Set");
  if (at != std::string::npos)
    key.replace(at, 4, ".Get");
  return key;
}
} // namespace

// The result is always a plain colour: a missing entry or a provider is resolved here and written
// back, so a read can change the map of the current appearance.
platform::Color CodeEditField::getCurrentModeColor(const std::string &key) {
  bool dark = EditFieldGlobals::IsDarkMode();
  auto &mine = dark ? mDarkModeColors : mBrightModeColors;
  auto &other = dark ? mBrightModeColors : mDarkModeColors;
  auto it = mine.find(key);
  if (it == mine.end()) {
    auto o = other.find(key);
    // With no entry for the other appearance, or one that is still a provider, the derivation
    // starts from black.
    platform::Color base =
        o != other.end() && !o->second.isProvider ? o->second.color : platform::Color(0, 0, 0);
    platform::Color derived = dark ? EditFieldGlobals::AdjustColorForDarkMode(base)
                                   : EditFieldGlobals::InvertedModeColor(base);
    // Once cached, this entry no longer follows the other map, so a setter that changes the source
    // colour has to erase or replace it.
    mine[key] = ColorEntry{false, derived, nullptr};
    return derived;
  }
  if (it->second.isProvider) {
    platform::Color c = it->second.provider ? it->second.provider() : platform::Color();
    // Only this appearance's entry becomes plain; the other keeps its provider until it is first
    // read there.
    it->second = ColorEntry{false, c, nullptr};
    return c;
  }
  return it->second.color;
}

// The value is taken as the bright colour even while dark mode is on; the dark one is worked out
// from it.
void CodeEditField::setBrightModeColor(platform::Color value, const std::string &name) {
  std::string key = KeyOf(name);
  mBrightModeColors[key] = ColorEntry{false, value, nullptr};
  if (!EditFieldGlobals::SupportDarkMode())
    return;
  // In bright mode the dark entry is dropped, and the next dark read derives it from the new
  // value.
  if (!EditFieldGlobals::IsDarkMode())
    mDarkModeColors.erase(key);
  else if (key == "CodeEditField.BackColor.Get")
    mDarkModeColors[key] = ColorEntry{false, platform::Color(0x17, 0x17, 0x17), nullptr};
  else
    mDarkModeColors[key] =
        ColorEntry{false, EditFieldGlobals::AdjustColorForDarkMode(value), nullptr};
}

void CodeEditField::setColorProvider(ColorReturningProc provider, const std::string &name) {
  std::string key = KeyOf(name);
  mBrightModeColors[key] = ColorEntry{true, platform::Color(), provider};
  mDarkModeColors[key] = ColorEntry{true, platform::Color(), provider};
}

void CodeEditField::AppearanceChanged() {
  // Every read asks for the current appearance, so nothing needs changing here.
  for (CodeEditField *field : gWeakCEFs())
    (void)field;
}

#define ZS_COLOR_SETTER(NAME, AFTER)                                                               \
  void CodeEditField::Set##NAME(platform::Color value) {                                           \
    setBrightModeColor(value, "CodeEditField." #NAME ".Set");                                      \
    AFTER                                                                                          \
  }
// Rows keep their pixels in the back buffer, so they must be invalidated before the redraw. Caret
// and border are drawn at every paint and need the redraw alone.
#define ZS_REPAINT_ALL                                                                             \
  InvalidateAllLines();                                                                            \
  Redraw(false);

ZS_COLOR_SETTER(BackColor, ZS_REPAINT_ALL)
ZS_COLOR_SETTER(BorderColor, Redraw(false);)
ZS_COLOR_SETTER(CaretColor, Redraw(false);)
ZS_COLOR_SETTER(DirtyLinesColor, ZS_REPAINT_ALL)
ZS_COLOR_SETTER(GutterBackgroundColor, ZS_REPAINT_ALL)
ZS_COLOR_SETTER(GutterSeparationLineColor, ZS_REPAINT_ALL)
ZS_COLOR_SETTER(LineNumbersColor, ZS_REPAINT_ALL)
ZS_COLOR_SETTER(TextColor, ZS_REPAINT_ALL)
#undef ZS_COLOR_SETTER
#undef ZS_REPAINT_ALL

void CodeEditField::SetBracketHighlightColor(platform::Color value) {
  // Black selects the default, yellow, so black itself cannot be set.
  if (value == platform::Color(0, 0, 0))
    value = platform::Color(255, 255, 0);
  setBrightModeColor(value, "CodeEditField.BracketHighlightColor.Set");
}

void CodeEditField::SetTextSelectionColor(platform::Color value) {
  if (value == platform::Color(0, 0, 0)) {
    setColorProvider([] { return platform::SystemHighlightColor(); },
                     "CodeEditField.TextSelectionColor.Set");
    // Going on would overwrite the provider just stored with plain black.
    return;
  }
  setBrightModeColor(value, "CodeEditField.TextSelectionColor.Set");
}
