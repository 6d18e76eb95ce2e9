#pragma once
// An embedded web page (WebKitGTK). Pages load from an address, from a file or from a text with a
// base folder; scripts run in the shown page with or without a result, which always arrives later
// on the main loop. What the page does comes back as events: every title it sets, the start and
// the end of each load, failed loads, navigations it asks for and windows it wants to open.
//
// What a viewer may do is fixed when it is made (Options): whether its data outlives it, whether
// a page from a file may read other files, and whether its pages get the host bridge.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopUIControl.h"
#include "platform/io/FolderItem.h"

namespace platform {

// What a script gave back: its value as JSON and as the page's own text conversion, or why it
// failed (a thrown error, a syntax error, a value that cannot be sent across).
struct JavaScriptResult {
  bool Succeeded = false;
  std::string Json; // "undefined" has no JSON: empty
  std::string Text;
  std::string Error;
};

class HTMLViewer : public DesktopUIControl {
public:
  struct Options {
    // No cookies, storage or cache survive the viewer.
    bool Ephemeral = true;
    // A page loaded from a file may read other files (off: only what the web allows).
    bool AllowFileAccess = false;
  };

  // The host bridge: pages get window.executeInHost(method, ...args), which raises
  // JavaScriptRequest with the arguments as texts. Only pages shown from inside the bridge
  // folder (a file in it, or a page text with it as base) reach the host; a call from any other
  // address is dropped, so a page the viewer navigates to elsewhere cannot drive the studio.
  // An empty folder switches the bridge off. The page's call does not wait for the answer.
  void SetHostBridgeFolder(const FolderItem &folder);
  const FolderItem &HostBridgeFolder() const { return bridgeFolder_; }
  // Whether an address lies inside the bridge folder (file addresses only).
  bool BridgeAllows(const std::string &url) const;
  // Pages, and page texts based, inside the bridge folder are shown from one address of the
  // viewer's own for the folder, so that the page and its files share one origin (an error in
  // the page's script file keeps its message, file and line). Only files inside the folder are
  // served there. Every address the viewer reports (URL, the events) is the file's address.
  // ServedFile: the file that such an address names, false for any other address.
  bool ServedFile(const std::string &url, std::string &path) const;

  HTMLViewer();
  explicit HTMLViewer(const Options &options);
  ~HTMLViewer() override;
  std::string ClassName() const override { return "HTMLViewer"; }

  const Options &Settings() const { return options_; }

  // Loads. Each replaces what is shown and raises DocumentBegin, then DocumentComplete or
  // LoadFailed. A page text with an empty base folder has no base (about:blank).
  void LoadURL(const std::string &url);
  void LoadPage(const FolderItem &file);
  void LoadPage(const std::string &html, const FolderItem &baseFolder);
  void Reload();
  void Cancel();
  bool IsLoading() const;
  // The address shown now (empty before the first load) and the title last reported.
  std::string URL() const;
  std::string Title() const;

  // Runs a script in the shown page; nothing comes back and nothing waits for it.
  void ExecuteJavaScript(const std::string &script);
  // Runs a script and hands its result to done on the main loop (never when the viewer is gone).
  void EvaluateJavaScript(const std::string &script,
                          std::function<void(const JavaScriptResult &result)> done);

  // The user agent sent by later loads; empty restores the engine's own.
  std::string UserAgent() const;
  void SetUserAgent(const std::string &userAgent);

  // The edit commands on the page's selection or focused field.
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void SelectAll();
  // The kind's own handlers of the Edit items (EditClear, EditCopy, EditCut, EditPaste,
  // EditSelectAll): they do nothing and leave each item to its other handlers.
  void AddEditMenuHandlers();

  // Events.
  // Every title the page sets, in order (trimmed and with blanks collapsed, as the engine keeps
  // titles; a repeat of the title before is not reported).
  std::function<void(const std::string &title)> TitleChanged;
  std::function<void(const std::string &url)> DocumentBegin;
  std::function<void(const std::string &url)> DocumentComplete;
  // A load that could not be completed (no answer, refused certificate, missing file...). A load
  // replaced by another one, or stopped through CancelLoad, is no failure.
  std::function<void(const std::string &url, const std::string &message)> LoadFailed;
  // Before the page goes to another address (links, scripts, redirects): true stops it.
  std::function<bool(const std::string &url)> CancelLoad;
  // The page asks for a new window; the viewer never opens one itself.
  std::function<void(const std::string &url)> NewWindow;

  // A page's executeInHost call: the method name and the arguments as texts; the result is the
  // answer (which the page does not wait for).
  std::function<std::string(const std::string &method, const std::vector<std::string> &args)>
      JavaScriptRequest;

  // Internal: the engine's callbacks.
  void HandleHostRequest(const std::string &pageUrl, const std::string &method,
                         const std::vector<std::string> &args);
  void HandleTitle(const std::string &title);
  void HandleLoadChanged(int event);
  void HandleLoadFailed(const std::string &url, const std::string &message, bool quiet);
  bool HandleNavigation(const std::string &url);
  void HandleNewWindow(const std::string &url);

  // The engine's view is made on first use (a load, a script, the edit commands...) or just after
  // the viewer first shows on screen, below the loop's other work: starting the engine takes a
  // noticeable moment that a window's first frame and a viewer that stays hidden need not wait
  // for. Until then the viewer shows nothing and is loading nothing.
  bool HasEngineView() const;
  // Internal: the view, made now if it is not there yet; the viewer has just been shown.
  GtkWidget *EngineView() const;
  void ViewerShown();

protected:
  GtkWidget *FocusWidget() const override;

private:
  struct Alive {
    HTMLViewer *viewer;
  };
  // The viewer's own address of a file or folder inside the bridge folder ("" outside it), and
  // the file address of one of those addresses (any other address as it is).
  std::string ServedAddress(const std::string &path) const;
  std::string FileAddress(const std::string &url) const;
  Options options_;
  FolderItem bridgeFolder_;
  std::string title_;
  bool failed_ = false;
  std::shared_ptr<Alive> alive_;
  void *cancellable_ = nullptr; // GCancellable for scripts still running
  mutable GtkWidget *view_ = nullptr;
  bool viewPending_ = false;
};

} // namespace platform
