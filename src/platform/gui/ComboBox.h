#pragma once
// A pop-up menu whose text can also be typed: the rows of a pop-up menu plus an entry.
#include "platform/gui/PopupMenu.h"

namespace platform {

class ComboBox : public PopupMenu {
public:
  ComboBox();
  ~ComboBox() override;
  std::string ClassName() const override { return "ComboBox"; }

  // The text in the entry: a chosen row's text, or what was typed.
  std::string Text() const;
  void SetText(const std::string &text); // raises TextChanged when it changes
  // Completes typed text from the rows.
  bool AllowAutoComplete() const { return allowAutoComplete_; }
  void SetAllowAutoComplete(bool v);

  std::function<void()> TextChanged;

  // Internal: the entry's change signal.
  void HandleEntryChanged();

protected:
  GtkWidget *FocusWidget() const override;

private:
  GtkWidget *Entry() const;
  bool allowAutoComplete_ = false;
  std::string lastText_;
};

} // namespace platform
