// The resources pane tied to the rest of each main window, once the window's integration exists.
#include <type_traits>

#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/ListBox.h"
#include "project/ProjectModel.h"

// Last: the shell's header hides the class name winMain behind its accessor.
#include "mainwindow/shell/MainWindow.h"

namespace {

// Runs what was there before first (the integration makes itself there), then then.
template <class... A>
std::function<void(A...)> After(std::type_identity_t<std::function<void(A...)>> before,
                                std::type_identity_t<std::function<void(A...)>> then) {
  if (!before)
    return then;
  return [before = std::move(before), then = std::move(then)](A... args) {
    before(args...);
    then(args...);
  };
}

void WireWindow(class winMain &w) {
  auto pane = w.Resources;
  auto *integration = MainWindowIntegration::Of(w);
  if (!pane || !integration)
    return;
  std::weak_ptr<ResourcesPane> weak = pane;
  // A project without libraries yet takes the list's rows and default ticks; the lists then show
  // what the project holds (a project opened before the window was wired keeps its own).
  if (w.Project->lstLibraries.empty())
    pane->LibrariesToProject();
  pane->ProjectToLists();
  pane->LibrariesChanged = [&w, previous = std::move(pane->LibrariesChanged)] {
    if (previous)
      previous();
    // Only where the window's preview is wired.
    if (w.Generator && w.PreviewViewer)
      w.RebuildPreviewPage();
  };
  integration->ProjectListsChanged = [weak,
                                      previous = std::move(integration->ProjectListsChanged)] {
    if (previous)
      previous();
    if (auto p = weak.lock())
      p->ProjectToLists();
  };
  integration->LoadControls = [weak, previous = std::move(integration->LoadControls)] {
    if (previous)
      previous();
    if (auto p = weak.lock())
      p->LoadControls();
  };
  if (!integration->SelectedControlName)
    integration->SelectedControlName = [&w] {
      const int row = w.LbControls->SelectedRowIndex();
      return row < 0 ? std::string() : w.LbControls->CellTextAt(row, 0);
    };
  if (!integration->ControlPropertiesText)
    integration->ControlPropertiesText = [weak](const std::string &control) {
      auto p = weak.lock();
      if (!p)
        return std::string();
      auto found = p->ControlProperties.find(control);
      return found == p->ControlProperties.end() ? std::string() : found->second;
    };
}

// A named type, so that a second install sees the first.
struct WireHook {
  std::function<void(class winMain &)> before;
  void operator()(class winMain &w) const {
    if (before)
      before(w);
    WireWindow(w);
  }
};

} // namespace

void InstallResourcesIntegration() {
  ShellHooks &hooks = ShellHooks::Current();
  if (hooks.WireIntegration && hooks.WireIntegration.target<WireHook>())
    return;
  hooks.WireIntegration = WireHook{std::move(hooks.WireIntegration)};
  hooks.ProjectOpened =
      After<class winMain &>(std::move(hooks.ProjectOpened), [](class winMain &w) {
        if (w.Resources)
          w.Resources->ProjectToLists();
      });
  // A cleared studio drops a drop still waiting for its downloads and empties the assets list.
  // New Project reads the catalogues again, and the libraries start from the defaults alone.
  hooks.ClearWindow =
      After<class winMain &, bool>(std::move(hooks.ClearWindow), [](class winMain &w, bool reload) {
        if (!w.Resources)
          return;
        w.Resources->CancelDrop();
        if (reload)
          w.Resources->ReloadCatalogues();
        w.Resources->ProjectToLists();
      });
}
