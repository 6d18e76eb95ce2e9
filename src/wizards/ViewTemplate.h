#pragma once
// View templates: "templates"/category/template folders, each with "index.html" (the preview),
// "template.morrin_template" (the view files, one a line, in "tmp"), "required.libs" (library
// names, one a line) and "tmp"/"assets" (the assets). Read whole before anything is imported, so
// that an import is all or nothing.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class Picture;
}
class WizardHost;

// The sub-folders of a folder by name, in listing order; none when it is missing or no folder.
std::vector<std::string> SubFolderNames(const platform::FolderItem &folder);

// The view a view file belongs to: the name without its first "." and what follows, trimmed,
// its first blank turned into "_", lower-cased ("About Us.html" gives "about_us").
std::string CodeFileViewName(const std::string &fileName);
// Whether the file holds a view's script or style sheet (".js", ".css") instead of a view.
bool IsViewPartFile(const std::string &fileName);

struct TemplateViewFile {
  platform::FolderItem File;
  std::string ViewName;
  bool IsPart = false; // ".js" or ".css"
};

struct TemplateAsset {
  std::string Name;
  std::string Bytes;
};

struct ViewTemplateContents {
  std::vector<TemplateViewFile> Views;
  std::vector<std::string> RequiredLibs; // as written; empty lines dropped
  std::vector<TemplateAsset> Assets;
};

// A template file that exists but cannot be read (its name as listed).
class TemplateReadError : public std::runtime_error {
public:
  explicit TemplateReadError(std::string name)
      : std::runtime_error("template file unreadable: " + name), Name(std::move(name)) {}
  std::string Name;
};

// Reads the template. A listed name counts only when its real path (links followed) is a file
// or a missing name inside "tmp"; an asset only when it is a file inside "tmp".
ViewTemplateContents ReadViewTemplate(const platform::FolderItem &templateFolder);

// The names of views the template touches that the project has already, or that the template
// makes twice; empty when it can be imported.
std::vector<std::string> ConflictingViewNames(const ViewTemplateContents &contents,
                                              WizardHost &host);

// What an import did.
struct TemplateImportResult {
  enum class Outcomes { Imported, ReadFailed, ViewsExist };
  Outcomes Outcome = Outcomes::Imported;
  std::string ReadFailedName;                // ReadFailed
  std::vector<std::string> ExistingViews;    // ViewsExist
  std::vector<std::string> MissingLibraries; // Imported: lines that ticked no row
  bool Changed = false;                      // Imported: views, ticks or assets added
};

// Reads the template, checks its view names and only then adds its views, ticks its libraries
// and appends its assets; marks the project changed when anything was added. Shows nothing.
TemplateImportResult ImportViewTemplate(const platform::FolderItem &templateFolder,
                                        WizardHost &host);

// An asset's 20-pixel picture: its thumbnail, or the thumbnail of the picture "file".
std::shared_ptr<platform::Picture> AssetThumbnail(const std::string &bytes);
