/*
 * Shows a licence, and once its box is ticked lets the user fetch and install a tool. A press
 * leads to InstallAction; Download then saves a file into the setup folder,
 * Downloader_FileReceived picks the next step by the tool name kept in the dependency window, and
 * InstallReceivedFile checks the digest before it asks and runs anything. Commands go through
 * RunCommand, which works asynchronously and reports at the end. The busy flag spans a download or
 * a command and keeps the install button off meanwhile. Callbacks of a command may run after the
 * window is gone, so they must not rely on it.
 */
#include "dependencies/InstallerWindow.h"

#include <algorithm>

#include "app/GlobalFunctions.h"
#include "dependencies/InstallerSettings.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/io/SHA256.h"
#include "platform/io/SpecialFolder.h"
#include "platform/net/URLConnection.h"
#include "platform/sys/Launch.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "platform/sys/SystemInfo.h"

namespace {

const platform::Color kBlack{0, 0, 0};
const platform::Color kWhite{255, 255, 255};

// Installation commands outlive their window: a package manager stopped halfway would leave
// the package database damaged.
std::vector<std::shared_ptr<platform::Shell>> &RunningCommands() {
  static std::vector<std::shared_ptr<platform::Shell>> running;
  return running;
}

// Trimming first keeps a final line feed from counting as a line. With 15 lines and a count of 12,
// the first 3 are dropped.
std::string LastLines(const std::string &output, size_t count) {
  std::vector<std::string> lines = platform::Split(platform::Trim(output), "\n");
  if (lines.size() > count)
    lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  std::string text;
  for (const auto &l : lines)
    text += (text.empty() ? "" : "\n") + l;
  return text;
}

bool EndsWith(const std::string &s, const char *suffix) {
  return platform::EndsWithCI(s, suffix);
}

// Only the Yes button gives true; any other way out of the dialog counts as No.
bool AskYesNo(const std::string &question) {
  platform::MessageDialog d;
  d.SetMessage(question);
  d.SetIconType(platform::MessageDialog::IconTypes::Question);
  d.ActionButton->SetCaption("Yes");
  d.CancelButton->SetCaption("No");
  d.CancelButton->SetVisible(true);
  return d.ShowModal() == d.ActionButton;
}

} // namespace

// Builds the controls first and connects the handlers last, so setting initial values here does
// not call into a half-built window.
InstallerWindow::InstallerWindow(const Design &design) {
  SetTitle(design.Title);
  SetType(Types::MovableModal);
  SetWidth(800);
  SetHeight(580);
  SetResizeable(false);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);
  SetPlacement(Placements::ParentWindow);

  TextArea1 = std::make_shared<platform::TextArea>();
  TextArea1->SetName("TextArea1");
  AddControl(TextArea1);
  TextArea1->SetBackgroundColor(kWhite);
  TextArea1->SetTextColor(kBlack);
  TextArea1->SetBounds(7, 91, 786, 387);
  TextArea1->SetLockRight(true);
  TextArea1->SetMultiline(true);
  TextArea1->SetReadOnly(true);
  TextArea1->SetHasBorder(true);
  TextArea1->SetHasVerticalScrollbar(true);
  TextArea1->SetHasHorizontalScrollbar(false);
  TextArea1->SetHideSelection(true);
  TextArea1->SetAllowTabs(false);
  TextArea1->SetTabIndex(0);
  TextArea1->SetText(design.Licence);
  // Puts the caret at the top, so that the licence is read from its beginning.
  TextArea1->SetSelStart(0);

  Label1 = std::make_shared<platform::Label>();
  Label1->SetName("Label1");
  AddControl(Label1);
  Label1->SetTextColor(kBlack);
  Label1->SetBounds(design.Label1Left, 36, design.Label1Width, 20);
  Label1->SetText(
      "Before Installation, you must agree to the License Agreement and Terms/Conditions");
  Label1->SetTabIndex(1);

  ckTerms = std::make_shared<platform::CheckBox>();
  ckTerms->SetName("ckTerms");
  AddControl(ckTerms);
  ckTerms->SetBounds(33, 499, design.TermsWidth, 25);
  ckTerms->SetCaption(design.TermsCaption);
  ckTerms->SetTabIndex(2);

  Canvas1 = std::make_shared<platform::Canvas>();
  Canvas1->SetName("Canvas1");
  AddControl(Canvas1);
  Canvas1->SetBackdrop(design.Logo);
  Canvas1->SetBounds(20, 10, design.LogoWidth, 69);
  Canvas1->SetAllowFocus(false);
  Canvas1->SetTabStop(false);
  Canvas1->SetTabIndex(3);

  // Without a bar in the design pb1 stays null, so each later use has to test it.
  if (design.HasProgressBar) {
    pb1 = std::make_shared<platform::ProgressBar>();
    pb1->SetName("pb1");
    AddControl(pb1);
    pb1->SetBounds(33, design.BarTop, design.BarWidth, 10);
    pb1->SetMaximumValue(100);
    pb1->SetValue(0);
    pb1->SetTabIndex(5);
  }

  btnInstall = std::make_shared<platform::PushButton>();
  btnInstall->SetName("btnInstall");
  AddControl(btnInstall);
  btnInstall->SetBounds(design.InstallLeft, design.InstallTop, 200, 25);
  btnInstall->SetCaption(design.InstallCaption);
  btnInstall->SetEnabled(false);
  btnInstall->SetTabIndex(design.InstallTabIndex);

  Downloader = std::make_shared<platform::URLConnection>();
  // These values are copied now, so a later change of the settings does not reach this downloader.
  // The digest and the root test, in contrast, are read when they are needed.
  const InstallerSettings &settings = InstallerSettings::Current();
  Downloader->SetCAFile(settings.CAFile);
  Downloader->SetConnectTimeout(settings.ConnectTimeout);
  Downloader->SetStallTimeout(settings.StallTimeout);

  // The handlers hold a plain pointer to the window. An owning one would form a cycle, as the
  // window itself owns these objects.
  ckTerms->ValueChanged = [this] { ckTerms_ValueChanged(); };
  btnInstall->Pressed = [this] { btnInstall_Pressed(); };
  Downloader->ContentReceived = [this](const std::string &u, int s, const std::string &c) {
    Downloader_ContentReceived(u, s, c);
  };
  Downloader->Error = [this](const platform::RuntimeException &e) { Downloader_Error(e); };
  Downloader->FileReceived = [this](const std::string &u, int s, const platform::FolderItem &f) {
    Downloader_FileReceived(u, s, f);
  };
  if (pb1)
    Downloader->ReceivingProgressed = [this](int64_t r, int64_t t, const std::string &d) {
      Downloader_ReceivingProgressed(r, t, d);
    };
  // A download stops with its window; a running command does not (see RunningCommands).
  Closed = [this] {
    closed_ = true;
    Downloader->Disconnect();
  };
}

InstallerWindow::~InstallerWindow() = default;

// The button needs both a ticked box and no work in progress. SetBusy calls this too, so the rule
// stands in one place.
void InstallerWindow::ckTerms_ValueChanged() {
  btnInstall->SetEnabled(ckTerms->Value() && !busy_);
}

void InstallerWindow::SetBusy(bool busy) {
  busy_ = busy;
  ckTerms_ValueChanged();
}

void InstallerWindow::btnInstall_Pressed() {
  // Holds even if a press arrives by some way other than the enabled button.
  if (busy_)
    return;
  InstallAction();
}

platform::FolderItem InstallerWindow::SetupFolder() {
  return platform::SpecialFolder::Desktop().Child("setup");
}

// Call this before Download: it records the tool name that Downloader_FileReceived reads later,
// and it creates the folder, which Download does not do.
platform::FolderItem InstallerWindow::BeginInstall(const std::string &toolName) {
  winAppDependencyInstallationTool()->AppCurrentlyInstalling = toolName;
  platform::FolderItem setup = SetupFolder();
  if (!setup.Exists())
    setup.CreateFolderRecursive();
  return setup;
}

// Cuts the fragment and the query, then keeps what follows the last slash: "pool/tool.deb?x=1#top"
// gives "tool.deb". The result is empty for an address ending in a slash, and for "." and "..",
// which would name a folder instead of a file in it.
std::string InstallerWindow::FileNameOf(const std::string &address) {
  std::string a = address.substr(0, address.find('#'));
  a = a.substr(0, a.find('?'));
  const size_t slash = a.rfind('/');
  std::string name = slash == std::string::npos ? a : a.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    return "";
  return name;
}

void InstallerWindow::Download(const std::string &address) {
  const std::string name = FileNameOf(address);
  // Refused before the window turns busy, so the button stays usable.
  if (name.empty()) {
    platform::MessageBox("The download address names no file: \"" + address + "\".");
    return;
  }
  // An earlier download of unknown size may have left the maximum at 0, which makes the bar pulse.
  if (pb1) {
    pb1->SetMaximumValue(100);
    pb1->SetValue(0);
  }
  // Set before sending; Downloader_Error and Downloader_FileReceived clear it again.
  SetBusy(true);
  Downloader->Send("GET", address, SetupFolder().Child(name), -1);
}

void InstallerWindow::Downloader_ReceivingProgressed(int64_t received, int64_t total,
                                                     const std::string &) {
  if (!pb1)
    return;
  if (total <= 0) {
    pb1->SetMaximumValue(0); // nothing announced: the bar pulses
    return;
  }
  pb1->SetMaximumValue(100);
  // 50 of 200 bytes gives 25. The clamp covers a server that sends more than it announced.
  pb1->SetValue(
      std::clamp(static_cast<double>(received) * 100.0 / static_cast<double>(total), 0.0, 100.0));
}

void InstallerWindow::Downloader_ContentReceived(const std::string &, int, const std::string &) {}

void InstallerWindow::Downloader_Error(const platform::RuntimeException &error) {
  SetBusy(false);
  platform::MessageBox("The download failed: " + error.Message());
}

void InstallerWindow::Downloader_FileReceived(const std::string &, int,
                                              const platform::FolderItem &file) {
  // The download is over here; a command started below turns the window busy again by itself.
  SetBusy(false);
  const std::string tool = winAppDependencyInstallationTool()->AppCurrentlyInstalling;
  // The recorded name is compared without regard to case, but the constant is passed on, because
  // the digest look-up and the Android Studio test further down need the exact spelling.
  for (const char *run : {InstallerTools::NodeJS, InstallerTools::AndroidStudio}) {
    if (platform::EqualsCI(tool, run))
      return InstallReceivedFile(run, file);
  }
  // Xcode, and Cordova below, end quietly: no install step and no message.
  if (platform::EqualsCI(tool, InstallerTools::Xcode))
    return;
  if (platform::EqualsCI(tool, InstallerTools::JavaSDK))
    return InstallReceivedFile(InstallerTools::JavaSDK, file);
  if (platform::EqualsCI(tool, InstallerTools::Cordova))
    return;
  platform::MessageBox("Done with setup! Enjoy :-)");
}

// The order matters: the digest is checked first, then the user is asked, and only then is a
// command chosen by the file's extension. A tool without a configured digest is refused, just like
// one whose digest differs.
void InstallerWindow::InstallReceivedFile(const std::string &tool,
                                          const platform::FolderItem &file) {
  const std::string expected = InstallerSettings::Current().DigestFor(tool);
  if (expected.empty()) {
    platform::MessageBox("The downloaded file \"" + file.Name() +
                         "\" failed verification: no SHA-256 digest is set for " + tool +
                         ", so it was not started.");
    return;
  }
  if (!platform::SHA256::SameDigest(Downloader->ReceivedSHA256(), expected)) {
    platform::MessageBox("The downloaded file \"" + file.Name() +
                         "\" failed verification: its SHA-256 digest is not the expected one, "
                         "so it was not started.");
    return;
  }
  if (!AskYesNo("Install \"" + file.Name() + "\" now?"))
    return;

  const std::string path = file.NativePath();
  // The full path makes apt-get take the package from the file instead of looking up a name in its
  // repositories.
  if (EndsWith(path, ".deb")) {
    InstallPackages({path}, [] { ReportOutcome(0, ""); });
    return;
  }
  if (EndsWith(path, ".tar.gz") || EndsWith(path, ".tgz") || EndsWith(path, ".tar.xz")) {
    const platform::FolderItem setup = file.Parent();
    const bool launch = tool == InstallerTools::AndroidStudio;
    // Unpacks beside the archive. Run as root, tar would otherwise restore the owners recorded in
    // the archive; --no-same-owner gives the files to the user running it. The folder and the
    // launch flag are captured by value, since the window may close before tar ends.
    RunCommand({"tar", "-xf", path, "-C", setup.NativePath(), "--no-same-owner"},
               [setup, launch](int status, const std::string &output) {
                 if (status == 0 && launch) {
                   platform::FolderItem studio =
                       setup.Child("android-studio").Child("bin").Child("studio.sh");
                   try {
                     platform::StartDetached({studio.NativePath()});
                   } catch (const platform::IOException &e) {
                     platform::MessageBox("The installation failed: " + e.Message());
                     // Returns here so that a failed start is not followed by the success message.
                     return;
                   }
                 }
                 // Reached after a good unpacking, with or without a launch, and also when tar
                 // failed.
                 ReportOutcome(status, output);
               });
    return;
  }
  // With any other extension the file itself is the command, without arguments.
  RunCommand({path}, ReportOutcome);
}

// For "/tmp/a.deb" without root rights this gives: pkexec env DEBIAN_FRONTEND=noninteractive
// apt-get install --yes /tmp/a.deb. As root the first word is left out.
std::vector<std::string>
InstallerWindow::PackageInstallCommand(const std::vector<std::string> &packages, bool asRoot) {
  // pkexec gives the command a clean environment, so the front end is chosen inside it.
  std::vector<std::string> argv;
  if (!asRoot)
    argv.push_back("pkexec");
  for (const char *w : {"env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "--yes"})
    argv.push_back(w);
  argv.insert(argv.end(), packages.begin(), packages.end());
  return argv;
}

// Makes a line that can be pasted into a shell; it is for display, while RunCommand takes the
// separate arguments. Words with other characters get single quotes, so "it's" becomes 'it'\''s',
// and an empty word becomes ''.
std::string InstallerWindow::CommandText(const std::vector<std::string> &argv) {
  std::string text;
  for (const auto &a : argv) {
    const bool plain =
        !a.empty() && a.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_-./=:+,@%") == std::string::npos;
    text += text.empty() ? "" : " ";
    text += plain ? a : "'" + platform::ReplaceAll(a, "'", "'\\''") + "'";
  }
  return text;
}

void InstallerWindow::InstallPackages(const std::vector<std::string> &packages,
                                      std::function<void()> onSuccess) {
  const bool root = InstallerSettings::Current().RunningAsRoot();
  if (!root && platform::FindProgram("pkexec").empty()) {
    // Built as for root, without pkexec, because the user is told to run it as root.
    std::vector<std::string> argv = PackageInstallCommand(packages, true);
    platform::MessageBox("pkexec was not found, so the studio cannot ask for the rights to "
                         "install. Run this as root in a terminal:\n\n" +
                         CommandText(argv));
    return;
  }
  RunCommand(PackageInstallCommand(packages, root),
             [onSuccess](int status, const std::string &output) {
               // The onSuccess callback replaces the standard report and runs only for status 0.
               // Without a callback, success is reported as well.
               if (status == 0 && onSuccess)
                 onSuccess();
               else
                 ReportOutcome(status, output);
             });
}

// Starts the command and returns at once; "done" gets the exit status and the output later, from
// the event loop. If the start itself fails, a message is shown and "done" is not called.
void InstallerWindow::RunCommand(const std::vector<std::string> &argv,
                                 std::function<void(int, const std::string &)> done) {
  auto shell = std::make_shared<platform::Shell>();
  // A weak reference lets the window go while the command runs. It works only for a window held by
  // a shared_ptr.
  std::weak_ptr<platform::DesktopWindow> weak = weak_from_this();
  auto finish = [weak, done](int status, std::string output) {
    // The busy flag is cleared only if the window still exists, but "done" runs in either case.
    if (auto w = std::dynamic_pointer_cast<InstallerWindow>(weak.lock()))
      w->SetBusy(false);
    done(status, output);
  };
  // A plain pointer, because a shell that owned itself through its own handler would never be
  // freed.
  platform::Shell *s = shell.get();
  shell->Completed = [s, finish] {
    // Status and output are copied now, as the shell may be destroyed in the posted step. From
    // then on the pointer serves only to find the entry in the list.
    const int status = s->ExitCode();
    std::string output = s->Result();
    // Off the shell's own event: the shell is dropped and the outcome shown from the loop.
    platform::Runtime::Post([s, status, output, finish] {
      auto &running = RunningCommands();
      running.erase(std::remove_if(running.begin(), running.end(),
                                   [s](const auto &p) { return p.get() == s; }),
                    running.end());
      finish(status, output);
    });
  };
  SetBusy(true);
  try {
    shell->Execute(argv, platform::ExecuteMode::Asynchronous);
  } catch (const platform::IOException &e) {
    SetBusy(false);
    platform::MessageBox("The installation failed: " + e.Message());
    return;
  }
  // From here the list keeps the shell alive, also after the window closes. A command that failed
  // to start never gets in.
  RunningCommands().push_back(shell);
}

// Needs no window object, so the callbacks of a command can call it after the window has closed. A
// failure shows the last 12 lines of the output, where the cause usually stands.
void InstallerWindow::ReportOutcome(int exitStatus, const std::string &output) {
  if (exitStatus == 0) {
    platform::MessageBox("Ready for next installation!");
    return;
  }
  std::string text = "The installation failed (exit status " + std::to_string(exitStatus) + ").";
  const std::string last = LastLines(output, 12);
  if (!last.empty())
    text += "\n\n" + last;
  platform::MessageBox(text);
}

std::string InstallerWindow::LicenceText(const std::string &fileName) {
  platform::FolderItem file =
      platform::SpecialFolder::Resources().Child("dependencies").Child(fileName);
  // Throws instead of returning an empty text, so that no one is asked to accept a licence that is
  // not shown.
  if (!file.Exists())
    throw platform::IOException("The licence \"" + file.NativePath() + "\" is missing");
  return LoadFile(file);
}

// Stands in for the licence text when the agreement can only be read on a web page.
std::string InstallerWindow::AgreementNotice(const std::string &agreement,
                                             const std::string &page) {
  return agreement + "\n\nThe studio cannot show this agreement here. Read it at " + page +
         " before you tick the box below: by ticking it you accept it.";
}
