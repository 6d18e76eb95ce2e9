/*
 * Takes the settings page's events, stores each value in the shared Settings and reports back
 * through optional hooks. Most handlers finish by marking the project dirty; handlers that build
 * on others, such as the template button or the colour picker, get their mark from those. Icons
 * pass through SetAppIcon, which repaints the well but leaves the mark to its callers, so that
 * loading a project does not count as an edit. The free functions at the end convert colour texts
 * and paint the small pictures.
 */
#include "generate/AppSettingsPage.h"

#include <algorithm>

#include "app/Pictures.h"
#include "generate/AppTemplates.h"
#include "generate/IconSet.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

using namespace platform;

// Hooks are tested before use because calling an empty std::function throws.
void AppSettingsPage::Dirty() {
  if (SetDirty)
    SetDirty();
}

// The name is stored twice; BuildAppPage takes txtAppName for the markers in the markup.
void AppSettingsPage::ApplicationNameChanged(const std::string &text) {
  Settings.ApplicationName = text;
  Settings.txtAppName = text;
  Dirty();
}

void AppSettingsPage::ApplicationTitleChanged(const std::string &text) {
  Settings.ApplicationTitle = text;
  Dirty();
}

void AppSettingsPage::ApplicationIdentifierChanged(const std::string &text) {
  Settings.ApplicationIdentifier = text;
  if (ReverseDomainChanged)
    ReverseDomainChanged(text);
  Dirty();
}

void AppSettingsPage::ApplicationDescriptionChanged(const std::string &text) {
  Settings.ApplicationDescription = text;
  Dirty();
}

// The limit counts characters, not bytes. The caller gets the shortened text back so that the
// field can show what was stored.
std::string AppSettingsPage::AppVersionChanged(const std::string &text) {
  Settings.txtAppVersion = LeftChars(text, AppVersionMaximumLength);
  Dirty();
  return Settings.txtAppVersion;
}

void AppSettingsPage::NativeBuildDirectoryChanged(const std::string &text) {
  Settings.NativeBuildDirectory = text;
  if (BuildDirectoryChanged)
    BuildDirectoryChanged(text);
  Dirty();
}

namespace {
// A row outside the list, such as -1 for no selection, gives an empty text instead of reading out
// of bounds.
std::string Row(const std::vector<std::string> &rows, int row) {
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)]
                                                         : std::string();
}
} // namespace

void AppSettingsPage::OrientationChanged(int row) {
  Settings.Orientation = Row(OrientationRows(), row);
  Dirty();
}

void AppSettingsPage::DisplayChanged(int row) {
  Settings.Display = Row(DisplayRows(), row);
  Dirty();
}

void AppSettingsPage::LanguageChanged(int row) {
  Settings.Language = Row(LanguageNames(), row);
  Dirty();
}

void AppSettingsPage::MobileViewportChanged(bool ticked) {
  Settings.chkMobileViewport = ticked;
  Dirty();
}

// A missing hook and a cancelled dialog both give an empty item, which changes nothing. A chosen
// folder takes the same path as typed text, so the build page hears of it too.
void AppSettingsPage::BuildDirectoryPressed() {
  FolderItem folder = SelectFolder ? SelectFolder() : FolderItem();
  if (!folder.IsEmpty())
    NativeBuildDirectoryChanged(folder.NativePath());
}

void AppSettingsPage::AppManifestChanged(bool ticked) {
  Settings.chkAppManifest = ticked;
  // Until a project was opened only the tick is stored: no message, no lock on the display menu
  // and no dirty mark.
  if (FirstOpen)
    return;
  if (ticked) {
    if (ShowMessage)
      ShowMessage("StandaloneRequired", "Application mode requires display to be 'standalone' "
                                        "for all platforms. This setting has been adjusted for "
                                        "you.");
    // DisplayChanged marks the project itself, so a real change calls SetDirty twice; an already
    // matching display skips the first call.
    if (Settings.Display != DisplayRows()[StandaloneDisplayRow])
      DisplayChanged(StandaloneDisplayRow);
    DisplayEnabled = false;
  } else {
    if (ShowMessage)
      ShowMessage("StandaloneAvailable", "Application mode is currently set to 'standalone' for "
                                         "all platforms. You may change this setting if desired.");
    // Unlocking leaves the display value as it was.
    DisplayEnabled = true;
  }
  Dirty();
}

void AppSettingsPage::ServiceWorkerChanged(bool ticked) {
  Settings.chkServiceWorker = ticked;
  ServiceWorkerControlsEnabled = ticked;
  Dirty();
}

// Any other index keeps the current page.
void AppSettingsPage::ServiceWorkerSegmentPressed(int index) {
  if (index == 0 || index == 1)
    ServiceWorkerPage = index;
}

// Both texts are replaced through their handlers, so SetDirty runs twice, and edits made to either
// text are lost.
void AppSettingsPage::ServiceWorkerTemplatePressed() {
  ServiceWorkerTextChanged(AppTemplates::ServiceWorkerTemplate());
  RegistrationTextChanged(AppTemplates::RegistrationTemplate());
  Settings.ServiceWorkerType = "SW Template";
}

void AppSettingsPage::ServiceWorkerTextChanged(const std::string &text) {
  Settings.Service_Worker = text;
  Dirty();
}

void AppSettingsPage::RegistrationTextChanged(const std::string &text) {
  Settings.Service_Worker_External = text;
  Dirty();
}

// Gives a reference into Settings, so ColorTextChanged can assign through it. Theme leaves the
// switch and shares the final return, which also serves any value outside the enum.
std::string &AppSettingsPage::ColorText(ColorSetting which) {
  switch (which) {
  case Background:
    return Settings.tBackgroundColor;
  case Tile:
    return Settings.MicrosoftTileColor;
  case Theme:
    break;
  }
  return Settings.ThemeColor;
}

const char *AppSettingsPage::PickerTitle(ColorSetting which) {
  switch (which) {
  case Background:
    return "Choose a Default Background Color";
  case Tile:
    return "Choose a Tile Color";
  case Theme:
    break;
  }
  return "Choose a Theme Color";
}

void AppSettingsPage::ColorTextChanged(ColorSetting which, const std::string &text) {
  ColorText(which) = text;
  Dirty();
}

// The text is returned so that the caller can show it in the field.
std::string AppSettingsPage::ColorPicked(ColorSetting which, const Color &color) {
  std::string text = SettingTextFromColor(color);
  ColorTextChanged(which, text);
  return text;
}

void AppSettingsPage::SetAppIcon(std::shared_ptr<Picture> icon) {
  Settings.AppIcon = std::move(icon);
  // The default backdrop is fetched at the first icon only if none was set before.
  if (!BlankWell)
    BlankWell = blank();
  // A null icon is reported too, with a well that shows just the backdrop.
  if (IconChanged)
    IconChanged(Settings.AppIcon, PaintIconWell(Settings.AppIcon, BlankWell));
}

// A failed read replaces the earlier icon with none and still counts as a change.
void AppSettingsPage::IconFileDropped(const FolderItem &file) {
  std::shared_ptr<Picture> picture;
  // A file that is no readable picture leaves no icon, and the studio goes on.
  try {
    picture = Picture::Open(file);
  } catch (const IOException &) {
  }
  SetAppIcon(picture);
  Dirty();
}

void AppSettingsPage::IconPictureDropped(std::shared_ptr<Picture> picture) {
  SetAppIcon(std::move(picture));
  Dirty();
}

void AppSettingsPage::ChooseIconPressed() {
  FolderItem file = ChooseIconFile ? ChooseIconFile() : FolderItem();
  if (!file.IsEmpty())
    IconFileDropped(file);
}

// A stored picture wins over the default logo; if both are null the icon is cleared.
void AppSettingsPage::RecordLoaded(std::shared_ptr<Picture> stored,
                                   std::shared_ptr<Picture> defaultLogo) {
  SetAppIcon(stored ? std::move(stored) : std::move(defaultLogo));
}

// "#4A90E2" becomes "&c4A90E2", whose digit pairs give 74, 144 and 226. In "##123456" only the
// first sign is replaced, so the second one fails as a digit and the result is black. Text after
// the sixth digit is ignored.
Color ColorFromSettingText(const std::string &text) {
  std::string converted = text;
  const size_t hash = converted.find('#');
  if (hash != std::string::npos)
    converted.replace(hash, 1, "&c");
  // Eight is the two-character prefix plus six digits, which keeps the loop's indexes 2 to 7
  // inside the string.
  if (converted.size() < 8 || !StartsWithCI(converted, "&c"))
    return Color(0, 0, 0);
  int value[6];
  for (int i = 0; i < 6; ++i) {
    value[i] = HexDigitValue(converted[2 + static_cast<size_t>(i)]);
    if (value[i] < 0)
      return Color(0, 0, 0);
  }
  return Color(static_cast<uint8_t>(value[0] * 16 + value[1]),
               static_cast<uint8_t>(value[2] * 16 + value[3]),
               static_cast<uint8_t>(value[4] * 16 + value[5]));
}

std::string SettingTextFromColor(const Color &color) {
  Color opaque = color;
  // An alpha of 0 is opaque here and makes the hexadecimal text start with "&h00", the prefix that
  // is swapped for "#".
  opaque.Alpha = 0;
  return AppTemplates::ReplaceFirstCI(opaque.ToHex(), "&h00", "#");
}

// A window smaller than the picker gives a negative position: a width of 200 puts the left edge at
// -15.
PickerPlace ColorPickerPlacement(int windowWidth, int windowHeight) {
  return {static_cast<int>((windowWidth - 230) * 0.5), static_cast<int>((windowHeight - 415) * 0.5),
          230, 415};
}

std::shared_ptr<Picture> PaintSwatch(const std::string &colorText) {
  auto picture = Picture::Create(22, 22);
  auto &g = picture->Graphics();
  g.SetDrawingColor(ColorFromSettingText(colorText));
  g.FillRectangle(0, 0, 22, 22);
  g.SetDrawingColor(Color(0, 0, 0));
  g.SetPenSize(1);
  // The outline comes after the fill, which would otherwise cover it.
  g.DrawRectangle(0, 0, 22, 22);
  return picture;
}

std::shared_ptr<Picture> PaintStatusBar(const std::string &colorText, int width,
                                        const std::shared_ptr<Picture> &overlay) {
  // A width of zero or less is raised to 1, so there is always a picture to return.
  auto picture = Picture::Create(std::max(1, width), 22);
  auto &g = picture->Graphics();
  g.SetDrawingColor(ColorFromSettingText(colorText));
  g.FillRectangle(0, 0, std::max(1, width), 22);
  if (overlay)
    g.DrawPicture(*overlay, 0, 0);
  return picture;
}

std::shared_ptr<Picture> PaintIconWell(const std::shared_ptr<Picture> &icon,
                                       const std::shared_ptr<Picture> &blankPicture) {
  // Painted from back to front: backdrop, thumbnail, outline. The outline therefore stays visible
  // over an icon that reaches the edge.
  auto picture = Picture::Create(192, 192);
  auto &g = picture->Graphics();
  if (blankPicture)
    g.DrawPicture(*blankPicture, 0, 0);
  if (icon) {
    auto thumb = ThumbnailImage(icon, 192);
    g.DrawPicture(*thumb, 0, 0);
    g.SetDrawingColor(Color(21, 89, 147));
    g.SetPenSize(1);
    g.DrawRectangle(0, 0, 192, 192);
  }
  return picture;
}
