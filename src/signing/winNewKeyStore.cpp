/*
 * Builds the form for a new key store, checks what was entered and turns it into one keytool run.
 * A press of the generate button reads the fields, stops at the first failed check with a message
 * box, and otherwise starts keytool in the background with two buttons held. When keytool ends, a
 * callback releases the buttons and shows success or the reason for the failure. The window counts
 * as busy for as long as the tool run does, and closing the window cancels that run. Text handlers
 * keep blanks out of the alias and the file name.
 */
#include "signing/winNewKeyStore.h"

#include "platform/core/Text.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"
#include "platform/sys/Runtime.h"
#include "signing/SigningSettings.h"
#include "signing/SigningTools.h"

using namespace signing_controls;

namespace {
// Weak, so this variable never keeps a closed window alive; whoever shows or holds the window owns
// it.
std::weak_ptr<winNewKeyStore> gInstance;

// Removes every blank (the space character only) and puts the caret at the end.
void RemoveBlanks(platform::TextField &field) {
  const std::string text = field.Text();
  // This return also ends a recursion: SetText below raises TextChanged again, and that second
  // call finds no blank.
  if (text.find(' ') == std::string::npos)
    return;
  const std::string cleaned = platform::ReplaceAll(text, " ", "");
  field.SetText(cleaned);
  // The caret position counts characters, not bytes: "clé" takes four bytes in UTF-8, but its end
  // is position 3.
  const int end = static_cast<int>(platform::CodePointCount(cleaned));
  field.SetSelStart(end);
  // A typed blank is taken out while the toolkit is still inserting it, and the toolkit then
  // puts the caret after the insertion: put it at the end once more when that is done.
  platform::Runtime::Post(
      [weak = std::weak_ptr<platform::DesktopUIControl>(field.shared_from_this()), cleaned, end] {
        // The field may be gone by the time this runs, hence the weak pointer. If its text has
        // changed since, the caret belongs to the newer edit and is left alone.
        auto f = std::dynamic_pointer_cast<platform::TextField>(weak.lock());
        if (f && f->Text() == cleaned)
          f->SetSelStart(end);
      });
}
} // namespace

std::shared_ptr<winNewKeyStore> winNewKeyStore::Existing() {
  return ExistingIn(gInstance);
}

std::shared_ptr<winNewKeyStore> winNewKeyStore::Instance() {
  return InstanceIn(gInstance);
}

void winNewKeyStore::WindowClosed() {
  keytool_.Cancel(); // closing ends a keytool still running
}

bool winNewKeyStore::ShowFromToolsMenu() {
  Instance()->ShowModal();
  return true;
}

winNewKeyStore::winNewKeyStore() : SigningWindow("keystore") {}
winNewKeyStore::~winNewKeyStore() = default;

void winNewKeyStore::Layout() {
  // Centred on the main screen, also when shown over the signing window.
  SetFixedFrame("New KeyStore", 486, 508, Types::MovableModal, Placements::MainScreen);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
}

// Creation order is the order in which Controls() lists the controls. Positions are window
// coordinates even inside a group box: GroupBox1 starts at 13, 116 and its Label8 stands at 240,
// 176.
void winNewKeyStore::CreateControls() {
  platform::DesktopWindow &w = *this;
  // An empty parent puts a control directly on the window.
  const std::shared_ptr<platform::DesktopUIControl> top;
  // The four numbers are left, top, width and height. The last number of a field or button is its
  // tab index; labels have none.
  txtKeyStorePath_ = AddField(w, "txtKeyStorePath", top, 126, 20, 309, 25, 1);
  txtKeyStorePath_->SetLockRight(true);
  // Drawn 87 wide, which cuts the caption at the interface font: it reaches left as far as the
  // key store name's caption below it, its right edge where it was.
  Label3_ = AddLabel(w, "Label3", top, 14, 20, 100, 20, "KeyStore Path:");
  txtKeyStorePassword_ = AddField(w, "txtKeyStorePassword", top, 126, 82, 123, 25, 6, true);
  Label4_ = AddLabel(w, "Label4", top, 27, 82, 87, 20, "Password:");
  txtKeyStoreConfirm_ = AddField(w, "txtKeyStoreConfirm", top, 342, 82, 123, 25, 8, true);
  Label5_ = AddLabel(w, "Label5", top, 254, 82, 76, 20, "Confirm:");

  // The group has to exist before its members, which take it as their parent. Tab indexes start
  // anew inside it, so they compete only with one another: alias 1, password 3, confirmation 5,
  // validity 7.
  GroupBox1_ = Add<platform::GroupBox>(w, "GroupBox1", top, 13, 116, 461, 131, 9);
  GroupBox1_->SetCaption("Key");
  Label8_ = AddLabel(w, "Label8", GroupBox1_, 240, 176, 76, 20, "Confirm:");
  txtKeyConfirm_ = AddField(w, "txtKeyConfirm", GroupBox1_, 328, 176, 123, 25, 5, true);
  Label7_ = AddLabel(w, "Label7", GroupBox1_, 21, 176, 79, 20, "Password:");
  txtKeyPassword_ = AddField(w, "txtKeyPassword", GroupBox1_, 112, 176, 123, 25, 3, true);
  Label6_ = AddLabel(w, "Label6", GroupBox1_, 21, 142, 79, 20, "Alias:");
  txtAlias_ = AddField(w, "txtAlias", GroupBox1_, 112, 142, 339, 25, 1);
  Label1_ = AddLabel(w, "Label1", GroupBox1_, 33, 210, 100, 20, "Valid for (years):");
  txtValidity_ = AddField(w, "txtValidity", GroupBox1_, 143, 210, 80, 25, 7, false, "25");
  txtValidity_->SetMask("###");
  txtValidity_->SetMaximumCharactersAllowed(3);
  // Left 222 lets the arrows overlap the field's right edge (143 + 80 = 223) by one pixel, so the
  // two look like one control.
  UDValidity_ = Add<platform::UpDownArrows>(w, "UDValidity", GroupBox1_, 222, 210, 13, 23, 8);
  UDValidity_->SetTabStop(true);
  // Without focus the arrows are passed over by Tab, although they are a tab stop.
  UDValidity_->SetAllowFocus(false);

  GroupBox2_ = Add<platform::GroupBox>(w, "GroupBox2", top, 13, 259, 461, 191, 10);
  GroupBox2_->SetCaption("Certificate Details");
  Label9_ = AddLabel(w, "Label9", GroupBox2_, 25, 285, 87, 20, "Full Name:");
  txtFullName_ = AddField(w, "txtFullName", GroupBox2_, 124, 285, 339, 25, 1);
  Label10_ = AddLabel(w, "Label10", GroupBox2_, 25, 317, 87, 20, "Org Dept:");
  txtDepartment_ = AddField(w, "txtDepartment", GroupBox2_, 124, 317, 339, 25, 3);
  Label11_ = AddLabel(w, "Label11", GroupBox2_, 25, 349, 87, 20, "Organization:");
  txtOrganization_ = AddField(w, "txtOrganization", GroupBox2_, 124, 349, 339, 25, 5);
  Label12_ = AddLabel(w, "Label12", GroupBox2_, 25, 381, 87, 20, "Locality/City:");
  txtLocality_ = AddField(w, "txtLocality", GroupBox2_, 124, 381, 339, 25, 7);
  Label13_ = AddLabel(w, "Label13", GroupBox2_, 20, 413, 95, 20, "Province/State:");
  txtState_ = AddField(w, "txtState", GroupBox2_, 124, 413, 155, 25, 9);
  Label14_ = AddLabel(w, "Label14", GroupBox2_, 315, 413, 87, 20, "Country (XX):");
  txtCountry_ = AddField(w, "txtCountry", GroupBox2_, 414, 413, 49, 25, 11);
  txtCountry_->SetMaximumCharactersAllowed(2);

  cmdClose_ = AddButton(w, "cmdClose", top, 394, 462, 80, 25, 12, "Close");
  cmdClose_->SetCancel(true);
  // Index 11 puts this button before Close (12) in the tab order, although Close is created first.
  cmdGenerateKeyStore_ =
      AddButton(w, "cmdGenerateKeyStore", top, 218, 462, 165, 25, 11, "Generate KeyStore");
  cmdGenerateKeyStore_->SetDefault(true);
  btnBrowse_ = AddButton(w, "btnBrowse", top, 440, 19, 35, 25, 2, "...");
  // Locked to the right edge alone, the button keeps its width and follows that edge, while the
  // path field beside it stretches.
  btnBrowse_->SetLockLeft(false);
  btnBrowse_->SetLockRight(true);
  txtKeyStoreFile_ =
      AddField(w, "txtKeyStoreFile", top, 126, 54, 123, 25, 4, false, "app.keystore");
  Label15_ = AddLabel(w, "Label15", top, 14, 54, 100, 20, "KeyStore Name:");

  // Every other control keeps to the left and bottom edges.
  for (const auto &c : Controls()) {
    if (c == txtKeyStorePath_ || c == Label3_ || c == btnBrowse_)
      continue;
    // The list includes the controls inside the group boxes, so those are locked to the bottom as
    // well.
    c->SetLockTop(false);
    c->SetLockBottom(true);
  }

  // Handlers only now, so that the initial texts raise none.
  txtAlias_->TextChanged = [this] { txtAlias_TextChanged(); };
  // The handlers capture the bare this: a shared pointer would let the window own itself through
  // its controls, and it would never be freed.
  UDValidity_->DownPressed = [this] { UDValidity_DownPressed(); };
  UDValidity_->UpPressed = [this] { UDValidity_UpPressed(); };
  cmdClose_->Pressed = [this] { cmdClose_Pressed(); };
  cmdGenerateKeyStore_->Pressed = [this] { cmdGenerateKeyStore_Pressed(); };
  btnBrowse_->Pressed = [this] { btnBrowse_Pressed(); };
  txtKeyStoreFile_->TextChanged = [this] { txtKeyStoreFile_TextChanged(); };
}

void winNewKeyStore::txtAlias_TextChanged() {
  RemoveBlanks(*txtAlias_);
}

void winNewKeyStore::txtKeyStoreFile_TextChanged() {
  RemoveBlanks(*txtKeyStoreFile_);
}

void winNewKeyStore::UDValidity_UpPressed() {
  StepValidity(1);
}

void winNewKeyStore::UDValidity_DownPressed() {
  StepValidity(-1);
}

void winNewKeyStore::StepValidity(int delta) {
  // Written past the field's typing limit: the limit binds typing and pasting only.
  const auto years = static_cast<long long>(platform::Val(txtValidity_->Text()));
  // An empty field counts as 0, so one step up gives 1. There is no lower or upper bound: 999
  // becomes 1000, and 0 stepped down becomes -1.
  txtValidity_->SetText(std::to_string(years + delta));
}

void winNewKeyStore::cmdClose_Pressed() {
  Close();
}

void winNewKeyStore::btnBrowse_Pressed() {
  platform::SelectFolderDialog dialog;
  platform::FolderItem chosen = dialog.ShowModal(*this);
  // A cancelled dialog gives an empty item, and the path entered before stays.
  if (!chosen.IsEmpty())
    txtKeyStorePath_->SetText(chosen.NativePath());
}

bool winNewKeyStore::Generating() const {
  return keytool_.IsRunning();
}

int winNewKeyStore::ToolPID() const {
  return keytool_.PID();
}

void winNewKeyStore::cmdGenerateKeyStore_Pressed() {
  // The button is disabled during a run; this covers calls that reach the handler all the same.
  if (keytool_.IsRunning())
    return;
  const std::string storePassword = txtKeyStorePassword_->Text();
  const std::string keyPassword = txtKeyPassword_->Text();
  // Both confirmations are compared before any length, so two equal but short passwords get past
  // here and are refused further down.
  if (storePassword != txtKeyStoreConfirm_->Text()) {
    platform::MessageBox(
        Localized("PassDontMatch", "The KeyStore Password and Confirmation do not match."));
    return;
  }
  if (keyPassword != txtKeyConfirm_->Text()) {
    platform::MessageBox(
        Localized("KeyPassDontMatch", "The Key Password and Confirmation do not match."));
    return;
  }
  // Characters are counted, not bytes: "ééééé" is ten bytes in UTF-8 but five characters, and is
  // refused.
  if (platform::CodePointCount(storePassword) < 6 || platform::CodePointCount(keyPassword) < 6) {
    platform::MessageBox(
        Localized("PassSixChars", "Passwords must be at least 6 characters in length."));
    return;
  }
  // Such a key could be made but never used for signing.
  if (SigningTools::AliasLooksLikeOption(txtAlias_->Text())) {
    platform::MessageBox(Localized("AliasIsOption", SigningTools::kAliasIsOptionText));
    return;
  }
  // keytool needs a real folder and a name; without them there is nothing sensible to run.
  const platform::FolderItem folder(txtKeyStorePath_->Text());
  const std::string fileName = txtKeyStoreFile_->Text();
  if (folder.IsEmpty() || !folder.IsFolder() || fileName.empty()) {
    platform::MessageBox(Localized("KeyStoreLocationMissing",
                                   "Choose an existing folder and a file name for the KeyStore."));
    return;
  }
  // A file that already has this name is not refused here; keytool decides what happens with it.
  const platform::FolderItem keyStore = folder.Child(fileName);
  // The values are matched to the members by position. All six are strings, so a swapped pair
  // would compile and end up in the wrong attribute of the certificate.
  const SigningTools::CertificateHolder holder{txtFullName_->Text(),     txtDepartment_->Text(),
                                               txtOrganization_->Text(), txtLocality_->Text(),
                                               txtState_->Text(),        txtCountry_->Text()};
  // The validity is entered in years and passed on in days: 25 becomes 9125.
  const std::vector<std::string> argv = SigningTools::GenerateArguments(
      txtAlias_->Text(), SigningTools::DistinguishedName(holder), keyStore.NativePath(),
      SigningTools::ValidityDays(txtValidity_->Text()));
  // Close is not among the held buttons, so a long run can still be ended by the user.
  held_.Hold({cmdGenerateKeyStore_, btnBrowse_});
  // The passwords travel as environment variables, because a command line can be read in the
  // process list. The callback copies keyStore, since the local is gone when keytool ends; its use
  // of this relies on WindowClosed cancelling the run.
  keytool_.Start(argv,
                 {{SigningTools::kStorePasswordVariable, storePassword},
                  {SigningTools::kKeyPasswordVariable, keyPassword}},
                 SigningSettings::KeytoolTimeoutMs(),
                 [this, keyStore](const ToolRun::Outcome &outcome) {
                   // Released before the verdict is looked at, so the buttons come back whichever
                   // branch is taken and before a message box waits for its answer.
                   held_.Release();
                   GenerationEnded(keyStore, outcome);
                 });
}

void winNewKeyStore::GenerationEnded(const platform::FolderItem &keyStore,
                                     const ToolRun::Outcome &outcome) {
  if (outcome.TimedOut) {
    platform::MessageBox(
        Localized("KeytoolTimedOut", "keytool did not finish in time and was stopped."));
    return;
  }
  if (!outcome.StartError.empty()) {
    platform::MessageBox(outcome.StartError);
    return;
  }
  // The marker in the output counts as a failure even when the exit code is 0.
  const bool refused = outcome.Output.find(SigningTools::kKeytoolErrorMarker) != std::string::npos;
  // The file must be there too: a keytool that exits with 0 and writes nothing falls through to
  // the failure message.
  if (outcome.ExitCode == 0 && !refused && keyStore.Exists()) {
    std::string message = Localized("KeyStoreCreated", "KeyStore file generated successfully");
    // keytool keeps the store password for the key of a PKCS12 store and says so.
    const std::string warning =
        SigningTools::LineFrom(outcome.Output, SigningTools::kWarningMarker);
    if (!warning.empty())
      message += "\n\n" + warning;
    platform::MessageBox(message);
    return;
  }
  // For "keytool error: java.lang.Exception: no answer read" this gives "no answer read". Output
  // without a recognised error is shown whole, only trimmed.
  std::string reason = SigningTools::KeytoolError(outcome.Output);
  if (reason.empty())
    reason = platform::Trim(outcome.Output);
  platform::MessageBox(reason);
}
