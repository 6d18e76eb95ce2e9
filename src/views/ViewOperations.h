#pragma once
// What the side panel does to the views beyond adding and removing them: renaming the selected
// view, giving it another type, listing the view types, importing files as views or view parts,
// and exporting a view as three files. Every change marks the project as changed (Changed).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FolderItem.h"
#include "project/ProjectViews.h"

// The rule for a view name wherever one is given (the new-view window, the selected view's name
// field, a view file dropped on the list): no "/", NUL, control character or other line break,
// no ",", "}" or "${", no blank at either end, and not "." or "..". A view's name becomes file
// names (its export) and ids, a line break would split its row in the list, and the app's
// navigator reads the name as a list of page names with expressions, trimmed.
bool IsValidViewName(const std::string &name);
// How a name that breaks the rule is refused: the message's key and English text.
inline constexpr const char *kViewNameInvalidKey = "ViewNameInvalid";
inline constexpr const char *kViewNameInvalidText =
    "A view name cannot contain \"/\", \",\", \"}\", \"${\" or line breaks, cannot begin or end "
    "with a blank, and cannot be \".\" or \"..\".";

class ViewOperations {
public:
  explicit ViewOperations(ProjectViews &views) : views_(views) {}

  enum class RenameResult { Renamed, Refused, Ignored };
  // Return in the name field: the selected view takes the field's text as its name. Refused
  // with the "ViewNameInvalid" message when IsValidViewName refuses it, and with the
  // "ViewAlreadyExists" message when a listed view, itself included, has that name.
  RenameResult RenameSelected(const std::string &fieldText);

  // The selected view takes the type: its "_Type" entry, its row's icon and template.
  void SetSelectedViewType(const std::string &type);

  // The names of the sub-folders of the view-types folder.
  static std::vector<std::string> ViewTypeNames(const platform::FolderItem &viewTypes);

  // A view name from a file name: without ".<extension>", trimmed, the first blank made "_",
  // in lower case.
  static std::string ViewNameFromFileName(std::string_view fileName);
  // The text after the last "." (the whole name without one).
  static std::string FileExtension(std::string_view fileName);

  enum class ImportResult { Script, CSS, View, Refused };
  // One file by its extension: ".js" and ".css" become a view's parts, any other file a view.
  // A view file whose view name is listed already is refused with "ViewAlreadyExists". A file
  // that exists but cannot be read raises IOException before anything is stored.
  ImportResult AddCodeByType(const platform::FolderItem &file);
  // Files dropped on the views list, one after another; then the row selected before (or the last
  // row) is selected. A failure stops at its file and passes on.
  void DropFiles(const std::vector<platform::FolderItem> &files);

  // The markup file's extension for a view type (".page" for any type but Template and Dialog).
  static std::string ExportExtension(std::string_view type);
  // The three file names of a view's export; empty when the name cannot be a file name in the
  // folder (empty, ".", "..", or holding a path separator).
  static std::vector<std::string> ExportFileNames(std::string_view name, std::string_view type);
  // Writes the markup, script and CSS of the view into folder; false when the name is refused.
  // A file that cannot be written raises IOException (the files before it stay written).
  bool ExportView(const std::string &name, const platform::FolderItem &folder) const;

  // The contextual menu's removal: no question, and the project is marked as changed.
  void RemoveSelectedView();

private:
  void Message(const char *key, const char *fallback);
  void MarkChanged();
  const std::string &Entry(const std::string &key) const;
  ProjectViews &views_;
};

// The code-part tab strip laid out for its width: three tabs, each a third of the width.
struct CodeTab {
  int Left = 0;
  int Width = 0;
  const char *Caption = "";
  const char *Part = ""; // "_Code", "_Scripts", "_CSS"
};
std::array<CodeTab, 3> CodeTabLayout(int stripWidth);
// The tab of a part ("_Code" 0, "_Scripts" 1, "_CSS" 2, letter case ignored); -1 for another.
int CodeTabOfPart(std::string_view part);
