#pragma once
// A group of radio buttons of which exactly one is selected, laid out in a column or a row.
#include <vector>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class RadioGroup : public DesktopUIControl {
public:
  RadioGroup();
  ~RadioGroup() override;
  std::string ClassName() const override { return "RadioGroup"; }

  void AddItem(const std::string &caption);
  void RemoveItemAt(int index); // OutOfBoundsException
  void RemoveAllItems();
  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  std::string ItemCaptionAt(int index) const; // OutOfBoundsException
  void SetItemCaptionAt(int index, const std::string &caption);
  bool ItemEnabledAt(int index) const;
  void SetItemEnabledAt(int index, bool enabled);

  // -1 only while there are no items. Setting raises SelectionChanged when it changes.
  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int index); // OutOfBoundsException
  // Items side by side (true) or one below the other (false, the default).
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool v);

  // Presses item index as a click does (nothing when it or the group is disabled).
  void PressItem(int index);

  std::function<void(int index)> SelectionChanged;

  // Internal: the toolkit's toggle signal of one item.
  void HandleToggled(GtkWidget *button);

private:
  void CheckIndex(int index) const;
  std::vector<GtkWidget *> buttons_;
  int selected_ = -1;
  bool horizontal_ = false;
  bool syncing_ = false;
};

} // namespace platform
