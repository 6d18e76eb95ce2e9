#include "mainwindow/integration/MainWindowIntegration.h"
// Before the shell's header, which hides the class name winMain behind its accessor.
#include "mainwindow/views/ViewsPane.h"

#include <type_traits>

#include "app/App.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "chrome/LanguageMenuItem.h"
#include "dialogs/DialogHost.h"
#include "dialogs/winAddCodeClip.h"
#include "dialogs/winAddPlugin.h"
#include "dialogs/winEventHandlers.h"
#include "dialogs/winHelper.h"
#include "editor/control/CodeEditField.h"
#include "generate/WebAppGenerator.h"
#include "localization/KQLocalization.h"
#include "localizer/winLocalizer.h"
#include "mainwindow/codepane/CodePane.h"
#include "mainwindow/integration/NativeBuildWiring.h"
#include "mainwindow/shell/MainWindow.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "preview/LivePreview.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "tools/MainWindowHooks.h"
#include "tools/winGoogleFonts.h"
#include "views/ViewOperations.h"
#include "wizards/ModelWizardHost.h"
#include "wizards/winNewProject.h"
#include "wizards/winNewView.h"

namespace {

const char *const kErrorWriting =
    "There was an error writing to this path. Please save the file to a writable path.";

// Runs first, then the handler that was there before (when there was one).
template <class... A>
std::function<void(A...)> Chained(std::type_identity_t<std::function<void(A...)>> first,
                                  std::type_identity_t<std::function<void(A...)>> then) {
  if (!then)
    return first;
  if (!first)
    return then;
  return [first = std::move(first), then = std::move(then)](A... args) {
    first(args...);
    then(args...);
  };
}

// The code part tabs' switch, as a press on the tab of that part.
void ShowPart(class winMain &w, const std::string &flag) {
  int index = CodeTabOfPart(flag);
  if (w.CodeView && index >= 0 && index < w.CodeView->ObjectCount())
    w.CodeView->SelectObject(index);
}

// The wizards' host over the window's project, its views pane and its settings fields: the
// model host's rules, with the lists and fields of the window following each change.
class WindowWizardHost : public ModelWizardHost {
public:
  WindowWizardHost(class winMain &w, MainWindowIntegration &integration,
                   std::shared_ptr<ViewsPane> pane)
      : ModelWizardHost(&w, *w.Project, *w.Commands), w_(w), integration_(integration),
        pane_(std::move(pane)) {
    Localize = [&w](const std::string &key, const std::string &fallback) {
      return w.KQLocalize ? w.KQLocalize->LocalizeString(key, fallback) : fallback;
    };
  }

  void SetApplicationName(const std::string &text) override {
    ModelWizardHost::SetApplicationName(text);
    // Through the field, so that its own change handling runs.
    if (w_.ApplicationName)
      w_.ApplicationName->SetText(text);
  }
  void SetApplicationIdentifier(const std::string &text) override {
    ModelWizardHost::SetApplicationIdentifier(text);
    if (w_.ApplicationIdentifier)
      w_.ApplicationIdentifier->SetText(text);
  }
  void LoadViewTypes(platform::PopupMenu &menu) override { pane_->LoadViewTypes(menu); }
  void AddNewView(const std::string &name, const std::string &type, const std::string &markup,
                  const std::string &script, const std::string &css, bool markupIsBase64) override {
    ModelWizardHost::AddNewView(name, type, markup, script, css, markupIsBase64);
    // The new row shows at once, even where the selection did not move.
    pane_->lstViews_SelectionChanged();
  }
  void AddCodeByType(const platform::FolderItem &file) override { pane_->AddCodeByType(file); }
  void SelectView(int row) override { pane_->SelectView(row); }
  void TickLibrary(int row) override {
    ModelWizardHost::TickLibrary(row);
    ListsChanged();
  }
  void AddAsset(const std::string &name, const std::string &bytes,
                const std::shared_ptr<platform::Picture> &thumbnail) override {
    ModelWizardHost::AddAsset(name, bytes, thumbnail);
    ListsChanged();
  }

private:
  void ListsChanged() {
    if (integration_.ProjectListsChanged)
      integration_.ProjectListsChanged();
  }
  class winMain &w_;
  MainWindowIntegration &integration_;
  std::shared_ptr<ViewsPane> pane_;
};

// The code dialogs' host over the window's editor, element list, plug-in list and files.
class WindowDialogHost : public DialogHost {
public:
  WindowDialogHost(class winMain &w, MainWindowIntegration &integration,
                   std::shared_ptr<ViewsPane> pane)
      : w_(w), integration_(integration), pane_(std::move(pane)) {}

  platform::DesktopWindow *Window() override { return &w_; }
  std::string EditorText() const override { return w_.txtCode->Text(); }
  void SetEditorText(const std::string &text) override {
    // One undo step for the whole replacement.
    w_.txtCode->disableReset = true;
    w_.txtCode->SetText(text);
  }
  std::string CodeTypeFlag() const override { return pane_->CodeTypeFlag; }
  void ShowCodePart(const std::string &flag) override { ShowPart(w_, flag); }
  std::vector<std::string> ElementIds() const override {
    std::vector<std::string> ids;
    for (int row = 0; row < w_.lbObjects->RowCount(); ++row)
      ids.push_back(w_.lbObjects->CellTextAt(row, 0));
    return ids;
  }
  std::string SelectedElementId() const override {
    int row = w_.lbObjects->SelectedRowIndex();
    return row < 0 ? std::string() : w_.lbObjects->CellTextAt(row, 0);
  }
  void ReselectElement() override {
    int row = w_.lbObjects->SelectedRowIndex();
    w_.lbObjects->SetSelectedRowIndex(row);
    // The list raises no event for the row it already has; the inspector follows all the same.
    pane_->lbObjects_SelectionChanged();
  }
  std::string SelectedControlName() const override { return integration_.SelectedControl(); }
  std::string ControlPropertiesText(const std::string &control) const override {
    return integration_.ControlPropertiesText ? integration_.ControlPropertiesText(control)
                                              : std::string();
  }
  void SetCreateControlName(const std::string &name) override { w_.CreateControlName = name; }
  void SetCreateControlProps(std::vector<std::pair<std::string, std::string>> props) override {
    w_.CreateControlProps = std::move(props);
  }
  std::vector<std::string> PluginsInUse() const override {
    std::vector<std::string> rows;
    if (w_.lstPluginsInUse)
      for (int row = 0; row < w_.lstPluginsInUse->RowCount(); ++row)
        rows.push_back(w_.lstPluginsInUse->CellTextAt(row, 0));
    return rows;
  }
  void AddPluginInUse(const std::string &row) override {
    if (w_.lstPluginsInUse)
      w_.lstPluginsInUse->AddRow(row);
  }
  void LoadControls() override {
    if (integration_.LoadControls)
      integration_.LoadControls();
  }
  bool WriteToFile(const platform::FolderItem &file, const std::string &text) override {
    return w_.WriteToFile(file, text);
  }
  void ShowErrorWriting() override {
    platform::MessageBox(w_.LocalizeString("ErrorWriting", kErrorWriting));
  }

private:
  class winMain &w_;
  MainWindowIntegration &integration_;
  std::shared_ptr<ViewsPane> pane_;
};

// The shell's hooks as named types, so that a second Install can see its own.
struct WireHook {
  void operator()(class winMain &w) const { MainWindowIntegration::Wire(w); }
};

} // namespace

void MainWindowIntegration::Install() {
  ShellHooks &hooks = ShellHooks::Current();
  if (hooks.WireIntegration && hooks.WireIntegration.target<WireHook>())
    return;
  hooks.WireIntegration = Chained<class winMain &>(WireHook{}, hooks.WireIntegration);
  if (!hooks.ShowNewProjectWindow)
    hooks.ShowNewProjectWindow = [](class winMain &w) { ShowNewProjectModal(w); };
  hooks.ClearWindow = Chained<class winMain &, bool>(
      [](class winMain &w, bool reload) {
        if (auto *i = Of(w))
          i->ClearWindow(reload);
      },
      hooks.ClearWindow);
  hooks.ProjectOpened = Chained<class winMain &>(
      [](class winMain &w) {
        if (auto *i = Of(w))
          i->ProjectOpened();
      },
      hooks.ProjectOpened);
  hooks.ResetCodeViewTabPanel = Chained<class winMain &>(
      [](class winMain &w) {
        if (auto *i = Of(w))
          i->ResetCodeViewTabPanel();
      },
      hooks.ResetCodeViewTabPanel);
}

MainWindowIntegration *MainWindowIntegration::Of(class winMain &window) {
  return window.Integration.get();
}

MainWindowIntegration::MainWindowIntegration(class winMain &window) : w_(window) {}

MainWindowIntegration::~MainWindowIntegration() {
  if (wizards_ && WizardHost::Current() == wizards_)
    WizardHost::SetCurrent(nullptr);
}

void MainWindowIntegration::Wire(class winMain &window) {
  if (window.Integration || !window.Project || !window.Commands)
    return;
  auto integration = std::make_shared<MainWindowIntegration>(window);
  window.Integration = integration;
  integration->AttachViewsPane();
  integration->AttachCodePane();
  integration->RegisterHosts();
  integration->BindOpeners();
  WireNativeBuildHooks(window);
}

std::string MainWindowIntegration::SelectedControl() const {
  if (SelectedControlName)
    return SelectedControlName();
  const int row = w_.LbControls ? w_.LbControls->SelectedRowIndex() : -1;
  return row < 0 ? std::string() : w_.LbControls->CellTextAt(row, 0);
}

void MainWindowIntegration::AttachCodePane() {
  class winMain &w = w_;
  std::weak_ptr<ViewsPane> pane = pane_;
  CodePaneHost host;
  host.SelectedViewName = [pane] {
    auto p = pane.lock();
    return p ? p->SelectedViewName() : std::string();
  };
  host.CodeTypeFlag = [pane] {
    auto p = pane.lock();
    return p ? p->CodeTypeFlag : std::string();
  };
  host.ViewTexts = [&w] {
    std::vector<std::string> texts;
    for (const auto &entry : w.Project->Views.UserViews)
      texts.push_back(entry.second);
    return texts;
  };
  // The markup pushed at each key refers to the project's assets by "assets/" + name, which the
  // page the emulator shows may not hold yet: the preview puts their data in, as a tab switch
  // does.
  host.Assets = [&w] {
    std::vector<CodePaneLive::Asset> assets;
    if (w.Project)
      for (const auto &row : w.Project->tvAssets)
        assets.push_back({row.Name, row.Bytes});
    return assets;
  };
  host.AppName = [&w] { return w.txtAppName ? w.txtAppName->Text() : std::string(); };
  host.AppVersion = [&w] { return w.txtAppVersion ? w.txtAppVersion->Text() : std::string(); };
  host.SetDirty = [&w] { w.SetIsDirty(true); };
  host.LoadingApp = [&w] { return w.LoadingApp(); };
  host.LocalizeString = [&w](const std::string &key, const std::string &fallback) {
    return w.KQLocalize ? w.KQLocalize->LocalizeString(key, fallback) : fallback;
  };
  host.ShowMessage = [](const std::string &text) { platform::MessageBox(text); };
  host.PushScript = [&w](int castLocation, const std::string &script) {
    if (w.PreviewViewer)
      LivePreview::PushScript(castLocation, *w.PreviewViewer, script);
  };
  // Only where the window's preview is wired (a window made before it was installed has none).
  host.ReloadPreview = [&w](int) {
    if (w.Generator && w.PreviewViewer)
      w.RebuildPreviewPage();
  };
  host.ShowFontBrowser = [] { winGoogleFontsInstance(); };
  w.WireCodePane(host);
}

void MainWindowIntegration::AttachViewsPane() {
  class winMain &w = w_;
  // The views model is made without the data folder's view types: the type choices and the
  // new-view wizard read them from there.
  if (w.Project->Views.ViewTypes.IsEmpty())
    w.Project->Views.ViewTypes = App().ViewTypes();
  // The shell's resize reaches the pane through its hook (ResetCodeViewTabPanel).
  pane_ = ViewsPane::Attach(w, w.Project->Views, false);
  w.ViewsPaneHandlers = pane_;
  // The window's own CodeTypeFlag, which other parts read, follows the pane's.
  auto followFlag = [&w, pane = std::weak_ptr<ViewsPane>(pane_)] {
    if (auto p = pane.lock())
      w.CodeTypeFlag = p->CodeTypeFlag;
  };
  w.CodeView->ObjectSelected = Chained<const QRVAdvancedCanvas::ObjectPtr &>(
      w.CodeView->ObjectSelected,
      [followFlag](const QRVAdvancedCanvas::ObjectPtr &) { followFlag(); });
  w.Project->Views.SelectionChanged = Chained<>(w.Project->Views.SelectionChanged, followFlag);
  followFlag();

  pane_->LocalizeString = [&w](const std::string &key, const std::string &fallback) {
    return w.KQLocalize ? w.KQLocalize->LocalizeString(key, fallback) : fallback;
  };
  pane_->ShowNewViewWindow = [&w] { ShowNewView(w); };
  pane_->ShowEventHandlers = [] { ::ShowEventHandlers(); };
  pane_->EnableToolbox = [&w](bool enabled) {
    if (w.LbControls)
      w.LbControls->SetEnabled(enabled);
  };
  // The attribute editor's rows of the toolbox's selected control, from the toolbox the
  // resources pane wires after this one (read when an element is selected).
  pane_->SelectedToolboxControl = [this] { return SelectedControl(); };
  pane_->ControlDefinition = [this](const std::string &control) {
    return ControlPropertiesText ? ControlPropertiesText(control) : std::string();
  };
  pane_->Viewers = ToolHooks::Current().Viewers;
  // The pane's view of the selected view replaces the shell's: it knows the part the tabs show.
  viewParts_ = pane_->ViewParts();
  ToolHooks::Current().Views = viewParts_;
  // The captions in the window's language, and again after each switch of language.
  pane_->ReDrawCodeView();
  LanguageMenuItem::Main.ReDrawCodeView = [pane = std::weak_ptr<ViewsPane>(pane_)] {
    if (auto p = pane.lock())
      p->ReDrawCodeView();
  };
}

void MainWindowIntegration::RegisterHosts() {
  wizards_ = std::make_shared<WindowWizardHost>(w_, *this, pane_);
  WizardHost::SetCurrent(wizards_);
  dialogs_ = std::make_shared<WindowDialogHost>(w_, *this, pane_);
  DialogHost::Current() = dialogs_;
}

void MainWindowIntegration::BindOpeners() {
  class winMain &w = w_;
  if (w.cmdAddTool)
    w.cmdAddTool->Pressed = Chained<>([] { ShowAddCodeClip(); }, w.cmdAddTool->Pressed);
  if (w.pbAddCustomPlugin)
    w.pbAddCustomPlugin->Pressed = Chained<>([] { ShowAddPlugin(); }, w.pbAddCustomPlugin->Pressed);
  if (w.btnWinHelper)
    w.btnWinHelper->Pressed = Chained<>([] { ShowHelper(); }, w.btnWinHelper->Pressed);
  if (w.btnLocalizer)
    w.btnLocalizer->Pressed = Chained<>([] { ShowLocalizer(); }, w.btnLocalizer->Pressed);
}

void MainWindowIntegration::ClearWindow(bool reload) {
  if (reload)
    pane_->LoadViewTypes(*w_.pmViewType);
  // The model was emptied without a change of selection when none was selected: the list and
  // the panel follow it here.
  pane_->lstViews_SelectionChanged();
}

void MainWindowIntegration::ProjectOpened() {
  pane_->lstViews_SelectionChanged();
  ShowPart(w_, "_Code");
}

void MainWindowIntegration::ResetCodeViewTabPanel() {
  pane_->ResetCodeViewTabPanel();
}
