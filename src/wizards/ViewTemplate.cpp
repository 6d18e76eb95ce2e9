/*
 * Lists template folders and imports a template into the project behind a WizardHost.
 * ReadViewTemplate first gathers views, library names and asset bytes into a ViewTemplateContents,
 * and ConflictingViewNames then compares the view names with the project. Both can end the import,
 * so they must run before the first call that changes the host. After that the import adds views,
 * ticks libraries and appends assets, noting each change so that the project is marked dirty only
 * when something was added.
 */
#include "wizards/ViewTemplate.h"

#include "generate/IconSet.h"

#include <algorithm>
#include <set>

#include "app/GlobalFunctions.h"
#include "app/Pictures.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/io/TextStream.h"
#include "views/ViewOperations.h"
#include "wizards/WizardHost.h"

using platform::FolderItem;

namespace {

// The leading blank is part of the marker, so cutting it from "onsenui ❓" leaves "onsenui".
const std::string kHelpMarker = " \xE2\x9D\x93"; // " ❓"

std::vector<std::string> Lines(const std::string &text) {
  if (text.empty())
    return {};
  return platform::Split(platform::ReplaceLineEndings(text), "\n");
}

// Turns a read error into a TemplateReadError that carries the name to show. A file that does not
// exist reads as empty text instead, so a template without "required.libs" simply requires
// nothing.
std::string Read(const FolderItem &file, const std::string &shownName) {
  try {
    return LoadFile(file);
  } catch (const platform::IOException &) {
    throw TemplateReadError(shownName);
  }
}

} // namespace

std::vector<std::string> SubFolderNames(const FolderItem &folder) {
  std::vector<std::string> names;
  if (folder.IsEmpty() || !folder.IsFolder())
    return names;
  try {
    for (const FolderItem &child : folder.Children())
      if (child.IsFolder())
        names.push_back(child.Name());
  } catch (const platform::IOException &) {
    // A folder that vanished or cannot be listed lists nothing.
  }
  return names;
}

std::string CodeFileViewName(const std::string &fileName) {
  // The import's own rule, so that the conflict check names the views the import makes.
  return ViewOperations::ViewNameFromFileName(fileName);
}

bool IsViewPartFile(const std::string &fileName) {
  std::string ext = Extension(fileName);
  return platform::EqualsCI(ext, "js") || platform::EqualsCI(ext, "css");
}

ViewTemplateContents ReadViewTemplate(const FolderItem &templateFolder) {
  ViewTemplateContents contents;
  FolderItem tmp = templateFolder.Child("tmp");

  std::string list =
      Read(templateFolder.Child("template.morrin_template"), "template.morrin_template");
  for (const std::string &line : Lines(list)) {
    std::string name = platform::Trim(line);
    // Only names inside "tmp" count, by their real path: no "..", no absolute path, no link out.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos)
      continue;
    FolderItem file = tmp.Child(name);
    // "../s.js" and a link that leads out of "tmp" fail the first test, a listed folder the
    // second. A missing name passes both and becomes an empty view.
    if (!file.IsInside(tmp) || file.IsFolder())
      continue;
    TemplateViewFile view{file, CodeFileViewName(file.Name()), IsViewPartFile(file.Name())};
    if (view.ViewName.empty())
      continue;
    Read(file, name); // every file must be readable before anything is imported
    contents.Views.push_back(std::move(view));
  }

  FolderItem libs = templateFolder.Child("required.libs");
  // The loop owns the vector that Lines returned, so its strings can be moved out. They are not
  // trimmed, unlike the view names above, so "jquery " will not match a row named "jquery".
  for (std::string &line : Lines(Read(libs, "required.libs")))
    if (!line.empty())
      contents.RequiredLibs.push_back(std::move(line));

  FolderItem assets = tmp.Child("assets");
  // The assets folder may itself be a link, so its own real path is tested before it is listed.
  if (assets.IsFolder() && assets.IsInside(tmp)) {
    std::vector<FolderItem> entries;
    try {
      entries = assets.Children();
    } catch (const platform::IOException &) {
      throw TemplateReadError("assets");
    }
    for (const FolderItem &entry : entries) {
      // Sub-folders are not descended into, and each entry is tested again because a single file
      // can be a link out of "tmp".
      if (entry.IsFolder() || !entry.IsInside(tmp))
        continue;
      std::string shown = "assets/" + entry.Name();
      try {
        contents.Assets.push_back({entry.Name(), platform::ReadTextFile(entry)});
      } catch (const platform::IOException &) {
        throw TemplateReadError(shown);
      }
    }
  }
  return contents;
}

std::vector<std::string> ConflictingViewNames(const ViewTemplateContents &contents,
                                              WizardHost &host) {
  std::vector<std::string> names;
  auto add = [&](const std::string &name) {
    // Keeps each name once, ignoring case, so "index.html" and "index.js" together report "index"
    // a single time.
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string &n) { return platform::EqualsCI(n, name); }))
      names.push_back(name);
  };
  std::vector<std::string> made;
  for (const TemplateViewFile &view : contents.Views) {
    // Script and style files are checked too: "index.js" conflicts with an "index" that the
    // project already has.
    if (host.PageExists(view.ViewName))
      add(view.ViewName);
    // A part shares the name of its view, so it cannot make that view twice. With "a.html", "a.js"
    // and "A.page", the third file is the one that reports "a".
    if (view.IsPart)
      continue;
    if (std::any_of(made.begin(), made.end(),
                    [&](const std::string &n) { return platform::EqualsCI(n, view.ViewName); }))
      add(view.ViewName);
    made.push_back(view.ViewName);
  }
  return names;
}

TemplateImportResult ImportViewTemplate(const FolderItem &templateFolder, WizardHost &host) {
  TemplateImportResult result;
  ViewTemplateContents contents;
  try {
    contents = ReadViewTemplate(templateFolder);
  } catch (const TemplateReadError &error) {
    result.Outcome = TemplateImportResult::Outcomes::ReadFailed;
    result.ReadFailedName = error.Name;
    return result;
  }
  result.ExistingViews = ConflictingViewNames(contents, host);
  if (!result.ExistingViews.empty()) {
    result.Outcome = TemplateImportResult::Outcomes::ViewsExist;
    return result;
  }

  for (const TemplateViewFile &view : contents.Views) {
    host.AddCodeByType(view.File);
    result.Changed = true;
  }

  // Runs parallel to RequiredLibs: an entry turns true once some row bears that name, and those
  // still false become MissingLibraries.
  std::vector<bool> named(contents.RequiredLibs.size(), false);
  for (int row = 0, rows = host.LibraryCount(); row < rows; ++row) {
    std::string name = host.LibraryName(row);
    size_t marker = name.find(kHelpMarker);
    if (marker != std::string::npos)
      name.erase(marker, kHelpMarker.size());
    name = platform::Trim(name);
    bool ticks = false;
    // There is no early exit, so a library that the template lists twice has both of its entries
    // marked as found.
    for (size_t i = 0; i < contents.RequiredLibs.size(); ++i)
      if (platform::EqualsCI(name, contents.RequiredLibs[i])) {
        named[i] = true;
        ticks = true;
      }
    // A row that is ticked already counts as found but is no change, so it does not make the
    // project dirty.
    if (ticks && !host.LibraryTicked(row)) {
      host.TickLibrary(row);
      result.Changed = true;
    }
  }
  for (size_t i = 0; i < named.size(); ++i)
    if (!named[i])
      result.MissingLibraries.push_back(contents.RequiredLibs[i]);

  for (TemplateAsset &asset : contents.Assets) {
    // The thumbnail is made first because the next line hands Bytes over with std::move.
    auto thumbnail = AssetThumbnail(asset.Bytes);
    host.AddAsset(asset.Name, std::move(asset.Bytes), thumbnail);
    result.Changed = true;
  }

  if (result.Changed)
    host.SetIsDirty();
  return result;
}

std::shared_ptr<platform::Picture> AssetThumbnail(const std::string &bytes) {
  // Bytes that are no picture give a null pointer here, and the asset then gets the generic file
  // picture.
  if (auto picture = platform::Picture::FromData(bytes))
    return ThumbnailImage(picture, 20);
  return ThumbnailImage(file(), 20);
}
