#pragma once
// The project's views as the main window keeps them: the dictionary UserViews (five entries per
// view: name + "_Name", "_Type", "_Code", "_Scripts", "_CSS") and the rows of the views list
// lstViews, whose order is the views' order. The window shows lstViews in its list box and
// binds the events below; the model runs without a window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Picture;
}

using UserViewsDictionary = platform::CIMap<std::string>;

// One row of the views list: the view's name, its type's icon and its type's template text.
struct ViewRow {
  std::string Name;
  std::shared_ptr<platform::Picture> Picture;
  std::string Tag;
};

class ProjectViews {
public:
  UserViewsDictionary UserViews;
  std::vector<ViewRow> lstViews;
  // The view-types folder (one folder per type with "icon.png" and "view.template").
  platform::FolderItem ViewTypes;

  // The view with markup, script and CSS; markupIsBase64 decodes the markup first.
  void AddNewView(const std::string &name, const std::string &type, const std::string &markup,
                  const std::string &script, const std::string &css, bool markupIsBase64);
  // The six-text form: the sixth text "True" (any case, blanks ignored) decodes all three parts.
  void AddNewView(const std::string &name, const std::string &type, const std::string &markup,
                  const std::string &script, const std::string &css,
                  const std::string &partsAreBase64);
  bool PageExists(const std::string &name) const;
  // Removes the selected view (nothing when none is selected).
  void RemoveView(const std::string &name);
  // Gives a row its type's icon and template.
  void ApplyViewType(int row, const std::string &type);
  // The folder of a view type, or an empty item when the name would leave the view-types folder.
  platform::FolderItem ViewTypeFolder(const std::string &type) const;
  int RowOf(const std::string &name) const; // -1 when no row carries the name

  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int row); // -1: none; raises SelectionChanged when it changes
  void Clear();                   // no rows, empty dictionary, no selection

  std::function<void()> SelectionChanged;
  std::function<void(const std::string &key, const std::string &fallback)> ShowLocalizedMessage;
  std::function<void()> Changed; // the project changed (the window sets IsDirty)

  // While one lives, SelectionChanged and Changed wait: when the last one ends, each is raised
  // once if it would have been raised meanwhile (Changed first).
  // A project of many views is read in one go this way, and what shows the views follows once.
  class Batch {
  public:
    explicit Batch(ProjectViews &views);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

  private:
    ProjectViews &views_;
  };

private:
  void EndBatch();
  void RaiseSelectionChanged();
  int batches_ = 0;
  bool changedInBatch_ = false, selectionInBatch_ = false;
  // While a batch lasts, names are found through an index of the rows seen so far: a project
  // is read in one batch, and a scan of the rows for each view read made that quadratic.
  mutable std::optional<platform::CIMap<int>> batchIndex_;
  mutable size_t indexedRows_ = 0;
  void StoreView(const std::string &name, const std::string &type, const std::string &markup,
                 const std::string &script, const std::string &css);
  int selected_ = -1;
};

// The whole text of a file; empty when it is missing or unreadable.
std::string LoadTextFile(const platform::FolderItem &file);
