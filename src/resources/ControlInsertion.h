#pragma once
// What a toolbox insertion puts into the view, without a window: the filled-in definition, the
// script and CSS parts it leaves, and the files of the control's folder it reads.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/FolderItem.h"

namespace resources {

// A definition holding "$name" (any case) needs an instance name from the Add Element dialog.
bool DefinitionNeedsName(std::string_view definition);
// Every "$name" becomes the instance name, then every "$" + property its value, the longest
// property name first so that "$textcolor" is not taken for "$text" followed by "color".
std::string FillDefinition(std::string_view definition, const std::string &name,
                           const std::vector<std::pair<std::string, std::string>> &properties);
// "/*--<<" + the text after the CSS's first "/*--<<" up to ">>--*/" or the next "/*--<<" +
// ">>--*/"; the marker with an empty name when the CSS holds none.
std::string CSSSectionMarker(std::string_view css);
// The script part after an insertion: the old text (none: empty), a line end and the script.
std::string AppendScript(const std::optional<std::string> &scripts, const std::string &script);
// The CSS part after an insertion: the CSS alone for a view without one, the old text, a line end
// and the CSS when the view lacks its section marker, and the old text when it has it.
std::string MergeCSS(const std::optional<std::string> &cssPart, const std::string &css);

// The files of a control folder the insertion reads (missing ones read as empty).
struct ControlFolderFiles {
  std::string Script, CSS, RequiredLibraries;
  std::vector<platform::FolderItem> Assets; // the items of "assets", by index
};
ControlFolderFiles ReadControlFolder(const platform::FolderItem &controlsFolder,
                                     const std::string &control);

// One insertion of a control that needs an instance name: the definition filled in for the
// editor, and the folder's script and CSS with every "$name" (any case) as the instance name,
// ready for AppendScript and MergeCSS. The data folder's checker inserts the seed's controls
// through this too, so what it passes is what the toolbox writes.
struct InsertedControl {
  std::string Definition, Script, CSS;
};
InsertedControl InsertControl(std::string_view definition, const ControlFolderFiles &files,
                              const std::string &name,
                              const std::vector<std::pair<std::string, std::string>> &properties);

} // namespace resources
