#include "app/App.h"

#include <cctype>
#include <cstring>

#include "app/DataFolderSetup.h"
#include "app/QuendorSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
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

std::string App::MaintenanceValue(const FolderItem &dataFolder) {
  if (dataFolder.IsEmpty())
    return "tuvel";
  QuendorSettings settings(dataFolder.Child(kSettingsFileName));
  settings.Load();
  std::string value = settings.Get("Studio", "MaintenanceValue", "");
  return value.empty() ? "tuvel" : value;
}

std::string App::AddressSetting(const std::string &key, const std::string &fallback) {
  FolderItem data;
  try {
    data = ::App().FrameworkPath();
  } catch (const platform::RuntimeException &) {
    return fallback;
  }
  if (data.IsEmpty())
    return fallback;
  QuendorSettings settings(data.Child(kSettingsFileName));
  settings.Load();
  std::string chosen = platform::Trim(settings.Get("Addresses", key, ""));
  return chosen.empty() ? fallback : chosen;
}

void App::Event_Opening() {
  FolderItem documents =
      DocumentsFolder_.IsEmpty() ? platform::SpecialFolder::Documents() : DocumentsFolder_;
  // 1. Command line.
  if (CommandLineSetsDebug(
          CommandLine(),
          MaintenanceValue(documents.IsEmpty() ? documents : documents.Child(kDataFolderName))))
    DebugApplication_ = true;

  // 2. Tray icon.
  if (AddTrayIcon)
    AddTrayIcon();

  // 3. The interactive shell; nothing runs in it until someone writes a command.
  Server_ = std::make_shared<platform::Shell>();
  Server_->SetMode(platform::ExecuteMode::Interactive);
  Server_->SetTimeout(-1);

  // 4. The data folder from the program's own seed.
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
      throw DataFolderException(
          "The served folder \"" + htdocs.NativePath() + "\" could not be created (" +
              (e.ErrorNumber() != 0 ? std::string(std::strerror(e.ErrorNumber())) : e.Message()) +
              ").",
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
  bool handled = HandleErrors && HandleErrors(error);
  // The crash handler answers false when the user chose Quit, after it asked the runtime to end
  // the run with exit code 0. That failure has been dealt with: left unhandled, the runtime
  // would report it once more and end the run with the code of a failure nobody handled.
  if (!handled && platform::Runtime::QuitRequested())
    return true;
  return handled;
}

void App::Event_Closing() {
  if (RemoveTrayIcon)
    RemoveTrayIcon();
}

int64_t App::VersionStamp(const FolderItem &folder) {
  return DataFolderSetup::ReadStamp(folder).value_or(0);
}

FolderItem App::InstallDataFolder(const FolderItem &seed, const FolderItem &documents) {
  if (!documents.IsEmpty()) {
    // Earlier versions replaced the copy by renames; one cut short left the user's copy beside
    // its place: put it back before anything else.
    FolderItem target = documents.Child(kDataFolderName);
    FolderItem old = documents.Child(std::string(kDataFolderName) + ".old");
    if (!target.Exists() && !target.IsAlias() && old.IsFolder() && !old.IsAlias()) {
      try {
        old.Rename(kDataFolderName);
      } catch (const IOException &) {
      }
    }
  }
  DataFolderSetup setup;
  setup.CopyFile = [this](const FolderItem &from, const FolderItem &to) { CopySeedFile(from, to); };
  return setup.Install(seed, documents, kDataFolderName);
}

void App::CopySeedFile(const FolderItem &from, const FolderItem &to) {
  platform::WriteFileAtomically(to, platform::ReadFileBytes(from));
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

std::string App::DesktopEntryArgument(std::string_view path) {
  // A quoted Exec argument escapes '"', '`', '$' and '\\', the value's own escaping doubles
  // every backslash once more, and '%' would start a field code: no character of the path is
  // taken as syntax.
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '\n' || c == '\r')
      return {};
    if (c == '\\')
      quoted += "\\\\\\\\";
    else if (c == '"' || c == '`' || c == '$')
      quoted += std::string("\\\\") + c;
    else if (c == '%')
      quoted += "%%";
    else
      quoted += c;
  }
  return quoted + "\"";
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
  std::string oneLine(description);
  for (char &c : oneLine)
    if (c == '\n' || c == '\r')
      c = ' ';
  std::string quoted = DesktopEntryArgument(ExecutableFile().NativePath());
  if (quoted.empty())
    return;
  const std::string execLine = "\nExec=" + quoted + " %u\n";
  // Registered already, for this program where it is now: nothing more to do. An entry that
  // names the program somewhere else (it was moved or reinstalled) is rewritten.
  if (entry.Exists()) {
    try {
      if (platform::ReadTextFile(entry).find(execLine) != std::string::npos)
        return;
    } catch (const IOException &) {
    }
  }
  std::string text = "[Desktop Entry]\nType=Application\nName=URL:" + oneLine + execLine +
                     "NoDisplay=true\nMimeType=x-scheme-handler/" + std::string(scheme) + ";\n";
  try {
    folder.CreateFolderRecursive();
    platform::WriteTextFile(entry, text);
  } catch (const IOException &) {
    // Like the registry's access errors: the scheme stays unregistered, nothing is reported.
  }
}
