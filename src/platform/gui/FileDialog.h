#pragma once
// The open, save and folder dialogs. All modal; the result is an empty FolderItem when the user
// cancels. Answered by ScriptedAnswers when answers are queued.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/FileType.h"
#include "platform/io/FolderItem.h"

namespace platform {

class DesktopWindow;

class FileDialog {
public:
  enum class Kinds { Open, Save, SelectFolder };
  virtual ~FileDialog() = default;

  const std::string &Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }
  const FolderItem &InitialFolder() const { return initialFolder_; }
  void SetInitialFolder(FolderItem f) { initialFolder_ = std::move(f); }
  const std::string &SuggestedFileName() const { return suggestedFileName_; }
  void SetSuggestedFileName(std::string n) { suggestedFileName_ = std::move(n); }
  const std::string &PromptText() const { return promptText_; }
  void SetPromptText(std::string t) { promptText_ = std::move(t); }
  const std::string &ActionButtonCaption() const { return actionCaption_; }
  void SetActionButtonCaption(std::string c) { actionCaption_ = std::move(c); }
  // The types offered; SetFilter with a text names registered types ("text/html;special/any").
  const std::vector<FileType> &Filter() const { return filter_; }
  void SetFilter(std::vector<FileType> types) { filter_ = std::move(types); }
  void SetFilter(const std::string &typeNames);
  std::string FilterText() const; // the type names joined by ";"
  Kinds Kind() const { return kind_; }

  // One entry of the type list the dialog shows: a caption for the user, and what it lets
  // through (glob patterns, MIME types).
  struct FilterEntry {
    std::string Caption;
    std::vector<std::string> Patterns;
    std::vector<std::string> MimeTypes;
  };
  // The list shown for the filter: made by the program's filter maker when one is set (its file
  // types know what to call themselves, "All files" for the any-type), else one entry per type,
  // captioned with the type's name.
  std::vector<FilterEntry> FilterList() const;
  // Non-empty: the list shows one entry of this caption that lets every type of the filter
  // through together (an open dialog then shows all of them at once, none behind a switch).
  const std::string &JoinedFilterCaption() const { return joinedCaption_; }
  void SetJoinedFilterCaption(std::string caption) { joinedCaption_ = std::move(caption); }
  using FilterMaker = std::function<std::vector<FilterEntry>(const std::string &filterText)>;
  static void SetFilterMaker(FilterMaker maker);

  FolderItem ShowModal();
  FolderItem ShowModal(DesktopWindow &parent);
  const FolderItem &Result() const { return result_; }

protected:
  explicit FileDialog(Kinds kind);
  std::vector<FolderItem> Run(DesktopWindow *parent, bool multiple);
  FolderItem result_;

private:
  Kinds kind_;
  std::string title_, suggestedFileName_, promptText_, actionCaption_, joinedCaption_;
  FolderItem initialFolder_;
  std::vector<FileType> filter_;
};

class OpenFileDialog : public FileDialog {
public:
  OpenFileDialog() : FileDialog(Kinds::Open) {}
  bool AllowMultipleSelections() const { return multiple_; }
  void SetAllowMultipleSelections(bool v) { multiple_ = v; }
  // With multiple selections: every file chosen (ShowModal returns the first).
  const std::vector<FolderItem> &SelectedFiles() const { return files_; }
  FolderItem ShowModal();
  FolderItem ShowModal(DesktopWindow &parent);

private:
  bool multiple_ = false;
  std::vector<FolderItem> files_;
};

class SaveFileDialog : public FileDialog {
public:
  SaveFileDialog() : FileDialog(Kinds::Save) {}
};

class SelectFolderDialog : public FileDialog {
public:
  SelectFolderDialog() : FileDialog(Kinds::SelectFolder) {}
};

} // namespace platform
