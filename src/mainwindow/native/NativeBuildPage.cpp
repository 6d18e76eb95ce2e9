/*
 * Drives the page that creates a Cordova project, adds its platforms and plug-ins, fills it with
 * the generated web app, and runs, builds or bundles it through one shared shell. Wire() binds the
 * window's controls; the button handlers turn the fields into command lines, IssueCommand writes
 * them to the shell, and ShellTimer_Action brings back the output and the end markers. A creation
 * advances only on those markers, so creation_ is shared by the button handlers and the tick.
 * While code fills controls itself, reading_ is set and Dirty() stays quiet. A probe run by
 * thVersions finds the tools, and its results decide whether a placard covers the build controls.
 */
#include "mainwindow/native/NativeBuildPage.h"

#include <algorithm>
#include <cctype>

#include "dependencies/winAppDependencyInstallationTool.h"
#include "dialogs/model/PluginRows.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/ShellSettings.h"
#include "mainwindow/shell/winMain.h"
#include "native/BuildShell.h"
#include "native/NativeFiles.h"
#include "native/NativeProject.h"
#include "native/ToolProbe.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Controls.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/SpecialFolder.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"
#include "signing/winGenerateSigned.h"
#include "widgets/QRVGraphicsRoutines.h"

using platform::FolderItem;

namespace {

// Takes a colour written as 0xRRGGBB: 0x578FD3 becomes red 87, green 143, blue 211. Bits above the
// lowest 24 are masked off.
platform::Color Rgb(unsigned rgb) {
  return platform::Color::RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::vector<std::string> Rows(const platform::ListBox &list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.RowCount(); ++i)
    rows.push_back(list.CellTextAt(i, 0));
  return rows;
}

void SortRows(platform::ListBox &list) {
  auto rows = Rows(list);
  // The sort is stable, so rows that CompareCI finds equal keep the order they had.
  std::stable_sort(rows.begin(), rows.end(), [](const std::string &a, const std::string &b) {
    return platform::CompareCI(a, b) < 0;
  });
  // A list already in order is left alone, so its rows are not removed and added again for
  // nothing.
  if (rows == Rows(list))
    return;
  list.RemoveAllRows();
  for (const auto &r : rows)
    list.AddRow(r);
}

// The rows that can reach cordova: the others are left out (and said so) when the adds are made.
std::vector<std::string> AddableRows(const std::vector<std::string> &rows) {
  std::vector<std::string> out;
  for (const auto &row : rows)
    if (IsValidPluginRow(row))
      out.push_back(row);
  return out;
}

// The package name of a row: its text up to the first blank.
std::string PackageName(const std::string &row) {
  const std::string t = platform::Trim(row);
  // Without a blank, find returns npos and substr keeps the whole text. A row "name --option x"
  // gives "name", which is how rows with and without options are matched as the same plug-in.
  return t.substr(0, t.find(' '));
}

} // namespace

// The state of one run of "npm view" over the plug-ins in use: the names to ask about, the index
// of the next one, the folder for the answers and the process now running. It is held through a
// shared_ptr, because the process's callbacks need it after the method that started them has
// returned.
struct NativeBuildPage::PluginViews {
  std::vector<std::string> names;
  size_t next = 0;
  FolderItem folder;
  std::unique_ptr<platform::Shell> shell;
};

NativeBuildPage::NativeBuildPage(winMain &window) : w_(window) {}
NativeBuildPage::~NativeBuildPage() {
  // The window outlives its page by a few members: nothing of theirs may call back in here.
  w_.ShellWatch = nullptr;
  // The provider that Wire() sets captures this page, so it has to be withdrawn before the page is
  // gone.
  winGenerateSigned::SetNativeBuildSource(nullptr);
  // The thread is stopped first, then loses its two callbacks, since both of them capture this
  // page and use probe_.
  if (w_.thVersions) {
    w_.thVersions->Kill();
    w_.thVersions->StepFunction = nullptr;
    w_.thVersions->UserInterfaceUpdate = nullptr;
  }
}

// The fallback is the text shown when no Localize function has been set; otherwise Localize
// receives it along with the key and decides.
std::string NativeBuildPage::L(const std::string &key, const std::string &fallback) const {
  return Localize ? Localize(key, fallback) : fallback;
}

// Change handlers also fire when the page fills its own controls. Those fills set reading_ first,
// so that loading a project does not mark it as changed.
void NativeBuildPage::Dirty() {
  if (!reading_ && MarkDirty)
    MarkDirty();
}

void NativeBuildPage::Message(const std::string &key, const std::string &fallback) {
  platform::MessageBox(L(key, fallback));
}

void NativeBuildPage::AddLog(const std::string &line) {
  w_.OutputArea->AddText(line + "\n");
  w_.OutputArea->ScrollToEndWhenShown();
}

// Returns the project folder worked out from the build directory and the app name, or nothing when
// they do not give one. A value does not mean that the folder exists: callers that need it on disk
// test for that. Methods started by a button pass true and get the message; those run from a tick
// or while a field is being edited pass false and stay silent.
std::optional<FolderItem> NativeBuildPage::Project(bool tell) {
  auto p = NativeProjectFolder(w_.txtBuildDirectory->Text(), w_.txtAppName->Text());
  if (!p && tell)
    Message(kNativeProjectNotSetKey, kNativeProjectNotSetDefault);
  return p;
}

void NativeBuildPage::Wire() {
  auto &w = w_;
  w.PushButton1->Pressed = [this] { PushButton1_Pressed(); };
  w.pbPreCompileProject->Pressed = [this] { pbPreCompileProject_Pressed(); };
  w.pbRunApp->Pressed = [this] { pbRunApp_Pressed(); };
  w.pbSimulator->Pressed = [this] { pbSimulator_Pressed(); };
  w.pbBuildApp->Pressed = [this] { pbBuildApp_Pressed(); };
  w.pbBundleApp->Pressed = [this] { pbBundleApp_Pressed(); };
  w.InputField->KeyDown = [this](const std::string &key) { return InputField_KeyDown(key); };
  w.txtBuildDirectory->TextChanged = [this] { txtBuildDirectory_TextChanged(); };
  w.lstAvailablePlugins->SelectionChanged = [this] { lstAvailablePlugins_SelectionChanged(); };
  w.lstAvailablePlugins->DoublePressed = [this](int, int) { lstAvailablePlugins_DoublePressed(); };
  w.lstAvailablePlugins->Opening = [this] { SortRows(*w_.lstAvailablePlugins); };
  w.lstPluginsInUse->SelectionChanged = [this] { lstPluginsInUse_SelectionChanged(); };
  w.lstPluginsInUse->DoublePressed = [this](int, int) { lstPluginsInUse_DoublePressed(); };
  // Both lists share the same handlers. The pointer is captured by value in each turn of the loop,
  // so the handler knows which list it was called for.
  for (auto *list : {w.lstAvailablePlugins.get(), w.lstPluginsInUse.get()})
    list->PaintCellBackground = [this, list](platform::Graphics &g, int row, int) {
      return PaintPluginCellBackground(*list, g, row);
    };
  for (auto *list : {w.lstAvailablePlugins.get(), w.lstPluginsInUse.get()}) {
    list->ConstructContextualMenu = [this](const std::shared_ptr<platform::DesktopMenuItem> &base,
                                           int, int) {
      return PluginList_ConstructContextualMenu(base);
    };
    list->ContextualMenuItemSelected =
        [this, list](const std::shared_ptr<platform::DesktopMenuItem> &item) {
          return PluginList_ContextualMenuItemSelected(*list, *item);
        };
  }
  w.pbAdd->Pressed = [this] { pbAdd_Pressed(); };
  w.pbRemove->Pressed = [this] { pbRemove_Pressed(); };
  for (auto *box : {w.chkPlatforms0.get(), w.chkPlatforms1.get(), w.chkPlatforms2.get()})
    box->ValueChanged = [this] { Dirty(); };
  // The tick's output is followed by the area while it shows the end; the studio's own lines
  // (and any other change) bring the end back into view.
  w.OutputArea->SetFollowsEnd(true);
  w.OutputArea->TextChanged = [this] {
    if (!inTick_)
      w_.OutputArea->ScrollToEndWhenShown();
  };
  w.codeConfigEditor->TextChanged = [this] { codeConfigEditor_TextChanged(); };
  w.segCodeEditor->Pressed = [this](int segment) { segCodeEditor_Pressed(segment); };
  w.cmbPlatform->TextChanged = [this] { cmbPlatform_TextChanged(); };
  // The two choosers are laid out 22 high and open 26 high, as tall as the buttons beside them.
  for (platform::DesktopUIControl *chooser :
       {static_cast<platform::DesktopUIControl *>(w.cmbPlatform.get()),
        static_cast<platform::DesktopUIControl *>(w.pmBuildRelease.get())})
    chooser->Opening = [chooser, then = chooser->Opening] {
      chooser->SetHeight(26);
      // The Opening handler the chooser already had was copied into the capture before being
      // replaced, so it still runs, after the height is set.
      if (then)
        then();
    };
  w.cReloadConfigXML->MouseDown = [this](int, int) { return cReloadConfigXML_MouseDown(); };
  w.cReloadConfigXML->SetMouseCursor(platform::MouseCursors::FingerPointer);
  w.btnSaveConfig->Pressed = [this] { btnSaveConfig_Pressed(); };
  w.plaFrameworksRequired->Opening = [this] {
    w_.plaFrameworksRequired->SetFillColor(platform::IsDarkAppearance() ? Rgb(0x3C3C3C)
                                                                        : Rgb(0xFFFFFF));
  };
  w.pbAdmin_AddPlugins->Pressed = [this] {
    pbAdmin_AddPlugins_Pressed(platform::SpecialFolder::Documents().Child("zentavo-framework"));
  };
  w.PushButton2->Pressed = [this] {
    // The export sorts a copy and leaves the list as it is. It uses plain string order, in which
    // "Z" comes before "a", unlike SortRows.
    auto rows = Rows(*w_.lstAvailablePlugins);
    std::sort(rows.begin(), rows.end());
    try {
      platform::WriteFileAtomically(platform::SpecialFolder::Desktop().Child("libs.txt"),
                                    platform::Join(rows, "\n"));
    } catch (const platform::RuntimeException &) {
      Message("FileNotWritten", "The file could not be written.");
    }
  };
  w.ShellWatch = [this] { ShellTimer_Action(); };
  // The tool windows the page opens (the custom plug-in dialog, the localiser and the keyword
  // help are opened by the window's integration, which binds them for every window).
  w.btnSignAPKAAB->Pressed = [] { winGenerateSigned::ShowFromBuildPage(); };
  w.cmdInstallBaseNecessities->Pressed = [this] { cmdInstallBaseNecessities_Pressed(); };
  winGenerateSigned::SetNativeBuildSource([this] {
    return winGenerateSigned::NativeBuildFields{w_.txtBuildDirectory->Text(), w_.txtAppName->Text(),
                                                w_.cmbPlatform->SelectedRowValue()};
  });
  if (w.thVersions) {
    // The first step creates and starts the probe; later steps wait 50 ms at a time and return
    // true while it is unfinished. Once it has finished, the results are handed over as one update
    // for the interface side and false is returned.
    w.thVersions->StepFunction = [this] {
      if (!probe_) {
        probe_ = std::make_unique<ToolProbe>(ProbeTimeoutMs);
        probe_->Start();
      }
      if (!probe_->Finished()) {
        w_.thVersions->Sleep(50); // the answers come through the main loop meanwhile
        return true;
      }
      w_.thVersions->AddUserInterfaceUpdate(probe_->Results());
      return false;
    };
    w.thVersions->UserInterfaceUpdate = [this](const std::vector<platform::Thread::UIUpdate> &u) {
      for (const auto &update : u) {
        // A key that the update lacks reads as an empty string, which further on counts as a tool
        // that was not found.
        auto get = [&](const char *key) {
          auto it = update.find(key);
          return it == update.end() ? std::string() : it->second;
        };
        NodeVersion = get(ToolProbe::kNode);
        NpmVersion = get(ToolProbe::kNpm);
        JavaVersion = get(ToolProbe::kJava);
        GradleVersion = get(ToolProbe::kGradle);
        thVersions_UserInterfaceUpdate(get(ToolProbe::kSDK), get(ToolProbe::kCordova));
      }
    };
  }
}

// The old probe is dropped before the thread starts, so the first step makes a new one with a full
// timeout. If the old one stayed, Finished() would be true at once and its old answers would be
// shown again.
void NativeBuildPage::StartToolProbe() {
  probe_.reset();
  if (w_.thVersions)
    w_.thVersions->Start();
}

void NativeBuildPage::thVersions_UserInterfaceUpdate(const std::string &sdkPath,
                                                     const std::string &cordova) {
  // From here on an empty version or path means "not found". Before this, it only means that the
  // probe has not answered yet, which is why NameMissingAndroidTools and ShowProbedTools look at
  // this flag.
  probed_ = true;
  w_.lblAndroidSDKPath->SetText(L("AndroidSDKPath", "Android SDK Path: ") + sdkPath);
  w_.lblCordovaVersion->SetText(L("CordovaVersion", "JS Compiler Version: ") + cordova);
  w_.AndroidPath = sdkPath;
  w_.CordovaVersion = cordova;
  // The text kept as the version may be the command shell's own complaint that it does not know
  // the command. Such an answer is not blank, so both wordings are looked for as well.
  const bool cordovaMissing = platform::Trim(cordova).empty() ||
                              cordova.find("'cordova' is not recognized") != std::string::npos ||
                              cordova.find("bash: cordova: command not found") != std::string::npos;
  ShowFrameworksPlacard(cordovaMissing, platform::Trim(sdkPath).empty());
}

// Feeds the stored results through the same method again, which rebuilds the labels and the
// placard text with the words L() returns now. Before the probe has answered it does nothing.
void NativeBuildPage::ShowProbedTools() {
  if (probed_)
    thVersions_UserInterfaceUpdate(w_.AndroidPath, w_.CordovaVersion);
}

// Has two layouts: a large one when Cordova is missing, and a small one over the platform builds
// panel when only the SDK is missing. With neither missing the placard is hidden and its bounds
// stay as they are.
void NativeBuildPage::ShowFrameworksPlacard(bool cordovaMissing, bool sdkMissing) {
  auto &placard = *w_.plaFrameworksRequired;
  placard.SetVisible(cordovaMissing || sdkMissing);
  if (!cordovaMissing && !sdkMissing)
    return;
  // The placard's bottom follows the window; its other edges are those of the page's layout.
  const int bottom = placard.Top() + placard.Height();
  platform::Rect box{5, 604, 807, 0}, label{14, 641, 788, 80}, button{251, 781, 304, 25};
  std::string text;
  if (cordovaMissing) {
    // Nothing builds without Cordova: the placard covers every build control.
    text = sdkMissing ? L("RequiredCordovaAndSDK",
                          "Cordova and the Android SDK were not found. They must be installed to "
                          "build native and hybrid applications for mobile platforms.")
                      : L("RequiredCordova", "Cordova was not found. It must be installed to build "
                                             "native and hybrid applications.");
  } else {
    // Electron builds without the SDK: only the Android signing and bundling corner is covered.
    const auto &builds = *w_.ppPlatformBuilds;
    // The right edge stays at 5 + 807 = 812 in both layouts. With the panel at 500, the box is 312
    // wide and the button starts at 500 + (312 - 304) / 2 = 504.
    box = {builds.Left(), builds.Top(), 5 + 807 - builds.Left(), 0};
    label = {box.Left + 6, box.Top + 6, box.Width - 12, 72};
    button = {box.Left + (box.Width - 304) / 2, box.Top + 86, 304, 25};
    text = L("RequiredSDK", "The Android SDK was not found. It must be installed to build "
                            "Android applications.");
  }
  // In the small layout the button ends 86 + 25 = 111 below the top of the box, so a height of at
  // least 112 keeps it inside even when the window is very low.
  box.Height = std::max(bottom - box.Top, 112);
  text += "\n\n" +
          (cordovaMissing && sdkMissing
               ? L("RequiredRestartBoth", "Once these items have been installed, restart the IDE.")
               : L("RequiredRestart", "Once it has been installed, restart the IDE."));
  // The children first, against the placard's place now: they move with it. The placard never
  // grows sideways, so the notice needs no lock to its right edge (which would shrink it to
  // nothing as the placard narrows).
  w_.lblRequiredDependencies->SetLockRight(false);
  // The offset places the children relative to where the placard is now. With the placard at 5 and
  // the box at 500, dx is -495: a label meant for 506 is put at 11, and moving the placard by 495
  // carries it to 506.
  const int dx = placard.Left() - box.Left, dy = placard.Top() - box.Top;
  w_.lblRequiredDependencies->SetBounds(label.Left + dx, label.Top + dy, label.Width, label.Height);
  w_.cmdInstallBaseNecessities->SetBounds(button.Left + dx, button.Top + dy, button.Width,
                                          button.Height);
  placard.SetBounds(box.Left, box.Top, box.Width, box.Height);
  w_.lblRequiredDependencies->SetText(text);
}

// Writes one line to the shell. A non-empty program must be found first, or its name is logged and
// false is returned with nothing written. A non-empty kind has the end of the line reported as a
// marker of that kind, which ShellTimer_Action picks up; with an empty kind the end goes
// unreported.
bool NativeBuildPage::IssueCommand(const std::string &line, const std::string &program,
                                   const std::string &kind) {
  if (!program.empty() && FindShellProgram(program).empty()) {
    AddLog(L("ToolNotFound", "Not found: ") + ToolDisplayName(program));
    return false;
  }
  // The shell is made on first use and then kept, so a line that sets up the environment still
  // holds for the lines written after it.
  if (!shell_)
    shell_ = std::make_unique<BuildShell>();
  if (kind.empty())
    shell_->WriteLine(line);
  else
    shell_->WriteMarkedLine(line, kind);
  return true;
}

bool NativeBuildPage::InputField_KeyDown(const std::string &key) {
  if (key != "\r" && key != "Return" && key != "KP_Enter")
    return false;
  if (!shell_)
    shell_ = std::make_unique<BuildShell>();
  // What the user types goes to the same shell as the build lines, exactly as it stands: no
  // program is looked up, and no marker reports its end.
  shell_->WriteLine(w_.InputField->Text());
  w_.InputField->SetText("");
  return true;
}

namespace {

// The first character boundary at or after at (the text is whole UTF-8).
size_t CharacterStart(const std::string &text, size_t at) {
  // Inside a UTF-8 character, the bytes after the first have 10 as their top bits. In "aé" (61 C3
  // A9), position 2 is such a byte and moves on to 3, while position 1 starts the character and
  // stays. The size test ends the loop when the text runs out.
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
    ++at;
  return at;
}

} // namespace

// One tick moves the shell's new output into backlog_, passes a bounded piece of it to the area,
// then acts on the markers that came in. It also notices a shell that has ended while a creation
// was waiting for it.
void NativeBuildPage::ShellTimer_Action() {
  if (!shell_)
    return;
  const size_t limit = static_cast<size_t>(std::max(OutputLimit, 1));
  auto &area = *w_.OutputArea;
  // What the area cannot show any more is dropped before it is ever inserted; then everything
  // the area holds now is older than what waits, and goes.
  bool cut = false;
  std::string arrived = shell_->TakeOutput(limit, &cut);
  if (cut || backlog_.size() + arrived.size() > limit) {
    // With a limit of 100, 80 waiting and 50 new bytes are joined and lose the first 30, or
    // slightly more so that the cut falls between two characters. If 100 or more arrive, or the
    // shell itself had to cut, the new text replaces all that was waiting.
    if (cut || arrived.size() >= limit) {
      backlog_ = std::move(arrived);
    } else {
      backlog_ += arrived;
      backlog_.erase(0, CharacterStart(backlog_, backlog_.size() - limit));
    }
    // All that the area holds at this moment is now out of date. Only the number is noted here;
    // the later steps and ticks remove the characters piece by piece.
    staleCharacters_ = area.CharacterCount();
  } else {
    backlog_ += arrived;
  }
  if (!backlog_.empty() || staleCharacters_ > 0) {
    // A tick inserts a bounded piece and trims the start by about as much: the toolkit's text
    // view lays out again what changed, so a flood never holds the loop for long, and the area
    // ends as it would with everything inserted at once.
    const size_t chunk = static_cast<size_t>(std::max(OutputChunk, 1));
    // The cut moves forward to the next character start, so a piece can be a few bytes longer than
    // the chunk but never ends inside a character.
    const size_t take =
        backlog_.size() <= chunk ? backlog_.size() : CharacterStart(backlog_, chunk);
    // The area follows the end itself, unless the user scrolled away to read.
    inTick_ = true;
    // The flag tells the TextChanged handler to leave the scroll position alone. The guard clears
    // it however the block is left; if it stayed set, the studio's own lines would no longer bring
    // the end into view.
    platform::ScopeGuard scrolled([this] { inTick_ = false; });
    if (take > 0) {
      area.AddText(backlog_.substr(0, take));
      backlog_.erase(0, take);
    }
    const int count = area.CharacterCount();
    // The area may hold fewer characters than when they were counted, so the number of stale ones
    // is capped at what is there.
    staleCharacters_ = std::min(staleCharacters_, count);
    // Removes up to a chunk of stale text, or more if the area is over its limit. With a limit of
    // 1000, a chunk of 100, 1050 characters and 400 stale ones, 100 go and 300 stay stale. With
    // none stale, only the 50 over the limit go.
    const int remove =
        std::max(std::min(staleCharacters_, static_cast<int>(chunk)), count - OutputLimit);
    if (remove > 0) {
      area.RemoveLeadingCharacters(remove);
      staleCharacters_ = std::max(0, staleCharacters_ - remove);
    }
  }
  for (const auto &m : shell_->TakeMarkers()) {
    // The kind says which button the line came from: "android" is set by the bundle, "build-" and
    // the platform by a build, "create" and "add" by a creation. "build-Electron" loses its six
    // leading characters and gives "Electron"; "build-Android" ends up with the same texts as a
    // bundle.
    if (m.Kind == "android" || m.Kind.rfind("build-", 0) == 0) {
      // Straight into the status line: the window's SetStatus lets events run, and a tick must
      // not start a nested loop.
      const std::string name = m.Kind == "android" ? "Android" : m.Kind.substr(6);
      // Closes the bracket that the failure texts open: "(exit status " followed by "1)".
      const std::string status = std::to_string(m.Status) + ")";
      if (name == "Android")
        w_.lStatus->SetText(
            m.Status == 0 ? L("AndroidBuildFinished", "Android build finished")
                          : L("AndroidBuildFailed", "Android build failed (exit status ") + status);
      else
        w_.lStatus->SetText(m.Status == 0
                                ? name + L("BuildFinished", " build finished")
                                : name + L("BuildFailed", " build failed (exit status ") + status);
    } else if (m.Kind == "create" || m.Kind == "add") {
      CreationStepFinished(m.Kind, m.Status);
    }
  }
  // A bash that ended (an "exit" typed) takes the markers still to come with it.
  if (creation_ && !shell_->IsRunning()) {
    // The run is dropped before the message, because no marker will ever come to continue it. If
    // creation_ stayed set, each later attempt to create or pre-compile would return at once.
    creation_.reset();
    Message(kNativeProjectNotCreatedKey, kNativeProjectNotCreatedDefault);
  }
}

// Checks the fields, then starts the create line with the adds queued behind it. True means only
// that the first line was written to the shell; whether the project comes to exist is known when
// the markers arrive. On false, no run was started.
bool NativeBuildPage::MakeProjectandAddPlugins() {
  if (creation_)
    return false; // one creation at a time: its steps follow one another's markers
  auto p = Project(true);
  if (!p)
    return false;
  // A blank version is filled in on the page itself, so the user sees which value is used and the
  // check below does not refuse it.
  if (platform::Trim(w_.txtAppVersion->Text()).empty())
    w_.txtAppVersion->SetText("1.0.0");
  if (!NativeAppVersion(w_.txtAppVersion->Text())) {
    Message(kIncompatibleVersionKey, kIncompatibleVersionDefault);
    return false;
  }
  const std::string name = w_.txtAppName->Text(), identifier = w_.txtReverseDomain->Text();
  // Both values become arguments of a command line, where a text that looks like an option could
  // be taken for one. They are refused before a line is built.
  if (IsOptionLike(name) || IsOptionLike(identifier)) {
    Message(kOptionLikeValueKey, kOptionLikeValueDefault);
    return false;
  }
  CreationRun run;
  // The choices are copied into the run. Changes on the page while it goes on do not alter what
  // EndCreation checks for at the end.
  run.platforms = CheckedPlatforms();
  run.pluginRows = Rows(*w_.lstPluginsInUse);
  auto c = CreateProjectLines(FolderItem(w_.txtBuildDirectory->Text()), name, identifier,
                              run.platforms, run.pluginRows);
  for (const auto &row : c.Skipped)
    AddLog(L("PluginRowSkipped", "Plug-in row left out (not a plug-in with its options): ") + row);
  run.lines = std::move(c.Adds);
  // The create line has to be first: StartCreation gives the first line the "create" marker, and
  // the adds need the project that it makes.
  run.lines.insert(run.lines.begin(), c.Create);
  run.creating = true;
  return StartCreation(std::move(run));
}

std::vector<std::string> NativeBuildPage::CheckedPlatforms() const {
  std::vector<std::string> platforms;
  if (w_.chkPlatforms0->Value())
    platforms.push_back("android");
  if (w_.chkPlatforms1->Value())
    platforms.push_back("ios");
  if (w_.chkPlatforms2->Value())
    platforms.push_back("electron");
  return platforms;
}

// creation_ is set only after the first line has been written. If the program is missing, no run
// is left behind waiting for a marker that cannot come.
bool NativeBuildPage::StartCreation(CreationRun run) {
  if (run.lines.empty())
    return false;
  const std::string kind = run.creating ? "create" : "add";
  if (!IssueCommand(run.lines[0], "cordova", kind))
    return false;
  // next is the index of the line to issue after the current one, so the line now running is
  // always lines[next - 1].
  run.next = 1;
  creation_ = std::move(run);
  return true;
}

// Handles the end of one step and issues the next. A failed create ends the run, since the adds
// would have no project to work on; a failed add is counted and logged, and the remaining adds
// still get their turn.
void NativeBuildPage::CreationStepFinished(const std::string &kind, int status) {
  if (!creation_)
    return;
  auto p = Project(false);
  // This refers to a string inside creation_, so it must not be used after creation_ is reset or a
  // new run has replaced it.
  const std::string &line = creation_->lines[creation_->next - 1];
  if (kind == "create") {
    // Exit status 0 is not enough: the project counts as made only if config.xml is in its folder.
    if (status != 0 || !p || !p->Child("config.xml").Exists()) {
      creation_.reset();
      Message(kNativeProjectNotCreatedKey, kNativeProjectNotCreatedDefault);
      return;
    }
    LoadConfigXML(*p);
  } else if (status != 0) {
    // Said at once, in the output where the tool's own lines end.
    ++creation_->failures;
    // The log shows only what follows the first "&& ", so "a && b" is logged as "b".
    AddLog(L("NativeStepFailed", "Failed (exit status ") + std::to_string(status) +
           "): " + line.substr(line.find("&& ") + 3));
  }
  if (creation_->next < creation_->lines.size()) {
    // With three lines, the create's marker finds next at 1, issues lines[1] and leaves next at 2.
    // After the marker of lines[2], next is 3 and the run ends. A line that cannot be issued ends
    // the run as well, because no marker would follow it.
    const std::string next = creation_->lines[creation_->next++];
    if (IssueCommand(next, "cordova", "add"))
      return;
  }
  EndCreation();
}

void NativeBuildPage::EndCreation() {
  // The run is taken out and creation_ cleared before any message is shown, so a handler or tick
  // that runs meanwhile does not find a finished creation still in place.
  const CreationRun run = std::move(*creation_);
  creation_.reset();
  auto p = Project(false);
  if (!p)
    return;
  LoadConfigXML(*p);
  // What the project folder holds decides whether the run succeeded. Rows that were left out of
  // the adds are filtered out here too, or they would be reported as missing each time.
  const auto missing = MissingFromProject(*p, run.platforms, AddableRows(run.pluginRows));
  if (!missing.empty()) {
    // A half-made project is never filled: the next Pre-Compile adds what is missing first.
    platform::MessageBox(L("NativeProjectIncomplete", "The native project is not complete; "
                                                      "missing: ") +
                         platform::Join(missing, ", ") +
                         L("SeeBuildOutput", ". See the build output."));
    return;
  }
  // Reached when steps failed but everything asked for is present all the same. The user is told,
  // and the project can still be filled.
  if (run.failures > 0)
    Message("NativeStepsFailed", "Some steps of the native project failed; see the build output.");
  if (run.fill)
    CopySourceAndIcon();
}

void NativeBuildPage::PushButton1_Pressed() {
  MakeProjectandAddPlugins();
}

// Brings the project to the state the page asks for, then fills it with the web app. There are
// three ways through: no folder yet creates it, a complete project is filled at once, and an
// incomplete one first gets what it lacks. In the first and last case the filling is left to
// EndCreation, through the run's fill flag.
void NativeBuildPage::pbPreCompileProject_Pressed() {
  if (creation_)
    return; // the project is still being made: one run at a time
  auto p = Project(true);
  if (!p)
    return;
  if (w_.lstViews->RowCount() > 0)
    w_.lstViews->SetSelectedRowIndex(0);
  if (!p->Exists()) {
    // On true, creation_ holds the run that was just started. Its markers are read by a later
    // tick, so setting fill now is in time.
    if (MakeProjectandAddPlugins())
      creation_->fill = true; // the rest follows the creation's markers
    return;
  }
  // A folder that exists is finished only when it holds what the page asks for; what it lacks
  // is added first, then it is filled.
  const auto platforms = CheckedPlatforms();
  const auto rows = AddableRows(Rows(*w_.lstPluginsInUse));
  // A folder without config.xml is no project that platforms or plug-ins could be added to.
  // Nothing in it is changed.
  if (!p->Child("config.xml").Exists()) {
    Message(kNativeProjectNotCreatedKey, kNativeProjectNotCreatedDefault);
    return;
  }
  if (MissingFromProject(*p, platforms, rows).empty()) {
    CopySourceAndIcon();
    return;
  }
  CreationRun run;
  run.platforms = platforms;
  run.pluginRows = rows;
  run.fill = true;
  // Each platform and each row is checked by itself, to learn which of them need a line. With
  // android present and ios missing, only ios gets one, while run.platforms keeps both so that the
  // final check covers the whole selection.
  std::vector<std::string> missingPlatforms, missingRows, skipped;
  for (const auto &platformName : platforms)
    if (!MissingFromProject(*p, {platformName}, {}).empty())
      missingPlatforms.push_back(platformName);
  for (const auto &row : rows)
    if (!MissingFromProject(*p, {}, {row}).empty())
      missingRows.push_back(row);
  run.lines = ProjectAddLines(*p, missingPlatforms, missingRows, skipped);
  StartCreation(std::move(run));
}

// The order matters: the generator is checked first, then "www" is emptied, the app is generated
// into it, and config.xml is stamped last. A return of false before the emptying leaves the
// previous app in place.
bool NativeBuildPage::CopySourceAndIcon() {
  auto p = Project(true);
  if (!p)
    return false;
  // Told before anything is emptied: "www" keeps the last app that was made.
  if (!GenerateWebApp || (WebAppReady && !WebAppReady())) {
    Message("WebAppNotGenerated", "The web app could not be generated: the studio has no served "
                                  "folder to build it in. Restart the studio and try again.");
    return false;
  }
  if (!EmptyProjectWww(*p)) {
    Message(kNativeProjectNotCreatedKey, kNativeProjectNotCreatedDefault);
    return false;
  }
  bool generated = false;
  {
    // The flag is raised only while the web app is generated for the native project. The guard
    // lowers it on each way out of the block, an exception included.
    BuildCordova = true;
    platform::ScopeGuard reset([this] { BuildCordova = false; });
    generated = GenerateWebApp(p->Child("www"));
  }
  // The generator has said what went wrong; config.xml is not stamped for an app that is not
  // there.
  if (!generated)
    return false;
  // Here a version that NativeAppVersion does not accept is replaced by 1.0.0 without a message,
  // whereas creating a project refuses it.
  const std::string version = NativeAppVersion(w_.txtAppVersion->Text()).value_or("1.0.0");
  // A failed stamp is reported but does not undo the copy: the web app is in "www" by now, and the
  // method still returns true.
  if (SetConfigDetails(p->Child("config.xml"), w_.ApplicationName->Text(),
                       w_.ApplicationDescription->Text(), version) != FileChange::Done)
    Message("ConfigXMLUnreadable", "config.xml could not be read; its version was not changed.");
  LoadConfigXML(*p); // the editor shows the file as stamped
  return true;
}

// Writes the page's version into config.xml and leaves the rest of the project alone. Without a
// project folder or a config.xml there is nothing to update, and it returns without a message. A
// blank version is written as 1.0.0.
void NativeBuildPage::SaveVersion() {
  auto p = Project(false);
  if (!p)
    return;
  const FolderItem config = p->Child("config.xml");
  if (!config.Exists())
    return;
  const std::string version = platform::Trim(w_.txtAppVersion->Text());
  const FileChange r = SetConfigVersion(config, version.empty() ? "1.0.0" : version);
  if (r == FileChange::Unreadable)
    Message("ConfigXMLUnreadable", "config.xml could not be read; its version was not changed.");
  else if (r == FileChange::WriteFailed)
    Message("FileNotWritten", "The file could not be written.");
}

// The plug-ins in use go back to the available list before their own list is emptied, so none is
// lost. All of it happens with reading_ set, as a fresh project must not start out as changed.
void NativeBuildPage::ResetForNewProject() {
  reading_ = true;
  platform::ScopeGuard done([this] { reading_ = false; });
  auto &inUse = *w_.lstPluginsInUse;
  for (int i = 0; i < inUse.RowCount(); ++i)
    w_.lstAvailablePlugins->AddRow(inUse.CellTextAt(i, 0));
  inUse.RemoveAllRows();
  SortRows(*w_.lstAvailablePlugins);
  buildProjectConfigXML.clear();
  buildProjectAndroidXML.clear();
  buildProjectInfoPlist.clear();
  w_.codeConfigEditor->SetText("");
  w_.btnSaveConfig->SetEnabled(false);
}

// Only logs what is missing and stops nothing: the caller goes on to issue its command. Until the
// probe has answered it says nothing, because the empty fields would not yet mean that a tool is
// absent.
void NativeBuildPage::NameMissingAndroidTools() {
  if (!probed_)
    return;
  if (platform::Trim(JavaVersion).empty())
    AddLog(L("ToolNotFound", "Not found: ") + "Java");
  if (platform::Trim(GradleVersion).empty())
    AddLog(L("ToolNotFound", "Not found: ") + "Gradle");
  if (platform::Trim(w_.AndroidPath).empty())
    AddLog(L("ToolNotFound", "Not found: ") + "Android SDK");
}

void NativeBuildPage::pbRunApp_Pressed() {
  auto p = Project(true);
  if (!p)
    return;
  const std::string platformRow = w_.cmbPlatform->SelectedRowValue();
  const auto line = RunLine(*p, platformRow);
  // The program is looked up before anything is written. If it is missing, IssueCommand logs its
  // name and returns, and the path line is not sent on its own.
  if (FindShellProgram(line.Program).empty()) {
    IssueCommand(line.Text, line.Program);
    return;
  }
  if (platformRow == "Android")
    NameMissingAndroidTools();
  // Goes to the same shell ahead of the command, which then runs with the path set here. The run
  // line carries no marker, so its end does not change the status line.
  IssueCommand(ExportPathLine(), "");
  IssueCommand(line.Text, line.Program);
}

void NativeBuildPage::pbSimulator_Pressed() {
  pbRunApp_Pressed();
}

// Builds for the platform and the release kind chosen on the page. For Android, the Gradle files
// are changed before the command is written, so the build reads the new values. When BuildLine
// gives no line for the choice, nothing happens.
void NativeBuildPage::pbBuildApp_Pressed() {
  auto p = Project(true);
  if (!p)
    return;
  const std::string platformRow = w_.cmbPlatform->SelectedRowValue();
  const auto line = BuildLine(*p, w_.pmBuildRelease->SelectedRowValue(), platformRow);
  if (!line)
    return;
  if (FindShellProgram(line->Program).empty()) {
    IssueCommand(line->Text, line->Program);
    return;
  }
  const bool android = platformRow == "Android";
  if (android) {
    const FolderItem a = AndroidFolder(*p);
    // A build.gradle that is there but cannot be read or replaced stops the build: it would
    // run on the old SDK levels.
    const FileChange gradle = RaiseGradleSdkLevels(a);
    // If the first change fails, the || skips the second, so a build file that could not be
    // handled is not touched again. Results other than these let the build go on.
    if (gradle == FileChange::Unreadable || gradle == FileChange::WriteFailed ||
        CorrectGradle(a, w_.AndroidPath) == FileChange::WriteFailed) {
      Message("FileNotWritten", "The file could not be written.");
      return;
    }
    NameMissingAndroidTools();
  }
  IssueCommand(ExportPathLine(), "");
  // Every platform's build ends with its own marker, so its status replaces the last one.
  std::string kind = "build-";
  // Only letters and digits of the platform's name go into the marker, so a name with a blank
  // still gives a kind in one piece. "Android" gives "build-Android", which the tick splits after
  // the "build-".
  for (char c : platformRow)
    if (std::isalnum(static_cast<unsigned char>(c)))
      kind += c;
  IssueCommand(line->Text, line->Program, kind);
}

void NativeBuildPage::pbBundleApp_Pressed() {
  auto p = Project(true);
  if (!p)
    return;
  const FolderItem a = AndroidFolder(*p);
  if (w_.cmbPlatform->SelectedRowValue() == "Android") {
    if (CorrectGradle(a, w_.AndroidPath) == FileChange::WriteFailed) {
      Message("FileNotWritten", "The file could not be written.");
      return;
    }
    NameMissingAndroidTools();
  }
  // The empty program means that nothing is looked up first. The "android" marker makes the tick
  // report the end with the same texts as an Android build.
  IssueCommand(BundleLine(a).Text, "", "android");
}

// Runs on each edit of the path, so a path that is incomplete or does not lead to a project folder
// is passed over without a message. Once it does, the page takes over what the folder holds.
void NativeBuildPage::txtBuildDirectory_TextChanged() {
  if (w_.txtBuildDirectory->Text().empty())
    return;
  auto p = Project(false);
  if (!p || !p->IsFolder())
    return;
  reading_ = true;
  platform::ScopeGuard done([this] { reading_ = false; });
  const auto c = ReadNativeProject(*p, w_.txtAppName->Text());
  if (c.ConfigXML) {
    buildProjectConfigXML = *c.ConfigXML;
    w_.codeConfigEditor->SetText(*c.ConfigXML);
  }
  for (const auto &name : c.Plugins)
    AddPluginInUse(name);
  // A platform found in the folder ticks its box, but one that is absent does not clear it: the
  // user may have chosen it to be added. The same goes for the three stored files, which keep
  // their text when the folder has none.
  if (c.Android)
    w_.chkPlatforms0->SetValue(true);
  if (c.AndroidManifest)
    buildProjectAndroidXML = *c.AndroidManifest;
  if (c.IOS)
    w_.chkPlatforms1->SetValue(true);
  if (c.InfoPlist)
    buildProjectInfoPlist = *c.InfoPlist;
  if (c.Electron)
    w_.chkPlatforms2->SetValue(true);
}

// Moves a plug-in to the list in use, compared by package name and not by the whole row. If "a
// --variable K=1" is in use, adding "a" leaves that row with its options and only takes "a" off
// the available list.
void NativeBuildPage::AddPluginInUse(const std::string &row) {
  const std::string name = PackageName(row);
  if (name.empty())
    return;
  auto &inUse = *w_.lstPluginsInUse;
  auto &available = *w_.lstAvailablePlugins;
  bool present = false;
  for (int i = 0; i < inUse.RowCount(); ++i)
    present = present || PackageName(inUse.CellTextAt(i, 0)) == name;
  if (!present)
    inUse.AddRow(row);
  // Goes from the last row to the first, because removing a row shifts those after it and a
  // forward loop would skip the next one.
  for (int i = available.RowCount() - 1; i >= 0; --i)
    if (PackageName(available.CellTextAt(i, 0)) == name)
      available.RemoveRowAt(i);
}

std::vector<std::string> NativeBuildPage::PluginsInUse() const {
  return Rows(*w_.lstPluginsInUse);
}

// Adds to the rows already there and does not clear them first. It runs with reading_ set, as
// showing stored rows is no change by the user.
void NativeBuildPage::ShowPluginsInUse(const std::vector<std::string> &rows) {
  reading_ = true;
  platform::ScopeGuard done([this] { reading_ = false; });
  for (const auto &row : rows)
    AddPluginInUse(row);
}

void NativeBuildPage::lstAvailablePlugins_SelectionChanged() {
  w_.pbAdd->SetEnabled(w_.lstAvailablePlugins->SelectedRowIndex() >= 0);
}

void NativeBuildPage::lstPluginsInUse_SelectionChanged() {
  w_.pbRemove->SetEnabled(w_.lstPluginsInUse->SelectedRowIndex() >= 0);
}

void NativeBuildPage::MovePlugin(platform::ListBox &from, platform::ListBox &to, bool dirty) {
  const int row = from.SelectedRowIndex();
  if (row < 0)
    return;
  // The text is read before the row is removed; afterwards the same index would name the next row
  // or none.
  const std::string text = from.CellTextAt(row, 0);
  from.RemoveRowAt(row);
  to.AddRow(text);
  SortRows(to);
  SortRows(from);
  if (dirty)
    Dirty();
}

void NativeBuildPage::lstAvailablePlugins_DoublePressed() {
  MovePlugin(*w_.lstAvailablePlugins, *w_.lstPluginsInUse, false);
}

void NativeBuildPage::lstPluginsInUse_DoublePressed() {
  const int row = w_.lstPluginsInUse->SelectedRowIndex();
  // The row is edited in place, so options can be typed after the package name. PackageName still
  // finds the plug-in as long as a blank separates the two.
  if (row >= 0)
    w_.lstPluginsInUse->EditCellAt(row, 0);
}

void NativeBuildPage::pbAdd_Pressed() {
  MovePlugin(*w_.lstAvailablePlugins, *w_.lstPluginsInUse, true);
}

void NativeBuildPage::pbRemove_Pressed() {
  MovePlugin(*w_.lstPluginsInUse, *w_.lstAvailablePlugins, true);
}

bool NativeBuildPage::PaintPluginCellBackground(platform::ListBox &list, platform::Graphics &g,
                                                int row) {
  if (platform::IsDarkAppearance())
    return true;
  // When nothing is selected the selected index is negative, and a negative row could equal it.
  // The second test makes sure that such a row gets the plain colour and not the gradient.
  if (row != list.SelectedRowIndex() || row < 0) {
    g.SetDrawingColor(Rgb(0xD1D7DF));
    g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  } else if (g.Width() > 0 && g.Height() > 0) {
    // The gradient is made at the size of the cell, which is why a cell without width or height is
    // left out above.
    auto pic = QRVGraphicsRoutines::DrawVerticalGradient(Rgb(0x578FD3), Rgb(0x275AAF), g.Width(),
                                                         g.Height());
    g.DrawPicture(*pic, 0, 0);
  }
  return true;
}

bool NativeBuildPage::PluginList_ConstructContextualMenu(
    const std::shared_ptr<platform::DesktopMenuItem> &base) {
  base->Append(std::make_shared<platform::DesktopMenuItem>(kViewDocumentation));
  return false;
}

bool NativeBuildPage::PluginList_ContextualMenuItemSelected(platform::ListBox &list,
                                                            const platform::DesktopMenuItem &item) {
  if (item.Text() != kViewDocumentation)
    return false;
  const int row = list.SelectedRowIndex();
  if (row < 0)
    return false;
  const std::string name = PackageName(list.CellTextAt(row, 0));
  // "." and ".." consist of characters that URL encoding leaves unchanged, so they would act as
  // path steps in the address and lead away from the package page.
  if (!name.empty() && name != "." && name != "..")
    ShellSettings::Current().ShowURL(PluginDocumentationAddress(name));
  return false;
}

std::string NativeBuildPage::PluginDocumentationAddress(const std::string &packageName) {
  std::string registry = ShellSettings::Address("PackageRegistry", kPackageRegistry);
  // An address set with slashes at its end would otherwise give a doubled slash before "package".
  // For the name "a/b" the result ends in "/package/a%2Fb".
  while (!registry.empty() && registry.back() == '/')
    registry.pop_back();
  // Encoded whole: a scoped name's "/" and any other character stay inside the one path step.
  return registry + "/package/" + platform::EncodeURLComponent(packageName);
}

std::string NativeBuildPage::SetupPageAddress() {
  return ShellSettings::Address("SetupPage", kSetupPage);
}

void NativeBuildPage::cmdInstallBaseNecessities_Pressed() {
  // Only an http or https address leaves the studio; the tool window opens either way.
  ShellSettings::Current().ShowURL(SetupPageAddress());
  ShowPlatformDependencyTool();
}

void NativeBuildPage::cmbPlatform_TextChanged() {
  auto &w = w_;
  const std::string text = w.cmbPlatform->Text();
  // The bundle button is switched only when withBundle is true. For Electron and for an unknown
  // text it therefore keeps the state that the last choice gave it.
  auto enable = [&](bool v, bool withBundle) {
    w.pbRunApp->SetEnabled(v);
    w.pbBuildApp->SetEnabled(v);
    w.pbSimulator->SetEnabled(v);
    if (withBundle)
      w.pbBundleApp->SetEnabled(v);
  };
  if (text == "Android") {
    w.pbSimulator->SetVisible(true);
    enable(true, true);
    w.lblPlatformNotAvailable->SetVisible(false);
  } else if (text == "iOS") {
    // Nothing builds for iOS on this system.
    w.pbSimulator->SetVisible(true);
    enable(false, true);
    w.lblPlatformNotAvailable->SetVisible(true);
  } else if (text == "Electron") {
    w.pbRunApp->SetEnabled(true);
    w.pbBuildApp->SetEnabled(true);
    w.pbSimulator->SetVisible(false);
    w.lblPlatformNotAvailable->SetVisible(false);
  } else {
    enable(false, false);
    w.lblPlatformNotAvailable->SetVisible(false);
  }
  // The row number of the chooser is used as the panel number, so the two must be kept in the same
  // order. The range test covers an empty selection and a row that has no panel.
  const int index = w.cmbPlatform->SelectedRowIndex();
  if (index >= 0 && index < w.ppPlatformBuilds->PanelCount())
    w.ppPlatformBuilds->SetSelectedPanelIndex(index);
}

// One editor serves three files, and the selected segment says which stored text receives the
// change. With no segment selected the text is not stored. It also runs when code fills the
// editor; Dirty() then stays quiet if reading_ is set.
void NativeBuildPage::codeConfigEditor_TextChanged() {
  const std::string text = w_.codeConfigEditor->Text();
  switch (w_.segCodeEditor->SelectedSegmentIndex()) {
  case 0:
    buildProjectConfigXML = text;
    break;
  case 1:
    buildProjectAndroidXML = text;
    break;
  case 2:
    buildProjectInfoPlist = text;
    break;
  default:
    break;
  }
  Dirty();
  w_.btnSaveConfig->SetEnabled(!platform::Trim(text).empty());
}

void NativeBuildPage::segCodeEditor_Pressed(int segment) {
  if (segment != 0)
    return;
  reading_ = true; // showing the stored text again changes nothing in the project
  platform::ScopeGuard done([this] { reading_ = false; });
  w_.codeConfigEditor->SetText(buildProjectConfigXML);
}

bool NativeBuildPage::cReloadConfigXML_MouseDown() {
  auto p = Project(true);
  if (!p)
    return false;
  LoadConfigXML(*p); // without a file the editor keeps what it holds
  return false;
}

// Reads the project again but takes over only config.xml, so plug-ins and ticked platforms stay as
// the user has them. Returns false, with the editor unchanged, when the project has no such file.
bool NativeBuildPage::LoadConfigXML(const FolderItem &project) {
  const auto c = ReadNativeProject(project, w_.txtAppName->Text());
  if (!c.ConfigXML)
    return false;
  reading_ = true;
  platform::ScopeGuard done([this] { reading_ = false; });
  buildProjectConfigXML = platform::ReplaceLineEndings(*c.ConfigXML);
  // The editor shows config.xml only on its first segment; the others keep their file.
  if (w_.segCodeEditor->SelectedSegmentIndex() <= 0)
    w_.codeConfigEditor->SetText(buildProjectConfigXML);
  return true;
}

void NativeBuildPage::btnSaveConfig_Pressed() {
  auto p = Project(true);
  if (!p)
    return;
  const std::string text = platform::ReplaceLineEndings(w_.codeConfigEditor->Text());
  if (!ReplaceExistingFile(p->Child("config.xml"), text)) {
    Message("FileNotWritten", "The file could not be written.");
    return;
  }
  buildProjectConfigXML = w_.codeConfigEditor->Text();
  Message("ConfigSaved", "Config.xml Saved Successfully");
}

// Starts a run that asks npm about each plug-in in use and writes every answer to a file under the
// given folder. The names are copied at the start, with each "*" removed, so later changes to the
// list do not affect the run.
void NativeBuildPage::pbAdmin_AddPlugins_Pressed(const FolderItem &frameworkFolder) {
  if (pluginViews_)
    return; // a run is under way
  pluginViews_ = std::make_shared<PluginViews>();
  pluginViews_->folder = frameworkFolder.Child("platforms").Child("cordova").Child("plugins");
  for (int i = 0; i < w_.lstPluginsInUse->RowCount(); ++i)
    pluginViews_->names.push_back(
        PackageName(platform::ReplaceAll(w_.lstPluginsInUse->CellTextAt(i, 0), "*", "")));
  NextPluginView();
}

// Starts npm for the next usable name and returns; the process's end calls it again through a
// timer, so only one process runs at a time. The loop goes round again only for names that are
// skipped or for which npm could not be started.
void NativeBuildPage::NextPluginView() {
  auto run = pluginViews_;
  while (run->next < run->names.size()) {
    // The index moves on before anything can go wrong, so a name that is skipped or fails is not
    // tried a second time.
    const size_t index = run->next++;
    const std::string name = run->names[index];
    // The name also becomes a file name, so anything that could lead out of the folder is refused.
    // That includes scoped names such as "@a/b", because of their slash.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || IsOptionLike(name)) {
      AddLog(L("PluginNameSkipped", "Skipped (not a package name): ") + name);
      continue;
    }
    run->shell = std::make_unique<platform::Shell>();
    run->shell->SetMode(platform::ExecuteMode::Asynchronous);
    run->shell->Completed = [this, run, name, index] {
      // A file is written only when npm ended with status 0. The line with the name and index is
      // logged either way, and the run goes on.
      if (run->shell->ExitCode() == 0) {
        try {
          run->folder.CreateFolderRecursive();
          platform::WriteFileAtomically(run->folder.Child(name + ".json"), run->shell->Result());
        } catch (const platform::RuntimeException &) {
          AddLog(L("FileNotWritten", "The file could not be written.") + " " + name);
        }
      }
      AddLog(name + " " + std::to_string(index));
      // Deferred: the shell that called us must not be destroyed inside its own callback.
      platform::Timer::CallLater(0, [this, run] {
        // The finished shell holds this callback, and the callback the run: dropping it here
        // lets a run that ended (or was replaced) go.
        run->shell.reset();
        // Goes on only if this is still the current run, so a late callback cannot push another
        // one forward.
        if (pluginViews_ == run)
          NextPluginView();
      });
    };
    try {
      // npm takes "--": what follows is a package name even when it looks like an option.
      run->shell->Execute({"npm", "view", "--json", "--", name});
      return;
    } catch (const platform::RuntimeException &) {
      AddLog(L("ToolNotFound", "Not found: ") + "npm");
    }
  }
  // Reached when no names are left. The run is released before the message, so the button can
  // start a new one from then on.
  pluginViews_.reset();
  platform::MessageBox("Done writing plugin list");
}

void winMain::WireNativeBuildPage() {
  // The window holds the page, and the callbacks below capture the window. They reach the page
  // through NativeBuild, not through a pointer of their own.
  NativeBuild = std::make_shared<NativeBuildPage>(*this);
  NativeBuild->MarkDirty = [this] { SetIsDirty(true); };
  NativeBuild->Wire();
  // A language's files give the version labels their placeholder ("-"): what the probe found
  // is put back in the new language's words.
  LanguageApplied.push_back([this] { NativeBuild->ShowProbedTools(); });
}

void InstallNativeBuildPage() {
  // Only registers the wiring; the page is made when this function is called with a window.
  winMain::AddPartWiring([](winMain &w) { w.WireNativeBuildPage(); });
}
