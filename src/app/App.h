#pragma once
// The studio's application object: the data folder and its catalogue folders, the interface
// language, the maintenance switch and the update state, and the opening, closing and
// unhandled-exception events of the run. Every part reaches it through App().
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/DesktopApplication.h"
#include "platform/core/Date.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Shell;
}

class App : public DesktopApplication {
public:
  App();
  ~App() override;

  // Folder properties, set once by Event_Opening (empty until then).
  const std::shared_ptr<platform::Shell> &Server() const { return Server_; }
  const platform::FolderItem &AppServerPath() const { return AppServerPath_; }
  const platform::FolderItem &FrameworkPath() const { return FrameworkPath_; }
  const platform::FolderItem &BasePath() const { return BasePath_; }
  const platform::FolderItem &LibrariesPath() const { return LibrariesPath_; }
  const platform::FolderItem &ControlPath() const { return ControlPath_; }
  const platform::FolderItem &CSSPath() const { return CSSPath_; }
  const platform::FolderItem &ViewTypes() const { return ViewTypes_; }
  const platform::FolderItem &HTDocs() const { return HTDocs_; }
  const platform::FolderItem &ClipsPath() const { return ClipsPath_; }
  const platform::FolderItem &AppDocs() const { return AppDocs_; }
  const platform::FolderItem &TemplatePath() const { return TemplatePath_; }
  // The desktop entry that RegisterURI wrote or found last (the registry key of the framework).
  const platform::FolderItem &reg() const { return reg_; }

  const std::string &UpdateVersion() const { return UpdateVersion_; }
  void SetUpdateVersion(std::string v) { UpdateVersion_ = std::move(v); }
  bool UpdateAvailable() const { return UpdateAvailable_; }
  void SetUpdateAvailable(bool v) { UpdateAvailable_ = v; }
  const std::string &Language() const { return Language_; }
  void SetLanguage(std::string v) { Language_ = std::move(v); }
  bool DebugApplication() const { return DebugApplication_; }
  void SetDebugApplication(bool v) { DebugApplication_ = v; }
  const std::string &CurrentFrameworkVersion() const { return CurrentFrameworkVersion_; }
  void SetCurrentFrameworkVersion(std::string v) { CurrentFrameworkVersion_ = std::move(v); }
  bool QuitApp() const { return QuitApp_; }
  void SetQuitApp(bool v) { QuitApp_ = v; }

  // Settings of the studio that the opening event reads.
  // The command line's maintenance value ("--mode=<value>"): the setting "MaintenanceValue" in
  // the section "Studio" of "Studio.ini" in the data folder; "tuvel" when it is absent or empty.
  static std::string MaintenanceValue(const platform::FolderItem &dataFolder);
  // The address that "Studio.ini" of the running studio's data folder gives for key in its
  // section "Addresses", trimmed; fallback when it gives none or no data folder is known.
  static std::string AddressSetting(const std::string &key, const std::string &fallback);
  static constexpr std::string_view kSettingsFileName = "Studio.ini";
  // The program's own read-only copy of the data folder; resources/zentavo-framework unless set.
  const platform::FolderItem &SeedFolder() const { return SeedFolder_; }
  void SetSeedFolder(platform::FolderItem f) { SeedFolder_ = std::move(f); }
  // Where the data folder goes; the user's documents folder unless set.
  const platform::FolderItem &DocumentsFolder() const { return DocumentsFolder_; }
  void SetDocumentsFolder(platform::FolderItem f) { DocumentsFolder_ = std::move(f); }

  // The build date: a new date on every call, 2023-03-16 16:42:46 in whatever time zone.
  platform::Date BuildDate() const;

  // What the events hand to the parts above this library: the tray icon of the application
  // chrome and the crash handler. Start-up wires them (Startup::WireApplication); unwired, the
  // opening and closing events have no tray icon to add or remove, and a failure is unhandled.
  std::function<void()> AddTrayIcon;
  std::function<void()> RemoveTrayIcon;
  std::function<bool(std::exception_ptr)> HandleErrors;

  // Events and operations.
  virtual void Event_Opening();
  virtual bool Event_UnhandledException(std::exception_ptr error);
  virtual void Event_Closing();
  virtual void RegisterURI(std::string_view scheme, std::string_view description);
  // Deletes folder and everything in it; 0 on success, else the error code of the first removal
  // that failed. A symbolic link is removed as a link: nothing is ever deleted through one.
  virtual int64_t DeleteEntireFolder(const platform::FolderItem &folder, bool keepGoing);
  bool IsEventImplemented(std::string_view eventName) const;
  // A path as one quoted argument of a desktop entry's Exec line; empty when it cannot be one.
  static std::string DesktopEntryArgument(std::string_view path);

  // The command-line rule of the opening event: pieces split on "--", each split on "=";
  // "mode" with the maintenance value (both without regard to case, nothing trimmed).
  static bool CommandLineSetsDebug(std::string_view commandLine, std::string_view maintenanceValue);

  // Brings the data folder into documents from the seed: installed when there is none yet,
  // otherwise merged so that nothing of the user's is lost (see DataFolderSetup). A copy that is
  // a symbolic link is the user's own arrangement and is used as it is. Returns the data folder;
  // throws DataFolderException with a text for the user when it cannot be made.
  platform::FolderItem InstallDataFolder(const platform::FolderItem &seed,
                                         const platform::FolderItem &documents);
  static constexpr std::string_view kDataFolderName = "zentavo-framework";
  static constexpr std::string_view kVersionStampName = "framework.version";
  // The version stamp of a data folder (0 when it has none or it cannot be read).
  static int64_t VersionStamp(const platform::FolderItem &folder);

protected:
  // One removal of DeleteEntireFolder (a file, a link or an empty folder): 0 or the error code.
  virtual int64_t RemoveEntry(const platform::FolderItem &item);
  // Writes one seed file into the copy, beside its place and renamed into it; throws IOException.
  virtual void CopySeedFile(const platform::FolderItem &from, const platform::FolderItem &to);

private:
  void SetFolderProperties(const platform::FolderItem &documents);

  std::shared_ptr<platform::Shell> Server_;
  platform::FolderItem AppServerPath_, FrameworkPath_, BasePath_, LibrariesPath_, ControlPath_,
      CSSPath_, ViewTypes_, HTDocs_, ClipsPath_, AppDocs_, TemplatePath_, reg_;
  std::string UpdateVersion_;
  bool UpdateAvailable_ = false;
  std::string Language_ = "en-us";
  bool DebugApplication_ = false;
  std::string CurrentFrameworkVersion_;
  bool QuitApp_ = false;
  platform::FolderItem SeedFolder_, DocumentsFolder_;
};

// The application object of the run. Throws NilObjectException before start-up registered one
// and TypeMismatchException when the registered object is not an App.
class App &App();
