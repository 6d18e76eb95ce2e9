#pragma once

// Shared functions of the code editor family: colour arithmetic for the bright and the dark
// appearance, the appearance tests, masked gutter pictures, the common-prefix count of
// autocomplete and the editor's internal text encoding (UTF-8).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace platform {
class Picture;
}

class EditFieldGlobals {
public:
  // In the dark appearance white becomes the desktop's fill colour, black its text colour and
  // any other colour InvertedModeColor of it; unchanged in the bright one.
  static platform::Color AdjustColorForDarkMode(platform::Color c);
  // With honourDarkMode in a dark appearance, DarkerColor lightens and LighterColor darkens.
  static platform::Color DarkerColor(platform::Color c, int64_t amount, bool honourDarkMode);
  static platform::Color LighterColor(platform::Color c, int64_t amount, bool honourDarkMode);
  static platform::Color InvertColor(platform::Color c);
  // A colour for the other appearance: bright colours blend toward black, dark toward white.
  static platform::Color InvertedModeColor(platform::Color c);
  static double luminence(platform::Color c);
  static double lerp(double a, double b, double t);
  static platform::Color lerpColor(platform::Color c1, platform::Color c2, double t);
  static bool IsDarkMode();
  static bool SupportDarkMode() { return true; }

  // Characters two texts share at their start, compared without regard to letter case.
  static int64_t LongestCommonPrefixIndex(std::string_view a, std::string_view b);
  static const char *InternalEncoding() { return "UTF-8"; }

  // The strip's left half as a picture with its right half as mask (black shows, white is
  // transparent); nullptr for nullptr.
  static std::shared_ptr<platform::Picture>
  loadMaskedPicture(const std::shared_ptr<platform::Picture> &source);
  // The five gutter pictures, loaded by file name from the picture resources on first use and
  // kept; nullptr (and another try next time) when missing.
  static std::shared_ptr<platform::Picture> bookmarksimg();
  static std::shared_ptr<platform::Picture> blockEndMarker();
  static std::shared_ptr<platform::Picture> blockFoldedMarker();
  static std::shared_ptr<platform::Picture> blockFoldedTrailMarker();
  static std::shared_ptr<platform::Picture> blockStartMarker();
  // The masked picture drawn behind a folded line, made once.
  static std::shared_ptr<platform::Picture> BlockFoldedTrailImage();

  // The desktop's appearance: the platform's (platform/sys/DesktopAppearance.h) unless one is put
  // in place, as tests do. A test left unset asks the platform.
  struct Appearance {
    std::function<bool()> isDark;
    std::function<platform::Color()> fillColor;
    std::function<platform::Color()> textColor;
  };
  static void SetAppearance(Appearance appearance);
  static void ResetAppearance();
  // The desktop's selection colour, through the hold below.
  static platform::Color SystemHighlightColor();

  // While one lives on a thread, that thread asks the appearance (dark or bright, the desktop's
  // fill, text and selection colours) once and reuses the answers: a paint asks hundreds of
  // times, and every answer goes through the toolkit's style look-up. Holds nest; a change
  // of appearance put in place drops what is held.
  class AppearanceHold {
  public:
    AppearanceHold();
    ~AppearanceHold();
    AppearanceHold(const AppearanceHold &) = delete;
    AppearanceHold &operator=(const AppearanceHold &) = delete;
  };

private:
  static Appearance &CurrentAppearance();
};
