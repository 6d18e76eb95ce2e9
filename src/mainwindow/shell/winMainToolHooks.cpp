// What the tool windows reach of the main window: the selected view, its parts and the editor.
#include <optional>

#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/MainWindow.h"
#include "project/ProjectModel.h"
#include "tools/MainWindowHooks.h"

namespace {

// Lets the tool windows read and change the view parts, the editor text and the dirty flag without
// owning the main window. RegisterToolHooks makes the adapter and publishes it through ToolHooks.
// Its methods lock the weak pointer first, so after the window is gone reads give empty results
// and writes do nothing.
class MainWindowViewParts : public MainViewParts {
public:
  explicit MainWindowViewParts(std::weak_ptr<class winMain> window) : window_(std::move(window)) {}

  std::string SelectedViewName() const override {
    auto w = window_.lock();
    if (!w || !w->Project)
      return {};
    const auto &views = w->Project->Views;
    int row = views.SelectedIndex();
    // No selection, or a row past the end of the list, gives an empty name; the sign is tested
    // before the cast to size_t.
    if (row < 0 || row >= static_cast<int>(views.lstViews.size()))
      return {};
    return views.lstViews[static_cast<size_t>(row)].Name;
  }
  std::string CodeTypeFlag() const override {
    auto w = window_.lock();
    return w ? w->CodeTypeFlag : std::string();
  }
  std::optional<std::string> ViewPart(const std::string &key) const override {
    auto w = window_.lock();
    if (!w || !w->Project)
      return std::nullopt;
    auto &views = w->UserViews();
    auto at = views.find(key);
    // A missing key gives nullopt, which callers can tell from a part that exists but is empty.
    if (at == views.end())
      return std::nullopt;
    return at->second;
  }
  void SetViewPart(const std::string &key, const std::string &text) override {
    if (auto w = window_.lock(); w && w->Project)
      w->UserViews()[key] = text;
  }
  std::string EditorText() const override {
    auto w = window_.lock();
    return w && w->txtCode ? w->txtCode->Text() : std::string();
  }
  void SetEditorText(const std::string &text) override {
    if (auto w = window_.lock(); w && w->txtCode)
      w->txtCode->SetText(text);
  }
  void SetDirty() override {
    if (auto w = window_.lock())
      w->SetIsDirty(true);
  }

private:
  std::weak_ptr<class winMain> window_;
};

} // namespace

void winMain::RegisterToolHooks() {
  viewParts_ = std::make_shared<MainWindowViewParts>(
      std::static_pointer_cast<class winMain>(shared_from_this()));
  // The window keeps the object; the hooks hold it weakly and let go when the window goes.
  ToolHooks::Current().Views = viewParts_;
}
