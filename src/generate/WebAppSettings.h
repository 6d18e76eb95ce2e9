#pragma once
// The settings of the generated web app as plain values: what the application settings page's
// controls hold (named after them), read by the generator each time it runs. The main window
// fills one from its controls; tests and benches fill one directly.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Picture;
}

struct WebAppSettings {
  std::string ApplicationName;
  std::string ApplicationTitle = "My Application";
  std::string ApplicationIdentifier;
  std::string ApplicationDescription;
  std::string txtAppVersion = "1.0.0";
  // The native build page's copy of the name: the body and service-worker markers use it.
  std::string txtAppName;
  std::string ThemeColor = "#4A90E2";
  std::string tBackgroundColor = "#F7F8F9";
  std::string MicrosoftTileColor = "#FFFFFF";
  std::string Orientation = "portrait"; // the text of the selected row
  std::string Display = "fullscreen";
  std::string Language = "English";
  std::string NativeBuildDirectory;
  bool chkMobileViewport = true;
  bool chkAppManifest = true;
  bool chkServiceWorker = false;
  std::string Service_Worker;
  std::string Service_Worker_External;
  std::string ServiceWorkerType = "Custom";
  // The app icon at full size; none writes no icon files.
  std::shared_ptr<platform::Picture> AppIcon;
  // True only while the native build copies the app into its Cordova project.
  bool BuildCordova = false;

  WebAppSettings();
};

// The rows of the orientation, display and language menus, in menu order, and the rows selected
// when the page is made.
const std::vector<std::string> &OrientationRows();
const std::vector<std::string> &DisplayRows();
const std::vector<std::string> &LanguageNames();
inline constexpr int OrientationRowAtStart = 5; // "portrait"
inline constexpr int DisplayRowAtStart = 0;     // "fullscreen"
inline constexpr int StandaloneDisplayRow = 1;
inline constexpr int EnglishLanguageRow = 39;
inline constexpr int AppVersionMaximumLength = 16;

// What the project reset puts into the settings after the binder cleared them: name, title and
// version, the three colours, and the default icon.
void ApplyNewProjectDefaults(WebAppSettings &settings,
                             std::shared_ptr<platform::Picture> defaultIcon);
