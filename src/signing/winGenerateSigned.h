#pragma once
// "Generated Signed Bundle for PlayStore": names a key store (typed, chosen, or first made in the
// key-store generator), unlocks it with keytool to list its aliases, and signs the release App
// Bundle that the native build left with jarsigner, keeping the signed file as
// "app-release-signed.aab" beside it. Both tools run without blocking the window; passwords
// reach them only through variables of the child's environment.
#include <functional>
#include <memory>
#include <string>

#include "platform/io/FolderItem.h"
#include "signing/SigningControls.h"
#include "signing/SigningWindow.h"
#include "signing/ToolRun.h"

namespace platform {
class CheckBox;
class Label;
class PopupMenu;
class PushButton;
class Rectangle;
class Separator;
class TextField;
} // namespace platform
class winGenerateSigned : public SigningWindow {
public:
  // What the native build page shows at the moment of a press: its build folder, app name and
  // the text of the selected platform row.
  struct NativeBuildFields {
    std::string BuildDirectory, AppName, Platform;
  };
  // Where the window reads those three at each press; the main window wires its page here.
  // Without a source every field is empty (and signing asks for a build first).
  static void SetNativeBuildSource(std::function<NativeBuildFields()> source);
  static NativeBuildFields CurrentNativeBuild();

  // The single instance, made (not shown) on first use and again after it closed.
  static std::shared_ptr<winGenerateSigned> Instance();
  static std::shared_ptr<winGenerateSigned> Existing();
  // The build page's signing button: the window modally with no parent.
  static void ShowFromBuildPage();

  winGenerateSigned();
  ~winGenerateSigned() override;

  void Layout();
  void CreateControls();

  const std::shared_ptr<platform::Separator> &Separator1() const { return Separator1_; }
  const std::shared_ptr<platform::Rectangle> &Rectangle1() const { return Rectangle1_; }
  const std::shared_ptr<platform::Label> &Label1() const { return Label1_; }
  const std::shared_ptr<platform::Label> &Label2() const { return Label2_; }
  const std::shared_ptr<platform::TextField> &txtKeystorePath() const { return txtKeystorePath_; }
  const std::shared_ptr<platform::Label> &Label3() const { return Label3_; }
  const std::shared_ptr<platform::PushButton> &btnCreateNewKey() const { return btnCreateNewKey_; }
  const std::shared_ptr<platform::PushButton> &btnChooseExistingKey() const {
    return btnChooseExistingKey_;
  }
  const std::shared_ptr<platform::TextField> &txtKeyStorePassword() const {
    return txtKeyStorePassword_;
  }
  const std::shared_ptr<platform::Label> &Label4() const { return Label4_; }
  const std::shared_ptr<platform::Label> &Label5() const { return Label5_; }
  const std::shared_ptr<platform::TextField> &txtKeyPassword() const { return txtKeyPassword_; }
  const std::shared_ptr<platform::Label> &Label6() const { return Label6_; }
  const std::shared_ptr<platform::CheckBox> &chkRememberPasswords() const {
    return chkRememberPasswords_;
  }
  const std::shared_ptr<platform::PushButton> &btnSignAAB() const { return btnSignAAB_; }
  const std::shared_ptr<platform::PushButton> &btnClose() const { return btnClose_; }
  const std::shared_ptr<platform::PopupMenu> &pmAlias() const { return pmAlias_; }
  const std::shared_ptr<platform::PushButton> &btnUnlockKeyStore() const {
    return btnUnlockKeyStore_;
  }
  const std::shared_ptr<platform::Separator> &Separator2() const { return Separator2_; }
  const std::shared_ptr<platform::PushButton> &btnSignAPK() const { return btnSignAPK_; }
  const std::shared_ptr<platform::PushButton> &btnViewOutputs() const { return btnViewOutputs_; }

  // Handlers, in the order of the class.
  void Rectangle1_Opening();
  bool Label2_MouseDown(int x, int y);
  void Label2_Opening();
  void txtKeystorePath_TextChanged();
  void btnCreateNewKey_Pressed();
  void btnChooseExistingKey_Pressed();
  void txtKeyStorePassword_TextChanged();
  void btnSignAAB_Pressed();
  void btnClose_Pressed();
  void pmAlias_Opening();
  void btnUnlockKeyStore_Pressed();
  void btnSignAPK_Pressed();
  void btnViewOutputs_Pressed();

  // Writes text into file as UTF-8 (replacing it); an input/output failure shows a message and
  // returns false.
  bool WriteToFile(const platform::FolderItem &file, const std::string &text);

  // Whether keytool or jarsigner runs for this window now, and its process id (0: none).
  bool ToolRunning() const { return tool_.IsRunning(); }
  int ToolPID() const { return tool_.PID(); }

  // The native project's paths, from the build page's fields; empty when the app name cannot
  // name a folder inside the build folder.
  struct ProjectPaths {
    platform::FolderItem Project; // P: the build folder's child named by the app name
    platform::FolderItem Outputs; // P/platforms/android/app/build/outputs
    std::string Platform;         // the platform row's text in lower case
  };
  static ProjectPaths PathsFor(const NativeBuildFields &fields);

private:
  void WindowClosed() override;
  void ListingEnded(const ToolRun::Outcome &outcome);
  // The signing of both kinds; apk: the APK variant.
  void Sign(bool apk);
  void SigningEnded(bool apk, const platform::FolderItem &input, const ToolRun::Outcome &outcome);
  void HoldButtons();

  std::shared_ptr<platform::Separator> Separator1_, Separator2_;
  std::shared_ptr<platform::Rectangle> Rectangle1_;
  std::shared_ptr<platform::Label> Label1_, Label2_, Label3_, Label4_, Label5_, Label6_;
  std::shared_ptr<platform::TextField> txtKeystorePath_, txtKeyStorePassword_, txtKeyPassword_;
  std::shared_ptr<platform::PushButton> btnCreateNewKey_, btnChooseExistingKey_, btnSignAAB_,
      btnClose_, btnUnlockKeyStore_, btnSignAPK_, btnViewOutputs_;
  std::shared_ptr<platform::CheckBox> chkRememberPasswords_;
  std::shared_ptr<platform::PopupMenu> pmAlias_;
  ToolRun tool_;
  HeldButtons held_;
};
