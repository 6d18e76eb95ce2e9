#pragma once
// "Bug Reporting & Feature Requests": mails one plain-text report (the text area's text and a
// block of system information) to the bug-report mailbox. The window stays until the delivery
// has an outcome: it shows "sending", then closes on success, or shows the server's error and
// keeps everything typed.
#include <memory>
#include <string>

#include "app/crash/BugReport.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Canvas;
class Label;
class PushButton;
class SMTPSocket;
class TextArea;
} // namespace platform
class KQLocalization;

class winDebug : public platform::DesktopWindow {
public:
  // The single instance: made, opened and shown on first use, the same window until it closes.
  static std::shared_ptr<winDebug> Instance();
  // The open instance, or nullptr; never makes one.
  static std::shared_ptr<winDebug> Existing();

  // The data folder whose "localization" folder and "BugReport.ini" the window uses; the
  // application's data folder unless set (tests point it at a folder of their own).
  static void SetDataFolder(platform::FolderItem folder);
  static platform::FolderItem DataFolder();

  winDebug();
  ~winDebug() override;

  void Layout();
  void CreateControls();
  void _CreateControls0();

  const std::shared_ptr<platform::Canvas> &cBG() const { return cBG_; }
  const std::shared_ptr<platform::TextArea> &txtDebug() const { return txtDebug_; }
  const std::shared_ptr<platform::Label> &Label1() const { return Label1_; }
  const std::shared_ptr<platform::Canvas> &Canvas1() const { return Canvas1_; }
  const std::shared_ptr<platform::Label> &Label2() const { return Label2_; }
  const std::shared_ptr<platform::PushButton> &cmdClose() const { return cmdClose_; }
  const std::shared_ptr<platform::PushButton> &cmdSubmit() const { return cmdSubmit_; }
  const std::shared_ptr<platform::SMTPSocket> &SMTPSocket1() const { return SMTPSocket1_; }
  // Where the window says what the delivery is doing, or that reporting is not set up.
  const std::shared_ptr<platform::Label> &lblStatus() const { return lblStatus_; }

  void cBG_Opening() {}
  void cmdClose_Pressed();
  void cmdSubmit_Pressed();
  void Event_Opening();

  void SubmitReport();
  std::string SystemInfo() const;

  std::shared_ptr<KQLocalization> KQLocalize;

  // The status texts.
  static std::string NotSetUpText();
  static std::string SendingText();
  static std::string SentText();
  static std::string FailedText(int code, const std::string &detail);

private:
  void ShowSettingsState();
  void DeliveryFailed(int code, const std::string &text);
  void DeliverySucceeded();

  std::shared_ptr<platform::Canvas> cBG_, Canvas1_;
  std::shared_ptr<platform::TextArea> txtDebug_;
  std::shared_ptr<platform::Label> Label1_, Label2_, lblStatus_;
  std::shared_ptr<platform::PushButton> cmdClose_, cmdSubmit_;
  std::shared_ptr<platform::SMTPSocket> SMTPSocket1_;
  BugReport::Settings settings_;
};
