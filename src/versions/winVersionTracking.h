#pragma once
// The "Version Tracking" window: the product's versions on the left, the selected version's
// release date and typed change notes on the right, a menu bar of its own with the file
// commands, and the six change-log exporters. One shared instance; closing it ends the instance.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GuiTypes.h"
#include "platform/io/FolderItem.h"
#include "versions/ChangeLog.h"
#include "versions/VersionDocument.h"

class KQLocalization;

namespace platform {
class BevelButton;
class BackgroundCanvas;
class Graphics;
class Label;
class ListBox;
class PagePanel;
class Picture;
class PushButton;
class TextField;
} // namespace platform

class winVersionTracking : public platform::DesktopWindow {
public:
  winVersionTracking();
  ~winVersionTracking() override;

  // The document: an object while the window is open (null: none).
  VersionJson Version;
  int SelectedRow = 0; // the notes row under the pointer; the edit button is drawn in it
  int editButton = 0;  // the pointer's x over the notes list minus the list's left
  int HoveredRow = -1;
  int CurrX = 0; // the pointer's x over the notes list
  std::shared_ptr<KQLocalization> KQLocalize;

  // The document's file (empty: none); setting it sets the title.
  const platform::FolderItem &CurrFile() const { return mCurrFile; }
  void SetCurrFile(const platform::FolderItem &file);
  // Unsaved changes; setting it sets the title (marked while set).
  bool Dirty() const { return mDirty; }
  void SetDirty(bool dirty);

  // Controls, in creation order.
  std::shared_ptr<platform::BackgroundCanvas> Canvas1;
  std::shared_ptr<platform::BevelButton> cmdAdd, cmdRemove;
  std::shared_ptr<platform::ListBox> lstVersions;
  std::shared_ptr<platform::PagePanel> PagePanel1;
  std::shared_ptr<platform::BackgroundCanvas> Canvas2;
  std::shared_ptr<platform::BevelButton> cmdAddLog, cmdRemoveLog;
  std::shared_ptr<platform::Label> Label2;
  std::shared_ptr<platform::TextField> tRelease;
  std::shared_ptr<platform::PushButton> btnRelease;
  std::shared_ptr<platform::Label> Label1;
  std::shared_ptr<platform::ListBox> lstTracker;
  std::shared_ptr<platform::BackgroundCanvas> Canvas3;

  // Painting.
  void Canvas1_Paint(platform::Graphics &g);
  void Canvas2_Paint(platform::Graphics &g);
  void Canvas3_Paint(platform::Graphics &g);
  bool lstVersions_PaintCellBackground(platform::Graphics &g, int row, int column);
  bool lstTracker_PaintCellBackground(platform::Graphics &g, int row, int column);
  bool lstTracker_PaintCellText(platform::Graphics &g, int row, int column, int x, int y);

  // The versions list.
  void cmdAdd_Pressed();
  void cmdRemove_Pressed();
  void lstVersions_DoublePressed();
  void lstVersions_SelectionChanged();
  void lstVersions_CellAction(int row, int column);
  void btnRelease_Pressed();

  // The notes list.
  void cmdAddLog_Pressed();
  void cmdRemoveLog_Pressed();
  bool lstTracker_CellPressed(int row, int column, int x, int y);
  void lstTracker_SelectionChanged();
  void lstTracker_CellAction(int row, int column);
  void lstTracker_MouseMove(int x, int y);
  void lstTracker_DoublePressed();
  void lstTracker_RowsReordered();
  // Writes the notes list back into the selected version's record.
  void UpdateTracker();

  // File commands; false only when the user cancelled a file dialog.
  bool _FileNew_Action();
  bool _FileOpen_Action();
  bool _FileSave_Action();
  bool _FileExportChangelog_Action();
  bool _FileExit_Action();
  // The unsaved-changes question: true only for "Exit - Do NOT Save".
  bool AskExitWithoutSaving();
  // Creates or replaces (create set) or appends to file with text, through a temporary file
  // beside it when creating; IOException when it cannot be written.
  void WriteFile(const platform::FolderItem &file, const std::string &text, bool create);
  // The whole file as UTF-8; "" for a missing file or a folder.
  std::string LoadFile(const platform::FolderItem &file);
  // Brings Version up to date from the lists and returns its compact JSON text.
  std::string GatherToSave();
  // The rows of the versions list with their records.
  std::vector<VersionDocument::Row> VersionRows() const;

  // The change-log exporters: with asText the log is returned; otherwise it goes to a file the
  // user picks (nothing when cancelled) and "" is returned.
  std::string ExportDokuWiki(bool asText);
  std::string ExportHTML(bool asText);
  std::string ExportMacUpdate(bool asText);
  std::string ExportMarkDown(bool asText);
  std::string ExportPlainText(bool asText);
  std::string ExportZOVeruvu(bool asText);
  std::string Export(ChangeLog::Formats format, bool asText);

  // The translated message of key, or the English default before the window opened.
  std::string Localized(const std::string &key, const std::string &defaultText);

private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void AddMenuHandlers();
  void Event_Opening();
  bool Event_CancelClosing();
  void ShowTitle();
  // The version row selected now and its record (a stand-in when the row has none).
  VersionRecord SelectedRecord() const;
  bool OnEditStrip(int xWithinList) const;
  void OpenNoteEditor(int row);
  void PaintHeaderStrip(platform::Graphics &g, bool withRightLine);
  bool PaintRowBackground(platform::Graphics &g, platform::ListBox &list, int row);
  // Gradient pictures by colours and size, made once per size.
  std::shared_ptr<platform::Picture> Gradient(const platform::Color &c1, const platform::Color &c2,
                                              int width, int height);
  void ShowFailure(const std::string &message, const std::string &reason);

  platform::FolderItem mCurrFile;
  bool mDirty = false;
  std::map<std::tuple<uint32_t, uint32_t, int, int>, std::shared_ptr<platform::Picture>> gradients_;
};

// The shared instance: the open window, or a new one (opened and shown) when none is.
std::shared_ptr<class winVersionTracking> winVersionTracking();
// Whether a version-tracking window is open now.
bool VersionTrackingIsOpen();
// The Tools "Version Tracking" command: shows the shared instance without a parent and without
// waiting; reports the command handled.
bool ShowVersionTracking();
