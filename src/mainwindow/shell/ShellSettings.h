#pragma once
// The outside addresses of the main window: the update server, the forum, the icon gallery and
// the maker's web site.
// Settings, so that tests point them at loopback servers and catch the browser; the window reads
// them each time it uses them.
#include <functional>
#include <string>

struct ShellSettings {
  // The menu's check gives up after this many seconds (never freezing the window meanwhile).
  int UpdateTimeoutSeconds = 15;
  std::string ForumAddress = "https://forum.zentavo.com/";
  std::string FontAwesomeGallery = "https://fontawesome.com/v4/icons/";
  // The maker's web site, which the tray menu opens.
  std::string WebsiteAddress = "https://www.zentavo.com/";
  // The address that the studio's settings file ("Studio.ini" in the data folder, section
  // "Addresses") gives for key, or fallback when it gives none.
  static std::string Address(const std::string &key, const std::string &fallback);
  // The update-version file on the server that "UpdateServerURL" (section "Studio") names, the
  // one setting the start-up check reads too; empty when none is set (nothing is built in).
  std::string UpdateAddress() const;
  // The other addresses as the settings file makes them.
  std::string ForumPage() const;
  std::string FontAwesomePage() const;
  std::string WebsitePage() const;

  // Opens an address in the desktop's browser; tests record it instead.
  std::function<void(const std::string &url)> OpenInBrowser;

  static ShellSettings &Current() {
    static ShellSettings settings;
    return settings;
  }
  // Only web pages leave the studio: an address of another scheme opens nothing.
  void ShowURL(const std::string &url) const;
};
