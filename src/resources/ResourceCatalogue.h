#pragma once
// The data folder's catalogues as the resources pane lists them. Every reader is forgiving: a
// missing folder or file gives an empty list, never a failure. Folders and files are taken in
// name order, ignoring case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FolderItem.h"

namespace resources {

// The whole file as bytes; empty when it is missing, a folder or unreadable.
std::string ReadWholeFile(const platform::FolderItem &file);
// The lines of a text whose line ends may be CR LF, CR or LF; a final line end starts no line.
std::vector<std::string> TextLines(std::string_view text);
// The children of a folder in name order ignoring case; none when it is no folder.
std::vector<platform::FolderItem> ChildrenByName(const platform::FolderItem &folder);

// A toolbox row: the control folder's name, its ".ctl" text, its ".png" (empty when it has none)
// and its ".props" text (none when it has no ".props"). The picture's date and length are those
// the folder's reading found (no date: a dangling link).
struct ToolboxControl {
  std::string Name;
  std::string Definition;
  platform::FolderItem PictureFile;
  std::optional<std::string> Properties;
  std::optional<platform::Date> PictureModified;
  int64_t PictureLength = 0;
};
// The controls under controlsFolder: each subfolder holding "<name>.ctl". With a filter only those
// whose "<name>.filter" exists and holds the filter (ignoring case). Sorted by name ignoring case.
std::vector<ToolboxControl> LoadToolboxControls(const platform::FolderItem &controlsFolder,
                                                const std::optional<std::string> &filter = {});

// The filter popup's rows after the show-all row: the lines of "filters.txt".
std::vector<std::string> LoadFilterNames(const platform::FolderItem &frameworkFolder);

// A clip category folder and its clip files (file name, text); files lying in the clips folder
// itself belong to no category and are skipped.
struct ClipCategory {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Clips;
};
std::vector<ClipCategory> LoadClipCategories(const platform::FolderItem &clipsFolder);

// The help mark that follows a library's name when its help file holds text.
inline constexpr std::string_view kHelpMark = " \xE2\x9D\x93";
// A library row: the shown name (the file name up to its first ".", with the help mark when its
// help file is not blank) and the file's whole text.
struct LibraryEntry {
  std::string Shown;
  std::string Text;
};
std::vector<LibraryEntry> LoadLibraryEntries(const platform::FolderItem &librariesFolder,
                                             const platform::FolderItem &controlsFolder);
// A shown library name without its first help mark, trimmed.
std::string LibraryBaseName(std::string_view shown);
// Whether a row's shown name stands for name: equal, or equal once both lose the mark and blanks
// (ignoring case).
bool LibraryNameMatches(std::string_view shown, std::string_view name);
// The help file of a library: "<name>.help" in the folder of that name under the controls.
platform::FolderItem LibraryHelpFile(const platform::FolderItem &controlsFolder,
                                     const std::string &name);
// One entry per line of a help file, an empty line too: the title before the first "|" and the
// address between the first and the second "|", both trimmed.
struct HelpEntry {
  std::string Title, Address;
};
std::vector<HelpEntry> ParseLibraryHelp(std::string_view text);

// The names in "libraries.default", and writing them back: a temporary file renamed over it, one
// name per line in array order. False when it could not be written (the old file stays).
std::vector<std::string> ReadDefaultLibraries(const platform::FolderItem &file);
bool WriteDefaultLibraries(const platform::FolderItem &file, const std::vector<std::string> &names);

// The names a control's "required.libs" asks for: its lines trimmed, blank ones left out.
std::vector<std::string> RequiredLibraryNames(std::string_view text);

// The palette lines of "colors.txt": every line that is not blank once trimmed, as it stands.
std::vector<std::string> LoadPaletteLines(const platform::FolderItem &frameworkFolder);
// Appends one line to "colors.txt"; false when it could not be written.
bool AppendPaletteLine(const platform::FolderItem &frameworkFolder, const std::string &line);

// A row of the CSS rule pad: a line of "css/properties.txt" cut at "|".
struct CSSRuleRow {
  std::string Property, Explanation, Tag;
};
std::vector<CSSRuleRow> LoadCSSRuleRows(const platform::FolderItem &frameworkFolder);

// Whether an address may be handed to the browser or fetched: trimmed, it starts with "http://"
// or "https://".
bool IsWebAddress(std::string_view text);

} // namespace resources
