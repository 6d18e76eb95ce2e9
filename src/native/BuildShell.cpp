#include "native/BuildShell.h"

#include "native/NativeProject.h"
#include "platform/sys/Shell.h"

BuildShell::BuildShell() = default;
BuildShell::~BuildShell() = default;

bool BuildShell::IsRunning() const {
  return shell_ && shell_->IsRunning();
}

void BuildShell::Ensure() {
  if (IsRunning())
    return;
  if (shell_) {
    // What the ended bash printed last is still shown before the new one starts.
    pending_ += output_.Take(shell_->TakeUnread());
  }
  shell_ = std::make_unique<platform::Shell>();
  shell_->SetMode(platform::ExecuteMode::Interactive);
  // The lines name their tools bare ("cordova create ..."): bash looks for them where the page's
  // checks found them.
  shell_->SetEnvironment("PATH", ToolSearchPath());
  shell_->Execute({"bash"});
  ++starts_;
}

void BuildShell::WriteLine(const std::string &line) {
  Ensure();
  shell_->WriteLine(line);
}

std::string BuildShell::WriteMarkedLine(const std::string &line, const std::string &kind) {
  const std::string token = output_.IssueToken();
  WriteLine(line);
  shell_->WriteLine(BuildShellOutput::MarkerLine(token, kind));
  return token;
}

std::string BuildShell::TakeOutput(size_t keepBytes, bool *cut) {
  std::string out = std::move(pending_);
  pending_.clear();
  if (cut)
    *cut = false;
  if (shell_)
    out += output_.Take(shell_->TakeUnread(), keepBytes, cut);
  return out;
}

std::vector<BuildShellOutput::Marker> BuildShell::TakeMarkers() {
  auto out = std::move(output_.markers);
  output_.markers.clear();
  return out;
}
