/*
 * Renames, retypes, imports, exports and removes views by working on one shared ProjectViews. A
 * view lives there in two places that must agree: a row in lstViews, and entries in UserViews
 * keyed by the view's name plus a suffix such as "_Code" or "_Type". Renaming and importing a view
 * settle on a name, refuse it if it is malformed or listed, and only then write entries and row.
 * Edits end with the Changed callback, while export only reads. The free functions at the end
 * place the tabs for the three code parts.
 */
#include "views/ViewOperations.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"

using namespace platform;

namespace {

// Entry returns a reference, so its "absent" answer needs an object that outlives the call.
const std::string kEmpty;

std::string ReadImported(const FolderItem &file) {
  // A missing file or a folder counts as empty text; a file that cannot be read is a failure.
  if (!file.Exists() || file.IsFolder())
    return {};
  return ReadTextFile(file);
}

} // namespace

void ViewOperations::Message(const char *key, const char *fallback) {
  // Both callbacks are optional. With none set the message is dropped, but the caller still gets
  // its Refused result.
  if (views_.ShowLocalizedMessage)
    views_.ShowLocalizedMessage(key, fallback);
}

void ViewOperations::MarkChanged() {
  if (views_.Changed)
    views_.Changed();
}

const std::string &ViewOperations::Entry(const std::string &key) const {
  // Looks up with find because operator[] would insert an empty entry. An absent entry and an
  // empty one look the same to the caller.
  auto it = views_.UserViews.find(key);
  return it == views_.UserViews.end() ? kEmpty : it->second;
}

namespace {

// What a browser's trim() takes off a string's ends: the UI kit trims each name it reads.
bool IsScriptBlank(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

} // namespace

bool IsValidViewName(const std::string &name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  // Bytes are compared unsigned: as negative chars, the bytes of a multi-byte UTF-8 character
  // would fall below 0x20 and be refused.
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7F)
      return false;
  // The app's navigator reads a page's name as a list of names with "${...}" expressions in
  // them: a name holding a "," or an expression's marks would name other pages, or none.
  if (name.find_first_of(",}") != std::string::npos || name.find("${") != std::string::npos)
    return false;
  size_t length = 0;
  if (IsScriptBlank(DecodeUtf8At(name, 0, &length)))
    return false;
  char32_t last = 0;
  // Steps by whole characters, and by one byte if the decoder reports length 0, which would
  // otherwise loop for ever. For "trail" followed by C2 A0, the last step starts at byte 5 and
  // leaves U+00A0 in last, so the name is refused below.
  for (size_t i = 0; i < name.size(); i += length ? length : 1) {
    last = DecodeUtf8At(name, i, &length);
    // Line breaks beyond the control characters, which would split the name's row too.
    if (last == 0x85 || last == 0x2028 || last == 0x2029)
      return false;
  }
  return !IsScriptBlank(last);
}

ViewOperations::RenameResult ViewOperations::RenameSelected(const std::string &fieldText) {
  int row = views_.SelectedIndex();
  if (row < 0 || Trim(fieldText).empty())
    return RenameResult::Ignored;
  // Tests the text as typed, not trimmed: "   " was ignored above without a message, but " lead"
  // is refused with one.
  if (!IsValidViewName(fieldText)) {
    Message(kViewNameInvalidKey, kViewNameInvalidText);
    return RenameResult::Refused;
  }
  // Must stay ahead of the move: if the new name equalled the old one, the first loop would copy
  // each entry onto itself and the second would erase it.
  if (views_.PageExists(fieldText)) {
    Message("ViewAlreadyExists",
            "A view with the same name already exists. Please enter a unique name.");
    return RenameResult::Refused;
  }
  std::string oldName = views_.lstViews[row].Name;
  const std::string &newName = fieldText;
  // Copies just the entries that exist, so a view without a script does not gain an empty
  // "_Scripts" entry.
  for (const char *suffix : {"_Type", "_Code", "_Scripts", "_CSS"}) {
    auto it = views_.UserViews.find(oldName + suffix);
    if (it != views_.UserViews.end())
      views_.UserViews[newName + suffix] = it->second;
  }
  // Written afresh, not copied, because its value is the name itself. An imported view, which has
  // no "_Name" entry, gains one here.
  views_.UserViews[newName + "_Name"] = newName;
  for (const char *suffix : {"_Type", "_Code", "_Scripts", "_CSS", "_Name"})
    views_.UserViews.erase(oldName + suffix);
  // The row is edited in place, so it keeps its position, icon and template.
  views_.lstViews[row].Name = newName;
  MarkChanged();
  return RenameResult::Renamed;
}

void ViewOperations::SetSelectedViewType(const std::string &type) {
  int row = views_.SelectedIndex();
  if (row < 0)
    return;
  // The type is stored as given, without a check against the view-types folder. The view's markup
  // entry is not touched.
  views_.UserViews[views_.lstViews[row].Name + "_Type"] = type;
  views_.ApplyViewType(row, type);
  MarkChanged();
}

std::vector<std::string> ViewOperations::ViewTypeNames(const FolderItem &viewTypes) {
  std::vector<std::string> names;
  if (viewTypes.IsEmpty() || !viewTypes.IsFolder())
    return names;
  // Loose files are skipped, and the names keep the order in which Children() yields them.
  for (const FolderItem &entry : viewTypes.Children())
    if (entry.IsFolder())
      names.push_back(entry.Name());
  return names;
}

std::string ViewOperations::FileExtension(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1));
}

std::string ViewOperations::ViewNameFromFileName(std::string_view fileName) {
  std::string name(fileName);
  std::string dotted = "." + FileExtension(fileName);
  size_t at = name.find(dotted);
  if (at != std::string::npos)
    name.erase(at, dotted.size());
  // Trimmed after the extension is gone, so "home .page" gives "home", and before the blank is
  // replaced, so an outer blank never becomes "_".
  name = Trim(name);
  size_t blank = name.find(' ');
  if (blank != std::string::npos)
    name[blank] = '_';
  return Lowercase(name);
}

ViewOperations::ImportResult ViewOperations::AddCodeByType(const FolderItem &file) {
  std::string content = ReadImported(file);
  std::string fileName = file.Name();
  std::string extension = FileExtension(fileName);
  std::string name = ViewNameFromFileName(fileName);
  // Parts are stored without looking for a row, so "Home Page.js" may arrive before "Home
  // Page.html"; both land under "home_page". An earlier part of that name is replaced.
  if (EqualsCI(extension, "js") || EqualsCI(extension, "css")) {
    bool script = EqualsCI(extension, "js");
    views_.UserViews[name + (script ? "_Scripts" : "_CSS")] = std::move(content);
    MarkChanged();
    return script ? ImportResult::Script : ImportResult::CSS;
  }
  std::string type = EqualsCI(extension, "template") ? "Template"
                     : EqualsCI(extension, "dialog") ? "Dialog"
                                                     : "Page";
  // A nameless row could never be told from the others; a second row of a listed name would
  // stand for the same entries and overwrite that view's markup.
  if (Trim(name).empty())
    return ImportResult::Refused;
  if (!IsValidViewName(name)) { // a file name may hold a line break
    Message(kViewNameInvalidKey, kViewNameInvalidText);
    return ImportResult::Refused;
  }
  if (views_.PageExists(name)) {
    Message("ViewAlreadyExists",
            "A view with the same name already exists. Please enter a unique name.");
    return ImportResult::Refused;
  }
  views_.UserViews[name + "_Code"] = std::move(content);
  views_.UserViews[name + "_Type"] = type;
  // The row starts without icon or template. It has to be in the list before ApplyViewType, which
  // finds it by index.
  views_.lstViews.push_back({name, nullptr, {}});
  views_.ApplyViewType(static_cast<int>(views_.lstViews.size()) - 1, type);
  MarkChanged();
  return ImportResult::View;
}

void ViewOperations::DropFiles(const std::vector<FolderItem> &files) {
  int selected = views_.SelectedIndex();
  // A refused file does not stop the rest, since the result is not looked at.
  for (const FolderItem &file : files)
    if (!file.IsEmpty())
      AddCodeByType(file);
  // New rows go to the end, so a saved index still means the same row. With an empty list this
  // gives 0 - 1 = -1, no selection.
  if (selected == -1)
    selected = static_cast<int>(views_.lstViews.size()) - 1;
  views_.SetSelectedIndex(selected);
}

std::string ViewOperations::ExportExtension(std::string_view type) {
  if (EqualsCI(type, "Template"))
    return ".template";
  if (EqualsCI(type, "Dialog"))
    return ".dialog";
  return ".page";
}

// The explicit length 3 makes the NUL part of the searched set. The backslash is refused here
// although IsValidViewName lets it through.
std::vector<std::string> ViewOperations::ExportFileNames(std::string_view name,
                                                         std::string_view type) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return {};
  std::string n(name);
  return {n + ExportExtension(type), n + ".js", n + ".css"};
}

bool ViewOperations::ExportView(const std::string &name, const FolderItem &folder) const {
  const std::string &script = Entry(name + "_Scripts");
  const std::string &css = Entry(name + "_CSS");
  const std::string &code = Entry(name + "_Code");
  std::vector<std::string> files = ExportFileNames(name, Entry(name + "_Type"));
  if (files.empty() || folder.IsEmpty())
    return false;
  // Same order as ExportFileNames returns: markup, script, CSS. Changing one without the other
  // would write texts into the wrong files.
  const std::string *texts[] = {&code, &script, &css};
  for (size_t i = 0; i < files.size(); ++i) {
    FolderItem target = folder.Child(files[i]);
    // A second guard besides the name check: the target must sit directly in the folder, or the
    // export ends before writing it.
    if (!(target.Parent() == folder))
      return false;
    WriteFileAtomically(target, *texts[i]);
  }
  return true;
}

void ViewOperations::RemoveSelectedView() {
  if (views_.SelectedIndex() < 0)
    return;
  views_.RemoveView(views_.lstViews[views_.SelectedIndex()].Name);
  MarkChanged();
}

// Widths and offsets are cut to whole pixels separately. For 1001 a third is 333.67: each tab is
// 333 wide, but the last starts at 667, one pixel after the second ends at 666.
std::array<CodeTab, 3> CodeTabLayout(int stripWidth) {
  double third = stripWidth / 3.0;
  int width = static_cast<int>(third);
  return {{{0, width, "View Code", "_Code"},
           {width, width, "View JavaScripts", "_Scripts"},
           {static_cast<int>(third * 2), width, "CSS Styles", "_CSS"}}};
}

// The result is an index into the array from CodeTabLayout, so both must keep the same order.
int CodeTabOfPart(std::string_view part) {
  if (EqualsCI(part, "_Code"))
    return 0;
  if (EqualsCI(part, "_Scripts"))
    return 1;
  if (EqualsCI(part, "_CSS"))
    return 2;
  return -1;
}
