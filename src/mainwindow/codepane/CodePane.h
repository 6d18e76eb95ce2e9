#pragma once
// The main window's code pane: what the editor txtCode, its toolbar and the part tabs do beyond
// loading and storing a view's parts (the views pane's work). The window binds one over its
// controls; what it needs of the rest of the window comes through CodePaneHost.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codepane/CodeAI.h"
#include "codepane/CodePaneLive.h"
#include "codepane/KeywordHover.h"
#include "codepane/Snippets.h"
#include "platform/io/FolderItem.h"

class winMain;
class PrefixTrie;
struct AutocompleteOptions;
namespace platform {
class DesktopMenuItem;
class Graphics;
class Timer;
} // namespace platform

// What the code pane reads and calls of the rest of the window. Unset members read as empty,
// except the element ids, function names, app name and version and the console's state, which
// are then read from the window's lists, fields and console bar.
struct CodePaneHost {
  // The selected view's name ("" when none) and the part the editor shows ("_Code", ...).
  std::function<std::string()> SelectedViewName, CodeTypeFlag;
  // Every text of the view model (for the autocomplete words), the inspector's element ids and
  // function names, and the project's assets.
  std::function<std::vector<std::string>()> ViewTexts, ElementIds, FunctionNames;
  std::function<std::vector<CodePaneLive::Asset>()> Assets;
  std::function<std::string()> AppName, AppVersion;
  // True while a project is being opened: the views' words are not gathered.
  std::function<bool()> LoadingApp;
  // True while the JavaScript console bar is shown.
  std::function<bool()> DebugShowing;
  // The project has unsaved changes.
  std::function<void()> SetDirty;
  // Runs a script in the page of the viewers of the cast location.
  std::function<void(int castLocation, const std::string &script)> PushScript;
  // Builds the selected view's one-page preview and loads it where the cast location says.
  std::function<void(int castLocation)> ReloadPreview;
  std::function<std::string(const std::string &key, const std::string &fallback)> LocalizeString;
  // A message box (platform::MessageBox unless set).
  std::function<void(const std::string &text)> ShowMessage;
  std::function<void()> ShowFontBrowser;
  // The AI service's settings, read when the button is pressed (unset: the section "CodeAI" of
  // the studio's settings in the data folder).
  std::function<CodeAISettings()> AISettings;
  // The keyword help file (KeywordHelpFile() unless set).
  platform::FolderItem HelpFile;
};

class CodePane : public std::enable_shared_from_this<CodePane> {
public:
  // Binds the handlers to the window's controls. Handlers already bound to the editor's text
  // change and the tabs' selection (the views pane's) keep running first.
  static std::shared_ptr<CodePane> Attach(winMain &window, CodePaneHost host);
  CodePane(winMain &window, CodePaneHost host);
  ~CodePane();

  // The tab strip showed a part: its tools, the editor's height, and the page reloaded while
  // "Refresh view when code tab changes." is ticked.
  void PartShown(const std::string &part);
  // The editor's text changed: the template button at once; the preview push and the word tree
  // on the next turn of the main loop, so a key press never waits for them.
  void txtCode_TextChanged();
  // The deferred work of the last change (runs by itself; tests may call it).
  void RunLiveWork();
  bool LiveWorkPending() const { return livePending_; }
  // Key, mouse, autocomplete, painting and menu handlers of the editor.
  bool txtCode_KeyDown(const std::string &key);
  void txtCode_KeyUp(const std::string &key);
  bool txtCode_MouseDown(int x, int y);
  bool txtCode_ShouldTriggerAutocomplete(const std::string &key, bool hasOptions);
  std::shared_ptr<AutocompleteOptions>
  txtCode_AutocompleteOptionsForPrefix(const std::string &prefix);
  void txtCode_PaintBelowLine(int64_t line, platform::Graphics &g, int x, int y, int w, int h);
  bool txtCode_ConstructContextualMenu(const std::shared_ptr<platform::DesktopMenuItem> &base);
  bool txtCode_ContextualMenuItemSelected(const std::string &itemText);
  void txtCode_Open();
  void txtCode_WordUnderMouse(const std::string &word);
  // The toolbar.
  void InsertCustomCode(const std::string &snippet);
  void SnippetPressed(Snippets::Button button);
  void bCordova_Pressed();
  void bNBSP1_Pressed();
  void bFormatHTML_Pressed();
  void bAICompletion_Pressed();
  // True from the press until the answer (or the failure) has been handled.
  bool AIBusy() const;

  // The look-up of the keyword help, kept so the file is read only when it changed.
  KeywordHover::HelpFile KeywordHelp;
  // For the AI tests: certificates to trust instead of the system's.
  std::string AICAFile;

private:
  void Bind();
  std::string Flag() const;
  std::string L(const std::string &key, const std::string &fallback) const;
  void Message(const std::string &key, const std::string &fallback) const;
  void Dirty() const;
  void Apply(const Snippets::Insert &insert);
  void PushPreview();
  void RebuildWords();

  winMain &w_;
  CodePaneHost host_;
  std::unique_ptr<platform::Timer> liveTimer_;
  bool livePending_ = false;
  // A part is being loaded into the editor: its change of text is no edit.
  bool loadingPart_ = false;
  bool tabPressed_ = false;
  int64_t tabCaret_ = 0;
  std::unique_ptr<KQCodeAI> ai_;
  // From a press of the AI button until its answer has been handled.
  bool aiPending_ = false;
};
