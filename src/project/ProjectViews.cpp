/*
 * Keeps a project's views in two places that must agree: UserViews holds each view's texts,
 * lstViews its row with icon and template. Both AddNewView forms look for a taken name through
 * RowOf and hand over to StoreView, which fills the dictionary, adds the row, applies the type and
 * selects it. Events go out at once unless a Batch is alive; then they are noted in flags, and
 * EndBatch raises them when the last batch ends.
 */
#include "project/ProjectViews.h"

#include <exception>
#include <fstream>

#include "platform/core/Encoding.h"
#include "platform/gui/Picture.h"

using namespace platform;

std::string LoadTextFile(const FolderItem &file) {
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return {};
  // Binary mode keeps the bytes as they are, which icons need as much as templates do, since
  // ApplyViewType reads both through here.
  std::ifstream in(file.NativePath(), std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

FolderItem ProjectViews::ViewTypeFolder(const std::string &type) const {
  // A type is the name of one folder directly inside the view-types folder, nothing else.
  if (ViewTypes.IsEmpty() || type.empty() || type == "." || type == ".." ||
      type.find('/') != std::string::npos || type.find('\0') != std::string::npos)
    return {};
  return ViewTypes.Child(type);
}

void ProjectViews::ApplyViewType(int row, const std::string &type) {
  if (row < 0 || row >= static_cast<int>(lstViews.size()))
    return;
  FolderItem folder = ViewTypeFolder(type);
  std::shared_ptr<Picture> icon;
  std::string tag;
  // An unusable type leaves both values empty, so the row loses an earlier icon and template
  // rather than keeping those of its former type.
  if (!folder.IsEmpty()) {
    FolderItem iconFile = folder.Child("icon.png");
    if (iconFile.Exists() && !iconFile.IsFolder())
      icon = Picture::FromData(LoadTextFile(iconFile));
    tag = LoadTextFile(folder.Child("view.template"));
  }
  lstViews[row].Picture = icon;
  lstViews[row].Tag = tag;
}

// The dictionary is filled before the row is added and selected, because selecting can run
// SelectionChanged at once and its handler must find all five entries. With three rows present the
// new one gets index 3, is given its icon and template, and only then becomes the selection.
void ProjectViews::StoreView(const std::string &name, const std::string &type,
                             const std::string &markup, const std::string &script,
                             const std::string &css) {
  UserViews[name + "_Type"] = type;
  UserViews[name + "_Code"] = markup;
  UserViews[name + "_Scripts"] = script;
  UserViews[name + "_CSS"] = css;
  UserViews[name + "_Name"] = name;
  lstViews.push_back({name, nullptr, {}});
  ApplyViewType(static_cast<int>(lstViews.size()) - 1, type);
  SetSelectedIndex(static_cast<int>(lstViews.size()) - 1);
  if (batches_ > 0)
    changedInBatch_ = true;
  else if (Changed)
    Changed();
}

void ProjectViews::AddNewView(const std::string &name, const std::string &type,
                              const std::string &markup, const std::string &script,
                              const std::string &css, bool markupIsBase64) {
  if (Trim(name).empty())
    return;
  if (PageExists(name)) {
    if (ShowLocalizedMessage)
      ShowLocalizedMessage("ViewNameExists", "This view name already exists.");
    return;
  }
  std::string code = markup;
  if (markupIsBase64)
    code = DecodeBase64(markup).value_or(std::string());
  StoreView(name, type, code, script, css);
}

void ProjectViews::AddNewView(const std::string &name, const std::string &type,
                              const std::string &markup, const std::string &script,
                              const std::string &css, const std::string &partsAreBase64) {
  if (PageExists(name)) {
    if (ShowLocalizedMessage)
      ShowLocalizedMessage("ViewNameExists", "This view name already exists.");
    return;
  }
  if (EqualsCI(Trim(partsAreBase64), "True"))
    StoreView(name, type, DecodeBase64(markup).value_or(""), DecodeBase64(script).value_or(""),
              DecodeBase64(css).value_or(""));
  else
    StoreView(name, type, markup, script, css);
}

bool ProjectViews::PageExists(const std::string &name) const {
  return RowOf(name) >= 0;
}

int ProjectViews::RowOf(const std::string &name) const {
  if (batches_ > 0) {
    // Rows are only added while a batch lasts; fewer rows than indexed means the list was
    // emptied, and the index starts again.
    if (!batchIndex_ || indexedRows_ > lstViews.size()) {
      batchIndex_.emplace();
      indexedRows_ = 0;
    }
    // Only rows not seen yet are indexed: after three rows are indexed and a fourth is added, the
    // next call adds row 3 alone. try_emplace keeps the first row of a repeated name, the same
    // answer the scan below gives.
    for (; indexedRows_ < lstViews.size(); ++indexedRows_)
      batchIndex_->try_emplace(lstViews[indexedRows_].Name, static_cast<int>(indexedRows_));
    auto it = batchIndex_->find(name);
    if (it == batchIndex_->end())
      return -1;
    if (EqualsCI(lstViews[static_cast<size_t>(it->second)].Name, name))
      return it->second;
    batchIndex_.reset(); // a row was renamed meanwhile: the scan below answers
  }
  for (size_t i = 0; i < lstViews.size(); ++i)
    if (EqualsCI(lstViews[i].Name, name))
      return static_cast<int>(i);
  return -1;
}

void ProjectViews::RemoveView(const std::string &) {
  if (selected_ < 0)
    return;
  std::string n = lstViews[selected_].Name;
  for (const char *suffix : {"_Code", "_Scripts", "_CSS", "_Type", "_Name"})
    UserViews.erase(n + suffix);
  lstViews.erase(lstViews.begin() + selected_);
  // The selection is cleared before the event, so a handler asking for SelectedIndex gets -1 and
  // not the position that may now belong to the next row.
  selected_ = -1;
  RaiseSelectionChanged();
}

void ProjectViews::SetSelectedIndex(int row) {
  if (row < -1 || row >= static_cast<int>(lstViews.size()))
    row = -1;
  if (row == selected_)
    return;
  selected_ = row;
  RaiseSelectionChanged();
}

void ProjectViews::RaiseSelectionChanged() {
  if (batches_ > 0)
    selectionInBatch_ = true;
  else if (SelectionChanged)
    SelectionChanged();
}

ProjectViews::Batch::Batch(ProjectViews &views) : views_(views) {
  // Only the outermost batch resets the flags; a nested one must keep what has been noted already.
  if (views_.batches_++ == 0)
    views_.changedInBatch_ = views_.selectionInBatch_ = false;
}

ProjectViews::Batch::~Batch() {
  if (std::uncaught_exceptions() == 0) {
    views_.EndBatch();
    return;
  }
  // Unwinding already: the handlers still hear of the change, but cannot add a second failure.
  try {
    views_.EndBatch();
  } catch (...) {
  }
}

void ProjectViews::EndBatch() {
  if (--batches_ > 0)
    return;
  batchIndex_.reset();
  // The flags are copied and cleared before any handler runs. A handler may open a batch of its
  // own, which resets them, and a pending SelectionChanged would be lost without the copy.
  const bool changed = changedInBatch_, selection = selectionInBatch_;
  changedInBatch_ = selectionInBatch_ = false;
  if (changed && Changed)
    Changed();
  if (selection && SelectionChanged)
    SelectionChanged();
}

void ProjectViews::Clear() {
  lstViews.clear();
  UserViews.clear();
  SetSelectedIndex(-1);
}
