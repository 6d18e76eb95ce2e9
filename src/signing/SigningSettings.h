#pragma once
// Settings of the signing windows: how long each tool may run, the guide page the signing
// window links to, and where the windows find their localisation files. Tests change them and
// put them back with Reset.
#include <functional>
#include <string>

#include "platform/io/FolderItem.h"

class SigningSettings {
public:
  // Milliseconds keytool and jarsigner may run before they are stopped.
  static int KeytoolTimeoutMs();
  static void SetKeytoolTimeoutMs(int ms);
  static int JarsignerTimeoutMs();
  static void SetJarsignerTimeoutMs(int ms);

  // The app-bundle guide that the signing window's link opens.
  static std::string GuideAddress();
  static void SetGuideAddress(std::string address);
  // Opens an address in the desktop's browser (tests put their own launcher in).
  static void OpenAddress(const std::string &address);
  static void SetAddressLauncher(std::function<void(const std::string &)> launcher);

  // The data folder whose "localization" folder the windows use (the application's unless set)
  // and the interface language (the application's, "en-us" without one, unless set).
  static platform::FolderItem DataFolder();
  static void SetDataFolder(platform::FolderItem folder);
  static std::string Language();
  // A language of the windows' own (empty: the application's again).
  static void SetLanguage(std::string code);

  static void Reset();
};
