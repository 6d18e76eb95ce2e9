#include "platform/gui/TabPanel.h"

#include <gtk/gtk.h>

namespace platform {

// The pages come after the base is built, so that they get this kind's tab labels.
TabPanel::TabPanel() : PagePanel(true) {
  SetPanelCount(2);
}

TabPanel::~TabPanel() = default;

GtkWidget *TabPanel::NewTabLabel() {
  return gtk_label_new("");
}

std::string TabPanel::CaptionAt(int index) const {
  CheckIndex(index);
  const char *text =
      gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(NativeWidget()), TabPageAt(index));
  return text ? text : "";
}

void TabPanel::SetCaptionAt(int index, const std::string &caption) {
  CheckIndex(index);
  gtk_notebook_set_tab_label_text(GTK_NOTEBOOK(NativeWidget()), TabPageAt(index), caption.c_str());
}

void TabPanel::AddPanel(const std::string &caption) {
  PagePanel::AddPanel();
  SetCaptionAt(PanelCount() - 1, caption);
}

void TabPanel::InsertPanelAt(int index, const std::string &caption) {
  PagePanel::InsertPanelAt(index);
  SetCaptionAt(index, caption);
}

} // namespace platform
