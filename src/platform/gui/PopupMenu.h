#pragma once
// A pop-up menu of text rows, each with an optional tag.
#include <any>
#include <vector>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class PopupMenu : public DesktopUIControl {
public:
  PopupMenu();
  std::string ClassName() const override { return "PopupMenu"; }

  void AddRow(const std::string &text, std::any tag = {});
  void AddRows(const std::vector<std::string> &texts);
  void AddRowAt(int index, const std::string &text, std::any tag = {});
  void RemoveRowAt(int index); // OutOfBoundsException
  void RemoveAllRows();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int LastRowIndex() const { return RowCount() - 1; }
  std::string RowValueAt(int index) const; // OutOfBoundsException
  void SetRowValueAt(int index, const std::string &text);
  const std::any &RowTagAt(int index) const;
  void SetRowTagAt(int index, std::any tag);
  // -1: nothing selected. Setting raises SelectionChanged when it changes.
  int SelectedRowIndex() const;
  void SetSelectedRowIndex(int index);
  std::string SelectedRowValue() const; // empty when nothing is selected
  // The rows as one text, separated by line ends (what the localisation reads and sets).
  std::string InitialValue() const;
  void SetInitialValue(const std::string &rows);

  std::function<void()> SelectionChanged;

protected:
  // withEntry: the rows come with an editable text entry (the combo box kind).
  explicit PopupMenu(bool withEntry);

private:
  struct Row {
    std::string text;
    std::any tag;
  };
  void CheckIndex(int index) const;
  std::vector<Row> rows_;
  int lastSelected_ = -1;
  bool syncing_ = false;
  friend class PopupMenuAccess;
};

} // namespace platform
