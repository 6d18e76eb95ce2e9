#pragma once
// What the crash handler needs of the rest of the program: the version data and the three
// things it shows. Kept in one place so the handler reads as its steps.
#include <string>

#include "app/crash/CrashDump.h"

namespace CrashHost {

// The application's version numbers and build date.
CrashDump::VersionData Version();

// A simple modal message box with one OK button.
void ShowMessage(const std::string &text);

// The bug-report window, modal, holding text; returns when it has closed.
void ShowBugReport(const std::string &text);
// A further failure while the bug-report window is open: its text is added to the report.
void AppendToOpenReport(const std::string &text);

enum class Decision { Quit, Cancel, Other };
// The caution dialog that lets the user quit or go on; its message says whether a report was
// saved.
Decision AskQuitOrCancel(bool reportSaved = true);

} // namespace CrashHost
