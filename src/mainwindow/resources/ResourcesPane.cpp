/*
 * Fills the lists of the resources pane from the studio's folders and carries what the user picks
 * there to the editor, the current view and the open project. Most loaders empty a list, add its
 * rows in one batch and then hang each row's content on it as a tag, which later actions read
 * instead of the file. Libraries and assets run both ways: LibrariesToProject and AssetsToProject
 * copy the lists into the project model, and ProjectToLists copies the model back. Two members
 * guard against echoes: ticking_ is raised while the program itself changes ticks, and
 * colorSource_ names the colour control the user is working in.
 */
#include "mainwindow/resources/ResourcesPane.h"

#include <ctime>

#include "app/App.h"
#include "app/Pictures.h"
#include "editor/control/CodeEditField.h"
#include "generate/IconSet.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Launch.h"
#include "platform/web/HTMLViewer.h"
#include "project/ProjectModel.h"
#include "resources/AssetAddress.h"
#include "resources/ColorText.h"
#include "resources/ControlInsertion.h"
#include "resources/ResourceCatalogue.h"
#include "widgets/QRVLibraryListbox.h"
#include "widgets/SimColorSlider.h"

using platform::FolderItem;
using namespace resources;

namespace {
// A clip row shows the clip's name: its file's name without the ".txt" that every clip file has.
std::string ClipName(const std::string &file) {
  // The suffix test ignores case, so "Nav.TXT" is shown as "Nav", while a name without the suffix
  // is shown whole.
  return platform::EndsWithCI(file, ".txt") ? file.substr(0, file.size() - 4) : file;
}
} // namespace

// The folders are filled one after the other, so an exception leaves that one and those after it
// empty while the earlier ones stay usable. Callers therefore have to accept an empty folder, as
// LoadLibraries does before it looks for the defaults file.
ResourcesFolders ResourcesFolders::FromApp() {
  ResourcesFolders f;
  try {
    f.Framework = App().FrameworkPath();
    f.Controls = App().ControlPath();
    f.Clips = App().ClipsPath();
    f.Libraries = App().LibrariesPath();
  } catch (const std::exception &) {
    // No running studio: the lists stay empty.
  }
  return f;
}

// Gives the callbacks set here a working default, so the pane can run before a host replaces them:
// texts stay at their fallback, and AskToRemoveAsset answers no. No list is filled here; that is
// the work of LoadAll. The window is used by nearly every method and must outlive the pane.
ResourcesPane::ResourcesPane(winMain &window, ResourcesFolders folders)
    : Folders(std::move(folders)), w_(window) {
  Localize = [](const std::string &, const std::string &fallback) { return fallback; };
  ShowMessage = [](const std::string &text) { platform::MessageBox(text); };
  OpenAddress = [](const std::string &address) { platform::ShowURL(address); };
  IsWindowActive = [] { return true; };
  SetDirty = [] {
    // The views host is looked up at each call and held weakly, so a host that has gone away turns
    // the call into nothing instead of leaving a dangling pointer.
    if (auto views = ToolHooks::Current().Views.lock())
      views->SetDirty();
  };
  AskToRemoveAsset = [](const std::string &) { return false; };
}

// The callback of a running drop holds a plain pointer to this pane, so the downloads have to be
// stopped before the members go.
ResourcesPane::~ResourcesPane() {
  CancelDrop();
}

std::string ResourcesPane::L(const std::string &key, const std::string &fallback) const {
  // A host may set the callback to an empty function, and calling an empty std::function throws;
  // the fallback text is used then. Message and Dirty make the same check.
  return Localize ? Localize(key, fallback) : fallback;
}
void ResourcesPane::Message(const std::string &text) const {
  if (ShowMessage)
    ShowMessage(text);
}
void ResourcesPane::Dirty() const {
  if (SetDirty)
    SetDirty();
}

std::shared_ptr<platform::Picture> ResourcesPane::AssetPicture(const std::string &bytes,
                                                               bool fileWhenNoPicture) {
  // Empty bytes are not handed to the decoder. Both they and bytes that are no picture end at the
  // last line, where the flag chooses between the generic file picture and no thumbnail.
  if (auto picture = bytes.empty() ? nullptr : platform::Picture::FromData(bytes))
    return ThumbnailImage(picture, 20);
  return fileWhenNoPicture ? ThumbnailImage(file(), 20) : nullptr;
}

std::shared_ptr<platform::Picture>
ResourcesPane::ToolboxPicture(const resources::ToolboxControl &control) {
  // The toolbox is refilled on every filter choice: a picture file read once is read again only
  // when it changed. Its date and length come from the folder's reading just done.
  if (control.PictureFile.IsEmpty() || !control.PictureModified)
    return nullptr; // none, or a link to nothing
  const std::string path = control.PictureFile.NativePath();
  const double modified = control.PictureModified->SecondsFrom1970();
  const int64_t length = control.PictureLength;
  // The path finds the entry, but it counts only if date and length both still agree; otherwise
  // the picture is read again and the entry replaced.
  auto found = toolboxPictures_.find(path);
  if (found != toolboxPictures_.end() && found->second.Modified == modified &&
      found->second.Length == length)
    return found->second.Thumbnail;
  // A file that cannot be opened as a picture is remembered too, with a null thumbnail, so it is
  // not tried again on each refill until its date or length changes.
  auto picture = platform::Picture::Open(control.PictureFile);
  CachedPicture cached{modified, length, picture ? ThumbnailImage(picture, 20) : nullptr};
  toolboxPictures_[path] = cached;
  return cached.Thumbnail;
}

// Every insertion from the pane is an edit of the project.
void ResourcesPane::InsertIntoEditor(const std::string &text) {
  // Without an editor nothing is inserted, so the project is not marked as changed either.
  if (!w_.txtCode)
    return;
  w_.txtCode->SetSelText(text);
  Dirty();
}

// The first filling of the pane. The project need not exist yet: LoadLibraries ends by copying its
// rows to the project, and that copy does nothing while there is none.
void ResourcesPane::LoadAll() {
  LoadFilters();
  LoadUserControls();
  LoadControls();
  LoadLibraries();
  LoadUserColors();
  LoadCSSRules();
}

// ---- Loaders

void ResourcesPane::LoadUserControls(const std::optional<std::string> &filter) {
  // Remembered because LanguageApplied rebuilds the filter pop-up and needs to know which filter
  // the toolbox rows belong to.
  shownFilter_ = filter;
  auto &list = *w_.LbControls;
  list.RemoveAllRows();
  // The properties are stored by control name and belong to the rows shown, so they are emptied
  // together with the list; a control the new filter leaves out has no entry afterwards.
  ControlProperties.clear();
  std::vector<std::vector<std::string>> rows;
  auto controls = LoadToolboxControls(Folders.Controls, filter);
  for (const auto &control : controls)
    rows.push_back({control.Name});
  list.AddRows(rows);
  // Row i belongs to controls[i] only because the list was emptied first and the rows went in in
  // the same order. Sorting or skipping rows above would put definitions and pictures on the wrong
  // controls.
  for (size_t i = 0; i < controls.size(); ++i) {
    list.SetRowTagAt(static_cast<int>(i), controls[i].Definition);
    list.SetRowPictureAt(static_cast<int>(i), ToolboxPicture(controls[i]));
    if (controls[i].Properties)
      ControlProperties[controls[i].Name] = *controls[i].Properties;
  }
  ShowToolboxCount();
}

// Counts the rows in the list, so it has to run after they are filled and shows the filtered
// number: twelve rows give "(12)".
void ResourcesPane::ShowToolboxCount() {
  w_.lblToolboxCount->SetText("(" + std::to_string(w_.LbControls->RowCount()) + ")");
}

void ResourcesPane::LanguageApplied() {
  // The localisation leaves the filter pop-up with its design row alone: the filters come back
  // with the first row in the new language, the one shown still chosen.
  LoadFilters();
  // LoadFilters has just chosen row 0, the one that shows everything, so the search for the
  // earlier filter starts at row 1. If that filter is no longer offered, row 0 stays chosen.
  auto &popup = *w_.pmFilters;
  if (shownFilter_)
    for (int r = 1; r < popup.RowCount(); ++r)
      if (platform::EqualsCI(popup.RowValueAt(r), *shownFilter_)) {
        // The handler is taken off while the row is set: the toolbox already shows this filter,
        // and restoring the choice must not count as a new one.
        auto changed = std::move(popup.SelectionChanged);
        popup.SetSelectedRowIndex(r);
        popup.SelectionChanged = std::move(changed);
        break;
      }
  ShowToolboxCount();
}

void ResourcesPane::LoadFilters() {
  auto &popup = *w_.pmFilters;
  // The handler stays off until the end of the method, so neither emptying the pop-up nor choosing
  // its first row can run it. An early return added in between would lose the handler for good.
  auto changed = std::move(popup.SelectionChanged);
  std::vector<std::string> rows = LoadFilterNames(Folders.Framework);
  rows.insert(rows.begin(), L("ShowAllToolboxItems", "- Show All Toolbox Items -"));
  // The same rows are left alone: emptying the popup changes its size, and the whole window
  // would be laid out and drawn again for nothing.
  bool same = popup.RowCount() == static_cast<int>(rows.size());
  // The loop stops at the first difference. A change of language alone is enough for one, since
  // the first row is a localised text.
  for (int r = 0; same && r < popup.RowCount(); ++r)
    same = popup.RowValueAt(r) == rows[static_cast<size_t>(r)];
  if (!same) {
    popup.RemoveAllRows();
    popup.AddRows(rows);
  }
  // Done for unchanged rows as well, so the pop-up always ends on the first row; LanguageApplied
  // relies on this before it looks for the earlier filter.
  popup.SetSelectedRowIndex(0);
  popup.SelectionChanged = std::move(changed);
}

void ResourcesPane::LoadControls() {
  auto &list = *w_.QRVLibraryListbox1;
  list.RemoveAllRows();
  scripts.clear();
  std::vector<QRVLibraryListbox::Group> groups;
  for (auto &category : LoadClipCategories(Folders.Clips)) {
    QRVLibraryListbox::Group &group = groups.emplace_back();
    group.Header = std::move(category.Name);
    group.Picture = brick();
    // Each clip goes by two names: the full file name is its item and its key in scripts, the
    // short one is only for show. A file "one.txt" is shown as "one" and its text is found under
    // scripts["one.txt"].
    for (auto &[file, text] : category.Clips) {
      group.Items.push_back(file);
      group.Shown.push_back(ClipName(file));
      scripts[file] = std::move(text);
    }
  }
  list.AddGroups(groups);
}

void ResourcesPane::LoadLibraries() {
  auto &list = *w_.lstLibraries;
  // The ticks live only in the rows about to be removed, so they are collected first, by base
  // name, because the rows may come back in other places or with another shown text.
  std::vector<std::string> ticked;
  for (int r = 0; r < list.RowCount(); ++r)
    if (list.CellCheckBoxValueAt(r, 0))
      ticked.push_back(LibraryBaseName(list.CellTextAt(r, 1)));
  ticking_ = true;
  list.RemoveAllRows();
  auto entries = LoadLibraryEntries(Folders.Libraries, Folders.Controls);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(entries.size());
  for (const auto &entry : entries)
    rows.push_back({"", entry.Shown});
  list.AddRows(rows);
  for (size_t i = 0; i < entries.size(); ++i)
    list.SetRowTagAt(static_cast<int>(i), std::move(entries[i].Text));
  ticking_ = false;
  defaultlibraries.clear();
  if (!Folders.Framework.IsEmpty())
    defaultlibraries = ReadDefaultLibraries(Folders.Framework.Child("libraries.default"));
  // Defaults and earlier ticks add up: with "a" ticked before and "b" a default, both are ticked
  // afterwards. Names without a matching row are passed over silently here.
  for (const std::string &name : defaultlibraries)
    SelectLibraryByName(name);
  for (const std::string &name : ticked)
    SelectLibraryByName(name);
  // SelectLibraryByName copies to the project only when it finds a row. This last call passes on
  // the new rows even when there was no name to tick or none matched.
  LibrariesToProject();
}

// Reads the filters, clips, libraries, toolbox and palette again; the CSS rules stay as LoadAll
// read them. The ticks have to be cleared before LoadLibraries runs, so that only the defaults are
// left.
void ResourcesPane::ReloadCatalogues() {
  LoadFilters();
  LoadControls();
  // LoadLibraries keeps the ticks a refresh finds; a new project keeps none of the old one's.
  auto &libraries = *w_.lstLibraries;
  ticking_ = true;
  for (int r = 0; r < libraries.RowCount(); ++r)
    if (libraries.CellCheckBoxValueAt(r, 0))
      libraries.SetCellCheckBoxValueAt(r, 0, false);
  ticking_ = false;
  LoadLibraries();
  LoadUserControls();
  LoadUserColors();
}

void ResourcesPane::LoadUserColors() {
  auto &list = *w_.lstUserColors;
  list.RemoveAllRows();
  // The rows AddColorToList makes, added at once.
  auto lines = LoadPaletteLines(Folders.Framework);
  // Each row gets one empty cell; the colour itself is kept only in the tag set below, where row i
  // again stands for lines[i].
  list.AddRows(std::vector<std::vector<std::string>>(lines.size(), {""}));
  for (size_t i = 0; i < lines.size(); ++i)
    list.SetRowTagAt(static_cast<int>(i), std::move(lines[i]));
  if (w_.lstUserColors->RowCount() > 0)
    w_.lstUserColors->SetSelectedRowIndex(0);
}

void ResourcesPane::LoadCSSRules() {
  auto &list = *w_.lstCSSRules;
  list.RemoveAllRows();
  std::vector<std::vector<std::string>> rows;
  auto rules = LoadCSSRuleRows(Folders.Framework);
  for (const auto &rule : rules)
    rows.push_back({rule.Property, rule.Explanation});
  list.AddRows(rows);
  for (size_t i = 0; i < rules.size(); ++i)
    list.SetRowTagAt(static_cast<int>(i), rules[i].Tag);
}

// Ticks the first row whose name matches and copies the list to the project at once. The result
// tells InsertSelectedControl whether a required library is installed; a library already ticked
// counts as found.
bool ResourcesPane::SelectLibraryByName(const std::string &name) {
  auto &list = *w_.lstLibraries;
  for (int r = 0; r < list.RowCount(); ++r) {
    if (LibraryNameMatches(list.CellTextAt(r, 1), name)) {
      ticking_ = true;
      list.SetCellCheckBoxValueAt(r, 0, true);
      ticking_ = false;
      LibrariesToProject();
      return true;
    }
  }
  return false;
}

// Reports a failed write itself and returns false, so that a caller adds its own message only
// after a success.
bool ResourcesPane::WriteLibraries(const FolderItem &file) {
  if (WriteDefaultLibraries(file, defaultlibraries))
    return true;
  Message(L("ErrorWritingLibraries",
            "There was an error writing the default libraries file. "
            "Please check to ensure the directory has write permissions:") +
          "\n" + file.NativePath());
  return false;
}

// ---- Toolbox

void ResourcesPane::InsertSelectedControl(bool withAssets) {
  // Inserts the selected control in steps: the definition goes into the editor, its script and CSS
  // into the parts of the selected view, its name into the elements list, and then its libraries
  // are ticked and its assets added. Without a selection, or when the dialog yields no name,
  // nothing is changed.
  auto &list = *w_.LbControls;
  const int row = list.SelectedRowIndex();
  if (row < 0)
    return;
  const std::string control = list.CellTextAt(row, 0);
  const std::any &tag = list.RowTagAt(row);
  // The type is checked first because any_cast to a wrong type throws; a row without a text tag
  // counts as an empty definition. The copy also keeps the text valid while the dialog is open,
  // whatever happens to the list.
  std::string definition =
      tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : std::string();
  // A definition that asks for no name goes in as it stands, and the control's folder is not read
  // for it.
  if (!DefinitionNeedsName(definition)) {
    InsertIntoEditor(definition);
    return;
  }
  // The dialog hands its results back into the window, as every opening of it does.
  w_.CreateControlName.clear();
  // The name is read as soon as this returns, so the callback must not return before the dialog
  // has been answered. Clearing the name beforehand makes a cancelled dialog, or a missing
  // callback, look like an empty name instead of the previous one.
  if (ShowAddElement)
    ShowAddElement();
  if (w_.CreateControlName.empty())
    return;
  const std::string name = w_.CreateControlName;
  ControlFolderFiles files = ReadControlFolder(Folders.Controls, control);
  InsertedControl code = InsertControl(definition, files, name, w_.CreateControlProps);
  InsertIntoEditor(code.Definition);

  auto views = ToolHooks::Current().Views.lock();
  if (views) {
    // Script and CSS are parts named after the view: for a view "home" they are "home_Scripts" and
    // "home_CSS". The script is appended to what is there, while the CSS is merged with it.
    const std::string view = views->SelectedViewName();
    views->SetViewPart(view + "_Scripts",
                       AppendScript(views->ViewPart(view + "_Scripts"), code.Script));
    views->SetViewPart(view + "_CSS", MergeCSS(views->ViewPart(view + "_CSS"), code.CSS));
  }
  auto &elements = *w_.lbObjects;
  elements.AddRow(name);
  elements.SetRowPictureAt(elements.LastRowIndex(), ThumbnailImage(elementblock(), 20));
  for (int r = 0; r < elements.RowCount(); ++r) {
    if (platform::EqualsCI(elements.CellTextAt(r, 0), name)) {
      elements.SetSelectedRowIndex(r);
      break;
    }
  }
  std::vector<std::string> missing;
  for (const std::string &library : RequiredLibraryNames(files.RequiredLibraries))
    if (!SelectLibraryByName(library))
      missing.push_back(library);
  if (withAssets)
    for (const FolderItem &item : files.Assets) {
      // An asset that is no picture gets no thumbnail here, unlike a dropped one, which gets the
      // generic file picture. AddAsset touches only the list, so the project is brought up to date
      // once, after the loop.
      std::string bytes = ReadWholeFile(item);
      auto picture = AssetPicture(bytes, false);
      AddAsset(item.Name(), bytes, picture);
    }
  if (withAssets && !files.Assets.empty())
    AssetsToProject();
  w_.CreateControlName.clear();
  if (!missing.empty())
    Message(L("RequiredLibrariesMissing",
              "Install the following libraries; They could not be found, and are required:") +
            "\n" + platform::Join(missing, "\n"));
}

// ---- Libraries menu

std::string ResourcesPane::DefaultItemText(const std::string &library) const {
  // The text returned is also the command: ChooseLibraryMenuItem recognises the choice by
  // comparing it with the same two texts. Keys and fallbacks must therefore stay identical in both
  // methods.
  for (const std::string &name : defaultlibraries)
    if (platform::EqualsCI(name, library))
      return L("RemoveFromDefaultLibraries", "Remove from Defualt Startup Libraries");
  return L("AddtoDefaultLibraries", "Add to Default Startup Libraries");
}

std::vector<std::pair<std::string, std::string>> ResourcesPane::SelectedLibraryHelp() const {
  std::vector<std::pair<std::string, std::string>> items;
  int row = w_.lstLibraries->SelectedRowIndex();
  if (row < 0)
    return items;
  std::string name = LibraryBaseName(w_.lstLibraries->CellTextAt(row, 1));
  for (const auto &entry : ParseLibraryHelp(ReadWholeFile(LibraryHelpFile(Folders.Controls, name))))
    items.emplace_back(entry.Title, entry.Address);
  return items;
}

// Null means there is nothing to open a menu for: no selected library or no libraries folder. A
// menu without items means the row has no usable file in that folder. Callers have to tell the two
// apart.
std::shared_ptr<platform::DesktopMenuItem> ResourcesPane::LibraryMenu() const {
  const int row = w_.lstLibraries->SelectedRowIndex();
  if (row < 0 || Folders.Libraries.IsEmpty())
    return nullptr;
  const std::string name = LibraryBaseName(w_.lstLibraries->CellTextAt(row, 1));
  auto menu = std::make_shared<platform::DesktopMenuItem>();
  // The name becomes a single file name in the libraries folder, so one with a slash is refused
  // before it is used as a child.
  if (name.empty() || name.find('/') != std::string::npos ||
      !Folders.Libraries.Child(name + ".txt").Exists())
    return menu;
  // Each item acts through ChooseLibraryMenuItem with its text and tag.
  auto item = [this](const std::string &text, const std::string &tag) {
    auto made = std::make_shared<platform::DesktopMenuItem>(text, tag);
    // Text and tag are copied into the handler, but the pane is held by a plain pointer, so the
    // menu must not be used after the pane is gone. The cast is needed because building the menu
    // is const while choosing an item changes the default libraries.
    made->MenuItemSelected = [this, text, tag] {
      const_cast<ResourcesPane *>(this)->ChooseLibraryMenuItem(text, tag);
      return true;
    };
    return made;
  };
  menu->AddMenu(item(DefaultItemText(name), name));
  auto help = SelectedLibraryHelp();
  if (!help.empty()) {
    menu->AddMenu(std::make_shared<platform::DesktopMenuItem>("-"));
    auto sub =
        std::make_shared<platform::DesktopMenuItem>(L("ReferencesHelp", "References and Help"));
    for (const auto &[title, address] : help)
      sub->AddMenu(item(title, address));
    menu->AddMenu(sub);
  }
  return menu;
}

void ResourcesPane::ChooseLibraryMenuItem(const std::string &text, const std::string &tag) {
  const FolderItem file =
      Folders.Framework.IsEmpty() ? FolderItem() : Folders.Framework.Child("libraries.default");
  // The item's text decides what the tag means: for the two default-library texts it is a library
  // name, for anything else it is taken as the address of a help page.
  const bool add =
      platform::EqualsCI(text, L("AddtoDefaultLibraries", "Add to Default Startup Libraries"));
  const bool remove = platform::EqualsCI(
      text, L("RemoveFromDefaultLibraries", "Remove from Defualt Startup Libraries"));
  if (add || remove) {
    if (remove) {
      auto it = std::find_if(defaultlibraries.begin(), defaultlibraries.end(),
                             [&](const std::string &n) { return platform::EqualsCI(n, tag); });
      if (it == defaultlibraries.end()) {
        Message(tag + L("LibraryNoLongerDefault", " is no longer a default startup library."));
        return;
      }
      defaultlibraries.erase(it);
    } else {
      defaultlibraries.push_back(tag);
    }
    if (file.IsEmpty()) {
      Message(tag + L("LibraryMissing", " was not found as an installed library. It has been "
                                        "removed or has become corrupted."));
      return;
    }
    if (WriteLibraries(file))
      Message(tag + (add ? L("LibraryAdded", " was successfully added to the default startup "
                                             "libraries.")
                         : L("SuccessfullyRemovedFromDefaultLibraries",
                             " was successfully removed from the default startup libraries.")));
    return;
  }
  // Only a tag that reads as a web address is opened; any other is ignored without a message.
  if (IsWebAddress(tag) && OpenAddress)
    OpenAddress(platform::Trim(tag));
}

// ---- Assets

void ResourcesPane::AddAsset(const std::string &name, const std::string &bytes,
                             std::shared_ptr<platform::Picture> picture) {
  // The row's tag is where the pane keeps the asset's content. The project is left alone, so that
  // callers can add many rows and then call AssetsToProject once.
  w_.tvAssets->AddRow(name);
  w_.tvAssets->SetRowTagAt(w_.tvAssets->LastRowIndex(), bytes);
  w_.tvAssets->SetRowPictureAt(w_.tvAssets->LastRowIndex(), std::move(picture));
}

// A row outside the list or a tag that is not text gives empty bytes, so callers may pass the
// index of a missing selection.
std::string ResourcesPane::AssetBytes(int row) const {
  if (row < 0 || row >= w_.tvAssets->RowCount())
    return {};
  const std::any &tag = w_.tvAssets->RowTagAt(row);
  return tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : std::string();
}

std::vector<std::pair<std::string, std::string>> ResourcesPane::AssetRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < w_.tvAssets->RowCount(); ++r)
    rows.emplace_back(w_.tvAssets->CellTextAt(r, 0), AssetBytes(r));
  return rows;
}

// Takes what AssetRows returns, names and bytes without pictures, so the thumbnails are made again
// from the bytes. The rows replace the present ones and go on to the project.
void ResourcesPane::SetAssetRows(const std::vector<std::pair<std::string, std::string>> &rows) {
  w_.tvAssets->RemoveAllRows();
  for (const auto &[name, bytes] : rows)
    AddAsset(name, bytes, AssetPicture(bytes, true));
  AssetsToProject();
}

// Replaces the project's whole library list with the rows as shown, unticked ones included. It
// does not mark the project as changed; that is left to the caller.
void ResourcesPane::LibrariesToProject() {
  if (!w_.Project)
    return;
  auto &list = *w_.lstLibraries;
  std::vector<LibraryRow> rows;
  rows.reserve(static_cast<size_t>(list.RowCount()));
  for (int r = 0; r < list.RowCount(); ++r)
    rows.push_back({list.CellCheckBoxValueAt(r, 0), list.CellTextAt(r, 1)});
  w_.Project->lstLibraries = std::move(rows);
}

void ResourcesPane::AssetsToProject() {
  if (!w_.Project)
    return;
  auto &list = *w_.tvAssets;
  std::vector<AssetRow> rows;
  rows.reserve(static_cast<size_t>(list.RowCount()));
  for (int r = 0; r < list.RowCount(); ++r)
    rows.push_back({list.CellTextAt(r, 0), AssetBytes(r), list.RowPictureAt(r)});
  w_.Project->tvAssets = std::move(rows);
}

void ResourcesPane::ProjectToLists() {
  if (!w_.Project)
    return;
  const ProjectModel &model = *w_.Project;
  auto &libraries = *w_.lstLibraries;
  // The project is the source here. A tick handler that copied the list back halfway would
  // overwrite the project's ticks with half-restored ones, hence the flag around the loop.
  ticking_ = true;
  for (int r = 0; r < libraries.RowCount(); ++r) {
    // The rows remain the installed libraries, and the project decides only their ticks. A library
    // the project does not know is unticked, one it names that is not installed gets no row, and
    // if several project rows match, the last one counts.
    bool ticked = false;
    for (const LibraryRow &row : model.lstLibraries)
      if (LibraryNameMatches(libraries.CellTextAt(r, 1), LibraryBaseName(row.Name)))
        ticked = row.Ticked;
    if (libraries.CellCheckBoxValueAt(r, 0) != ticked)
      libraries.SetCellCheckBoxValueAt(r, 0, ticked);
  }
  ticking_ = false;
  auto &assets = *w_.tvAssets;
  assets.RemoveAllRows();
  for (const AssetRow &row : model.tvAssets)
    AddAsset(row.Name, row.Bytes, AssetPicture(row.Bytes, true));
  // The rows were replaced, so the name field and the preview are set again from whatever is
  // selected now.
  AssetSelectionChanged();
}

void ResourcesPane::CancelDrop() {
  if (downloads_)
    downloads_->Cancel();
}

// Builds all rows first and adds them only in finish, at once if there is nothing to download,
// otherwise when the downloads are done. A file, an address and another file get the download
// values -1, 0 and -1, so finish adds them in just that order.
void ResourcesPane::DropOnAssets(const std::vector<DroppedItem> &items) {
  // Rows in drop order: a download keeps its place among the other rows of the drop.
  struct Pending {
    std::string name, bytes;
    int download = -1; // index into the addresses
    std::shared_ptr<platform::Picture> picture;
  };
  // Shared, because finish outlives this call when there are downloads, and std::function needs a
  // callable it can copy.
  auto rows = std::make_shared<std::vector<Pending>>();
  std::vector<std::string> addresses;
  bool folderSeen = false;
  for (const DroppedItem &item : items) {
    if (item.File) {
      if (item.File->IsFolder()) {
        folderSeen = true;
      } else if (item.File->Exists()) {
        std::string bytes = ReadWholeFile(*item.File);
        auto picture = AssetPicture(bytes, true);
        rows->push_back({item.File->Name(), std::move(bytes), -1, std::move(picture)});
      }
    }
    // The three checks are independent of each other: an item that carries a file, an address and
    // a picture adds a row for each.
    if (item.Text && IsWebAddress(*item.Text)) {
      const std::string address = platform::Trim(*item.Text);
      rows->push_back(
          {AssetNameFromAddress(address), {}, static_cast<int>(addresses.size()), nullptr});
      addresses.push_back(address);
    }
    if (item.Picture) {
      std::string png = item.Picture->ToData(platform::Picture::Formats::PNG, 100);
      rows->push_back({"Image" + std::to_string(std::time(nullptr)) + ".png", png, -1,
                       ThumbnailImage(item.Picture, 20)});
    }
  }
  if (folderSeen)
    Message(L("DirectoriesNotSupported", "Directories are not currently supported."));
  auto finish = [this, rows](const std::vector<DownloadResult> &results) {
    // Collects one line for each failed address, with the HTTP status in brackets, such as (404),
    // or the error text when the status is zero.
    std::string failures;
    for (const Pending &row : *rows) {
      if (row.download < 0) {
        AddAsset(row.name, row.bytes, row.picture);
        continue;
      }
      // This relies on the results standing in the order of the addresses, one for each, since the
      // index was taken from that list.
      const DownloadResult &r = results[static_cast<size_t>(row.download)];
      // A body of blanks only gets no picture at all.
      if (r.Succeeded)
        AddAsset(row.name, r.Body,
                 platform::Trim(r.Body).empty() ? nullptr : AssetPicture(r.Body, true));
      else
        failures += "\n" + r.Address + " (" + (r.Status ? std::to_string(r.Status) : r.Error) + ")";
    }
    // The whole drop is one change, whether or not it added a row.
    AssetsToProject();
    Dirty();
    if (!failures.empty())
      Message(L("AssetDownloadFailed", "The following addresses could not be downloaded:") +
              failures);
  };
  if (addresses.empty()) {
    finish({});
    return;
  }
  if (downloads_)
    downloads_->Cancel();
  downloads_ = std::make_unique<AssetDownloads>(Limits);
  // Set before Start, so that the downloads cannot finish without anyone listening.
  downloads_->Finished = finish;
  downloads_->Start(addresses);
}

void ResourcesPane::AssetSelectionChanged() {
  auto &list = *w_.tvAssets;
  const int row = list.SelectedRowIndex();
  if (row < 0) {
    w_.txtAssetName->SetText("");
    w_.txtAssetName->SetEnabled(false);
  } else {
    w_.txtAssetName->SetText(list.CellTextAt(row, 0));
    w_.txtAssetName->SetEnabled(true);
  }
  const std::string name = row < 0 ? std::string() : list.CellTextAt(row, 0);
  if (row >= 0 && IsPreviewedType(AssetType(name))) {
    // The list is shorter while the preview is visible and gets its full height back in the other
    // branch; height and visibility have to change together.
    list.SetHeight(157);
    w_.hImageWell->LoadPage(AssetPreviewPage(name, AssetBytes(row)), FolderItem());
    w_.hImageWell->SetVisible(true);
  } else {
    list.SetHeight(310);
    w_.hImageWell->SetVisible(false);
    // A well that never showed a page has no engine yet: clearing it would start one (a
    // noticeable moment at start-up, when the pane fills before the window is shown).
    if (w_.hImageWell->HasEngineView())
      w_.hImageWell->LoadPage(std::string(), FolderItem());
  }
}

// ---- Colour tool

std::string ResourcesPane::ColorText() const {
  return w_.txtColor->Text();
}
void ResourcesPane::SetColorText(const std::string &text) {
  w_.txtColor->SetText(text);
}
void ResourcesPane::SetSliders(int red, int green, int blue) {
  w_.simRed->SetValue(red);
  w_.simGreen->SetValue(green);
  w_.simBlue->SetValue(blue);
}
int ResourcesPane::PickerWidth() const {
  return w_.cPicker->Width();
}
int ResourcesPane::PickerHeight() const {
  return w_.cPicker->Height();
}
void ResourcesPane::SetPickerBackdrop(const std::shared_ptr<platform::Picture> &picture) {
  w_.cPicker->SetBackdrop(picture);
}

void ResourcesPane::DrawSwatch(int red, int green, int blue, int alpha) {
  // At least one pixel each way, so that a picker without a size yet still gets a picture. The
  // colour parts are cast to bytes below and must lie in 0 to 255, as 256 would wrap to 0.
  const int width = std::max(1, w_.cPicker->Width()), height = std::max(1, w_.cPicker->Height());
  auto picture = platform::Picture::Create(width, height, 32);
  auto &g = picture->Graphics();
  g.SetDrawingColor(platform::Color(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                    static_cast<uint8_t>(blue), static_cast<uint8_t>(alpha)));
  g.FillRectangle(0, 0, width, height);
  g.SetDrawingColor(platform::Color(0, 0, 0));
  g.DrawRectangle(0, 0, width, height);
  w_.cPicker->SetBackdrop(picture);
}

void ResourcesPane::ChangedByUser(const platform::DesktopUIControl *control,
                                  const std::function<void()> &f) {
  // Setting one control can set off the change event of another, which arrives here again. The
  // nested call keeps the first source, so the control the user is in stays protected through the
  // whole chain.
  if (colorSource_) {
    f(); // a change set off by the user's one
    return;
  }
  colorSource_ = control;
  // Holds a reference to the member itself, so the source is cleared when the scope ends, even if
  // f throws. Otherwise later changes would all count as nested ones.
  struct Reset {
    const platform::DesktopUIControl *&source;
    ~Reset() { source = nullptr; }
  } reset{colorSource_};
  f();
}

void ResourcesPane::UpdateColorControls(const platform::DesktopUIControl *sender) {
  // Neither the control that reports the change nor the one the user started from is written to;
  // setting its text would replace what is being typed.
  auto writes = [&](const platform::DesktopUIControl *control) {
    return sender != control && colorSource_ != control;
  };
  if (writes(w_.txtColor.get()))
    w_.txtColor->SetText(FormatColorText(static_cast<int>(w_.simRed->Value()),
                                         static_cast<int>(w_.simGreen->Value()),
                                         static_cast<int>(w_.simBlue->Value())));
  // The colour text is the hub: it is written from the sliders unless the user is in it, then read
  // back for the three fields and the swatch. While a half-typed text cannot be parsed, those keep
  // their last colour.
  auto color = ParseColorText(w_.txtColor->Text());
  if (!color)
    return;
  if (writes(w_.txtR.get()))
    w_.txtR->SetText(std::to_string(color->Red));
  if (writes(w_.txtG.get()))
    w_.txtG->SetText(std::to_string(color->Green));
  if (writes(w_.txtB.get()))
    w_.txtB->SetText(std::to_string(color->Blue));
  DrawSwatch(color->Red, color->Green, color->Blue, color->Alpha);
}

// Changes only the list; the palette on disk is not written here.
void ResourcesPane::AddColorToList(const std::string &text) {
  w_.lstUserColors->AddRow("");
  w_.lstUserColors->SetRowTagAt(w_.lstUserColors->LastRowIndex(), text);
}
