/*
 * Works out the addresses the main window uses and opens web pages. The page getters pass a
 * settings key with the matching member as fallback, while UpdateAddress starts from the data
 * folder and has no fallback.
 */
#include "mainwindow/shell/ShellSettings.h"

#include "app/App.h"
#include "app/VersionCompare.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/sys/Launch.h"

std::string ShellSettings::Address(const std::string &key, const std::string &fallback) {
  return App::AddressSetting(key, fallback);
}

std::string ShellSettings::UpdateAddress() const {
  platform::FolderItem data;
  try {
    data = App().FrameworkPath();
  } catch (const platform::RuntimeException &) {
    // Without a data folder there is no update address, so the caller gets an empty text instead
    // of the exception.
    return {};
  }
  return VersionCompare::UpdateFileAddress(VersionCompare::UpdateServerURL(data));
}

std::string ShellSettings::ForumPage() const {
  return Address("Forum", ForumAddress);
}

std::string ShellSettings::FontAwesomePage() const {
  return Address("FontAwesomeGallery", FontAwesomeGallery);
}

std::string ShellSettings::WebsitePage() const {
  return Address("Website", WebsiteAddress);
}

void ShellSettings::ShowURL(const std::string &url) const {
  const std::string lower = platform::Lowercase(url);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
    return;
  if (OpenInBrowser)
    OpenInBrowser(url);
  else
    platform::ShowURL(url);
}
