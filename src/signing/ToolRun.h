#pragma once
// One run of keytool or jarsigner without blocking the window: the command starts in the
// asynchronous shell and its outcome arrives later on the main loop. The child gets the
// passwords as environment variables of its own (never as arguments), the C.UTF-8 locale (the
// tools' English markers, paths of any script) and no input, so a prompt ends at once instead of
// waiting forever. A run that takes longer than its time-out is killed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Shell;
}

class ToolRun {
public:
  struct Outcome {
    std::string Output; // standard and error output together
    int ExitCode = -1;
    bool TimedOut = false;
    std::string StartError; // the program could not be started: why
    bool Succeeded() const { return StartError.empty() && !TimedOut && ExitCode == 0; }
  };

  ToolRun();
  ~ToolRun(); // a command still running is killed and reports nothing
  ToolRun(const ToolRun &) = delete;
  ToolRun &operator=(const ToolRun &) = delete;

  // Starts argv (found on the search path) with the variables set for the child only. done runs
  // on a later turn of the main loop, also when the start failed; it may start another run.
  void Start(const std::vector<std::string> &argv,
             const std::map<std::string, std::string> &secrets, int timeoutMs,
             std::function<void(const Outcome &)> done);
  bool IsRunning() const { return running_; }
  // The process id of the command now running (0: none).
  int PID() const;
  // Ends a running command; done is not called.
  void Cancel();

private:
  std::unique_ptr<platform::Shell> shell_;
  // Counts the runs; a report of an earlier (cancelled) run or of a run whose object is gone
  // finds another number, or none, and is dropped.
  std::shared_ptr<unsigned> generation_;
  bool running_ = false;
};
