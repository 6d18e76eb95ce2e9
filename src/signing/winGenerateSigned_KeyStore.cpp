// The signing window's key store half: naming the store, unlocking it with keytool and filling
// the alias list from the listing.
#include "app/FileTypes.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "signing/SigningSettings.h"
#include "signing/SigningTools.h"
#include "signing/winGenerateSigned.h"
#include "signing/winNewKeyStore.h"

void winGenerateSigned::pmAlias_Opening() {
  pmAlias_->SetHeight(26);
}

// A listing belongs to one store and one password, so a new path drops the password and the alias
// rows and leaves the prompt alone. The key password keeps its text; only its field is disabled.
void winGenerateSigned::txtKeystorePath_TextChanged() {
  txtKeyStorePassword_->SetText("");
  pmAlias_->SetEnabled(false);
  pmAlias_->RemoveAllRows();
  pmAlias_->AddRow("Choose an Alias");
  pmAlias_->SetSelectedRowIndex(0);
  txtKeyPassword_->SetEnabled(false);
}

// The rows and the chosen row stay in the disabled menu; a listing without an error rebuilds them.
void winGenerateSigned::txtKeyStorePassword_TextChanged() {
  pmAlias_->SetEnabled(false);
  txtKeyPassword_->SetEnabled(false);
}

void winGenerateSigned::btnChooseExistingKey_Pressed() {
  if (!fileKeyStore::KeyStore())
    fileKeyStore::Initialize();
  platform::OpenFileDialog dialog;
  dialog.SetFilter(fileKeyStore::All());
  platform::FolderItem chosen = dialog.ShowModal(*this);
  // An empty item means that nothing was chosen, so the path and the password stay as they are.
  if (!chosen.IsEmpty())
    txtKeystorePath_->SetText(chosen.NativePath());
}

void winGenerateSigned::btnCreateNewKey_Pressed() {
  winNewKeyStore::Instance()->ShowModal(*this);
}

void winGenerateSigned::btnUnlockKeyStore_Pressed() {
  if (tool_.IsRunning())
    return;
  HoldButtons();
  // The password travels in the environment, so it does not show up in the command line.
  tool_.Start(SigningTools::ListArguments(SigningTools::AbsolutePath(txtKeystorePath_->Text())),
              {{SigningTools::kStorePasswordVariable, txtKeyStorePassword_->Text()}},
              SigningSettings::KeytoolTimeoutMs(), [this](const ToolRun::Outcome &outcome) {
                // The buttons are given back before the outcome is judged, so an early return in
                // ListingEnded cannot leave them held.
                held_.Release();
                ListingEnded(outcome);
              });
}

void winGenerateSigned::ListingEnded(const ToolRun::Outcome &outcome) {
  if (outcome.TimedOut) {
    platform::MessageBox(
        Localized("KeytoolTimedOut", "keytool did not finish in time and was stopped."));
    return;
  }
  // An error text ends the method before the rows are touched.
  const std::string error =
      SigningTools::TextAfter(outcome.Output, SigningTools::kListingErrorMarker);
  if (!error.empty()) {
    platform::MessageBox(error);
    return;
  }
  pmAlias_->RemoveAllRows();
  pmAlias_->AddRow(Localized("ChooseAlias", "Choose an Alias"));
  pmAlias_->SetSelectedRowIndex(0);
  // A keytool that could not start lists nothing, like a wrong password.
  for (const std::string &alias : SigningTools::ParseAliases(outcome.Output))
    pmAlias_->AddRow(alias);
  // Row 0 is the prompt: a listing with one alias gives two rows and unlocks, one with none gives
  // a single row and does not.
  const bool unlocked = pmAlias_->RowCount() > 1;
  pmAlias_->SetEnabled(unlocked);
  txtKeyPassword_->SetEnabled(unlocked);
  if (!unlocked)
    platform::MessageBox(Localized("InvalidPass", "Password Incorrect. Try again."));
}
