#pragma once
// A page panel whose pages are chosen through captioned tabs.
#include "platform/gui/PagePanel.h"

namespace platform {

class TabPanel : public PagePanel {
public:
  TabPanel();
  ~TabPanel() override;
  std::string ClassName() const override { return "TabPanel"; }

  // OutOfBoundsException for a bad index.
  std::string CaptionAt(int index) const;
  void SetCaptionAt(int index, const std::string &caption);
  void AddPanel(const std::string &caption);
  void InsertPanelAt(int index, const std::string &caption);
  using PagePanel::AddPanel;
  using PagePanel::InsertPanelAt;

protected:
  GtkWidget *NewTabLabel() override;
};

} // namespace platform
