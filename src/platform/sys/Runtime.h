#pragma once
// The application runtime: the GTK main loop, quitting with an exit code, and the one trampoline
// that every call from GTK/GLib into our code passes through, so that no C++ exception ever
// unwinds through a C frame.
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Runtime {
public:
  // Initialises GTK once (later calls do nothing). Without a display the main loop still works;
  // HasDisplay() tells which. Numbers are always formatted and parsed in the C locale.
  static void Initialize(int &argc, char **&argv);
  static void Initialize();
  static bool IsInitialized();
  static bool HasDisplay();

  // Runs the main loop until Quit; returns ExitCode(). A Quit made before Run returns at once.
  static int Run();
  static void Quit(int exitCode = 0);
  static int ExitCode();
  static void SetExitCode(int code);
  static bool IsRunning();     // inside Run
  static bool QuitRequested(); // Quit was called and Run has not yet returned (nested loops end)

  // SIGTERM and SIGINT end the main loop like Quit(exitCode) instead of killing the process, so
  // that closing events still run; a negative exitCode stands for 128 plus the signal's number
  // (143 and 130). A signal that arrives while a nested loop runs (a modal dialog) ends the
  // process at once with that code, since nothing would end the nested loop.
  static void QuitOnTerminationSignals(int exitCode = 0);

  // Handles pending events; with milliseconds > 0 keeps handling them for that long.
  static void DoEvents(int milliseconds = 0);

  // The handler returns true when it dealt with the exception. Without a handler, or when it
  // returns false or throws, the exception is printed to stderr and the runtime quits with 1,
  // unless a Quit was already requested: its exit code stands.
  static void SetUnhandledExceptionHandler(std::function<bool(std::exception_ptr)> handler);
  static bool HandleUnhandledException(std::exception_ptr e);

  template <class R, class F> static R CallGuarded(F &&f, R fallback) {
    try {
      return std::forward<F>(f)();
    } catch (...) {
      HandleUnhandledException(std::current_exception());
      return fallback;
    }
  }
  template <class F> static void CallGuarded(F &&f) {
    try {
      std::forward<F>(f)();
    } catch (...) {
      HandleUnhandledException(std::current_exception());
    }
  }

  // Main-loop sources (priorities as GLib numbers: lower runs first). The function returns true
  // to stay installed. Calls go through CallGuarded; an exception removes the source.
  // IdleAdd, TimeoutAdd, Post and RemoveSource may be called from any thread (a worker hands its
  // result to the main loop this way); the function always runs on the main thread. Everything
  // else here belongs to the main thread.
  using SourceId = unsigned int;
  static constexpr int PriorityHigh = -100;
  static constexpr int PriorityDefault = 0;
  static constexpr int PriorityHighIdle = 100;
  static constexpr int PriorityDefaultIdle = 200;
  static SourceId IdleAdd(std::function<bool()> fn, int priority = PriorityDefaultIdle);
  static SourceId TimeoutAdd(unsigned milliseconds, std::function<bool()> fn,
                             int priority = PriorityDefault);
  static void RemoveSource(SourceId id); // 0 or an id already gone is ignored
  // Runs fn once on the next main-loop turn.
  static void Post(std::function<void()> fn);
  // Milliseconds of a monotonic clock.
  static double MonotonicMs();

  // Handles events, sleeping while none are pending, until done() holds or a Quit is requested.
  static void RunUntil(const std::function<bool()> &done);
};

} // namespace platform
