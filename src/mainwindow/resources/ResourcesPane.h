#pragma once
// What winMain's resources pane does: it fills the toolbox, clips, libraries, palette, filters
// and CSS pad from the data folder, inserts controls, clips and colours into the code editor,
// keeps the default libraries, turns dropped and browsed files and web addresses into assets,
// and keeps the colour tool's text, sliders, decimal fields and swatch in step. It is the
// colour tool the colour grabber writes into.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/FolderItem.h"
#include "resources/AssetDownloads.h"
#include "tools/MainWindowHooks.h"

class winMain;
namespace platform {
class DesktopColorPicker;
class DesktopMenuItem;
class DesktopUIControl;
class Picture;
} // namespace platform
namespace resources {
struct ToolboxControl;
} // namespace resources

// The folders the pane reads: the data folder and its controls, clips and libraries.
struct ResourcesFolders {
  platform::FolderItem Framework, Controls, Clips, Libraries;
  static ResourcesFolders FromApp(); // the running studio's (empty before it has started)
};

// One item of a drop on the assets list: a file, a text, a picture, or several at once.
struct DroppedItem {
  std::optional<platform::FolderItem> File;
  std::optional<std::string> Text;
  std::shared_ptr<platform::Picture> Picture;
};

class ResourcesPane : public ColorToolAccess {
public:
  explicit ResourcesPane(winMain &window, ResourcesFolders folders = ResourcesFolders::FromApp());
  ~ResourcesPane() override;

  // Sets every handler of the pane's controls and fills the lists (see CataloguesLoadedLater).
  void Wire();
  void LoadAll();

  // What the pane needs of the rest of the studio; each has a working default.
  std::function<std::string(const std::string &key, const std::string &fallback)> Localize;
  std::function<void(const std::string &text)> ShowMessage;
  // Opens an address in the desktop browser (only http and https ever reach it).
  std::function<void(const std::string &address)> OpenAddress;
  // Whether the main window is the active window (the colour fields follow only then).
  std::function<bool()> IsWindowActive;
  // IsDirty = true.
  std::function<void()> SetDirty;
  // The Add Element dialog: shown modally; it hands back in the window's CreateControlName and
  // CreateControlProps.
  std::function<void()> ShowAddElement;
  // A ticked or unticked library: the preview is rebuilt by whoever owns it.
  std::function<void()> LibrariesChanged;
  // Asks before removing an asset ("Yes, Remove"); true: remove.
  std::function<bool(const std::string &name)> AskToRemoveAsset;
  // The file the browse button chose; none: cancelled.
  std::function<std::optional<platform::FolderItem>()> ChooseAssetFile;
  // The limits of the downloads of dropped addresses (tests lower them).
  resources::DownloadLimits Limits;

  // The loaders.
  void LoadUserControls(const std::optional<std::string> &filter = {});
  // The count label for the controls listed now.
  void ShowToolboxCount();
  // After a language switch, which writes the design captions: the filters and the count as
  // they were, in the new language.
  void LanguageApplied();
  void LoadFilters();
  void LoadControls();
  void LoadLibraries();
  void LoadUserColors();
  void LoadCSSRules();
  // A new project's catalogues: filters, clips, libraries (only the default ones ticked), toolbox
  // and palette, each read again from the data folder.
  void ReloadCatalogues();
  // Ticks the first library row named name (mark and blanks ignored); no CellAction follows.
  bool SelectLibraryByName(const std::string &name);
  // Writes defaultlibraries into file; false (and the message shown) when it failed.
  bool WriteLibraries(const platform::FolderItem &file);

  // The toolbox insertion on the selected row (with the control's assets or without).
  void InsertSelectedControl(bool withAssets);
  // The library menu's two default items: add or remove the selected library.
  std::string DefaultItemText(const std::string &library) const;
  void ChooseLibraryMenuItem(const std::string &text, const std::string &tag);
  // The help entries of the selected library (title, address); none without a selected row.
  std::vector<std::pair<std::string, std::string>> SelectedLibraryHelp() const;
  // The contextual menu of the libraries list: the default item, "-" and "References and Help"
  // with the help entries (tag: the address); none without a selected row or library file.
  std::shared_ptr<platform::DesktopMenuItem> LibraryMenu() const;

  // The assets list.
  void DropOnAssets(const std::vector<DroppedItem> &items);
  bool DropWaiting() const { return downloads_ && downloads_->IsBusy(); }
  void CancelDrop();
  void AddAsset(const std::string &name, const std::string &bytes,
                std::shared_ptr<platform::Picture> picture = nullptr);
  // An asset row's picture: the 20-pixel thumbnail of the picture the bytes make, else (when
  // asked) of the generic file picture, else none.
  static std::shared_ptr<platform::Picture> AssetPicture(const std::string &bytes,
                                                         bool fileWhenNoPicture);
  std::string AssetBytes(int row) const;
  // The assets list as the project file keeps it (name, bytes, in list order), and refilling the
  // list from an opened project.
  std::vector<std::pair<std::string, std::string>> AssetRows() const;
  void SetAssetRows(const std::vector<std::pair<std::string, std::string>> &rows);

  // The open project's libraries and assets follow the two lists: every change in a list is
  // written into the window's project (nothing without one), and the lists show the project again
  // when it was opened, cleared or changed by a wizard.
  void LibrariesToProject();
  void AssetsToProject();
  void ProjectToLists();

  // The colour tool.
  void UpdateColorControls(const platform::DesktopUIControl *sender);
  void AddColorToList(const std::string &text);
  // ColorToolAccess, for the colour grabber.
  std::string ColorText() const override;
  void SetColorText(const std::string &text) override;
  void SetSliders(int red, int green, int blue) override;
  int PickerWidth() const override;
  int PickerHeight() const override;
  void SetPickerBackdrop(const std::shared_ptr<platform::Picture> &picture) override;

  ResourcesFolders Folders;
  std::vector<std::string> defaultlibraries;
  // The toolbox controls' ".props" texts and the clips' texts, by name.
  std::map<std::string, std::string> ControlProperties, scripts;

  // Start-up: while set, Wire leaves the lists empty, because the splash's loader fills them in
  // its own steps right after (reading every catalogue twice cost the launch a noticeable part).
  static bool &CataloguesLoadedLater();

private:
  std::optional<std::string> shownFilter_; // the filter of the toolbox list shown now
  std::string L(const std::string &key, const std::string &fallback) const;
  void Message(const std::string &text) const;
  void Dirty() const;
  void InsertIntoEditor(const std::string &text);
  void AssetSelectionChanged();
  void DrawSwatch(int red, int green, int blue, int alpha);
  void WireColorTool();
  void WireAssets();
  void WireLists();
  void WireCSSRules();
  winMain &w_;
  bool ticking_ = false; // the program ticks a library: no CellAction handling
  std::unique_ptr<resources::AssetDownloads> downloads_;
  // The toolbox's thumbnails by picture file, with the file's time and length when it was read.
  struct CachedPicture {
    double Modified = 0;
    int64_t Length = 0;
    std::shared_ptr<platform::Picture> Thumbnail;
  };
  std::map<std::string, CachedPicture> toolboxPictures_;
  std::shared_ptr<platform::Picture> ToolboxPicture(const resources::ToolboxControl &control);
  std::shared_ptr<platform::DesktopColorPicker> swatchChooser_;
  // The colour control the user is changing now: the updates that its change sets off in the
  // other controls (each raising its own change) leave it as the user has it, half typed too.
  const platform::DesktopUIControl *colorSource_ = nullptr;
  void ChangedByUser(const platform::DesktopUIControl *control, const std::function<void()> &f);
};

// Makes every winMain built from now on wire its resources pane (the studio calls it once at
// start-up, before the main window is made).
void InstallResourcesPane();
// Ties each window's resources pane to the rest of the window once the window's integration is
// made: the preview follows the ticks, the lists follow opened and cleared projects and the
// wizards, a clear cancels a waiting drop, the code dialogs reach the toolbox and the clips. Call
// it after MainWindowIntegration::Install (ResourcesIntegration.cpp).
void InstallResourcesIntegration();
