/*
 * Wraps a WebKitGTK view in a control that starts as a plain holder; EngineView makes and wires
 * the view on the first call that needs it, or in an idle turn after the holder is shown. Signals
 * reach Callbacks, which turn engine types into strings for the viewer's Handle methods, and those
 * call the user's handlers. LoadPage gives pages inside the bridge folder a private scheme, which
 * ServeRequest answers from disk; ServedAddress and ServedFile map between paths and those
 * addresses, and FileAddress gives handlers file addresses instead. The destructor cuts the links
 * before letting the view go.
 */
#include "platform/web/HTMLViewer.h"

#include <webkit2/webkit2.h>

#include <cstdlib>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

WebKitWebView *View(GtkWidget *w) {
  return WEBKIT_WEB_VIEW(w);
}

std::string Str(const char *s) {
  return s ? std::string(s) : std::string();
}

// Pages from the bridge folder load through this address, not their file address: the engine
// gives every file address an origin of its own, so the errors of the page's own script files
// reached the page as "Script error." with no file and no line. One address for the folder gives
// the page and its files one origin; only files inside the folder are served through it.
constexpr const char *kServedScheme = "zentavo-preview";
constexpr std::string_view kServedRoot = "zentavo-preview://app";
// Names the viewer pointer that EngineView stores on the engine's view. ServeRequest is registered
// once for a shared context and gets no viewer of its own, so it finds the right one through this
// key.
constexpr const char *kViewerKey = "zentavo-html-viewer";

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         g_ascii_strncasecmp(text.data(), start.data(), start.size()) == 0;
}

// The path with "..", "." and links resolved; a path that does not exist (yet) is made
// canonical by its text alone.
std::string RealPath(const std::string &path) {
  // The null base makes a relative path absolute from the current directory. realpath gives null
  // for a path that does not exist, and then the textual form is kept. One result comes from the C
  // library and one from GLib, so each goes back through its own free function.
  char *canonical = g_canonicalize_filename(path.c_str(), nullptr);
  char *real = realpath(canonical, nullptr);
  std::string out = real ? std::string(real) : Str(canonical);
  free(real);
  g_free(canonical);
  return out;
}

// Where path lies inside root: "" for root itself, "a/b" below it; false outside it.
bool RelativeInside(const std::string &path, const std::string &root, std::string &relative) {
  // An empty root would resolve to the current directory and make everything below that count as
  // inside.
  if (root.empty())
    return false;
  const std::string page = RealPath(path);
  std::string top = RealPath(root);
  if (page == top) {
    relative.clear();
    return true;
  }
  // The closing slash makes the prefix test stop at a folder boundary: with root /p/app, the path
  // /p/app/a/b gives a/b while /p/app2/x stays outside. Root / already ends with one; a second
  // would match nothing.
  if (top.back() != '/')
    top += '/';
  if (page.compare(0, top.size(), top) != 0)
    return false;
  relative = page.substr(top.size());
  return true;
}

// The engine reports only the title a script leaves behind, not each one it sets on the way, so
// the page reports its titles itself, in order: every set of document.title at once, and any
// other change of the title element (the parser's, a script's) after the change.
const char *const kTitleHook = R"JS((function () {
  var handler = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.zsTitle;
  var property = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
  if (!handler || !property) return;
  var last = null;
  function report() {
    var title = property.get.call(document);
    if (title === last) return;
    last = title;
    handler.postMessage(title);
  }
  Object.defineProperty(Document.prototype, 'title', {
    configurable: true, enumerable: property.enumerable,
    get: function () { return property.get.call(this); },
    set: function (value) { property.set.call(this, value); if (this === document) report(); }
  });
  new MutationObserver(report).observe(document,
      {subtree: true, childList: true, characterData: true});
})();)JS";

// The page side of the host bridge. Arguments travel as texts, as the host reads them.
const char *const kHostBridge = R"JS((function () {
  var handler = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.zsHost;
  if (!handler) return;
  var post = handler.postMessage.bind(handler);
  window.executeInHost = function (method) {
    var args = [];
    for (var i = 1; i < arguments.length; i++) {
      var a = arguments[i];
      var text;
      try { text = (a === undefined) ? '' : String(a); } catch (e) { text = ''; }
      args.push(text);
    }
    post({m: String(method), a: args});
    return '';
  };
})();)JS";

void ServeRequest(WebKitURISchemeRequest *request, gpointer);

// Returns the view with a floating reference, which EngineView sinks. The content manager and the
// ephemeral flag can only be given while the object is constructed, hence g_object_new with
// properties instead of setters afterwards.
GtkWidget *NewEngineView(const HTMLViewer::Options &options) {
  WebKitUserContentManager *content = webkit_user_content_manager_new();
  // Both scripts run at document start, before the page's own, so the page's first title and first
  // executeInHost call are already covered. An embedded frame gets neither script.
  WebKitUserScript *hook =
      webkit_user_script_new(kTitleHook, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, hook);
  webkit_user_script_unref(hook);
  WebKitUserScript *bridge =
      webkit_user_script_new(kHostBridge, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  // Every load shows what is on disk now: with the engine's memory cache a page loaded again
  // from the same file address kept its old styles and scripts until the studio restarted.
  webkit_web_context_set_cache_model(webkit_web_context_get_default(),
                                     WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The scheme belongs to the default context, which the views share, so the first view registers
  // it for the later ones too.
  static bool served = false;
  if (!served) {
    served = true;
    WebKitWebContext *context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, kServedScheme, ServeRequest, nullptr, nullptr);
    // The page's own scripts may read its files (fetch, XMLHttpRequest), as from a server.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(
        webkit_web_context_get_security_manager(context), kServedScheme);
  }
  WebKitSettings *settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, options.AllowFileAccess);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  GtkWidget *view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, "settings",
                              settings, "is-ephemeral", options.Ephemeral ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  return view;
}

std::string ValueText(JSCValue *value);

// What holds the engine's view once it is made: a plain one-child container of no look of its
// own. The engine set up the toolkit for a viewer made before the program did; the holder, made
// first now, has to ask for it itself.
GtkWidget *NewHolder() {
  Runtime::Initialize();
  GtkWidget *holder = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(holder), FALSE);
  return holder;
}

// self is the raw viewer pointer given at connection, so it must outlive the connections. The
// destructor disconnects by that pointer from the holder, the view and the content manager; a
// signal connected on any other object needs its own disconnect there.
struct Callbacks {
  static void Mapped(GtkWidget *, gpointer self) {
    Runtime::CallGuarded([&] { static_cast<HTMLViewer *>(self)->ViewerShown(); });
  }
  static void Title(WebKitUserContentManager *, WebKitJavascriptResult *result, gpointer self) {
    Runtime::CallGuarded([&] {
      static_cast<HTMLViewer *>(self)->HandleTitle(
          ValueText(webkit_javascript_result_get_js_value(result)));
    });
  }
  static void Host(WebKitUserContentManager *, WebKitJavascriptResult *result, gpointer self) {
    Runtime::CallGuarded([&] {
      auto *viewer = static_cast<HTMLViewer *>(self);
      JSCValue *value = webkit_javascript_result_get_js_value(result);
      // Only the object that executeInHost posts is read. executeInHost('save', 3, undefined)
      // arrives as method "save" with the texts "3" and "". If a is no array, the method is still
      // passed on, without arguments.
      if (!jsc_value_is_object(value))
        return;
      // Each property read returns a new reference that has to be released here, while value
      // belongs to result and is left alone.
      JSCValue *m = jsc_value_object_get_property(value, "m");
      JSCValue *a = jsc_value_object_get_property(value, "a");
      std::string method = ValueText(m);
      std::vector<std::string> args;
      if (jsc_value_is_array(a)) {
        JSCValue *len = jsc_value_object_get_property(a, "length");
        int n = jsc_value_to_int32(len);
        g_object_unref(len);
        for (int i = 0; i < n; ++i) {
          JSCValue *item = jsc_value_object_get_property_at_index(a, static_cast<guint>(i));
          args.push_back(ValueText(item));
          g_object_unref(item);
        }
      }
      g_object_unref(m);
      g_object_unref(a);
      viewer->HandleHostRequest(viewer->URL(), method, args);
    });
  }
  static void LoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer self) {
    Runtime::CallGuarded(
        [&] { static_cast<HTMLViewer *>(self)->HandleLoadChanged(static_cast<int>(event)); });
  }
  static gboolean LoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *uri, GError *error,
                             gpointer self) {
    Runtime::CallGuarded([&] {
      // A load replaced by another one, or stopped by a policy decision, is no failure.
      bool quiet = g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                   g_error_matches(error, WEBKIT_POLICY_ERROR,
                                   WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
      static_cast<HTMLViewer *>(self)->HandleLoadFailed(Str(uri), Str(error->message), quiet);
    });
    // Handled: the engine shows no error page of its own (its load would be reported too).
    return TRUE;
  }
  static gboolean DecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision,
                               WebKitPolicyDecisionType type, gpointer self) {
    return Runtime::CallGuarded<gboolean>(
        [&]() -> gboolean {
          // Only navigation actions are offered to CancelLoad; requests for a new window come
          // through Create. FALSE leaves the decision to the engine, TRUE says it was made here,
          // so ignore has to be called first.
          if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
            return FALSE;
          auto *nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
          WebKitNavigationAction *action =
              webkit_navigation_policy_decision_get_navigation_action(nav);
          WebKitURIRequest *request = webkit_navigation_action_get_request(action);
          std::string url = Str(webkit_uri_request_get_uri(request));
          if (static_cast<HTMLViewer *>(self)->HandleNavigation(url)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
          }
          return FALSE;
        },
        FALSE);
  }
  static GtkWidget *Create(WebKitWebView *, WebKitNavigationAction *action, gpointer self) {
    Runtime::CallGuarded([&] {
      WebKitURIRequest *request = webkit_navigation_action_get_request(action);
      static_cast<HTMLViewer *>(self)->HandleNewWindow(Str(webkit_uri_request_get_uri(request)));
    });
    return nullptr; // no window of the engine's own
  }
};

// A script's undefined has no JSON form and becomes an empty text, which keeps it apart from null.
// ValueText makes no such exception: there it reads "undefined".
std::string ValueJson(JSCValue *value) {
  if (jsc_value_is_undefined(value))
    return {};
  char *json = jsc_value_to_json(value, 0);
  std::string out = Str(json);
  g_free(json);
  return out;
}

std::string ValueText(JSCValue *value) {
  char *text = jsc_value_to_string(value);
  std::string out = Str(text);
  g_free(text);
  return out;
}

// What one evaluation carries across the asynchronous call: made with new in EvaluateJavaScript,
// deleted by ScriptFinished. alive is weak, so a waiting call does not make a destroyed viewer
// look present.
struct ScriptCall {
  std::weak_ptr<void> alive;
  std::function<void(const JavaScriptResult &)> done;
};

void ScriptFinished(GObject *source, GAsyncResult *res, gpointer data) {
  std::unique_ptr<ScriptCall> call(static_cast<ScriptCall *>(data));
  GError *error = nullptr;
  JSCValue *value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
  JavaScriptResult result;
  if (value) {
    result.Succeeded = true;
    result.Json = ValueJson(value);
    result.Text = ValueText(value);
    g_object_unref(value);
  } else {
    result.Error = error ? Str(error->message) : std::string("The script failed.");
  }
  bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error)
    g_error_free(error);
  // Cancelling alone is not enough: a script may have finished just before the destructor
  // cancelled it and deliver its result only afterwards. The expired alive mark covers that case.
  // The value and the error are released by now, so leaving early leaks nothing.
  if (cancelled || call->alive.expired() || !call->done)
    return;
  Runtime::CallGuarded([&] { call->done(result); });
}

// The view leads to its viewer, whose ServedFile checks the address and gives the path; the opened
// stream then goes to the engine with its size. A request without a viewer, an accepted address or
// a readable file must still be finished, so it ends with an error.
void ServeRequest(WebKitURISchemeRequest *request, gpointer) {
  Runtime::CallGuarded([&] {
    WebKitWebView *view = webkit_uri_scheme_request_get_web_view(request);
    auto *viewer =
        view ? static_cast<HTMLViewer *>(g_object_get_data(G_OBJECT(view), kViewerKey)) : nullptr;
    std::string path;
    GFileInputStream *in = nullptr;
    GFileInfo *info = nullptr;
    GError *error = nullptr;
    if (viewer && viewer->ServedFile(Str(webkit_uri_scheme_request_get_uri(request)), path)) {
      GFile *file = g_file_new_for_path(path.c_str());
      in = g_file_read(file, nullptr, &error);
      g_object_unref(file);
      if (in)
        info = g_file_input_stream_query_info(in, G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &error);
    }
    if (!in || !info) {
      if (!error)
        error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such file");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      if (in)
        g_object_unref(in);
      return;
    }
    char *type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
    char *mime = type ? g_content_type_get_mime_type(type) : nullptr;
    webkit_uri_scheme_request_finish(request, G_INPUT_STREAM(in), g_file_info_get_size(info), mime);
    g_free(mime);
    g_free(type);
    g_object_unref(info);
    g_object_unref(in);
  });
}

} // namespace

HTMLViewer::HTMLViewer() : HTMLViewer(Options{}) {}

HTMLViewer::HTMLViewer(const Options &options)
    : DesktopUIControl(NewHolder()), options_(options),
      alive_(std::make_shared<Alive>(Alive{this})), cancellable_(g_cancellable_new()) {
  GtkWidget *holder = NativeWidget();
  // The mouse and the keys reach the engine's view; they are connected there once it is made.
  g_signal_handlers_disconnect_by_data(holder, this);
  g_signal_connect(holder, "map", G_CALLBACK(Callbacks::Mapped), this);
}

// The order matters. Dropping alive_ first tells a waiting idle call and late script results that
// the viewer is gone. The handlers go before stop_loading, as stopping can send load signals,
// which would reach a viewer half torn down. The last unref gives back the reference EngineView
// took.
HTMLViewer::~HTMLViewer() {
  alive_.reset();
  g_cancellable_cancel(G_CANCELLABLE(cancellable_));
  g_object_unref(cancellable_);
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
  if (GtkWidget *w = view_) {
    g_object_set_data(G_OBJECT(w), kViewerKey, nullptr);
    g_signal_handlers_disconnect_by_data(w, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(View(w)), this);
    webkit_web_view_stop_loading(View(w));
    g_object_unref(w);
  }
}

// Makes the view once and returns the same one afterwards. It is const so that readers such as
// UserAgent can call it. Methods that make sense without a page, such as URL, IsLoading and
// Reload, test view_ instead and so never create one.
GtkWidget *HTMLViewer::EngineView() const {
  if (view_)
    return view_;
  auto *self = const_cast<HTMLViewer *>(this);
  GtkWidget *w = NewEngineView(options_);
  // Sinking the floating reference makes it the viewer's own, apart from the one the holder takes
  // below, so the view stays valid until the destructor releases it.
  g_object_ref_sink(w);
  view_ = w;
  g_object_set_data(G_OBJECT(w), kViewerKey, self);
  WebKitUserContentManager *content = webkit_web_view_get_user_content_manager(View(w));
  // Connected before the handler is registered, so no message arrives with nobody listening. The
  // part after :: has to match both the registered name and the name used in the page script.
  g_signal_connect(content, "script-message-received::zsTitle", G_CALLBACK(Callbacks::Title), self);
  webkit_user_content_manager_register_script_message_handler(content, "zsTitle");
  g_signal_connect(content, "script-message-received::zsHost", G_CALLBACK(Callbacks::Host), self);
  webkit_user_content_manager_register_script_message_handler(content, "zsHost");
  g_signal_connect(w, "load-changed", G_CALLBACK(Callbacks::LoadChanged), self);
  g_signal_connect(w, "load-failed", G_CALLBACK(Callbacks::LoadFailed), self);
  g_signal_connect(w, "decide-policy", G_CALLBACK(Callbacks::DecidePolicy), self);
  g_signal_connect(w, "create", G_CALLBACK(Callbacks::Create), self);
  self->ConnectMouseEvents(w);
  self->ConnectKeyEvents(w);
  gtk_container_add(GTK_CONTAINER(NativeWidget()), w);
  gtk_widget_show(w);
  return w;
}

bool HTMLViewer::HasEngineView() const {
  return view_ != nullptr;
}

GtkWidget *HTMLViewer::FocusWidget() const {
  return view_ ? view_ : NativeWidget();
}

// The holder can be mapped again before the idle call has run, and viewPending_ keeps that from
// queuing another. If a load makes the view meanwhile, EngineView just returns it. The weak alive
// covers a viewer destroyed before the call's turn.
void HTMLViewer::ViewerShown() {
  if (view_ || viewPending_)
    return;
  viewPending_ = true;
  // Below everything else the loop has to do, so the window's frame goes out first.
  std::weak_ptr<Alive> alive = alive_;
  Runtime::IdleAdd(
      [alive] {
        if (auto a = alive.lock())
          a->viewer->EngineView();
        return false;
      },
      G_PRIORITY_LOW);
}

void HTMLViewer::LoadURL(const std::string &url) {
  failed_ = false;
  webkit_web_view_load_uri(View(EngineView()), url.c_str());
}

std::string HTMLViewer::ServedAddress(const std::string &path) const {
  std::string relative;
  if (bridgeFolder_.IsEmpty() || !RelativeInside(path, bridgeFolder_.NativePath(), relative))
    return {};
  char *escaped = g_uri_escape_string(relative.c_str(), "/", FALSE);
  std::string address = std::string(kServedRoot) + "/" + Str(escaped);
  g_free(escaped);
  return address;
}

bool HTMLViewer::ServedFile(const std::string &url, std::string &path) const {
  if (bridgeFolder_.IsEmpty() || !StartsWithNoCase(url, kServedRoot))
    return false;
  std::string rest = url.substr(kServedRoot.size());
  // Cut before unescaping, so that a %3F or %23 in a file name stays part of the name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  char *decoded = g_uri_unescape_string(rest.c_str(), nullptr);
  if (!decoded)
    return false;
  std::string inside = decoded;
  g_free(decoded);
  inside.erase(0, inside.find_first_not_of('/'));
  std::string candidate = bridgeFolder_.NativePath();
  if (candidate.empty() || candidate.back() != '/')
    candidate += '/';
  candidate += inside;
  std::string relative;
  // Tested after unescaping and with links resolved, so a ".." counts by where it leads, whether
  // written plainly or as %2E%2E.
  if (!RelativeInside(candidate, bridgeFolder_.NativePath(), relative))
    return false;
  path = candidate;
  return true;
}

// An address that is not served comes back unchanged, so the handlers' addresses can all pass
// through here.
std::string HTMLViewer::FileAddress(const std::string &url) const {
  std::string path;
  if (!ServedFile(url, path))
    return url;
  char *uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string address = uri ? Str(uri) : url;
  g_free(uri);
  const size_t suffix = url.find_first_of("?#", kServedRoot.size());
  if (uri && suffix != std::string::npos)
    address += url.substr(suffix);
  return address;
}

void HTMLViewer::LoadPage(const FolderItem &file) {
  failed_ = false;
  std::string served = ServedAddress(file.NativePath());
  // Both branches give memory from GLib's allocator, so one g_free serves either. A path that has
  // no file address, such as an empty one, leaves null and loads about:blank.
  char *uri = served.empty() ? g_filename_to_uri(file.NativePath().c_str(), nullptr, nullptr)
                             : g_strdup(served.c_str());
  webkit_web_view_load_uri(View(EngineView()), uri ? uri : "about:blank");
  g_free(uri);
}

void HTMLViewer::LoadPage(const std::string &html, const FolderItem &baseFolder) {
  failed_ = false;
  std::string base;
  if (!baseFolder.IsEmpty()) {
    base = ServedAddress(baseFolder.NativePath());
    if (base.empty()) {
      char *uri = g_filename_to_uri(baseFolder.NativePath().c_str(), nullptr, nullptr);
      base = Str(uri);
      g_free(uri);
    }
    // Relative addresses resolve inside the folder only with a closing slash.
    if (!base.empty() && base.back() != '/')
      base += '/';
  }
  webkit_web_view_load_html(View(EngineView()), html.c_str(),
                            base.empty() ? nullptr : base.c_str());
}

void HTMLViewer::Reload() {
  failed_ = false;
  if (view_)
    webkit_web_view_reload(View(view_));
}

void HTMLViewer::Cancel() {
  if (view_)
    webkit_web_view_stop_loading(View(view_));
}

bool HTMLViewer::IsLoading() const {
  return view_ && webkit_web_view_is_loading(View(view_));
}

void HTMLViewer::AddEditMenuHandlers() {
  for (const char *item : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"})
    AddMenuHandler(item, [] { return false; });
}

std::string HTMLViewer::URL() const {
  return view_ ? FileAddress(Str(webkit_web_view_get_uri(View(view_)))) : std::string();
}

std::string HTMLViewer::Title() const {
  return title_;
}

// Without a done function ScriptFinished drops the outcome, errors included.
void HTMLViewer::ExecuteJavaScript(const std::string &script) {
  EvaluateJavaScript(script, nullptr);
}

void HTMLViewer::EvaluateJavaScript(const std::string &script,
                                    std::function<void(const JavaScriptResult &)> done) {
  auto *call = new ScriptCall{std::static_pointer_cast<void>(alive_), std::move(done)};
  webkit_web_view_evaluate_javascript(View(EngineView()), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr,
                                      G_CANCELLABLE(cancellable_), ScriptFinished, call);
}

std::string HTMLViewer::UserAgent() const {
  return Str(webkit_settings_get_user_agent(webkit_web_view_get_settings(View(EngineView()))));
}

void HTMLViewer::SetUserAgent(const std::string &userAgent) {
  // An empty text is passed as null, which brings back the engine's own user agent.
  webkit_settings_set_user_agent(webkit_web_view_get_settings(View(EngineView())),
                                 userAgent.empty() ? nullptr : userAgent.c_str());
}

void HTMLViewer::Cut() {
  webkit_web_view_execute_editing_command(View(EngineView()), WEBKIT_EDITING_COMMAND_CUT);
}
void HTMLViewer::Copy() {
  webkit_web_view_execute_editing_command(View(EngineView()), WEBKIT_EDITING_COMMAND_COPY);
}
void HTMLViewer::Paste() {
  webkit_web_view_execute_editing_command(View(EngineView()), WEBKIT_EDITING_COMMAND_PASTE);
}
void HTMLViewer::Clear() {
  webkit_web_view_execute_editing_command(View(EngineView()), "Delete");
}
void HTMLViewer::SelectAll() {
  webkit_web_view_execute_editing_command(View(EngineView()), WEBKIT_EDITING_COMMAND_SELECT_ALL);
}

void HTMLViewer::SetHostBridgeFolder(const FolderItem &folder) {
  bridgeFolder_ = folder;
}

// Takes a page by its served address or its file address, since URL() reports served pages in the
// file form. An http address or about:blank has no path and is refused, as is everything while no
// bridge folder is set.
bool HTMLViewer::BridgeAllows(const std::string &url) const {
  if (bridgeFolder_.IsEmpty() || url.empty())
    return false;
  std::string served;
  if (ServedFile(url, served))
    return true;
  char *path = g_filename_from_uri(url.c_str(), nullptr, nullptr);
  if (!path)
    return false; // not a file address
  const std::string file = path;
  g_free(path);
  // Canonical paths, so that ".." or a link cannot lead out of the folder.
  char *rootReal = realpath(bridgeFolder_.NativePath().c_str(), nullptr);
  // RealPath falls back to plain text for a path that does not exist, so a missing folder could
  // still match by its name. This refuses file addresses in that case.
  if (!rootReal)
    return false;
  free(rootReal);
  std::string relative;
  return RelativeInside(file, bridgeFolder_.NativePath(), relative);
}

// The bridge script goes into every top-level page whatever its address, so each request is
// checked here against the page's address. A refused one is dropped silently; executeInHost has
// returned '' to the page in either case.
void HTMLViewer::HandleHostRequest(const std::string &pageUrl, const std::string &method,
                                   const std::vector<std::string> &args) {
  if (!BridgeAllows(pageUrl) || !JavaScriptRequest)
    return;
  JavaScriptRequest(method, args);
}

void HTMLViewer::HandleTitle(const std::string &title) {
  // Stored first, so a TitleChanged handler that reads Title() gets the new one.
  title_ = title;
  if (TitleChanged)
    TitleChanged(title);
}

// The engine sends its finished event after a failed load as well. failed_ carries the failure
// over to that event, which then skips DocumentComplete and clears the flag for the next load.
void HTMLViewer::HandleLoadChanged(int event) {
  if (event == WEBKIT_LOAD_STARTED) {
    failed_ = false;
    if (DocumentBegin)
      DocumentBegin(URL());
  } else if (event == WEBKIT_LOAD_FINISHED) {
    // A failed load has been reported as such.
    if (!failed_ && DocumentComplete)
      DocumentComplete(URL());
    failed_ = false;
  }
}

void HTMLViewer::HandleLoadFailed(const std::string &url, const std::string &message, bool quiet) {
  // Set for a quiet failure too, so a load stopped by Cancel ends with neither LoadFailed nor
  // DocumentComplete.
  failed_ = true;
  if (!quiet && LoadFailed)
    LoadFailed(FileAddress(url), message);
}

bool HTMLViewer::HandleNavigation(const std::string &url) {
  // Without a CancelLoad handler this is false and the navigation goes ahead.
  return CancelLoad && CancelLoad(FileAddress(url));
}

void HTMLViewer::HandleNewWindow(const std::string &url) {
  if (NewWindow)
    NewWindow(FileAddress(url));
}

} // namespace platform
