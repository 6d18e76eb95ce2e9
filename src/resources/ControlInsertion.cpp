/*
 * Builds the texts that inserting a control adds to a view. ReadControlFolder loads the control's
 * files, InsertControl puts the instance name into the definition, script and CSS, and
 * AppendScript and MergeCSS then join the last two to what the view already has. The text
 * functions work on their arguments alone; just ReadControlFolder reads the disk.
 */
#include "resources/ControlInsertion.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "resources/ResourceCatalogue.h"

namespace resources {

bool DefinitionNeedsName(std::string_view definition) {
  return platform::FindCI(definition, "$name") != std::string::npos;
}

std::string FillDefinition(std::string_view definition, const std::string &name,
                           const std::vector<std::pair<std::string, std::string>> &properties) {
  std::string text = platform::ReplaceAllCI(definition, "$name", name);
  std::vector<std::pair<std::string, std::string>> ordered = properties;
  // Keys of equal length keep their given order, so of two equal keys the first one fills the
  // places. An empty key is skipped below, as it would replace every "$".
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
  for (const auto &[key, value] : ordered)
    if (!key.empty())
      text = platform::ReplaceAllCI(text, "$" + key, value);
  return text;
}

std::string CSSSectionMarker(std::string_view css) {
  static constexpr std::string_view open = "/*--<<", close = ">>--*/";
  std::string markerName;
  size_t start = css.find(open);
  if (start != std::string_view::npos) {
    std::string_view rest = css.substr(start + open.size());
    rest = rest.substr(0, std::min(rest.find(close), rest.find(open)));
    markerName = std::string(rest);
  }
  return std::string(open) + markerName + std::string(close);
}

std::string AppendScript(const std::optional<std::string> &scripts, const std::string &script) {
  return scripts.value_or(std::string()) + "\n" + script;
}

std::string MergeCSS(const std::optional<std::string> &cssPart, const std::string &css) {
  if (!cssPart)
    return css;
  // The marker stands for the whole section: once it is found, in any case, the new CSS is left
  // out even if its rules differ.
  if (platform::FindCI(*cssPart, CSSSectionMarker(css)) == std::string::npos)
    return *cssPart + "\n" + css;
  return *cssPart;
}

ControlFolderFiles ReadControlFolder(const platform::FolderItem &controlsFolder,
                                     const std::string &control) {
  ControlFolderFiles files;
  // Without a data folder or a control name, or with a "/" in the name, nothing is read and all
  // fields stay empty.
  if (controlsFolder.IsEmpty() || control.empty() || control.find('/') != std::string::npos)
    return files;
  platform::FolderItem folder = controlsFolder.Child(control);
  files.Script = ReadWholeFile(folder.Child(control + ".script"));
  files.CSS = ReadWholeFile(folder.Child(control + ".css"));
  files.RequiredLibraries = ReadWholeFile(folder.Child("required.libs"));
  files.Assets = ChildrenByName(folder.Child("assets"));
  return files;
}

InsertedControl InsertControl(std::string_view definition, const ControlFolderFiles &files,
                              const std::string &name,
                              const std::vector<std::pair<std::string, std::string>> &properties) {
  // The name is also put into the CSS's section marker. A marker holding "$name" thus differs per
  // instance and MergeCSS adds the CSS for each new name; a fixed marker lets it in once.
  return {FillDefinition(definition, name, properties),
          platform::ReplaceAllCI(files.Script, "$name", name),
          platform::ReplaceAllCI(files.CSS, "$name", name)};
}

} // namespace resources
