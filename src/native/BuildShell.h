#pragma once
// The one bash the build page talks to: started on first use and again after it ended (an
// "exit" typed into the command field), fed line by line without waiting, and read by the
// window's timer.
#include <memory>
#include <string>
#include <vector>

#include "native/BuildShellOutput.h"

namespace platform {
class Shell;
}

class BuildShell {
public:
  BuildShell();
  ~BuildShell();

  bool IsRunning() const;
  // Starts bash when it is not running.
  void Ensure();
  // Writes one line (Ensure first).
  void WriteLine(const std::string &line);
  // Writes line, then the marker line of kind; returns the token that marker carries.
  std::string WriteMarkedLine(const std::string &line, const std::string &kind);
  // What arrived since the last call, ready to show (at most its last keepBytes bytes; *cut, when
  // given, tells whether some was left out for that); markers found go to TakeMarkers().
  std::string TakeOutput(size_t keepBytes = std::string::npos, bool *cut = nullptr);
  std::vector<BuildShellOutput::Marker> TakeMarkers();
  // How many times bash was started (for the page's tests: one shell, restarted after exit).
  int Starts() const { return starts_; }

private:
  std::unique_ptr<platform::Shell> shell_;
  BuildShellOutput output_;
  std::string pending_;
  int starts_ = 0;
};
