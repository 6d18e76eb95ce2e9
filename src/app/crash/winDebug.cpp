/*
 * Builds the bug-report window in code, reads its mail settings from the data folder and hands the
 * typed text to an SMTP socket. Instance() creates the controls before Show(), and the Opening
 * handler then attaches the localisation, shows the state of the settings and moves the focus. A
 * submit reloads the settings, fills the socket and starts the delivery; MailSent or ServerError
 * later reports the outcome through the status label. Handlers that may be called after the window
 * is gone hold it weakly.
 */
#include "app/crash/winDebug.h"

#include "app/App.h"
#include "app/crash/CrashHost.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/net/SMTPSocket.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Timer.h"

namespace {

// Weak, so this variable alone does not keep a window alive; after the last owner lets go, lock()
// gives null.
std::weak_ptr<winDebug> gInstance;
// Empty means no override: DataFolder() then asks the application.
platform::FolderItem gDataFolder;

// How long the success stays on screen before the window closes by itself.
constexpr int kSentNoticeMs = 1500;

} // namespace

// A closed window can still exist while a caller holds a pointer to it, so IsOpen() is checked as
// well as the lock. Such a window counts as none, and Instance() replaces it.
std::shared_ptr<winDebug> winDebug::Existing() {
  auto w = gInstance.lock();
  return (w && w->IsOpen()) ? w : nullptr;
}

std::shared_ptr<winDebug> winDebug::Instance() {
  if (auto w = Existing())
    return w;
  auto w = std::make_shared<winDebug>();
  gInstance = w;
  // These steps cannot move into the constructor: CreateControls() calls shared_from_this(), which
  // needs an owning shared_ptr. They come before Show() because Event_Opening() uses the text
  // area, the Submit button and the status label.
  w->Layout();
  w->CreateControls();
  // The window stores this handler, so capturing a shared pointer would make the window own itself
  // and never be destroyed.
  w->Opening = [weak = std::weak_ptr<winDebug>(w)] {
    if (auto self = weak.lock())
      self->Event_Opening();
  };
  w->Show();
  return w;
}

void winDebug::SetDataFolder(platform::FolderItem folder) {
  gDataFolder = std::move(folder);
}

// An empty result is a valid answer: Event_Opening() then skips localisation, and
// ShowSettingsState() starts from default-built settings.
platform::FolderItem winDebug::DataFolder() {
  if (!gDataFolder.IsEmpty())
    return gDataFolder;
  try {
    return App().FrameworkPath();
  } catch (const platform::RuntimeException &) {
    return {}; // no application object: nothing to read
  }
}

winDebug::winDebug() = default;
winDebug::~winDebug() = default;

void winDebug::Layout() {
  SetTitle("Bug Reporting & Feature Requests");
  // The bounds in _CreateControls0() are written for this size: the lower canvas ends at 117 + 333
  // = 450, and the text area ends at 20 + 590 = 610 across and 149 + 292 = 441 down. A new size
  // needs new bounds there.
  SetWidth(630);
  SetHeight(450);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(false);
  SetType(Types::Sheet);
  // Centred over the parent window, or on the main screen without one (both callers).
  SetPlacement(Placements::ParentWindowScreen);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetFullScreen(false);
  SetHasBackgroundColor(false);
}

void winDebug::CreateControls() {
  _CreateControls0();
}

void winDebug::_CreateControls0() {
  // The four flags lock left, top, right and bottom, in that order. Tab indexes need not be
  // unique: cBG, Label1 and Label2 share 2.
  auto place = [](platform::DesktopUIControl &c, const char *name, int l, int t, int w, int h,
                  bool ll, bool lt, bool lr, bool lb, int tab) {
    c.SetName(name);
    c.SetBounds(l, t, w, h);
    c.SetLockLeft(ll);
    c.SetLockTop(lt);
    c.SetLockRight(lr);
    c.SetLockBottom(lb);
    c.SetTabIndex(tab);
  };
  // The two canvases only group the controls visually; the window never resizes, so the controls
  // sit on the window itself with the same window coordinates and locks.
  cBG_ = std::make_shared<platform::Canvas>();
  place(*cBG_, "cBG", 0, 117, 630, 333, true, false, true, true, 2);
  cBG_->SetAllowFocus(false);
  cBG_->Opening = [this] { cBG_Opening(); };
  AddControl(cBG_);

  txtDebug_ = std::make_shared<platform::TextArea>();
  place(*txtDebug_, "txtDebug", 20, 149, 590, 292, true, true, true, true, 1);
  txtDebug_->SetMultiline(true);
  txtDebug_->SetFontName("System");
  txtDebug_->SetAllowStyledText(true);
  txtDebug_->SetAllowSpellChecking(true); // kept only: no spelling checker on this platform
  txtDebug_->SetAllowTabs(false);
  txtDebug_->SetHasBorder(true);
  txtDebug_->SetHasVerticalScrollbar(true);
  txtDebug_->SetHasHorizontalScrollbar(false);
  txtDebug_->SetHideSelection(true);
  txtDebug_->SetMaximumCharactersAllowed(0); // a whole crash dump fits
  txtDebug_->SetTextColor(platform::Color(0, 0, 0));
  txtDebug_->SetBackgroundColor(platform::Color(255, 255, 255));
  // Tab leaves the report for the buttons (Shift+Tab backwards) and never types a tab into it.
  txtDebug_->KeyDown = [this](const std::string &key) {
    // False leaves the key to the text area; true marks it as used. The buttons are looked up when
    // a key arrives, so this handler can be set before they are created.
    if (key != platform::Keys::Tab)
      return false;
    // Without complete settings Submit is disabled, and Shift+Tab goes to Close just as Tab does.
    if (platform::Keyboard::ShiftKey() && cmdSubmit_->Enabled())
      cmdSubmit_->SetFocus();
    else
      cmdClose_->SetFocus();
    return true;
  };
  AddControl(txtDebug_);

  Label1_ = std::make_shared<platform::Label>();
  place(*Label1_, "Label1", 20, 125, 476, 20, true, true, false, false, 2);
  Label1_->SetText("Please enter bug report or feature request below.");
  Label1_->SetTextAlignment(platform::TextAlignments::Left);
  Label1_->SetTextColor(platform::Color(0, 0, 0));
  Label1_->SetSelectable(false);
  AddControl(Label1_);

  Canvas1_ = std::make_shared<platform::Canvas>();
  place(*Canvas1_, "Canvas1", 0, 0, 630, 116, true, true, true, true, 3);
  Canvas1_->SetAllowFocus(false);
  AddControl(Canvas1_);

  Label2_ = std::make_shared<platform::Label>();
  place(*Label2_, "Label2", 6, 20, 443, 88, true, true, true, true, 2);
  Label2_->SetText("If this dialog was invoked due to an error, you may choose to cancel the next "
                   "warning message and continue using the application. Otherwise, any unsaved "
                   "changes will be lost. Thank you for submitting this report.");
  Label2_->SetMultiline(true);
  Label2_->SetTextAlignment(platform::TextAlignments::Center);
  Label2_->SetFontSize(12);
  Label2_->SetTextColor(platform::Color(0, 0, 0));
  Label2_->SetSelectable(false);
  AddControl(Label2_);

  cmdClose_ = std::make_shared<platform::PushButton>();
  place(*cmdClose_, "cmdClose", 538, 18, 80, 30, false, true, true, false, 3);
  cmdClose_->SetCaption("Close");
  // Escape presses this button. Neither button is made the default, so Return does not send a
  // half-written report.
  cmdClose_->SetCancel(true);
  cmdClose_->Pressed = [this] { cmdClose_Pressed(); };
  AddControl(cmdClose_);

  cmdSubmit_ = std::make_shared<platform::PushButton>();
  place(*cmdSubmit_, "cmdSubmit", 451, 18, 80, 30, false, true, true, false, 4);
  cmdSubmit_->SetCaption("Submit");
  cmdSubmit_->Pressed = [this] { cmdSubmit_Pressed(); };
  AddControl(cmdSubmit_);

  lblStatus_ = std::make_shared<platform::Label>();
  // Fits under the two buttons: it starts at Submit's left edge, 451, and ends at 451 + 167 = 618,
  // which is Close's right edge, 538 + 80.
  place(*lblStatus_, "lblStatus", 451, 52, 167, 62, false, true, true, false, 5);
  lblStatus_->SetMultiline(true);
  lblStatus_->SetFontSize(9);
  AddControl(lblStatus_);

  SMTPSocket1_ = std::make_shared<platform::SMTPSocket>();
  std::weak_ptr<winDebug> weak = std::static_pointer_cast<winDebug>(shared_from_this());
  SMTPSocket1_->MailSent = [weak] {
    if (auto self = weak.lock())
      self->DeliverySucceeded();
  };
  SMTPSocket1_->ServerError = [weak](int code, const std::string &text,
                                     std::shared_ptr<platform::EmailMessage>) {
    if (auto self = weak.lock())
      self->DeliveryFailed(code, text);
  };
}

void winDebug::Event_Opening() {
  platform::FolderItem data = DataFolder();
  if (!data.IsEmpty()) {
    std::string language = "en-us";
    // A folder set through SetDataFolder() lets the window open without an application object; the
    // language then stays "en-us".
    try {
      language = App().Language();
    } catch (const platform::RuntimeException &) {
    }
    KQLocalize = std::make_shared<KQLocalization>(shared_from_this(), data.Child("localization"),
                                                  "debug", language);
  }
  // After the localisation object has written or applied the texts: the status is never one of
  // them.
  ShowSettingsState();
  txtDebug_->SetFocus(); // first in the tab order: typing goes to the report at once
}

void winDebug::ShowSettingsState() {
  platform::FolderItem data = DataFolder();
  settings_ = data.IsEmpty() ? BugReport::Settings{}
                             : BugReport::LoadSettings(data.Child(BugReport::kSettingsFileName));
  cmdSubmit_->SetEnabled(settings_.IsComplete());
  lblStatus_->SetText(settings_.IsComplete() ? "" : NotSetUpText());
}

void winDebug::cmdClose_Pressed() {
  Close();
}

void winDebug::cmdSubmit_Pressed() {
  SubmitReport();
}

std::string winDebug::SystemInfo() const {
  return BugReport::SystemInfo(platform::Date(), CrashHost::Version());
}

void winDebug::SubmitReport() {
  ShowSettingsState(); // the settings as they are now
  // A call during a delivery returns here, before the socket's address or messages are touched.
  if (!settings_.IsComplete() || SMTPSocket1_->IsSending())
    return;

  SMTPSocket1_->SetAddress(settings_.server);
  SMTPSocket1_->SetPort(settings_.port);
  SMTPSocket1_->SetUsername(settings_.mailbox);
  SMTPSocket1_->SetPassword(settings_.password);
  SMTPSocket1_->SetConnectionSecurity(settings_.requireStartTLS
                                          ? platform::SMTPSocket::Security::StartTLSRequired
                                          : platform::SMTPSocket::Security::StartTLSIfOffered);

  // SystemInfo() takes the date now, so a repeated attempt carries its own time.
  std::string body = BugReport::Body(txtDebug_->Text(), SystemInfo());
  SMTPSocket1_->AppendMessage(BugReport::MakeMessage(settings_, body));
  SMTPSocket1_->SendMail();

  // Catches an error already known when SendMail() returns; one that comes later arrives through
  // ServerError and DeliveryFailed(), without a message box.
  if (int code = SMTPSocket1_->LastErrorCode(); code != 0) {
    lblStatus_->SetText(FailedText(code, SMTPSocket1_->LastErrorText()));
    platform::MessageBox("The SMTPSocket encountered a #" + std::to_string(code) +
                         " error. The Bug Report could not be sent.");
    return; // the window stays with its text
  }
  cmdSubmit_->SetEnabled(false);
  lblStatus_->SetText(SendingText());
  // Drops the reason left by an earlier failed attempt.
  lblStatus_->SetTooltip("");
  // Lets the new status be painted at once. Other handlers may run inside this call, so it comes
  // last, when the sending state is complete.
  platform::Runtime::DoEvents();
}

void winDebug::DeliveryFailed(int code, const std::string &text) {
  lblStatus_->SetText(FailedText(code, text));
  lblStatus_->SetTooltip(FailedText(code, text)); // the whole reason, however long
  // Uses the settings loaded at the submit; the file is read again on the next attempt.
  cmdSubmit_->SetEnabled(settings_.IsComplete());
}

void winDebug::DeliverySucceeded() {
  lblStatus_->SetText(SentText());
  std::weak_ptr<winDebug> weak = std::static_pointer_cast<winDebug>(shared_from_this());
  // The user may close the window during the delay, so the callback checks both that it still
  // exists and that it is open.
  platform::Timer::CallLater(kSentNoticeMs, [weak] {
    if (auto self = weak.lock(); self && self->IsOpen())
      self->Close();
  });
}

std::string winDebug::NotSetUpText() {
  return "Bug reporting is not set up: the mail server, mailbox and password belong in "
         "\"BugReport.ini\" in the data folder.";
}

std::string winDebug::SendingText() {
  return "Sending the Bug Report...";
}

std::string winDebug::SentText() {
  return "The Bug Report was sent.";
}

// An empty detail adds nothing, not even a space: code 7 alone gives "... a #7 error. The Bug
// Report could not be sent."
std::string winDebug::FailedText(int code, const std::string &detail) {
  std::string text = "The SMTPSocket encountered a #" + std::to_string(code) +
                     " error. The Bug Report could not be sent.";
  if (!detail.empty())
    text += " " + detail;
  return text;
}
