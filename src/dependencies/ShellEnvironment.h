#pragma once
// The studio's shell that knows the environment it was started with and asks the outside build
// tools for their versions. Every tool is run as an argument vector found in PATH, with stdin
// closed and under a time-out, so a tool that prompts or hangs cannot hold the studio.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"
#include "platform/sys/Shell.h"

class ShellEnvironment : public platform::Shell {
public:
  using Variables = std::map<std::string, std::vector<std::string>>;

  enum class Tools {
    NodeJS,
    NPM,
    Javac,
    Gradle,
    AndroidEmulator,
    AndroidSDKManager,
    Cordova,
    Xcode
  };

  struct ProbeAnswer {
    enum class Outcomes { Answered, NotFound, NoAnswer };
    Tools Tool = Tools::NodeJS;
    Outcomes Outcome = Outcomes::NotFound;
    int ExitCode = -1;
    std::string Text; // the version text cut from the output (empty unless answered)
  };

  // Runs Initialize.
  ShellEnvironment();
  ~ShellEnvironment() override;

  // Name -> values, as the environment held them when Initialize last ran.
  Variables Environment;

  // Reads the studio's own environment, entry by entry, into a new Environment.
  virtual void Initialize();
  // The rule for "NAME=VALUE" entries: the name is the text before the first "=", trimmed; the
  // value is the text between the first and a second "="; a value holding ";" is split there
  // and its last piece dropped. Entries without "=" are skipped; a later name wins.
  static Variables ParseEnvironment(const std::vector<std::string> &entries);

  virtual bool VariableExists(const std::string &name) const;
  virtual std::vector<std::string> Paths(const std::string &name) const;
  // Sets the variable for the programs the studio starts from now on (with addToPath, PATH gets
  // the value appended). Environment is not changed. Returns "" or the reason it failed.
  virtual std::string SetVariable(const std::string &name, const std::string &value,
                                  bool addToPath);

  // The probes' time-out in milliseconds (30 s unless set).
  int ProbeTimeout() const { return probeTimeoutMs_; }
  void SetProbeTimeout(int milliseconds) { probeTimeoutMs_ = milliseconds; }

  static std::vector<std::string> ProbeCommand(Tools tool);
  // Cuts the version text out of a tool's whole output.
  static std::string VersionText(Tools tool, const std::string &output);

  // Starts the probes of all the tools together (one per loop turn); answered runs on the main loop
  // for each as its command ends, times out or fails to start, in whatever order that happens. A
  // later call ends the probes still running.
  void StartProbes(const std::vector<Tools> &tools,
                   std::function<void(const ProbeAnswer &)> answered);
  bool ProbesRunning() const;
  void StopProbes();
  // One probe, waited for.
  ProbeAnswer Probe(Tools tool);

  // The version texts, each waited for; the flag is not read.
  std::string JavacVersion(bool flag = false);
  std::string CordovaVersion(bool flag = false);
  std::string AndroidEmulatorVersion(bool flag = false);
  std::string AndroidSDKManagerVersion(bool flag = false);
  std::string XcodeVersion(bool flag = false);
  std::string NodeJSVersion(bool flag = false);
  std::string NPMVersion(bool flag = false);
  std::string GradleVersion(bool flag = false);

  // Nothing looks for default installation folders: these answer false.
  virtual bool DefaultAndroidPathExists();
  virtual bool DefaultJavaSDKPath(const platform::FolderItem &folder);
  virtual bool DefaultAndroidStudioPathExists();
  // Where the Android SDK lies by default: "Android/Sdk" in the home folder.
  static platform::FolderItem DefaultAndroidSDKFolder();

private:
  void StartProbe(size_t slot);
  void Answered(const ProbeAnswer &answer);
  int probeTimeoutMs_ = 30000;
  std::vector<std::unique_ptr<platform::Shell>> probes_;
  std::vector<Tools> probeTools_;
  std::function<void(const ProbeAnswer &)> answered_;
  size_t pending_ = 0;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
