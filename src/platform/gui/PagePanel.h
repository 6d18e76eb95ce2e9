#pragma once
// A stack of pages of which one is shown at a time; each page is an anchor layout of its own, so
// the controls added to a page are on screen only while that page is selected. Pages count from
// 0. A new panel has two pages, the first selected.
#include <vector>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class PagePanel : public DesktopUIControl {
public:
  PagePanel();
  ~PagePanel() override;
  std::string ClassName() const override { return "PagePanel"; }

  int PanelCount() const { return static_cast<int>(pages_.size()); }
  // Adds or removes pages at the end (at least 0).
  void SetPanelCount(int count);
  void AddPanel();
  void InsertPanelAt(int index); // 0..PanelCount(), else OutOfBoundsException
  // OutOfBoundsException for a bad index; UnsupportedOperationException while the page still
  // holds controls (remove them from the window first).
  void RemovePanelAt(int index);

  // -1 only while there are no pages. Setting raises PanelChanged when the page changes;
  // OutOfBoundsException for a bad index.
  int SelectedPanelIndex() const;
  void SetSelectedPanelIndex(int index);

  // The layout of page panelIndex (-1 stands for the first page); nullptr for a bad index.
  GtkWidget *ChildContainer(int panelIndex) override;

  std::function<void()> PanelChanged;

  // Internal: the toolkit's page switch.
  void HandleSwitchPage(int index);

protected:
  explicit PagePanel(bool showTabs);
  // The widget shown on the tab of a new page (nullptr: no tab).
  virtual GtkWidget *NewTabLabel() { return nullptr; }
  // The notebook page that carries the tab of page index.
  GtkWidget *TabPageAt(int index) const { return standIns_[static_cast<size_t>(index)]; }
  void CheckIndex(int index) const;

private:
  PagePanel(GtkWidget *notebook, bool showTabs);
  void ShowSelectedPage();
  // Each page's controls live in an anchor layout laid over the whole panel, so that their
  // window coordinates never depend on how tall the toolkit draws the tab row; the notebook
  // pages themselves are empty stand-ins that carry the tabs.
  std::vector<GtkWidget *> pages_;
  std::vector<GtkWidget *> standIns_;
  int selected_ = -1;
  bool syncing_ = false;
};

} // namespace platform
