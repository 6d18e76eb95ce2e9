#pragma once
// What the welcome window and the new-view window need of the main window, as one small
// interface that the main window implements and registers. The wizards keep no project state of
// their own: every result goes through the host.
#include <memory>
#include <string>

namespace platform {
class DesktopWindow;
class FolderItem;
class Picture;
class PopupMenu;
} // namespace platform

class WizardHost {
public:
  virtual ~WizardHost() = default;

  // The main window: the reference the wizards centre over and the parent of their modal shows.
  virtual platform::DesktopWindow &MainWindow() = 0;
  // A text of the main window's localisation (window key "main").
  virtual std::string LocalizeMain(const std::string &key, const std::string &fallback) = 0;

  // The project commands: open by path (asks to save first), and File > Open.
  virtual void mnuOpenProjectByName(const std::string &path) = 0;
  virtual void mnuOpenProject() = 0;
  // The settings page's application name and identifier; setting one runs the field's own
  // change handling (the native build page's copy, IsDirty).
  virtual void SetApplicationName(const std::string &text) = 0;
  virtual void SetApplicationIdentifier(const std::string &text) = 0;

  // The views: the view-type pop-up filler, the views list and the two ways to add a view.
  virtual void LoadViewTypes(platform::PopupMenu &menu) = 0;
  virtual bool PageExists(const std::string &name) = 0;
  // Refuses a blank or taken name itself (with the main window's "ViewNameExists").
  virtual void AddNewView(const std::string &name, const std::string &type,
                          const std::string &markup, const std::string &script,
                          const std::string &css, bool markupIsBase64) = 0;
  // One view file by its extension (".js", ".css" parts; any other a view of its type).
  virtual void AddCodeByType(const platform::FolderItem &file) = 0;
  virtual int ViewCount() = 0;
  virtual void SelectView(int row) = 0;

  // The libraries list: column 1 of each row (the name, maybe with " ❓"), and its tick.
  virtual int LibraryCount() = 0;
  virtual std::string LibraryName(int row) = 0;
  virtual bool LibraryTicked(int row) = 0;
  virtual void TickLibrary(int row) = 0;

  // Appends an asset row: its name, its bytes and its 20-pixel picture.
  virtual void AddAsset(const std::string &name, const std::string &bytes,
                        const std::shared_ptr<platform::Picture> &thumbnail) = 0;

  // The project has unsaved changes.
  virtual void SetIsDirty() = 0;

  // The host the wizards use; the main window registers itself when it opens.
  static std::shared_ptr<WizardHost> Current();
  static void SetCurrent(std::shared_ptr<WizardHost> host);
};
