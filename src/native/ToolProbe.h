#pragma once
// Asks the build tools for their versions, all at once and without waiting: each one runs as an
// argument vector with its own time-out, and a tool that cannot start, fails or hangs gives "".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Shell;
}

class ToolProbe {
public:
  // Keys of the results: what each tool printed as read, and the SDK folder of the environment.
  static constexpr const char *kCordova = "CordovaVersion";
  static constexpr const char *kNode = "NodeVersion";
  static constexpr const char *kNpm = "NpmVersion";
  static constexpr const char *kJava = "JavaVersion";
  static constexpr const char *kGradle = "GradleVersion";
  static constexpr const char *kSDK = "SDKVersion";

  // The first of ANDROID_SDK_ROOT and ANDROID_HOME that names a folder holding the SDK's
  // platform-tools or cmdline-tools; "" when none does.
  static std::string AndroidSDKFolder();

  explicit ToolProbe(int timeoutMs = 10000);
  ~ToolProbe();

  void Start();
  bool Finished() const { return started_ && waiting_ == 0; }
  const std::map<std::string, std::string> &Results() const { return results_; }
  // Raised once, on the main loop, when every tool has answered or given up.
  std::function<void()> Done;

private:
  void Answered(size_t index);
  int timeoutMs_;
  bool started_ = false;
  int waiting_ = 0;
  std::vector<std::unique_ptr<platform::Shell>> shells_;
  std::vector<std::string> keys_;
  std::map<std::string, std::string> results_;
};
