/*
 * Shows a modal window that lists build tools with their versions and has buttons for their
 * installers. On opening it hides itself, starts a probe for each entry of Rows, shows a message,
 * checks environment variables and runs the event loop until the last answer has arrived.
 * FillFromAnswers then turns the results into rows, disabled tiles and a report and shows the
 * window. answers_ and answered_ share the index of Rows. Closing ends the wait and stops the
 * probes. Refresh opens a new window instead of updating this one.
 */
#include "dependencies/winAppDependencyInstallationTool.h"

#include <algorithm>

#include "dependencies/InstallerSettings.h"
#include "dependencies/winAndroidStudio.h"
#include "dependencies/winCordova.h"
#include "dependencies/winJavaSDK.h"
#include "dependencies/winNodeJS.h"
#include "dependencies/winXCode.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/SystemInfo.h"
#include "platform/sys/Timer.h"

namespace {

using Tools = ShellEnvironment::Tools;
using Outcomes = ShellEnvironment::ProbeAnswer::Outcomes;

const platform::Color kBlack{0, 0, 0};
const platform::Color kWhite{255, 255, 255};
const std::string kFound = "\u2705 ";
const std::string kMissing = "\u274C ";
// The layout was drawn for text sizes in pixels; here sizes are points, a third larger, and
// "Xcode (MacOS Only)" and the report's longest lines ran out of their boxes. These are the
// drawn pixel sizes.
constexpr double kTileTitleSize = 16 * 0.75;
// In points, 16 drawn pixels become 12 and 11 become 8.25.
constexpr double kReportSize = 11 * 0.75;
// Refresh sits below the report instead of over its last lines: the window is that much taller.
constexpr int kRefreshTop = 576;

// Held in a function so that it is created on first use. The type needs the word class here
// because a function of the same name hides it.
std::shared_ptr<class winAppDependencyInstallationTool> &SharedSlot() {
  static std::shared_ptr<class winAppDependencyInstallationTool> instance;
  return instance;
}

// Weak, so remembering the main window does not keep it alive; lock gives null once it is gone.
std::weak_ptr<platform::DesktopWindow> &MainWindowSlot() {
  static std::weak_ptr<platform::DesktopWindow> main;
  return main;
}

// A null parent puts the control on the window itself. Positions are counted from the window even
// inside a tile: rectNode starts at 20, 232 and its label at 40, 252, which is 20 in from both
// edges.
std::shared_ptr<platform::Label> MakeLabel(platform::DesktopWindow &w, const char *name,
                                           const std::shared_ptr<platform::DesktopUIControl> &in,
                                           int left, int top, int width, int height,
                                           const std::string &text, double size,
                                           platform::TextAlignments align) {
  auto l = std::make_shared<platform::Label>();
  l->SetName(name);
  w.AddControl(l, in);
  l->SetTextColor(kBlack);
  l->SetBounds(left, top, width, height);
  l->SetText(text);
  l->SetFontSize(size);
  l->SetTextAlignment(align);
  return l;
}

std::shared_ptr<platform::Rectangle> MakeTile(platform::DesktopWindow &w, const char *name,
                                              int left, int top, int tabIndex) {
  auto r = std::make_shared<platform::Rectangle>();
  r->SetName(name);
  w.AddControl(r);
  r->SetBorderColor(kBlack);
  r->SetFillColor(kWhite);
  r->SetBounds(left, top, 240, 100);
  r->SetBorderThickness(1);
  r->SetCornerSize(16);
  r->SetTabIndex(tabIndex);
  return r;
}

std::shared_ptr<platform::PushButton>
MakeButton(platform::DesktopWindow &w, const char *name,
           const std::shared_ptr<platform::DesktopUIControl> &in, int left, int top, int width,
           int height, const std::string &caption, int tabIndex) {
  auto b = std::make_shared<platform::PushButton>();
  b->SetName(name);
  w.AddControl(b, in);
  b->SetBounds(left, top, width, height);
  b->SetCaption(caption);
  b->SetTabIndex(tabIndex);
  return b;
}

// A tool without a row, such as Xcode, gives 0, the same as NodeJS. OpenHidden asks only for tools
// taken from Rows, so its answers find their own index.
size_t RowIndex(Tools tool) {
  const auto &rows = winAppDependencyInstallationTool::Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Tool == tool)
      return i;
  return 0;
}

} // namespace

// The order here is the order of the list and the index into answers_ and answered_, so a new row
// needs room in those arrays too.
const std::array<winAppDependencyInstallationTool::Row, 7> &
winAppDependencyInstallationTool::Rows() {
  static const std::array<Row, 7> rows{{
      {"NodeJS", Tools::NodeJS},
      {"NPM", Tools::NPM},
      {"Java SDK", Tools::Javac},
      {"Gradle", Tools::Gradle},
      {"Android Emulator", Tools::AndroidEmulator},
      {"Android SDK Manager", Tools::AndroidSDKManager},
      {"Apache Cordova", Tools::Cordova},
  }};
  return rows;
}

std::string
winAppDependencyInstallationTool::VersionColumn(const ShellEnvironment::ProbeAnswer &a) {
  switch (a.Outcome) {
  case Outcomes::NotFound:
    return "not found";
  case Outcomes::NoAnswer:
    return "no answer";
  case Outcomes::Answered:
    break;
  }
  if (a.Tool != Tools::Javac)
    return a.Text;
  std::string text = a.Text;
  // "javac 17.0.8" loses the 5 letters of the command name and trims to "17.0.8"; a text without
  // the name stays whole.
  if (size_t at = text.find("javac"); at != std::string::npos)
    text.erase(at, 5);
  return platform::Trim(text);
}

// The outcome has to be tested as well as the text, because VersionColumn gives "not found" or "no
// answer" for the other outcomes, which is not empty. A broken tool that prints an error and exits
// with 1 is listed with its text but does not count as found.
bool winAppDependencyInstallationTool::Found(const ShellEnvironment::ProbeAnswer &a) {
  return a.Outcome == Outcomes::Answered && a.ExitCode == 0 && !VersionColumn(a).empty();
}

winAppDependencyInstallationTool::winAppDependencyInstallationTool() {
  SetTitle("Platforms Dependency Installation Tool");
  SetWidth(532);
  // The report ends at 456 + 112 = 568, Refresh runs from 576 to 598, and the height of 607 leaves
  // 9 below it.
  SetHeight(kRefreshTop + 31);
  SetResizeable(false);
  SetType(Types::MovableModal);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::ParentWindow);
  SetHasBackgroundColor(false);

  ShellEnvironment1 = std::make_shared<ShellEnvironment>();
  ShellEnvironment1->SetMode(platform::ExecuteMode::Synchronous);
  ShellEnvironment1->SetTimeout(0);
  // StartProbes copies this limit into each shell it makes, so it has to be set before the window
  // opens.
  ShellEnvironment1->SetProbeTimeout(InstallerSettings::Current().ProbeTimeout);

  using platform::TextAlignments;
  lblStatus = MakeLabel(*this, "lblStatus", nullptr, 20, kRefreshTop, 492, 20, "Idle...", 14,
                        TextAlignments::Left);
  lblStatus->SetVisible(false);
  lblStatus->SetTabIndex(4);

  Timer1 = std::make_shared<platform::Timer>();
  Timer1->SetPeriod(500);
  Timer1->SetRunMode(platform::Timer::RunModes::Multiple);

  rectNode = MakeTile(*this, "rectNode", 20, 232, 8);
  Label2 = MakeLabel(*this, "Label2", rectNode, 40, 252, 200, 25, "NodeJS", kTileTitleSize,
                     TextAlignments::Center);
  btnNodeJS =
      MakeButton(*this, "btnNodeJS", rectNode, 40, 287, 200, 25, "Install && Setup NodeJS", 2);
  rectJava = MakeTile(*this, "rectJava", 272, 344, 9);
  btnJavaSDK = MakeButton(*this, "btnJavaSDK", rectJava, 292, 399, 200, 25,
                          "Install && Setup Java JDK 11+", 2);
  Label3 = MakeLabel(*this, "Label3", rectJava, 292, 364, 200, 25, "JavaSDK", kTileTitleSize,
                     TextAlignments::Center);
  Label3->SetTabIndex(3);
  rectAndroid = MakeTile(*this, "rectAndroid", 20, 344, 10);
  Label7 = MakeLabel(*this, "Label7", rectAndroid, 40, 364, 200, 25, "Android Studio",
                     kTileTitleSize, TextAlignments::Center);
  btnAndroidStudio = MakeButton(*this, "btnAndroidStudio", rectAndroid, 40, 399, 200, 25,
                                "Install && Setup Android Studio", 2);
  rectXcode = MakeTile(*this, "rectXcode", 20, 456, 11);
  // Rows has no Xcode entry, so FillFromAnswers never touches this tile and it stays disabled.
  rectXcode->SetEnabled(false);
  Label8 = MakeLabel(*this, "Label8", rectXcode, 40, 476, 200, 25, "Xcode (MacOS Only)",
                     kTileTitleSize, TextAlignments::Center);
  btnXcode =
      MakeButton(*this, "btnXcode", rectXcode, 40, 511, 200, 25, "Install && Setup Xcode", 2);
  lblSystemStatus = MakeLabel(*this, "lblSystemStatus", nullptr, 272, 456, 240, 112, "Idle..",
                              kReportSize, TextAlignments::Left);
  lblSystemStatus->SetMultiline(true);
  lblSystemStatus->SetTabIndex(12);
  rectCordova = MakeTile(*this, "rectCordova", 272, 232, 13);
  Label9 = MakeLabel(*this, "Label9", rectCordova, 292, 252, 200, 25, "Cordova", kTileTitleSize,
                     TextAlignments::Center);
  btnCordova = MakeButton(*this, "btnCordova", rectCordova, 292, 287, 200, 25,
                          "Install && Setup Cordova", 2);

  lstVersions = std::make_shared<platform::ListBox>();
  lstVersions->SetName("lstVersions");
  AddControl(lstVersions);
  lstVersions->SetBounds(20, 38, 492, 172);
  lstVersions->SetColumnCount(2);
  lstVersions->SetHasHeader(true);
  lstVersions->SetHeaderAt(0, "Software Package");
  lstVersions->SetHeaderAt(1, "Version");
  lstVersions->SetHasVerticalScrollbar(true);
  lstVersions->SetAllowAutoHideScrollbars(true);
  lstVersions->SetHasHorizontalScrollbar(false);
  lstVersions->SetTabIndex(14);

  Label1 = MakeLabel(*this, "Label1", nullptr, 20, 6, 456, 25, "System:", 0, TextAlignments::Left);
  Label1->SetTabIndex(15);
  btnRefresh = MakeButton(*this, "btnRefresh", nullptr, 393, kRefreshTop, 119, 22, "Refresh", 16);

  Timer1->Action = [this] { Timer1_Action(); };
  for (auto *tile : {&rectNode, &rectJava, &rectAndroid, &rectXcode, &rectCordova}) {
    // The handler keeps a plain pointer: the loop variable is gone by the time it runs, and a
    // shared_ptr held by the tile's own handler would keep the tile alive for good.
    platform::Rectangle *t = tile->get();
    t->Opening = [this, t] { Tile_Opening(*t); };
  }
  btnNodeJS->Pressed = [this] { btnNodeJS_Pressed(); };
  btnJavaSDK->Pressed = [this] { btnJavaSDK_Pressed(); };
  btnAndroidStudio->Pressed = [this] { btnAndroidStudio_Pressed(); };
  btnXcode->Pressed = [this] { btnXcode_Pressed(); };
  btnCordova->Pressed = [this] { btnCordova_Pressed(); };
  Label1->Opening = [this] { Label1_Opening(); };
  btnRefresh->Pressed = [this] { btnRefresh_Pressed(); };
  Opening = [this] { Event_Opening(); };
  Closed = [this] {
    closed_ = true;
    Timer1->SetEnabled(false);
    // Stopping the probes also drops their handler, which holds a plain pointer to this window.
    ShellEnvironment1->StopProbes();
  };
}

winAppDependencyInstallationTool::~winAppDependencyInstallationTool() = default;

void winAppDependencyInstallationTool::Timer1_Action() {
  lblStatus->SetText(Status);
}

void winAppDependencyInstallationTool::Tile_Opening(platform::Rectangle &tile) {
  tile.SetFillColor(platform::IsDarkAppearance() ? platform::Color(60, 60, 60) : kWhite);
}

void winAppDependencyInstallationTool::Label1_Opening() {
  Label1->SetText("System: " + platform::OSVersionText());
}

void winAppDependencyInstallationTool::Event_Opening() {
  // A failure while the window is hidden closes it, so that no hidden modal window is left.
  try {
    OpenHidden();
  } catch (...) {
    Close();
    throw;
  }
}

void winAppDependencyInstallationTool::OpenHidden() {
  Hide();
  // Every probe starts now and answers while the user reads the message.
  answered_.fill(false);
  ShellEnvironment1->SetTimeout(-1);
  std::vector<Tools> tools;
  for (const Row &r : Rows())
    tools.push_back(r.Tool);
  ShellEnvironment1->StartProbes(tools, [this](const ShellEnvironment::ProbeAnswer &a) {
    const size_t i = RowIndex(a.Tool);
    answers_[i] = a;
    answered_[i] = true;
  });
  platform::MessageBox("Please wait a moment while we search for pre-installed platform "
                       "dependencies. This process can take upto 1 minute.");

  report_.clear();
  // Counts what the tiles stand for; a missing environment variable adds a line to the report but
  // nothing here.
  missing_ = 0;
  ShellEnvironment &env = *ShellEnvironment1;
  const platform::FolderItem sdk = ShellEnvironment::DefaultAndroidSDKFolder();
  if (env.VariableExists("ANDROID_HOME")) {
    report_.push_back(kFound + "Android Home directory exists.");
  } else if (env.DefaultAndroidPathExists()) {
    report_.push_back(kFound + "Android Home directory was found. System Path has been set");
    env.SetVariable("ANDROID_SDK_ROOT", sdk.NativePath(), true);
  } else {
    report_.push_back(kMissing + "Android Home directory could not be found.");
  }
  // VariableExists reads the snapshot taken when ShellEnvironment1 was made, so a SetVariable call
  // above does not change this result.
  if (env.VariableExists("ANDROID_SDK_ROOT")) {
    report_.push_back(kFound + "Android SDK directory exists.");
  } else if (env.DefaultAndroidPathExists()) {
    report_.push_back(kFound + "Android SDK directory was found. System Path has been set");
    env.SetVariable("ANDROID_SDK_ROOT", sdk.NativePath(), true);
  } else {
    report_.push_back(kMissing + "Android SDK directory could not be found.");
  }
  report_.push_back(env.VariableExists("JAVA_HOME")
                        ? kFound + "Java SDK Home directory exists."
                        : kMissing + "Java SDK Home directory could not be found.");

  // The window stays hidden until the last tool has answered (each within its time-out).
  platform::Runtime::RunUntil([this] {
    return closed_ || std::all_of(answered_.begin(), answered_.end(), [](bool b) { return b; });
  });
  // Answers may be incomplete here, so nothing is filled in or shown.
  if (closed_ || platform::Runtime::QuitRequested())
    return;
  FillFromAnswers();
}

void winAppDependencyInstallationTool::FillFromAnswers() {
  std::string studioLine;
  for (size_t i = 0; i < Rows().size(); ++i) {
    const ShellEnvironment::ProbeAnswer &a = answers_[i];
    lstVersions->AddRow(Rows()[i].Name, VersionColumn(a));
    platform::Rectangle *tile = nullptr;
    // NPM and the SDK manager have no tile: they appear in the list but do not count as missing.
    // Javac and Gradle share one, which is disabled when either is found, while each one absent
    // adds to missing_.
    switch (a.Tool) {
    case Tools::NodeJS:
      tile = rectNode.get();
      break;
    case Tools::Javac:
    case Tools::Gradle:
      tile = rectJava.get();
      break;
    case Tools::Cordova:
      tile = rectCordova.get();
      break;
    default:
      break;
    }
    if (tile) {
      if (Found(a))
        tile->SetEnabled(false);
      else
        ++missing_;
    }
    // The emulator's row only marks the moment for the Android Studio check; whether the emulator
    // answered plays no part. Rows holds it once, so the report gets one studio line.
    if (a.Tool == Tools::AndroidEmulator) {
      if (ShellEnvironment1->DefaultAndroidStudioPathExists()) {
        rectAndroid->SetEnabled(false);
        studioLine = kFound + "Android Studio found at default location.";
      } else {
        ++missing_;
        studioLine = kMissing + "Android Studio could not be found at the default path.";
      }
    }
  }
  // Each of the three checks in OpenHidden adds exactly one line, so with this one the report has
  // four.
  report_.push_back(studioLine);
  std::string text;
  for (const auto &line : report_)
    text += (text.empty() ? "" : "\n") + line;
  lblSystemStatus->SetText(text);
  // The toolkit would give the first tile's button the focus, and Return would open its
  // installer: the list takes it, where Return and Escape press nothing.
  lstVersions->SetFocus();
  // Shown only now that rows, tiles and report are filled, so no half-built state is seen.
  Show();
  if (missing_ == 0)
    platform::MessageBox("All Cross-platform dependencies have been found on this system.");
}

void winAppDependencyInstallationTool::ShowInstaller(
    const char *tool, const std::shared_ptr<platform::DesktopWindow> &window) {
  // Set first, so the name is already right while the installer is open.
  AppCurrentlyInstalling = tool;
  window->ShowModal();
}

void winAppDependencyInstallationTool::btnNodeJS_Pressed() {
  ShowInstaller("NodeJS", winNodeJS());
}
void winAppDependencyInstallationTool::btnJavaSDK_Pressed() {
  ShowInstaller("JavaJDK", winJavaSDK());
}
void winAppDependencyInstallationTool::btnAndroidStudio_Pressed() {
  ShowInstaller("AndroidStudio", winAndroidStudio());
}
void winAppDependencyInstallationTool::btnXcode_Pressed() {
  ShowInstaller("Xcode", winXCode());
}
void winAppDependencyInstallationTool::btnCordova_Pressed() {
  ShowInstaller("Cordova", winCordova());
}

void winAppDependencyInstallationTool::btnRefresh_Pressed() {
  Hide();
  // The new window takes its own snapshot and runs its own probes, so newly installed tools and
  // variables set through SetVariable are seen. It is not put in the shared slot; next holds it.
  auto next = std::make_shared<class winAppDependencyInstallationTool>();
  // The temporary from lock keeps the main window alive for the length of the call. With no main
  // window the parent is null and the new window is shown without one.
  next->ShowModalOver(MainWindowSlot().lock().get());
  Close();
}

void winAppDependencyInstallationTool::ShowModalOver(platform::DesktopWindow *parent) {
  if (parent)
    ShowModal(*parent);
  else
    ShowModal();
}

void winAppDependencyInstallationTool::SetMainWindow(
    const std::shared_ptr<platform::DesktopWindow> &window) {
  MainWindowSlot() = window;
}

// Closing comes before the slot is emptied, so the Closed handler stops the probes while the
// window still exists. A window that has already closed is not closed again.
void winAppDependencyInstallationTool::ResetForTesting() {
  if (auto &w = SharedSlot(); w && !w->HasClosed())
    w->Close();
  SharedSlot().reset();
  MainWindowSlot().reset();
}

// A closed window is replaced instead of shown again, so the next opening starts from a new
// snapshot and an empty list.
std::shared_ptr<class winAppDependencyInstallationTool> winAppDependencyInstallationTool() {
  auto &slot = SharedSlot();
  if (!slot || slot->HasClosed())
    slot = std::make_shared<class winAppDependencyInstallationTool>();
  return slot;
}

void ShowPlatformDependencyTool() {
  // Null selects the ShowModal without a parent; the remembered main window serves as parent for
  // Refresh alone.
  winAppDependencyInstallationTool()->ShowModalOver(nullptr);
}
