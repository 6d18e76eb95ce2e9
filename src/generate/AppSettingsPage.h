#pragma once
// What the application settings page does, without its controls: the copies into the native
// build page, the dirty flag, the manifest rule, the service-worker switch and template button,
// the colour texts with their swatches and pickers, and the app icon with its well. The main
// window lays out the controls and forwards their events here; every value lands in Settings,
// which the generator reads.
#include <functional>
#include <memory>
#include <string>

#include "generate/WebAppSettings.h"
#include "platform/core/Color.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Picture;
}

class AppSettingsPage {
public:
  explicit AppSettingsPage(WebAppSettings &settings) : Settings(settings) {}

  WebAppSettings &Settings;
  // True from the window's creation and after the project reset until a project was opened.
  bool FirstOpen = true;
  bool DisplayEnabled = true;
  // tabServiceWorker, btabServiceWorker and btnSW1 follow the service-worker switch.
  bool ServiceWorkerControlsEnabled = false;
  int ServiceWorkerPage = 0; // 0 "Server-side" (Service_Worker), 1 "Client-side"

  // Hooks of the main window.
  std::function<void()> SetDirty;
  std::function<void(const std::string &key, const std::string &defaultText)> ShowMessage;
  std::function<void(const std::string &text)> ReverseDomainChanged;  // txtReverseDomain
  std::function<void(const std::string &text)> BuildDirectoryChanged; // txtBuildDirectory
  std::function<platform::FolderItem()> SelectFolder;                 // empty item: cancelled
  std::function<platform::FolderItem()> ChooseIconFile; // PNG and JPEG only; empty: cancelled
  // The icon changed: AppIconFullSize gets the picture and the well the picture drawn for it.
  std::function<void(const std::shared_ptr<platform::Picture> &icon,
                     const std::shared_ptr<platform::Picture> &well)>
      IconChanged;

  // Text fields and menus.
  void ApplicationNameChanged(const std::string &text);
  void ApplicationTitleChanged(const std::string &text);
  void ApplicationIdentifierChanged(const std::string &text);
  void ApplicationDescriptionChanged(const std::string &text);
  // Keeps at most 16 characters, as the field does; returns what it kept.
  std::string AppVersionChanged(const std::string &text);
  void NativeBuildDirectoryChanged(const std::string &text);
  void OrientationChanged(int row);
  void DisplayChanged(int row);
  void LanguageChanged(int row);
  void MobileViewportChanged(bool ticked);
  void BuildDirectoryPressed();
  // The manifest rule: after a project was opened, ticking selects "standalone" and locks the
  // display menu, clearing unlocks it, each after its message.
  void AppManifestChanged(bool ticked);

  // The service worker.
  void ServiceWorkerChanged(bool ticked);
  void ServiceWorkerSegmentPressed(int index);
  void ServiceWorkerTemplatePressed();
  void ServiceWorkerTextChanged(const std::string &text);
  void RegistrationTextChanged(const std::string &text);

  // The colours. Which: 0 theme, 1 background, 2 tile.
  enum ColorSetting { Theme = 0, Background = 1, Tile = 2 };
  void ColorTextChanged(ColorSetting which, const std::string &text);
  // The picker's chosen colour, written into the field as text (which then changes).
  std::string ColorPicked(ColorSetting which, const platform::Color &color);
  std::string &ColorText(ColorSetting which);
  static const char *PickerTitle(ColorSetting which);

  // The app icon: the setter (no dirty flag), the user's drop or choice (dirty), and the icon
  // after a project's settings were loaded (the stored picture, else the default logo).
  void SetAppIcon(std::shared_ptr<platform::Picture> icon);
  void IconFileDropped(const platform::FolderItem &file);
  void IconPictureDropped(std::shared_ptr<platform::Picture> picture);
  void ChooseIconPressed();
  void RecordLoaded(std::shared_ptr<platform::Picture> stored,
                    std::shared_ptr<platform::Picture> defaultLogo);
  // The well's backdrop (pictures from the resources by default).
  std::shared_ptr<platform::Picture> BlankWell;

private:
  void Dirty();
};

// Reading a colour setting's text: the first "#" stands for "&c", which six hexadecimal digits
// RRGGBB follow. Any other text gives opaque black and is left as it is.
platform::Color ColorFromSettingText(const std::string &text);
// "#RRGGBB" in capitals (the alpha of a see-through colour is left out: the web app's colours
// have none).
std::string SettingTextFromColor(const platform::Color &color);

struct PickerPlace {
  int Left, Top, Width, Height;
};
// The 230 x 415 picker centred on the main window (halves cut toward zero).
PickerPlace ColorPickerPlacement(int windowWidth, int windowHeight);

// A 22 x 22 swatch of the colour with a black outline.
std::shared_ptr<platform::Picture> PaintSwatch(const std::string &colorText);
// The emulated status bar: width x 22 of the theme colour with the overlay over it.
std::shared_ptr<platform::Picture>
PaintStatusBar(const std::string &colorText, int width,
               const std::shared_ptr<platform::Picture> &overlay);
// The 192 x 192 icon well: the blank backdrop, and the icon's thumbnail at the top left inside a
// #155993 outline when there is an icon.
std::shared_ptr<platform::Picture> PaintIconWell(const std::shared_ptr<platform::Picture> &icon,
                                                 const std::shared_ptr<platform::Picture> &blank);
