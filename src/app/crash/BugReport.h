#pragma once
// The bug-report mail: its settings, its body and the message itself.
#include <memory>
#include <string>

#include "app/crash/CrashDump.h"
#include "platform/core/Date.h"
#include "platform/io/FolderItem.h"

namespace platform {
class EmailMessage;
}

namespace BugReport {

// Where the reports go. Nothing is built in: a studio without these settings cannot report.
struct Settings {
  std::string server;
  int port = 26;
  std::string mailbox;  // user name, sender and only recipient
  std::string password; // never shown, logged or dumped
  bool requireStartTLS = true;

  bool IsComplete() const { return !server.empty() && !mailbox.empty() && !password.empty(); }
};

// "BugReport.ini" in the data folder, section "BugReport", keys "BugReportServer",
// "BugReportPort", "BugReportMailbox", "BugReportPassword" and "BugReportRequireStartTLS".
inline constexpr const char *kSettingsFileName = "BugReport.ini";
inline constexpr const char *kSettingsSection = "BugReport";
// Missing file or keys leave the defaults (an incomplete setting).
Settings LoadSettings(const platform::FolderItem &file);

// Four lines, each ended by a carriage return: date, "System Information:", the system, the
// version (major, minor and non-release number).
std::string SystemInfo(const platform::Date &now, const CrashDump::VersionData &version);

// The user's text, a line feed, the separator, CR, the system information, CR, the separator.
std::string Body(const std::string &text, const std::string &systemInfo);

inline constexpr const char *kSubject = "[[Bug Report]] - ";
inline constexpr const char *kSeparator = "--------------------------------------------------";

std::shared_ptr<platform::EmailMessage> MakeMessage(const Settings &settings,
                                                    const std::string &body);

} // namespace BugReport
