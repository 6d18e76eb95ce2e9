/*
 * Reads the mail settings for bug reports from an INI file and puts together the text and the
 * message of a report. The body joins the caller's text with a block of system data between two
 * separators. The message is only built here, not sent, and its sender and recipient are the same
 * mailbox.
 */
#include "app/crash/BugReport.h"

#include "app/QuendorSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/TextStream.h"
#include "platform/net/SMTPSocket.h"

namespace BugReport {

// Without a readable file the result keeps the defaults of Settings.
Settings LoadSettings(const platform::FolderItem &file) {
  Settings s;
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return s;
  // An object of our own rather than the studio's current INI file, so the password does not
  // linger where the keyword help reads.
  QuendorSettings ini(file);
  try {
    ini.Load();
  } catch (const platform::IOException &) {
    return s;
  }
  s.server = platform::Trim(ini.Get(kSettingsSection, "BugReportServer", ""));
  s.mailbox = platform::Trim(ini.Get(kSettingsSection, "BugReportMailbox", ""));
  s.password = ini.Get(kSettingsSection, "BugReportPassword", "");
  // The default port is also the fallback for a missing entry. The range is checked before
  // narrowing to int, so 70000, or a text that reads as 0, leaves the default in place.
  int64_t port = ini.Get(kSettingsSection, "BugReportPort", int64_t(s.port));
  if (port > 0 && port < 65536)
    s.port = int(port);
  // A missing entry means that STARTTLS is required.
  s.requireStartTLS = ini.Get(kSettingsSection, "BugReportRequireStartTLS", true);
  return s;
}

std::string SystemInfo(const platform::Date &now, const CrashDump::VersionData &version) {
  const std::string cr = "\r";
  return "Date: " + CrashDump::Timestamp(now) + cr + "System Information:" + cr +
         "Operating System Linux" + cr + "Version " + std::to_string(version.major) + "." +
         std::to_string(version.minor) + "." + std::to_string(version.nonRelease) + cr;
}

std::string Body(const std::string &text, const std::string &systemInfo) {
  return text + "\n" + kSeparator + "\r" + systemInfo + "\r" + kSeparator;
}

std::shared_ptr<platform::EmailMessage> MakeMessage(const Settings &settings,
                                                    const std::string &body) {
  auto m = std::make_shared<platform::EmailMessage>();
  m->SetFromAddress(settings.mailbox);
  m->SetSubject(kSubject);
  m->SetBodyPlainText(body);
  m->AddHeader("X-Mailer", "Zentavo Debug Mailer");
  m->AddRecipient(settings.mailbox);
  return m;
}

} // namespace BugReport
