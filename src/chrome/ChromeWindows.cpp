/*
 * Gives a window its texts in the application's language, falling back to the English passed in
 * when no localization could be made.
 */
#include "chrome/ChromeWindows.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopWindow.h"

namespace ChromeWindows {

std::shared_ptr<KQLocalization> Localize(platform::DesktopWindow &window, const std::string &key) {
  auto registered = DesktopApplication::Registered();
  // The cast also gives null when nothing is registered, so one test covers both cases; registered
  // keeps the object alive meanwhile.
  auto *app = dynamic_cast<class App *>(registered.get());
  if (!app || app->FrameworkPath().IsEmpty())
    return nullptr;
  return std::make_shared<KQLocalization>(
      window.shared_from_this(), app->FrameworkPath().Child("localization"), key, app->Language());
}

std::string Text(const std::shared_ptr<KQLocalization> &localization, const std::string &key,
                 const std::string &english) {
  return localization ? localization->LocalizeString(key, english) : english;
}

} // namespace ChromeWindows
