// The main window's part of the generated web app: the settings page's controls forward to the
// page model, the fire and reload buttons generate the app, the server's buttons publish it, and
// the preview's viewer sits in the emulator pane with the console pane fed from it.
#include "mainwindow/preview/PreviewWiring.h"

#include <cmath>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Pictures.h"
#include "dialogs/winHelper.h"
#include "editor/control/CodeEditField.h"
#include "generate/AppPageBuilder.h"
#include "generate/AppSettingsPage.h"
#include "generate/WebAppGenerator.h"
#include "generate/WebAppPublisher.h"
#include "generate/WebAppSettings.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PendingLayout.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/sys/DesktopAppearance.h"
#include "preview/ConsolePane.h"
#include "preview/DevServerControls.h"
#include "preview/EmulatorPane.h"
#include "preview/HTTPServer.h"
#include "preview/LivePreview.h"
#include "preview/PreviewLinks.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "project/QRVAutoDatabaseSQLite.h"
#include "tools/MainWindowHooks.h"
#include "tools/winCommands.h"
#include "widgets/BlueButton.h"

// The shell's header last: it hides the class name winMain behind its accessor.
#include "mainwindow/shell/MainWindow.h"

using namespace platform;

namespace {

constexpr const char *kErrorWriting =
    "There was an error writing to this path. Please save the file to a writable path.";

// The tool windows' way into the two viewers; the emulator window opens when it is not open.
class WindowViewers : public PreviewViewers {
public:
  explicit WindowViewers(std::weak_ptr<QRVAdvancedHTMLViewer> viewer)
      : viewer_(std::move(viewer)) {}
  void ExecuteInAppViewer(const std::string &script) override {
    if (auto v = viewer_.lock())
      v->ExecuteJavaScript(script);
  }
  void ExecuteInDeviceSimulator(const std::string &script) override {
    if (auto device = winDeviceSimulatorInstance(); device && device->AppViewer)
      device->AppViewer->ExecuteJavaScript(script);
  }

private:
  std::weak_ptr<QRVAdvancedHTMLViewer> viewer_;
};

FolderItem RunningStudioHTDocs() {
  try {
    return App().HTDocs();
  } catch (const RuntimeException &) {
    // A window made on its own (tests): the folder comes through UseServedFolder.
    return {};
  }
}

// The served folder rebuilt for the studio's own viewers: the page with the console hook, its
// scripts and styles in files, and neither the manifest nor the worker, which the page then
// neither links nor registers. The preview takes the place of the published app in the folder, so
// that the development server hands a browser what the preview shows.
std::string PreviewPage(class winMain &w) {
  const ViewCollection parts = CollectViews(w.WebAppProject->Views);
  return w.Generator->BuildPreviewApp(*w.AppSettings, w.CurrentWebAppSources(), parts.Markup,
                                      parts.Scripts, parts.Styles);
}

// The pop-up menus of the settings page and the toolbar open 26 high, 3 pixels above their laid
// out top, so that the taller box stays on its row.
void OpenTaller(PopupMenu &menu) {
  menu.SetHeight(26);
  menu.SetTop(menu.Top() - 3);
}

} // namespace

std::string winMain::PreviewText(const std::string &key, const std::string &defaultText) {
  return LocalizePreview ? LocalizePreview(key, defaultText) : defaultText;
}

void winMain::WirePreviewAndSettings() {
  AppSettings = std::make_shared<WebAppSettings>();
  SettingsPage = std::make_shared<AppSettingsPage>(*AppSettings);
  WebAppProject = std::make_shared<ProjectModel>();
  ShowPreviewMessage = [](const std::string &text) { MessageBox(text); };
  // The messages of the preview, the publisher and the settings page in the window's language.
  LocalizePreview = [this](const std::string &key, const std::string &defaultText) {
    return KQLocalize ? LocalizeString(key, defaultText) : defaultText;
  };
  ChooseFolderForSettings = [this] {
    SelectFolderDialog dialog;
    return dialog.ShowModal(*this);
  };
  ChooseIconFileForSettings = [this] {
    OpenFileDialog dialog;
    dialog.SetTitle("Choose an App Icon");
    dialog.SetFilter(fPictures::All());
    dialog.SetJoinedFilterCaption("Pictures (PNG, JPEG)");
    return dialog.ShowModal(*this);
  };
  WireSettingsFields();
  WireServiceWorkerAndColours();
  WireAppIcon();
  WirePreviewPanes();
  UseServedFolder(RunningStudioHTDocs());
  ResetPreviewAndSettings = [this] {
    if (Console)
      Console->cConsoleClearLog_MouseDown();
    if (PreviewViewer)
      PreviewViewer->LoadPage("", FolderItem());
    ResetWebAppSettings();
  };
}

void winMain::UseServedFolder(const FolderItem &htdocs) {
  Generator = std::make_shared<WebAppGenerator>(htdocs);
  Generator->WriteFailed = [this](const FolderItem &, const std::string &) {
    if (ShowPreviewMessage)
      ShowPreviewMessage(PreviewText("ErrorWriting", kErrorWriting));
  };
  Publisher = std::make_shared<WebAppPublisher>(*Generator);
  Publisher->Localize = [this](const std::string &key, const std::string &defaultText) {
    return PreviewText(key, defaultText);
  };
  Publisher->ShowMessage = [this](const std::string &text) {
    if (ShowPreviewMessage)
      ShowPreviewMessage(text);
  };
  // The browser is reached the way the server's own buttons reach it.
  Publisher->OpenURL = [](const std::string &url) { OpenWithDesktop(url); };
  Publisher->ChooseFolder = [this] {
    return ChooseFolderForSettings ? ChooseFolderForSettings() : FolderItem();
  };
  Publisher->OpenProjectFile = [this] { return Commands ? Commands->projectPath : FolderItem(); };
  Publisher->ShowSettingsPage = [this] {
    TabPanel2->SetSelectedPanelIndex(1);
    ApplicationName->SetFocus();
  };
  SetPreviewBridgeFolder(htdocs);
  if (PreviewViewer)
    PreviewViewer->SetHostBridgeFolder(htdocs);
  if (BuiltInServer && !htdocs.IsEmpty())
    BuiltInServer->SetrootDir(htdocs);
}

void winMain::WireSettingsFields() {
  AppSettingsPage &page = *SettingsPage;
  WebAppSettings &s = *AppSettings;
  // The page starts from what the layout put into the controls.
  s.ApplicationName = ApplicationName->Text();
  s.txtAppName = txtAppName->Text();
  s.ApplicationTitle = ApplicationTitle->Text();
  s.ApplicationIdentifier = ApplicationIdentifier->Text();
  s.ApplicationDescription = ApplicationDescription->Text();
  s.txtAppVersion = txtAppVersion->Text();
  s.NativeBuildDirectory = NativeBuildDirectory->Text();
  s.Orientation = Orientation->SelectedRowValue();
  s.Display = Display->SelectedRowValue();
  s.chkMobileViewport = chkMobileViewport->Value();
  s.chkAppManifest = chkAppManifest->Value();
  s.ThemeColor = ThemeColor->Text();
  s.tBackgroundColor = tBackgroundColor->Text();
  s.MicrosoftTileColor = MicrosoftTileColor->Text();

  page.SetDirty = [this] { SetIsDirty(true); };
  page.ShowMessage = [this](const std::string &key, const std::string &defaultText) {
    if (ShowPreviewMessage)
      ShowPreviewMessage(PreviewText(key, defaultText));
  };
  page.ReverseDomainChanged = [this](const std::string &text) { txtReverseDomain->SetText(text); };
  page.BuildDirectoryChanged = [this](const std::string &text) {
    txtBuildDirectory->SetText(text);
  };
  page.SelectFolder = [this] {
    return ChooseFolderForSettings ? ChooseFolderForSettings() : FolderItem();
  };

  ApplicationName->TextChanged = [this] {
    SettingsPage->ApplicationNameChanged(ApplicationName->Text());
    txtAppName->SetText(ApplicationName->Text());
  };
  ApplicationTitle->TextChanged = [this] {
    SettingsPage->ApplicationTitleChanged(ApplicationTitle->Text());
  };
  ApplicationIdentifier->TextChanged = [this] {
    SettingsPage->ApplicationIdentifierChanged(ApplicationIdentifier->Text());
  };
  ApplicationDescription->TextChanged = [this] {
    SettingsPage->ApplicationDescriptionChanged(ApplicationDescription->Text());
  };
  txtAppVersion->TextChanged = [this] {
    const std::string kept = SettingsPage->AppVersionChanged(txtAppVersion->Text());
    if (kept != txtAppVersion->Text())
      txtAppVersion->SetText(kept);
  };
  NativeBuildDirectory->TextChanged = [this] {
    SettingsPage->NativeBuildDirectoryChanged(NativeBuildDirectory->Text());
  };
  // The native build page's copy of the name is what the body and worker markers use.
  txtAppName->TextChanged = [this] { AppSettings->txtAppName = txtAppName->Text(); };

  Orientation->SelectionChanged = [this] {
    SettingsPage->OrientationChanged(Orientation->SelectedRowIndex());
  };
  Display->SelectionChanged = [this] { SettingsPage->DisplayChanged(Display->SelectedRowIndex()); };
  Language->SelectionChanged = [this] {
    SettingsPage->LanguageChanged(Language->SelectedRowIndex());
  };
  Orientation->Opening = [this] { OpenTaller(*Orientation); };
  Display->Opening = [this] { OpenTaller(*Display); };
  // The language rows come when the window opens, "English" chosen, the project unchanged.
  Language->Opening = [this] {
    OpenTaller(*Language);
    if (Language->RowCount() > 0)
      return;
    const bool dirty = IsDirty();
    Language->AddRows(LanguageNames());
    Language->SetSelectedRowIndex(EnglishLanguageRow);
    SetIsDirty(dirty);
  };
  chkMobileViewport->ValueChanged = [this] {
    SettingsPage->MobileViewportChanged(chkMobileViewport->Value());
  };
  chkAppManifest->ValueChanged = [this] {
    SettingsPage->FirstOpen = FirstOpen();
    SettingsPage->AppManifestChanged(chkAppManifest->Value());
    for (int i = 0; i < Display->RowCount(); ++i)
      if (Display->RowValueAt(i) == AppSettings->Display && Display->SelectedRowIndex() != i)
        Display->SetSelectedRowIndex(i);
    Display->SetEnabled(SettingsPage->DisplayEnabled);
  };
  pbBuildDirectory->Pressed = [this] {
    SettingsPage->BuildDirectoryPressed();
    if (NativeBuildDirectory->Text() != AppSettings->NativeBuildDirectory)
      NativeBuildDirectory->SetText(AppSettings->NativeBuildDirectory);
  };
}

void winMain::WireServiceWorkerAndColours() {
  auto follow = [this] {
    const bool on = SettingsPage->ServiceWorkerControlsEnabled;
    tabServiceWorker->SetEnabled(on);
    btabServiceWorker->SetEnabled(on);
    btnSW1->SetEnabled(on);
  };
  chkServiceWorker->ValueChanged = [this, follow] {
    SettingsPage->ServiceWorkerChanged(chkServiceWorker->Value());
    follow();
  };
  btabServiceWorker->Pressed = [this](int index) {
    SettingsPage->ServiceWorkerSegmentPressed(index);
    tabServiceWorker->SetSelectedPanelIndex(SettingsPage->ServiceWorkerPage);
  };
  btnSW1->Pressed = [this] {
    SettingsPage->ServiceWorkerTemplatePressed();
    // Copies: each area's change handler writes its text back into the settings while the area
    // is being set (empty for a moment), which would empty a text passed by reference.
    const std::string worker = AppSettings->Service_Worker;
    const std::string client = AppSettings->Service_Worker_External;
    const std::string type = AppSettings->ServiceWorkerType;
    Service_Worker->SetText(worker);
    Service_Worker_External->SetText(client);
    ServiceWorkerType->SetText(type);
  };
  Service_Worker->TextChanged = [this] {
    SettingsPage->ServiceWorkerTextChanged(Service_Worker->Text());
  };
  Service_Worker_External->TextChanged = [this] {
    SettingsPage->RegistrationTextChanged(Service_Worker_External->Text());
  };
  ServiceWorkerType->TextChanged = [this] {
    AppSettings->ServiceWorkerType = ServiceWorkerType->Text();
  };
  AppSettings->chkServiceWorker = chkServiceWorker->Value();
  AppSettings->Service_Worker = Service_Worker->Text();
  AppSettings->Service_Worker_External = Service_Worker_External->Text();
  AppSettings->ServiceWorkerType = ServiceWorkerType->Text();
  SettingsPage->ServiceWorkerControlsEnabled = chkServiceWorker->Value();
  follow();
  // The scripts stay readable on a dark desktop.
  for (const auto &area : {Service_Worker, Service_Worker_External})
    area->Opening = [a = area.get()] {
      if (IsDarkAppearance())
        a->SetTextColor(Color(245, 245, 245));
    };

  struct Colour {
    std::shared_ptr<TextField> field;
    std::shared_ptr<Canvas> swatch;
    std::shared_ptr<DesktopColorPicker> picker;
  };
  const Colour colours[] = {{ThemeColor, cThemeColor, ThemeSettingColorPicker},
                            {tBackgroundColor, cBackgroundColor, BackgroundSettingColorPicker},
                            {MicrosoftTileColor, cMicrosoftTileColor, TitleSettingColorPicker}};
  for (int which = 0; which < 3; ++which) {
    const Colour &c = colours[which];
    const auto setting = static_cast<AppSettingsPage::ColorSetting>(which);
    c.field->Opening = [this, which] { PaintColourSetting(which); };
    c.field->TextChanged = [this, which, setting, field = c.field.get()] {
      SettingsPage->ColorTextChanged(setting, field->Text());
      PaintColourSetting(which);
    };
    c.swatch->SetMouseCursor(MouseCursors::FingerPointer);
    c.swatch->MouseDown = [this, setting, field = c.field.get(), picker = c.picker.get()](int,
                                                                                          int) {
      // Centred over the window where it is on the screen.
      const PickerPlace at = ColorPickerPlacement(Width(), Height());
      picker->Show(ColorFromSettingText(field->Text()), AppSettingsPage::PickerTitle(setting),
                   Left() + at.Left, Top() + at.Top, at.Width, at.Height);
      return false;
    };
    c.picker->ColorSelected = [this, setting, field = c.field.get()](const Color &color) {
      field->SetText(SettingsPage->ColorPicked(setting, color));
    };
  }
}

void winMain::PaintColourSetting(int which) {
  switch (which) {
  case AppSettingsPage::Theme:
    cStatusBarEmulator->SetBackdrop(
        PaintStatusBar(ThemeColor->Text(), cStatusBarEmulator->Width(), statusbarsemu()));
    cThemeColor->SetBackdrop(PaintSwatch(ThemeColor->Text()));
    break;
  case AppSettingsPage::Background:
    cBackgroundColor->SetBackdrop(PaintSwatch(tBackgroundColor->Text()));
    break;
  default:
    cMicrosoftTileColor->SetBackdrop(PaintSwatch(MicrosoftTileColor->Text()));
    break;
  }
}

void winMain::WireAppIcon() {
  AppSettingsPage &page = *SettingsPage;
  page.ChooseIconFile = [this] {
    return ChooseIconFileForSettings ? ChooseIconFileForSettings() : FolderItem();
  };
  page.IconChanged = [this](const std::shared_ptr<Picture> &icon,
                            const std::shared_ptr<Picture> &well) {
    AppIconFullSize->SetImage(icon);
    iIcon->SetBackdrop(well);
  };
  // A file dragged from the file manager arrives as its address (a list of them, or a text); a
  // picture dragged from another program as its data.
  iIcon->AcceptTextDrops({"text/uri-list", "image/png", "image/jpeg"});
  auto dropFile = [this](const std::string &text) {
    std::string first = platform::Trim(text.substr(0, text.find_first_of("\r\n")));
    if (first.empty())
      return;
    FolderItem file =
        first.rfind("file://", 0) == 0 ? FolderItem::FromURLPath(first) : FolderItem(first);
    SettingsPage->IconFileDropped(file);
  };
  iIcon->RawDataDropped = [this, dropFile](const std::string &type, const std::string &bytes) {
    if (type == "text/uri-list") {
      dropFile(bytes);
      return;
    }
    // Data that makes no picture is not an icon: the well keeps the one it has.
    if (auto picture = bytes.empty() ? nullptr : Picture::FromData(bytes))
      SettingsPage->IconPictureDropped(picture);
  };
  iIcon->DropObject = [dropFile](const std::string &text, bool hasText) {
    if (hasText)
      dropFile(text);
  };
  iIcon->DoublePressed = [this](int, int) { SettingsPage->ChooseIconPressed(); };
  pbBuildDirectory1->Pressed = [this] { SettingsPage->ChooseIconPressed(); };
  // The default logo shows once the window opens, unless a project's icon came first.
  iIcon->Opening = [this] {
    if (!AppSettings->AppIcon)
      SettingsPage->SetAppIcon(slogo5121());
  };
  // A loaded project's record brings its stored icon into AppIconFullSize; none: the logo.
  if (QRVSettingsDB) {
    auto before = QRVSettingsDB->RecordLoaded;
    QRVSettingsDB->RecordLoaded = [this, before] {
      if (before)
        before();
      SettingsPage->RecordLoaded(AppIconFullSize->Image(), slogo5121());
    };
  }
}

void winMain::ResetWebAppSettings() {
  ApplyNewProjectDefaults(*AppSettings, slogo5121());
  SettingsPage->FirstOpen = FirstOpen();
  SettingsPage->SetAppIcon(AppSettings->AppIcon);
  // The fields show the defaults; their handlers repaint the swatches.
  ApplicationName->SetText(AppSettings->ApplicationName);
  ApplicationTitle->SetText(AppSettings->ApplicationTitle);
  txtAppVersion->SetText(AppSettings->txtAppVersion);
  ThemeColor->SetText(AppSettings->ThemeColor);
  tBackgroundColor->SetText(AppSettings->tBackgroundColor);
  MicrosoftTileColor->SetText(AppSettings->MicrosoftTileColor);
}

WebAppSources winMain::CurrentWebAppSources() const {
  WebAppSources sources;
  sources.Assets = &WebAppProject->tvAssets;
  try {
    sources.Libraries = TickedLibraryTexts(*WebAppProject, App().LibrariesPath());
  } catch (const RuntimeException &) {
    // No running studio: no library folder, so no library texts.
  }
  return sources;
}

bool winMain::LoadfromServer(bool openBrowser, const FolderItem &exportFolder, bool revealFolder,
                             const std::string &platform) {
  if (Generator->HTDocs().IsEmpty())
    return false;
  const bool ok =
      Publisher->LoadfromServer(*AppSettings, CurrentWebAppSources(), WebAppProject->Views,
                                openBrowser, exportFolder, revealFolder, platform);
  if (!ok && ShowPreviewMessage)
    ShowPreviewMessage(Publisher->LastError());
  return ok;
}

void winMain::LiveLoad() {
  ProjectViews &views = WebAppProject->Views;
  // The page gets the views' scripts and styles only while a view is selected.
  if (views.SelectedIndex() < 0 && !views.lstViews.empty())
    views.SetSelectedIndex(0);
  if (Generator->HTDocs().IsEmpty() || !PreviewViewer)
    return;
  const std::string page = PreviewPage(*this);
  LivePreview::ShowLiveLoad(page, Generator->HTDocs(), pmCastLocation->SelectedRowIndex(),
                            *PreviewViewer,
                            [this](const FolderItem &file, const std::string &text) {
                              return Generator->WriteFile(file.Name(), text);
                            });
}

void winMain::RebuildPreviewPage() {
  const int cast = pmCastLocation->SelectedRowIndex();
  if (cast != LivePreview::IDEEmulator && cast != LivePreview::MultiDeviceEmulator)
    return;
  auto page = [this] {
    return BuildAppPage(*AppSettings, CurrentWebAppSources(), WebAppProject->Views, true);
  };
  // The served folder as the page's base: the viewer hands console lines only from pages there,
  // and the page's hook sends them. The project's assets are there for it, as a browser finds
  // them beside the published page.
  try {
    Generator->WriteAssets(CurrentWebAppSources());
  } catch (const IOException &) {
    // No served folder to write into: the page shows without the files.
  }
  if (PreviewViewer)
    PreviewViewer->LoadPage(page(), Generator->HTDocs());
  if (cast == LivePreview::MultiDeviceEmulator)
    if (auto device = winDeviceSimulatorInstance(); device && device->AppViewer)
      device->AppViewer->LoadPage(page(), FolderItem());
}

void winMain::MakePreviewViewer() {
  if (PreviewViewer)
    return;
  // The viewer covers the place the layout kept for it (made later, so it lies on top).
  PreviewViewer = std::make_shared<QRVAdvancedHTMLViewer>();
  PreviewViewer->SetName("PreviewViewer");
  PreviewViewer->SetBounds(AppViewer->Left(), AppViewer->Top(), AppViewer->Width(),
                           AppViewer->Height());
  PreviewViewer->SetLockLeft(true);
  PreviewViewer->SetLockTop(true);
  AddControl(PreviewViewer, cAppEmulator);

  EmulatorPane::Controls e;
  e.cAppEmulator = cAppEmulator;
  e.cStatusBarEmulator = cStatusBarEmulator;
  e.lblAppTitle = lblAppTitle;
  e.AppViewer = PreviewViewer;
  e.lblHelper = lblHelper;
  e.chkRefreshTabs = chkRefreshTabs;
  e.cSidebarRight = cSidebarRight;
  e.bEmulate = bEmulate;
  EmulatorPane::Host eh;
  eh.cEditorHolder = cEditorHolder;
  eh.SideSplitter = SideSplitter;
  eh.consoledebugbar = consoledebugbar;
  eh.txtDebug = txtDebug;
  eh.cssHelperPad = cssHelperPad;
  // The code-part tabs follow the editor's new width, as after a resize of the window.
  eh.ResetCodeViewTabPanel = [this] {
    // The strip takes the editor holder's new width when the window is laid out: now.
    ApplyPendingLayout(*cEditorHolder);
    if (ShellHooks::Current().ResetCodeViewTabPanel)
      ShellHooks::Current().ResetCodeViewTabPanel(*this);
  };
  // The logo by the window's resize rule: centred over the editor's new width.
  eh.PlaceLogo = [this] {
    if (clogo && txtCode)
      clogo->SetLeft(static_cast<int>(
          std::trunc(clogo->Width() * 0.5 + (txtCode->Width() - txtCode->Left()) * 0.5)));
  };
  Emulator = std::make_shared<EmulatorPane>(e, eh);

  ConsolePane::Controls c;
  c.consoledebugbar = consoledebugbar;
  c.lblJavaScriptConsole = lblJavaScriptConsole;
  c.chkCaptureJavaScriptErrorsWarnings = chkCaptureJavaScriptErrorsWarnings;
  c.cCommander = cCommander;
  c.cConsoleClearLog = cConsoleClearLog;
  c.cConsoleCloseButton = cConsoleCloseButton;
  c.txtDebug = txtDebug;
  ConsolePane::Host ch;
  ch.cEditorHolder = cEditorHolder;
  ch.cssHelperPad = cssHelperPad;
  ch.TabPanel2 = TabPanel2;
  ch.lblAppTitle = lblAppTitle;
  ch.ShowCommander = [] { ShowCommands(); };
  ch.CodeTypeFlag = [this] { return CodeTypeFlag; };
  Console = std::make_shared<ConsolePane>(c, ch);
  Console->Console().Localize = [this](const std::string &key, const std::string &text) {
    return LocalizeString(key, text);
  };
  Console->Console().Attach(PreviewViewer);

  PreviewViewer->SetHostBridgeFolder(Generator->HTDocs());
  PreviewViewerAccess = std::make_shared<WindowViewers>(PreviewViewer);
  ToolHooks::Current().Viewers = PreviewViewerAccess;
}

void winMain::WirePreviewPanes() {
  // The web view and the panes around it come when the window opens: the window is built
  // complete without them.
  // A window made before the studio's folders were set up finds the served folder here.
  cAppEmulator->Opening = [this] {
    if (Generator->HTDocs().IsEmpty())
      if (FolderItem htdocs = RunningStudioHTDocs(); !htdocs.IsEmpty())
        UseServedFolder(htdocs);
    MakePreviewViewer();
  };

  // The status bar's help-tag editor button (hidden unless shown from code) and the console
  // button's dark picture; the console switch itself is the layout's.
  bDebug1->Opening = [this] { bDebug1->SetMouseCursor(MouseCursors::FingerPointer); };
  bDebug1->MouseDown = [](int, int) {
    ShowHelper();
    return false;
  };
  bDebug->Opening = [this] {
    if (IsDarkAppearance())
      bDebug->SetBackdrop(bug16());
  };

  for (const auto &bar : {SimActBar2, SimActBar3})
    bar->Paint = [](Graphics &g, const std::vector<Rect> &) {
      EmulatorPane::PaintBar(g, IsDarkAppearance());
    };

  auto press = [](const std::shared_ptr<Canvas> &canvas, std::function<void()> action) {
    canvas->Opening = [c = canvas.get()] { c->SetMouseCursor(MouseCursors::FingerPointer); };
    canvas->MouseDown = [action = std::move(action)](int, int) {
      action();
      return false;
    };
  };
  press(bFire, [this] { LiveLoad(); });
  press(cReloadApplicationSource, [this] { LoadfromServer(false, {}, false, ""); });
  press(cSaveAppAsSingleInterface, [this] {
    if (!Generator->HTDocs().IsEmpty())
      Publisher->PackagePressed(*AppSettings, CurrentWebAppSources(), WebAppProject->Views);
  });
  pmCastLocation->Opening = [this] { OpenTaller(*pmCastLocation); };
  if (pmFilters)
    pmFilters->Opening = [this] { OpenTaller(*pmFilters); };
  pmCastLocation->SelectionChanged = [this] {
    LivePreview::CastLocationChanged(pmCastLocation->SelectedRowIndex(), *cPhoneViewer);
  };
  cPhoneViewer->MouseDown = [this](int, int) {
    if (!LivePreview::PhoneViewerPressed(*cPhoneViewer, LocalizePreview) ||
        Generator->HTDocs().IsEmpty())
      return false;
    const std::string page = PreviewPage(*this);
    // What the emulator window shows is the served page, as after a live load.
    Generator->WriteFile("index.html", page);
    LivePreview::ShowInDeviceSimulator(page, Generator->HTDocs());
    return false;
  };

  ServerControls->Localize = [this](const std::string &key, const std::string &defaultText) {
    return PreviewText(key, defaultText);
  };
  LanguageApplied.push_back([this] { ServerControls->ShowState(); });
  ServerControls->LoadfromServer = [this](bool openBrowser, const FolderItem &exportFolder,
                                          bool revealFolder, const std::string &platform) {
    LoadfromServer(openBrowser, exportFolder, revealFolder, platform);
  };
}

void InstallPreviewWiring() {
  winMain::AddPartWiring([](class winMain &w) { w.WirePreviewAndSettings(); });
}
