#include "app/App.h"

#include <cctype>

#include "app/Pictures.h"
#include "app/crash/StackCleaner.h"
#include "chrome/UniversalAppTray.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/SpecialFolder.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"

using platform::FolderItem;
using platform::IOException;

App::App() = default;
App::~App() = default;

class App &App() {
  auto registered = DesktopApplication::Registered();
  if (!registered)
    throw platform::NilObjectException("The application object has not been registered yet");
  auto *app = dynamic_cast<class App *>(registered.get());
  if (!app)
    throw platform::TypeMismatchException("The registered application object is not an App");
  return *app;
}

platform::Date App::BuildDate() const {
  return platform::Date(2023, 3, 16, 16, 42, 46);
}

bool App::IsEventImplemented(std::string_view eventName) const {
  return platform::EqualsCI(eventName, "Opening") ||
         platform::EqualsCI(eventName, "UnhandledException") ||
         platform::EqualsCI(eventName, "Closing");
}

bool App::CommandLineSetsDebug(std::string_view commandLine, std::string_view maintenanceValue) {
  bool debug = false;
  for (const std::string &piece : platform::Split(commandLine, "--")) {
    std::vector<std::string> parts = platform::Split(piece, "=");
    // "--mode" without "=" has no value to compare and simply does not match.
    if (parts.size() >= 2 && platform::EqualsCI(parts[0], "mode") &&
        platform::EqualsCI(parts[1], maintenanceValue))
      debug = true;
  }
  return debug;
}

void App::Event_Opening() {
  // 1. Command line.
  if (CommandLineSetsDebug(CommandLine(), MaintenanceValue()))
    DebugApplication_ = true;

  // 2. Tray icon.
  UniversalAppTray::InitAppTray(slogo128(), "Zentavo Studio");

  // 3. The interactive shell; nothing runs in it until someone writes a command.
  Server_ = std::make_shared<platform::Shell>();
  Server_->SetMode(platform::ExecuteMode::Interactive);
  Server_->SetTimeout(-1);

  // 4. The data folder from the program's own seed.
  FolderItem documents =
      DocumentsFolder_.IsEmpty() ? platform::SpecialFolder::Documents() : DocumentsFolder_;
  FolderItem seed = SeedFolder_.IsEmpty()
                        ? platform::SpecialFolder::Resources().Child(kDataFolderName)
                        : SeedFolder_;
  InstallDataFolder(seed, documents);

  // 5. Folder properties.
  SetFolderProperties(documents);
}

void App::SetFolderProperties(const FolderItem &documents) {
  AppServerPath_ = documents.Child(kDataFolderName).Child("appserver");
  BasePath_ = AppServerPath_.Parent();
  FolderItem htdocs = BasePath_.Child("htdocs");
  if (!htdocs.Exists()) {
    try {
      htdocs.CreateFolder();
    } catch (const IOException &e) {
      throw IOException("The served folder \"" + htdocs.NativePath() +
                            "\" could not be created: " + e.Message(),
                        e.ErrorNumber());
    }
  }
  HTDocs_ = htdocs;
  FrameworkPath_ = BasePath_;
  LibrariesPath_ = FrameworkPath_.Child("libraries");
  ControlPath_ = FrameworkPath_.Child("controls");
  CSSPath_ = FrameworkPath_.Child("css");
  ViewTypes_ = FrameworkPath_.Child("viewtypes");
  ClipsPath_ = FrameworkPath_.Child("clips");
  AppDocs_ = FrameworkPath_.Child("docs");
  TemplatePath_ = FrameworkPath_.Child("templates");
}

bool App::Event_UnhandledException(std::exception_ptr error) {
  bool handled = StackCleaner::HandleErrors(error);
  // The crash handler answers false when the user chose Quit, after it asked the runtime to end
  // the run with exit code 0. That failure has been dealt with: left unhandled, the runtime
  // would report it once more and end the run with the code of a failure nobody handled.
  if (!handled && platform::Runtime::QuitRequested())
    return true;
  return handled;
}

void App::Event_Closing() {
  UniversalAppTray::CloseAppTray();
}

int64_t App::VersionStamp(const FolderItem &folder) {
  FolderItem stamp = folder.Child(kVersionStampName);
  if (!stamp.Exists() || stamp.IsFolder())
    return 0;
  try {
    std::string text = platform::Trim(platform::ReadTextFile(stamp));
    int64_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9')
        break;
      value = value * 10 + (c - '0');
      if (value > (int64_t(1) << 50))
        break;
    }
    return value;
  } catch (const IOException &) {
    return 0;
  }
}

void App::CopyTree(const FolderItem &from, const FolderItem &to) {
  from.CopyTo(to);
}

namespace {
IOException DataFolderError(const FolderItem &folder, const std::string &what,
                            const IOException &cause) {
  return IOException("The data folder \"" + folder.NativePath() + "\" " + what + ": " +
                         cause.Message(),
                     cause.ErrorNumber());
}
} // namespace

FolderItem App::InstallDataFolder(const FolderItem &seed, const FolderItem &documents) {
  if (documents.IsEmpty())
    throw IOException("There is no documents folder to hold the data folder");
  FolderItem target = documents.Child(kDataFolderName);
  FolderItem staged = documents.Child(std::string(kDataFolderName) + ".new");
  FolderItem old = documents.Child(std::string(kDataFolderName) + ".old");

  // A swap that was cut short left the previous copy beside its place: put it back first.
  if (!target.Exists() && old.Exists() && !old.IsAlias() && old.IsFolder()) {
    try {
      FolderItem back = old;
      back.Rename(kDataFolderName);
    } catch (const IOException &) {
    }
  }

  if (target.IsAlias())
    return target;
  if (seed.IsEmpty() || !seed.Exists() || !seed.IsFolder())
    return target;
  if (target.Exists() && VersionStamp(target) >= VersionStamp(seed))
    return target;
  if (target.Exists() && !target.IsFolder())
    throw IOException("The data folder \"" + target.NativePath() +
                      "\" is in the way of a file of that name");

  try {
    documents.CreateFolderRecursive();
  } catch (const IOException &e) {
    throw DataFolderError(target, "cannot be made because its folder cannot be created", e);
  }

  // Leftovers of an earlier attempt are ours; a link among them is unlinked, never entered.
  if (staged.Exists())
    DeleteEntireFolder(staged, true);
  try {
    CopyTree(seed, staged);
  } catch (const IOException &e) {
    DeleteEntireFolder(staged, true);
    throw DataFolderError(target, "could not be copied from \"" + seed.NativePath() + "\"", e);
  }

  bool hadCopy = target.Exists();
  if (hadCopy) {
    if (old.Exists())
      DeleteEntireFolder(old, true);
    try {
      FolderItem moving = target;
      moving.Rename(old.Name());
    } catch (const IOException &e) {
      DeleteEntireFolder(staged, true);
      throw DataFolderError(target, "could not be replaced", e);
    }
  }
  try {
    FolderItem moving = staged;
    moving.Rename(kDataFolderName);
  } catch (const IOException &e) {
    if (hadCopy) {
      try {
        FolderItem back = old;
        back.Rename(kDataFolderName);
      } catch (const IOException &) {
      }
    }
    DeleteEntireFolder(staged, true);
    throw DataFolderError(target, "could not be put in place", e);
  }
  if (hadCopy)
    DeleteEntireFolder(old, true);
  return target;
}

int64_t App::RemoveEntry(const FolderItem &item) {
  try {
    item.Remove();
    return 0;
  } catch (const IOException &e) {
    return e.ErrorNumber() != 0 ? e.ErrorNumber() : -1;
  }
}

int64_t App::DeleteEntireFolder(const FolderItem &folder, bool keepGoing) {
  if (folder.IsEmpty() || !folder.Exists())
    return 0;
  // A link (or a plain file) is removed itself; what it points at is never touched.
  if (folder.IsAlias() || !folder.IsFolder())
    return RemoveEntry(folder);

  std::vector<FolderItem> folders, others;
  std::vector<FolderItem> entries;
  try {
    entries = folder.Children();
  } catch (const IOException &e) {
    return e.ErrorNumber() != 0 ? e.ErrorNumber() : -1;
  }
  for (const FolderItem &entry : entries) {
    if (entry.IsFolder() && !entry.IsAlias())
      folders.push_back(entry);
    else
      others.push_back(entry);
  }
  int64_t firstFailure = 0;
  for (const FolderItem &item : others) {
    int64_t code = RemoveEntry(item);
    if (code != 0) {
      if (!keepGoing)
        return code;
      if (firstFailure == 0)
        firstFailure = code;
    }
  }
  for (const FolderItem &sub : folders) {
    int64_t code = DeleteEntireFolder(sub, keepGoing);
    if (code != 0) {
      if (!keepGoing)
        return code;
      if (firstFailure == 0)
        firstFailure = code;
    }
  }
  if (firstFailure != 0)
    return firstFailure;
  return RemoveEntry(folder);
}

void App::RegisterURI(std::string_view scheme, std::string_view description) {
  // The desktop's own registration: a desktop entry that handles "x-scheme-handler/<scheme>".
  // The scheme names the file, so only what a URL scheme may hold is accepted.
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
    return;
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return;
  FolderItem folder = platform::SpecialFolder::UserData().Child("applications");
  FolderItem entry = folder.Child("zentavo-studio-" + platform::Lowercase(scheme) + ".desktop");
  reg_ = entry;
  if (entry.Exists())
    return;
  std::string oneLine(description);
  for (char &c : oneLine)
    if (c == '\n' || c == '\r')
      c = ' ';
  std::string exe = ExecutableFile().NativePath();
  // A quoted Exec argument escapes '"', '`', '$' and '\\', and the value's own escaping doubles
  // every backslash once more, so no character of the path is taken as syntax.
  std::string quoted = "\"";
  for (char c : exe) {
    if (c == '\n' || c == '\r')
      return;
    if (c == '\\')
      quoted += "\\\\\\\\";
    else if (c == '"' || c == '`' || c == '$')
      quoted += std::string("\\\\") + c;
    else
      quoted += c;
  }
  quoted += "\"";
  std::string text = "[Desktop Entry]\nType=Application\nName=URL:" + oneLine + "\nExec=" + quoted +
                     " %u\nNoDisplay=true\nMimeType=x-scheme-handler/" + std::string(scheme) +
                     ";\n";
  try {
    folder.CreateFolderRecursive();
    platform::WriteTextFile(entry, text);
  } catch (const IOException &) {
    // Like the registry's access errors: the scheme stays unregistered, nothing is reported.
  }
}
