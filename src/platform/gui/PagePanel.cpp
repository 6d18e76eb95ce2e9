/*
 * Runs a GTK notebook as a page switcher whose own pages are empty boxes, with the real pages
 * stacked over it in an overlay. pages_, standIns_ and the notebook keep the same order, so one
 * index serves all three, and inserting or removing must change them together. A switch comes back
 * through the notebook's signal to HandleSwitchPage, which records the page, shows its layout and
 * raises PanelChanged.
 */
#include "platform/gui/PagePanel.h"

#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/AnchorLayout.h"
#include "platform/gui/ControlOverlay.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnSwitchPage(GtkNotebook *, GtkWidget *, guint index, gpointer self) {
  Runtime::CallGuarded(
      [&] { static_cast<PagePanel *>(self)->HandleSwitchPage(static_cast<int>(index)); });
}

GtkWidget *WrapInOverlay(GtkWidget *notebook) {
  GtkWidget *overlay = gui_internal::NewControlOverlay();
  gtk_container_add(GTK_CONTAINER(overlay), notebook);
  return overlay;
}

} // namespace

// The two pages are added here and not in the shared constructor, because a virtual call to
// NewTabLabel from there would not reach a derived class's version.
PagePanel::PagePanel() : PagePanel(false) {
  SetPanelCount(2);
}

PagePanel::PagePanel(bool showTabs) : PagePanel(gtk_notebook_new(), showTabs) {}

PagePanel::PagePanel(GtkWidget *notebook, bool showTabs)
    : DesktopUIControl(notebook, WrapInOverlay(notebook)) {
  GtkNotebook *nb = GTK_NOTEBOOK(NativeWidget());
  gtk_notebook_set_show_tabs(nb, showTabs);
  gtk_notebook_set_show_border(nb, showTabs);
  gtk_notebook_set_scrollable(nb, TRUE);
  gtk_widget_set_can_focus(NativeWidget(), FALSE);
  g_signal_connect(NativeWidget(), "switch-page", G_CALLBACK(OnSwitchPage), this);
}

PagePanel::~PagePanel() {
  // The handler carries this object's pointer, so it must be gone before the object is.
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
}

void PagePanel::CheckIndex(int index) const {
  if (index < 0 || index >= PanelCount())
    throw OutOfBoundsException("Page index " + std::to_string(index) + " is out of range (" +
                               std::to_string(PanelCount()) + " pages).");
}

void PagePanel::SetPanelCount(int count) {
  if (count < 0)
    count = 0;
  while (PanelCount() < count)
    AddPanel();
  // Pages go one by one from the end, so one that holds controls stops this with the later ones
  // already removed: asking for 0 with controls on page 1 of 4 leaves 2.
  while (PanelCount() > count)
    RemovePanelAt(PanelCount() - 1);
}

void PagePanel::AddPanel() {
  InsertPanelAt(PanelCount());
}

void PagePanel::InsertPanelAt(int index) {
  if (index < 0 || index > PanelCount())
    throw OutOfBoundsException("Page index " + std::to_string(index) + " is out of range.");
  GtkWidget *page = NewAnchorLayout(this);
  // Clicks that hit no control of the page reach the tabs below.
  gui_internal::AddControlLayer(OuterWidget(), page);
  pages_.insert(pages_.begin() + index, page);

  GtkWidget *standIn = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // A notebook refuses to switch to a page whose widget is hidden.
  gtk_widget_show(standIn);
  standIns_.insert(standIns_.begin() + index, standIn);
  // The notebook selects its first page by itself and signals that. The flag makes
  // HandleSwitchPage ignore it, so no PanelChanged is raised and the index is read back below.
  syncing_ = true;
  gtk_notebook_insert_page(GTK_NOTEBOOK(NativeWidget()), standIn, NewTabLabel(), index);
  syncing_ = false;
  selected_ = gtk_notebook_get_current_page(GTK_NOTEBOOK(NativeWidget()));
  ShowSelectedPage();
}

void PagePanel::RemovePanelAt(int index) {
  CheckIndex(index);
  GtkWidget *page = pages_[static_cast<size_t>(index)];
  GList *children = gtk_container_get_children(GTK_CONTAINER(page));
  bool holdsControls = children != nullptr;
  g_list_free(children);
  if (holdsControls)
    throw UnsupportedOperationException("Page " + std::to_string(index) + " still holds controls.");
  int before = selected_;
  pages_.erase(pages_.begin() + index);
  standIns_.erase(standIns_.begin() + index);
  gtk_container_remove(GTK_CONTAINER(OuterWidget()), page);
  syncing_ = true;
  gtk_notebook_remove_page(GTK_NOTEBOOK(NativeWidget()), index);
  syncing_ = false;
  selected_ = gtk_notebook_get_current_page(GTK_NOTEBOOK(NativeWidget()));
  ShowSelectedPage();
  // Removing an earlier page only renumbers the selected one, so this reports just the loss of the
  // page shown, and only when another took its place.
  if (index == before && selected_ >= 0 && PanelChanged)
    PanelChanged();
}

void PagePanel::ShowSelectedPage() {
  for (size_t i = 0; i < pages_.size(); ++i)
    gtk_widget_set_visible(pages_[i], static_cast<int>(i) == selected_);
}

int PagePanel::SelectedPanelIndex() const {
  return selected_;
}

void PagePanel::SetSelectedPanelIndex(int index) {
  CheckIndex(index);
  // selected_ is left alone here: the notebook's signal updates it through HandleSwitchPage.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(NativeWidget()), index);
}

void PagePanel::HandleSwitchPage(int index) {
  if (syncing_ || index == selected_)
    return;
  selected_ = index;
  ShowSelectedPage();
  if (PanelChanged)
    PanelChanged();
}

GtkWidget *PagePanel::ChildContainer(int panelIndex) {
  if (panelIndex == -1)
    panelIndex = 0;
  if (panelIndex < 0 || panelIndex >= PanelCount())
    return nullptr;
  return pages_[static_cast<size_t>(panelIndex)];
}

} // namespace platform
