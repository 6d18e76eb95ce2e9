#include "native/ToolProbe.h"

#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/sys/Shell.h"

ToolProbe::ToolProbe(int timeoutMs) : timeoutMs_(timeoutMs) {}
ToolProbe::~ToolProbe() = default;

void ToolProbe::Start() {
  if (started_)
    return;
  started_ = true;
  const char *sdk = std::getenv("ANDROID_SDK_ROOT");
  if (!sdk || !*sdk)
    sdk = std::getenv("ANDROID_HOME");
  results_[kSDK] = sdk ? sdk : "";
  const std::vector<std::pair<const char *, std::vector<std::string>>> tools = {
      {kCordova, {"cordova", "-v"}},      {kNode, {"node", "--version"}},
      {kNpm, {"npm", "--version"}},       {kJava, {"java", "-version"}},
      {kGradle, {"gradle", "--version"}},
  };
  for (const auto &[key, argv] : tools) {
    results_[key] = "";
    keys_.push_back(key);
    auto shell = std::make_unique<platform::Shell>();
    shell->SetMode(platform::ExecuteMode::Asynchronous);
    shell->SetTimeout(timeoutMs_);
    // Cordova asks whether it may report usage unless told it is not in a terminal session.
    shell->SetEnvironment("CI", "true");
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
