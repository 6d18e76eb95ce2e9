#pragma once
// What the small start-up and closing windows share: their texts in the interface language.
#include <memory>
#include <string>

class KQLocalization;
namespace platform {
class DesktopWindow;
}

namespace ChromeWindows {
// The window's texts under key in App.Language; nothing when there is no data folder yet.
std::shared_ptr<KQLocalization> Localize(platform::DesktopWindow &window, const std::string &key);
// A message in the interface language, through localization when there is one.
std::string Text(const std::shared_ptr<KQLocalization> &localization, const std::string &key,
                 const std::string &english);
} // namespace ChromeWindows
