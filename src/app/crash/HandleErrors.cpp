// The unhandled-exception handler: dump first, then the dialogs, then the user's decision.
#include <optional>

#include "app/crash/CrashDump.h"
#include "app/crash/CrashHost.h"
#include "app/crash/StackCleaner.h"
#include "platform/core/Exceptions.h"
#include "platform/net/NetworkPresence.h"
#include "platform/net/SMTPSocket.h"
#include "platform/sys/Runtime.h"

namespace StackCleaner {

namespace {

// The handler whose dialogs are showing now. A failure while they are open (a timer keeps
// firing inside a modal loop) joins its dump instead of opening a second set of dialogs.
struct OpenHandler {
  std::string text;
  platform::FolderItem file; // empty when no dump could be written
};
OpenHandler *gOpen = nullptr;

// How long a Quit waits for a report still being delivered.
constexpr int kDeliveryWaitMs = 20000;

struct Failure {
  std::string className, message;
  std::vector<std::string> stack;
};

Failure Describe(std::exception_ptr error) {
  Failure f;
  f.className = platform::ExceptionTypeName(error);
  f.message = platform::ExceptionMessage(error);
  try {
    if (error)
      std::rethrow_exception(error);
  } catch (const platform::RuntimeException &r) {
    f.stack = CleanStack(r);
  } catch (...) {
    // Exceptions from outside the program's own classes carry no stack.
  }
  return f;
}

// Writes the dump into folder, or into the fallback when that cannot be written; an empty item
// when neither can. The user still hears of the failure either way.
platform::FolderItem WriteDump(const platform::FolderItem &folder, const std::string &name,
                               const std::string &text) {
  std::string bytes = CrashDump::ToWindows1252(text);
  try {
    return CrashDump::WriteNew(folder, name, bytes);
  } catch (const platform::IOException &) {
  }
  try {
    platform::FolderItem fallback = CrashDump::FallbackFolder();
    fallback.Parent().CreateFolderRecursive();
    return CrashDump::WriteNew(fallback, name, bytes);
  } catch (const platform::IOException &) {
    return {};
  }
}

} // namespace

bool HandleErrors(std::exception_ptr error) {
  return HandleErrors(error, CrashDump::DefaultFolder());
}

bool HandleErrors(std::exception_ptr error, const platform::FolderItem &bugsFolder) {
  platform::Date moment; // one moment for the name and the first line
  Failure failure = Describe(error);
  std::string text = CrashDump::Text(moment, failure.className, failure.message,
                                     CrashHost::Version(), failure.stack);

  if (gOpen) {
    gOpen->text += "\n" + text;
    if (!gOpen->file.IsEmpty()) {
      try {
        CrashDump::Rewrite(gOpen->file, CrashDump::ToWindows1252(gOpen->text));
      } catch (const platform::IOException &) {
      }
    }
    CrashHost::AppendToOpenReport("\n" + text);
    return true; // the dialogs already showing decide
  }

  OpenHandler open{text, WriteDump(bugsFolder, CrashDump::FileName(moment), text)};
  gOpen = &open;
  struct Release {
    ~Release() { gOpen = nullptr; }
  } release;

  const std::string eol = "\n";
  CrashHost::ShowMessage("An Error occured." + eol + eol + "Details: " + failure.className + eol +
                         "You will now be prompted to send the bug report to the developer." + eol +
                         "After sending, you may choose to Ignore the error and Continue, "
                         "or Quit.");
  // The messages say where the report went: the Bugs folder, the fallback when that could not
  // be written, or nowhere when neither could.
  const bool saved = !open.file.IsEmpty();
  if (platform::NetworkPresence::IsConnected()) {
    CrashHost::ShowBugReport(open.text);
  } else if (!saved) {
    CrashHost::ShowMessage("An internet connection is not available, bug reporting will be "
                           "skipped. No report could be saved.");
  } else {
    const std::string where = open.file.Parent() == bugsFolder
                                  ? "the Bugs folder"
                                  : "the folder " + open.file.Parent().NativePath();
    CrashHost::ShowMessage("An internet connection is not available, bug reporting will be "
                           "skipped. A report has been created in " +
                           where +
                           ". You may opt to send the report through the feedback feature at "
                           "another time to help improve the IDE.");
  }
  switch (CrashHost::AskQuitOrCancel(saved)) {
  case CrashHost::Decision::Quit:
    // A report the user sent and closed the window on is still travelling; ending the process
    // now would cut it off.
    platform::SMTPSocket::WaitForDeliveries(kDeliveryWaitMs);
    platform::Runtime::Quit(0);
    return false;
  case CrashHost::Decision::Cancel:
    return true;
  default:
    return false;
  }
}

} // namespace StackCleaner
