#pragma once
// "New KeyStore": the form for a new Android key store holding one RSA key. "Generate KeyStore"
// checks the passwords and has keytool create the store; keytool runs without blocking the
// window, and its verdict is shown in a message box. Nothing is handed to the window and nothing
// is read back: its product is the file keytool writes.
#include <memory>
#include <string>

#include "platform/io/FolderItem.h"
#include "signing/SigningControls.h"
#include "signing/SigningWindow.h"
#include "signing/ToolRun.h"

namespace platform {
class GroupBox;
class Label;
class PushButton;
class TextField;
class UpDownArrows;
} // namespace platform
class winNewKeyStore : public SigningWindow {
public:
  // The single instance, made (not shown) on first use and again after it closed.
  static std::shared_ptr<winNewKeyStore> Instance();
  // The instance while it exists and is not closed, else nullptr; never makes one.
  static std::shared_ptr<winNewKeyStore> Existing();
  // The Tools menu's "Generate Android KeyStore": the window modally with no parent; true, the
  // menu action is handled.
  static bool ShowFromToolsMenu();

  winNewKeyStore();
  ~winNewKeyStore() override;

  void Layout();
  void CreateControls();

  // The controls, in creation order.
  const std::shared_ptr<platform::TextField> &txtKeyStorePath() const { return txtKeyStorePath_; }
  const std::shared_ptr<platform::Label> &Label3() const { return Label3_; }
  const std::shared_ptr<platform::TextField> &txtKeyStorePassword() const {
    return txtKeyStorePassword_;
  }
  const std::shared_ptr<platform::Label> &Label4() const { return Label4_; }
  const std::shared_ptr<platform::TextField> &txtKeyStoreConfirm() const {
    return txtKeyStoreConfirm_;
  }
  const std::shared_ptr<platform::Label> &Label5() const { return Label5_; }
  const std::shared_ptr<platform::GroupBox> &GroupBox1() const { return GroupBox1_; }
  const std::shared_ptr<platform::Label> &Label8() const { return Label8_; }
  const std::shared_ptr<platform::TextField> &txtKeyConfirm() const { return txtKeyConfirm_; }
  const std::shared_ptr<platform::Label> &Label7() const { return Label7_; }
  const std::shared_ptr<platform::TextField> &txtKeyPassword() const { return txtKeyPassword_; }
  const std::shared_ptr<platform::Label> &Label6() const { return Label6_; }
  const std::shared_ptr<platform::TextField> &txtAlias() const { return txtAlias_; }
  const std::shared_ptr<platform::Label> &Label1() const { return Label1_; }
  const std::shared_ptr<platform::TextField> &txtValidity() const { return txtValidity_; }
  const std::shared_ptr<platform::UpDownArrows> &UDValidity() const { return UDValidity_; }
  const std::shared_ptr<platform::GroupBox> &GroupBox2() const { return GroupBox2_; }
  const std::shared_ptr<platform::Label> &Label9() const { return Label9_; }
  const std::shared_ptr<platform::TextField> &txtFullName() const { return txtFullName_; }
  const std::shared_ptr<platform::Label> &Label10() const { return Label10_; }
  const std::shared_ptr<platform::TextField> &txtDepartment() const { return txtDepartment_; }
  const std::shared_ptr<platform::Label> &Label11() const { return Label11_; }
  const std::shared_ptr<platform::TextField> &txtOrganization() const { return txtOrganization_; }
  const std::shared_ptr<platform::Label> &Label12() const { return Label12_; }
  const std::shared_ptr<platform::TextField> &txtLocality() const { return txtLocality_; }
  const std::shared_ptr<platform::Label> &Label13() const { return Label13_; }
  const std::shared_ptr<platform::TextField> &txtState() const { return txtState_; }
  const std::shared_ptr<platform::Label> &Label14() const { return Label14_; }
  const std::shared_ptr<platform::TextField> &txtCountry() const { return txtCountry_; }
  const std::shared_ptr<platform::PushButton> &cmdClose() const { return cmdClose_; }
  const std::shared_ptr<platform::PushButton> &cmdGenerateKeyStore() const {
    return cmdGenerateKeyStore_;
  }
  const std::shared_ptr<platform::PushButton> &btnBrowse() const { return btnBrowse_; }
  const std::shared_ptr<platform::TextField> &txtKeyStoreFile() const { return txtKeyStoreFile_; }
  const std::shared_ptr<platform::Label> &Label15() const { return Label15_; }

  // Handlers.
  void txtAlias_TextChanged();
  void UDValidity_DownPressed();
  void UDValidity_UpPressed();
  void cmdClose_Pressed();
  void cmdGenerateKeyStore_Pressed();
  void btnBrowse_Pressed();
  void txtKeyStoreFile_TextChanged();

  // Whether keytool is running for this window now.
  bool Generating() const;
  // The process id of the keytool now running (0: none).
  int ToolPID() const;

private:
  void WindowClosed() override;
  // Sets the validity to its number plus delta.
  void StepValidity(int delta);
  void GenerationEnded(const platform::FolderItem &keyStore, const ToolRun::Outcome &outcome);

  std::shared_ptr<platform::TextField> txtKeyStorePath_, txtKeyStorePassword_, txtKeyStoreConfirm_,
      txtKeyConfirm_, txtKeyPassword_, txtAlias_, txtValidity_, txtFullName_, txtDepartment_,
      txtOrganization_, txtLocality_, txtState_, txtCountry_, txtKeyStoreFile_;
  std::shared_ptr<platform::Label> Label3_, Label4_, Label5_, Label8_, Label7_, Label6_, Label1_,
      Label9_, Label10_, Label11_, Label12_, Label13_, Label14_, Label15_;
  std::shared_ptr<platform::GroupBox> GroupBox1_, GroupBox2_;
  std::shared_ptr<platform::UpDownArrows> UDValidity_;
  std::shared_ptr<platform::PushButton> cmdClose_, cmdGenerateKeyStore_, btnBrowse_;
  ToolRun keytool_;
  HeldButtons held_;
};
