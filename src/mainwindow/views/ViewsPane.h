#pragma once
// The main window's views side panel at work: the views list with its name and type fields,
// buttons, contextual menu and drops; the code-part tab strip and the editor's part; and the
// inspector pages (element list, attribute editor, function list). The window owns one and
// binds it once over its controls and the open project's views.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/io/FolderItem.h"
#include "project/ProjectViews.h"
#include "tools/MainWindowHooks.h"
#include "views/ElementProperties.h"
#include "views/ViewOperations.h"

class winMain;
class CanvasObject;
class HighlightDefinition;
namespace platform {
class DesktopMenuItem;
class Graphics;
class ListBox;
class Picture;
class PopupMenu;
} // namespace platform

class ViewsPane : public std::enable_shared_from_this<ViewsPane> {
public:
  // Binds the handlers to the window's controls and puts the panel into its state without a view.
  // A control's handler set before is kept and runs after the pane's own. followResize: the pane
  // chains its tab rebuild onto the window's Resized (a window whose resize reaches the pane some
  // other way passes false).
  static std::shared_ptr<ViewsPane> Attach(winMain &window, ProjectViews &views,
                                           bool followResize = true);
  ViewsPane(winMain &window, ProjectViews &views);

  // ---- What the rest of the window supplies (unset: the English text, nothing shown...).
  std::function<std::string(const std::string &key, const std::string &fallback)> LocalizeString;
  // The new-view window, shown modally over the main window.
  std::function<void()> ShowNewViewWindow;
  // The event-handler window for the selected element.
  std::function<void()> ShowEventHandlers;
  // The text of the toolbox's selected control, and a control's definition text ("" for none).
  std::function<std::string()> SelectedToolboxControl;
  std::function<std::string(const std::string &control)> ControlDefinition;
  // Enables or disables the toolbox list (LbControls) with the selection of a view.
  std::function<void(bool enabled)> EnableToolbox;
  // The preview's viewers that the element marking reaches (none: no script is sent).
  std::weak_ptr<PreviewViewers> Viewers;

  // ---- Window state the Parts name.
  std::string CodeTypeFlag; // "_Code", "_Scripts", "_CSS"; empty while no view is selected
  std::string previousControl;
  int AlteredPropertyIDX = -1;
  int64_t CodeSelectionStart = 0; // 1-based character position of the found tag or rule
  std::string CodeSelectionData;

  // ---- The views list and its fields (the model is the project's ProjectViews).
  void lstViews_Opening();
  void lstViews_SelectionChanged();
  bool lstViews_PaintCellBackground(platform::Graphics &g, int row, int column);
  void lstViews_RowsReordered(int from, int to);
  void cmdAddNewView_Pressed();
  void cmdRemoveView_Pressed();
  void txtViewName_KeyUp(const std::string &key);
  void LoadViewTypes(platform::PopupMenu &menu);
  void pmViewType_SelectionChanged();
  bool lstViews_ConstructContextualMenu(const std::shared_ptr<platform::DesktopMenuItem> &base);
  bool lstViews_ContextualMenuItemSelected(const std::shared_ptr<platform::DesktopMenuItem> &item);
  void lstViews_DropObject(const std::vector<platform::FolderItem> &files);
  // One file by its extension, for the new-view wizard's template import; the list shows the new
  // row at once, the selection stays. A file that cannot be read raises IOException.
  void AddCodeByType(const platform::FolderItem &file);
  void SelectView(int row);

  // ---- The code-part tabs and the editor's part.
  // The first build of the tabs (localised captions) and the rebuild after a resize.
  void ReDrawCodeView();
  void ResetCodeViewTabPanel();
  void CodeView_ObjectSelected(const std::shared_ptr<CanvasObject> &tab);
  void txtCode_TextChanged();
  void txtCode_KeyUp(const std::string &key);

  // ---- Inspector pages.
  void SimActBar_Paint(platform::Graphics &g);
  void btpInfo_Pressed(int button); // 0..3
  void ReloadElementsByID();
  void lbObjects_SelectionChanged();
  bool lbObjects_PaintCellBackground(platform::Graphics &g, int row, int column);
  void lblElements_Opening();
  bool cmdRefreshPageControls_MouseDown(int x, int y);
  void lbObjects_DoublePressed();
  bool lbObjects_ConstructContextualMenu(const std::shared_ptr<platform::DesktopMenuItem> &base);
  bool lbObjects_ContextualMenuItemSelected(const std::shared_ptr<platform::DesktopMenuItem> &item);
  std::vector<std::string> TagByID(const std::string &id) const;
  void GetObjectProperties();
  bool lstProperties_PaintCellBackground(platform::Graphics &g, int row, int column);
  bool lstProperties_CellPressed(int row, int column, int x, int y);
  void lstProperties_CellAction(int row, int column);
  void LoadAllFunctions();
  void ReloadAttachedScripts();
  void lstMethodsAll_SelectionChanged();
  bool lstMethodsAll_PaintCellBackground(platform::Graphics &g, int row, int column);
  bool lstMethodsAll_PaintHeaderBackground(platform::Graphics &g, int column);
  bool lstProperties_PaintHeaderBackground(platform::Graphics &g, int column);
  void lstMethods_SelectionChanged();
  bool lstMethods_PaintCellBackground(platform::Graphics &g, int row, int column);

  // The selected view and its parts for the tool windows (ToolHooks::Views).
  std::shared_ptr<MainViewParts> ViewParts();
  std::string SelectedViewName() const;
  std::optional<std::string> ViewPartText(const std::string &key) const;
  void SetViewPartText(const std::string &key, const std::string &text);
  std::string EditorText() const;
  void SetEditorText(const std::string &text);
  void SetDirty();

  ViewOperations &Operations() { return ops_; }
  // How often the function list has been refilled.
  int FunctionListBuilds() const { return functionListBuilds_; }

private:
  void Bind(bool followResize);
  void BindInspector();
  // A handler for a control's event that reaches this pane while it lives; afterwards the event
  // does nothing and gives its default.
  // The pane's handler on a control's void event, run before the one the control had.
  template <class Slot, class F> void Chain(Slot &slot, F f) {
    slot = [mine = Handler(f), then = slot](auto &&...args) {
      mine(args...);
      if (then)
        then(args...);
    };
  }
  template <class F> auto Handler(F f) {
    return [weak = weak_from_this(), f](auto &&...args) {
      if (auto p = weak.lock())
        return f(*p, std::forward<decltype(args)>(args)...);
      using R = decltype(f(std::declval<ViewsPane &>(), std::forward<decltype(args)>(args)...));
      if constexpr (!std::is_void_v<R>)
        return R{};
    };
  }
  bool PaintListRow(const platform::ListBox &list, platform::Graphics &g, int row);
  void MarkSelectedTab(const std::shared_ptr<CanvasObject> &tab);
  // In the script part: the caret to the start of the line of the function list's selected row.
  void GoToSelectedFunction(const platform::ListBox &list);
  void SyncRows();
  // The value of the attribute editor's row written into the selected element's tag;
  // reloadElements: the element list is rebuilt after.
  void WriteAttribute(int row, bool reloadElements);
  // The element list; loadEditor also puts the stored part back into the editor.
  void RefillElements(bool loadEditor);
  void ShowNoView();
  std::string L(const std::string &key, const std::string &fallback) const;
  void Message(const std::string &key, const std::string &fallback) const;
  void SelectTab(int index, bool load);
  void BuildTabs(const std::array<std::string, 3> &captions);
  void LoadPart(const std::string &part);
  void MarkInEmulators(const std::string &id);
  void HighlightElement(const std::string &id);
  // A side-panel list's row: its picture (unless the row has one of its own, which the list
  // draws) and its text, light on the selected row's blue.
  bool PaintRowPicture(const platform::ListBox &list, int row, platform::Graphics &g,
                       const std::shared_ptr<platform::Picture> &picture, const std::string &text,
                       int x, int y);

  winMain &w_;
  ProjectViews &views_;
  ViewOperations ops_;
  // The editor is being given a stored part: its change of text is no edit.
  bool loadingPart_ = false;
  // The type pop-up shows the selected view's own type: no change of type.
  bool showingType_ = false;
  // The tab strip is being rebuilt: its selections are not a choice of part.
  bool buildingTabs_ = false;
  // The list's rows or selection are being set from the model: no choice of the user.
  bool syncingList_ = false;
  std::shared_ptr<platform::Picture> elementPicture_, functionPicture_;
  // The markup and the brace-language definitions, read on first use.
  std::shared_ptr<HighlightDefinition> markupSyntax_, scriptSyntax_, styleSyntax_;
  bool syntaxRead_ = false;
  // Each listed view's script with its function matches when the list was last built, and the
  // rows it shows since: a view whose script has not changed is not searched again, and the list
  // is not refilled with the rows it already shows.
  struct ViewFunctions {
    std::string name, script;
    bool hasScript = false;
    std::vector<std::string> matches;
  };
  std::vector<ViewFunctions> functionsByView_;
  std::vector<std::string> shownFunctions_;
  bool functionsShown_ = false;
  int functionListBuilds_ = 0;
};
