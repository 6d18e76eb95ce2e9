#include "platform/sys/Runtime.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Clock.h"

#include <glib-unix.h>
#include <glib.h>
#include <glibmm/exceptionhandler.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

struct State {
  bool initialized = false;
  bool display = false;
  bool running = false;
  bool quitRequested = false;
  int exitCode = 0;
  GMainLoop *loop = nullptr;
  int loopDepth = 0; // g_main_depth() of a dispatch straight from the innermost Run loop
  std::function<bool(std::exception_ptr)> handler;
  int handlerDepth = 0;
};

State &S() {
  static State s;
  return s;
}

void PrintUnhandled(std::exception_ptr e) {
  std::fprintf(stderr, "Unhandled exception: %s: %s\n", ExceptionTypeName(e).c_str(),
               ExceptionMessage(e).c_str());
  try {
    std::rethrow_exception(e);
  } catch (const RuntimeException &r) {
    for (const auto &frame : r.Stack())
      std::fprintf(stderr, "  %s\n", frame.c_str());
  } catch (...) {
  }
  std::fflush(stderr);
}

struct SourceData {
  std::function<bool()> fn;
};

gboolean SourceTrampoline(gpointer data) {
  auto *d = static_cast<SourceData *>(data);
  return Runtime::CallGuarded<bool>([d] { return d->fn(); }, false) ? G_SOURCE_CONTINUE
                                                                    : G_SOURCE_REMOVE;
}

void SourceDestroy(gpointer data) {
  delete static_cast<SourceData *>(data);
}

gboolean WakeUp(gpointer) {
  return G_SOURCE_REMOVE;
}

} // namespace

namespace {
// The layouts were drawn for a system font of Arial's widths; DejaVu Sans, the usual default
// here, is a tenth wider and cuts their captions. Where Liberation Sans (Arial's metrics) is
// installed it comes first for a request of the generic family; every other font stays as the
// system has it. The rule is read before the system's own: those put their preferred faces
// ahead of the generic name, and add it behind every named face ("Fira Code"), so that after
// them a request for the generic family no longer starts with it, and a named face looks like one.
void PreferInterfaceFont() {
  static const char *const kAlias = R"xml(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern"><test qual="first" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Liberation Sans</string></edit></match>
  <match target="pattern"><test qual="first" name="family"><string>Sans</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Liberation Sans</string></edit></match>
</fontconfig>)xml";
  FcConfig *config = FcConfigCreate();
  if (!config)
    return;
  // The system's configuration after the rule: its file, or the one FONTCONFIG_FILE names.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(kAlias), FcFalse) ||
      !FcConfigParseAndLoad(config, nullptr, FcTrue) || !FcConfigBuildFonts(config) ||
      !FcConfigSetCurrent(config)) {
    FcConfigDestroy(config);
    return;
  }
  FcConfigDestroy(config); // the current configuration keeps its own reference
}
} // namespace

void Runtime::Initialize(int &argc, char **&argv) {
  State &s = S();
  if (s.initialized)
    return;
  s.initialized = true;
  PreferInterfaceFont();
  // Without a display the program can still run its main loop (headless tests, tools).
  s.display = gtk_init_check(&argc, &argv);
  // An X server that many programs connect to at once turns a connection away now and then;
  // with a display named, a few more tries a moment apart get through.
  for (int attempt = 0; !s.display && g_getenv("DISPLAY") && attempt < 5; ++attempt) {
    g_usleep(static_cast<gulong>(20000) << attempt);
    s.display = gtk_init_check(&argc, &argv);
  }
  Gtk::Main::init_gtkmm_internals();
  // A gtkmm signal handler that lets an exception escape lands here (glibmm calls this inside
  // its catch block) instead of in glibmm's default, which aborts.
  Glib::add_exception_handler([] { HandleUnhandledException(std::current_exception()); });
  // GTK adopts the user's locale; a decimal comma must never reach files, CSS or settings.
  std::setlocale(LC_NUMERIC, "C");
}

void Runtime::Initialize() {
  static char name[] = "zentavo-studio";
  static char *args[] = {name, nullptr};
  int argc = 1;
  char **argv = args;
  Initialize(argc, argv);
}

bool Runtime::IsInitialized() {
  return S().initialized;
}
bool Runtime::HasDisplay() {
  return S().display;
}

int Runtime::Run() {
  State &s = S();
  if (!s.initialized)
    Initialize();
  if (s.quitRequested) {
    s.quitRequested = false;
    return s.exitCode;
  }
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  GMainLoop *outer = s.loop;
  const int outerDepth = s.loopDepth;
  s.loop = loop;
  s.loopDepth = g_main_depth() + 1;
  s.running = true;
  g_main_loop_run(loop);
  s.loop = outer;
  s.loopDepth = outerDepth;
  s.running = outer != nullptr;
  g_main_loop_unref(loop);
  s.quitRequested = false;
  return s.exitCode;
}

void Runtime::Quit(int exitCode) {
  State &s = S();
  s.exitCode = exitCode;
  s.quitRequested = true;
  if (s.loop)
    g_main_loop_quit(s.loop);
}

int Runtime::ExitCode() {
  return S().exitCode;
}
void Runtime::SetExitCode(int code) {
  S().exitCode = code;
}
bool Runtime::IsRunning() {
  return S().running;
}
bool Runtime::QuitRequested() {
  return S().quitRequested;
}

void Runtime::QuitOnTerminationSignals(int exitCode) {
  static int code = 0;
  static bool installed = false;
  code = exitCode;
  if (installed)
    return;
  installed = true;
  auto onSignal = [](gpointer data) -> gboolean {
    const int signo = GPOINTER_TO_INT(data);
    const int exit = code < 0 ? 128 + signo : code;
    State &s = S();
    // Straight from the main loop: a quit, so that the closing event runs. Inside a nested loop
    // (a modal dialog, the crash dialogs, a start that has not reached the loop) nothing would
    // end that loop soon, so the process ends here; files are only ever replaced whole.
    if (s.loop && g_main_depth() == s.loopDepth) {
      Runtime::Quit(exit);
      return G_SOURCE_CONTINUE;
    }
    std::fflush(nullptr);
    std::_Exit(exit);
  };
  g_unix_signal_add(SIGTERM, onSignal, GINT_TO_POINTER(SIGTERM));
  g_unix_signal_add(SIGINT, onSignal, GINT_TO_POINTER(SIGINT));
}

void Runtime::DoEvents(int milliseconds) {
  GMainContext *ctx = g_main_context_default();
  if (milliseconds <= 0) {
    // Input, timers, replies and the redraw of what they changed run while more of them come
    // (bounded, for a source that is always ready); the work queued below the redraw (the
    // toolkit laying out a text in the background, cooperative threads, idle callbacks) gets
    // one turn. Running that work until none was left held every caller until a text area had
    // laid out all of its text, seconds for a megabyte, in each status line an open shows.
    bool reached = false;
    GSource *background = g_idle_source_new();
    g_source_set_priority(background, GDK_PRIORITY_REDRAW + 1);
    g_source_set_callback(
        background,
        [](gpointer flag) {
          *static_cast<bool *>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &reached, nullptr);
    g_source_attach(background, ctx);
    for (int i = 0; i < 1000 && !reached; ++i)
      g_main_context_iteration(ctx, FALSE);
    g_source_destroy(background);
    g_source_unref(background);
    if (g_main_context_pending(ctx))
      g_main_context_iteration(ctx, FALSE);
    return;
  }
  const double deadline = MonotonicMs() + milliseconds;
  const guint wake = g_timeout_add_full(G_PRIORITY_HIGH, static_cast<guint>(milliseconds), WakeUp,
                                        nullptr, nullptr);
  GSource *wakeSource = g_main_context_find_source_by_id(ctx, wake);
  if (wakeSource)
    g_source_ref(wakeSource);
  while (MonotonicMs() < deadline)
    g_main_context_iteration(ctx, TRUE);
  if (wakeSource) {
    g_source_destroy(wakeSource);
    g_source_unref(wakeSource);
  }
}

void Runtime::SetUnhandledExceptionHandler(std::function<bool(std::exception_ptr)> handler) {
  S().handler = std::move(handler);
}

bool Runtime::HandleUnhandledException(std::exception_ptr e) {
  State &s = S();
  // A handler that shows a window may meet further failures; a few levels are allowed, an
  // endless cascade is not.
  if (s.handler && s.handlerDepth < 4) {
    ++s.handlerDepth;
    bool handled = false;
    std::exception_ptr inner;
    try {
      handled = s.handler(e);
    } catch (...) {
      inner = std::current_exception();
    }
    --s.handlerDepth;
    if (handled && !inner)
      return true;
    if (inner) {
      std::fprintf(stderr, "The unhandled-exception handler failed too.\n");
      PrintUnhandled(inner);
    }
  }
  PrintUnhandled(e);
  // A quit asked for before the failure went unhandled (a crash handler's "Quit") keeps its exit
  // code; the code of an unhandled failure only stands in when nobody chose how the run ends.
  Quit(s.quitRequested ? s.exitCode : 1);
  return false;
}

Runtime::SourceId Runtime::IdleAdd(std::function<bool()> fn, int priority) {
  return g_idle_add_full(priority, SourceTrampoline, new SourceData{std::move(fn)}, SourceDestroy);
}

Runtime::SourceId Runtime::TimeoutAdd(unsigned milliseconds, std::function<bool()> fn,
                                      int priority) {
  return g_timeout_add_full(priority, milliseconds, SourceTrampoline, new SourceData{std::move(fn)},
                            SourceDestroy);
}

void Runtime::RemoveSource(SourceId id) {
  if (id == 0)
    return;
  if (GSource *src = g_main_context_find_source_by_id(nullptr, id))
    g_source_destroy(src);
}

void Runtime::Post(std::function<void()> fn) {
  IdleAdd(
      [fn = std::move(fn)] {
        fn();
        return false;
      },
      PriorityDefault);
}

double Runtime::MonotonicMs() {
  // The program's one clock, which tests can move forward.
  return Microseconds() / 1000.0;
}

} // namespace platform

namespace platform {

void Runtime::RunUntil(const std::function<bool()> &done) {
  GMainContext *ctx = g_main_context_default();
  while (!done() && !QuitRequested())
    g_main_context_iteration(ctx, TRUE);
}

} // namespace platform
