#pragma once
// Outside commands over GIO subprocesses. Commands are argument vectors handed straight to the
// program (no shell parses them); a caller who really wants a shell passes {"bash", "-c", text}
// with text it wrote itself. stdin is /dev/null except in interactive mode; stderr is merged into
// the output.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {

enum class ExecuteMode { Synchronous, Asynchronous, Interactive };

class Shell {
public:
  Shell();
  virtual ~Shell(); // ends a command still running
  Shell(const Shell &) = delete;
  Shell &operator=(const Shell &) = delete;

  ExecuteMode Mode() const { return mode_; }
  void SetMode(ExecuteMode m) { mode_ = m; }
  // Milliseconds a command may run before it is killed; -1 for no limit (the default).
  int Timeout() const { return timeoutMs_; }
  void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
  // Where the command runs (empty: the current folder) and extra environment variables.
  void SetWorkingDirectory(const FolderItem &folder) { workingDirectory_ = folder; }
  void SetEnvironment(const std::string &name, const std::string &value) { env_[name] = value; }
  void UnsetEnvironment(const std::string &name) { env_[name] = std::nullopt; }

  // Synchronous: returns when the command ends, with Result() and ExitCode() set; the program's
  // own events are not handled meanwhile. Asynchronous and interactive: returns at once; output
  // arrives through DataAvailable and the end through Completed. Throws IOException when the
  // program cannot be started. The first element is looked up in PATH.
  void Execute(const std::vector<std::string> &argv);
  // Same, with a mode for this call.
  void Execute(const std::vector<std::string> &argv, ExecuteMode mode);

  // Output so far (all of it; ReadAll takes only what has not been read yet).
  const std::string &Result() const { return result_; }
  std::string ReadAll();
  int ExitCode() const { return exitCode_; } // -1 while running, when killed or timed out
  bool TimedOut() const { return timedOut_; }
  bool IsRunning() const;
  int PID() const { return pid_; }

  // Interactive input; written in order without blocking the loop.
  void Write(std::string_view text);
  void WriteLine(std::string_view text); // text + "\n"
  void CloseInput();                     // end of input for the command
  // Kills a command still running (and what it started); Completed is not raised afterwards.
  void Close();
  // Asks the command to end (SIGTERM to it alone); Completed follows as usual.
  void Terminate();
  // Handles pending events (the framework's Poll).
  void Poll();

  std::function<void()> DataAvailable;
  std::function<void()> Completed;

  // What ReadAll would give, with everything read so far let go of: a long-running interactive
  // command's output does not pile up (Result() then holds only what is still unread).
  std::string TakeUnread();

private:
  struct Impl;
  friend struct Impl;
  std::shared_ptr<Impl> impl_;
  ExecuteMode mode_ = ExecuteMode::Synchronous;
  int timeoutMs_ = -1;
  FolderItem workingDirectory_;
  std::map<std::string, std::optional<std::string>> env_;
  std::string result_;
  size_t readPos_ = 0;
  int exitCode_ = -1;
  bool timedOut_ = false;
  int pid_ = 0;
};

} // namespace platform
