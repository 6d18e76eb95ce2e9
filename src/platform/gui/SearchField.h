#pragma once
// A search field: a text entry with a search icon and a button that clears it. Return in it
// raises Pressed.
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class SearchField : public DesktopUIControl {
public:
  SearchField();
  ~SearchField() override;
  std::string ClassName() const override { return "SearchField"; }

  std::string Text() const;
  void SetText(const std::string &text); // raises TextChanged when it differs
  const std::string &Hint() const { return hint_; }
  void SetHint(std::string hint);
  // The menu of recent searches the framework can offer; kept for the property lists.
  bool AllowRecentItems() const { return allowRecentItems_; }
  void SetAllowRecentItems(bool v) { allowRecentItems_ = v; }
  int MaximumRecentItems() const { return maximumRecentItems_; }
  void SetMaximumRecentItems(int n) { maximumRecentItems_ = n; }

  std::function<void()> TextChanged;
  std::function<void()> Pressed;

  // Internal: the toolkit's signals.
  void HandleChanged();
  void HandleActivate();

private:
  std::string hint_;
  std::string lastText_;
  bool allowRecentItems_ = false;
  int maximumRecentItems_ = 5;
};

} // namespace platform
