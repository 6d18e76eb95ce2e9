#include "native/ToolProbe.h"

#include <cstdlib>

#include "native/NativeProject.h"
#include "platform/core/Exceptions.h"
#include "platform/io/FolderItem.h"
#include "platform/sys/Shell.h"

std::string ToolProbe::AndroidSDKFolder() {
  for (const char *name : {"ANDROID_SDK_ROOT", "ANDROID_HOME"}) {
    const char *value = std::getenv(name);
    if (!value || *value != '/')
      continue;
    // Any folder can be named; only one with the SDK's tools in it is an SDK to build with.
    const platform::FolderItem sdk(value);
    for (const char *tools : {"platform-tools", "cmdline-tools"})
      if (sdk.Child(tools).IsFolder())
        return value;
  }
  return "";
}

ToolProbe::ToolProbe(int timeoutMs) : timeoutMs_(timeoutMs) {}
ToolProbe::~ToolProbe() = default;

void ToolProbe::Start() {
  if (started_)
    return;
  started_ = true;
  results_[kSDK] = AndroidSDKFolder();
  const std::vector<std::pair<const char *, std::vector<std::string>>> tools = {
      {kCordova, {"cordova", "-v"}},      {kNode, {"node", "--version"}},
      {kNpm, {"npm", "--version"}},       {kJava, {"java", "-version"}},
      {kGradle, {"gradle", "--version"}},
  };
  const std::string path = ToolSearchPath();
  for (auto [key, argv] : tools) {
    results_[key] = "";
    keys_.push_back(key);
    auto shell = std::make_unique<platform::Shell>();
    shell->SetMode(platform::ExecuteMode::Asynchronous);
    shell->SetTimeout(timeoutMs_);
    // Cordova asks whether it may report usage unless told it is not in a terminal session.
    shell->SetEnvironment("CI", "true");
    // Asked where the build will run it; a node script's "env node" looks on the same path.
    shell->SetEnvironment("PATH", path);
    if (const std::string found = FindShellProgram(argv[0]); !found.empty())
      argv[0] = found;
    const size_t index = shells_.size();
    shell->Completed = [this, index] { Answered(index); };
    shells_.push_back(std::move(shell));
    ++waiting_;
    try {
      shells_.back()->Execute(argv);
    } catch (const platform::RuntimeException &) {
      shells_.back()->Completed = nullptr;
      --waiting_; // cannot start: stays ""
    }
  }
  if (waiting_ == 0 && Done)
    Done();
}

void ToolProbe::Answered(size_t index) {
  platform::Shell &shell = *shells_[index];
  if (shell.ExitCode() == 0 && !shell.TimedOut())
    results_[keys_[index]] = shell.Result();
  if (--waiting_ == 0 && Done)
    Done();
}
