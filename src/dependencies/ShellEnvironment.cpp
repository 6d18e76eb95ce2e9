/*
 * Keeps a snapshot of the process environment and asks build tools for their versions, waited for
 * in Probe or in the background through StartProbes. Both build the command with LocatedCommand
 * and turn the ended shell into an answer with AnswerOf. In the background one StartProbe posts
 * the next, and answers go through a posted call to Answered, which counts them down and runs the
 * handler. Every posted call carries a weak reference to generation_ and does nothing once
 * StopProbes or destruction has let that token go. SetVariable changes the live environment, not
 * the snapshot.
 */
#include "dependencies/ShellEnvironment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "native/NativeProject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/SpecialFolder.h"
#include "platform/sys/Runtime.h"

extern char **environ;

ShellEnvironment::ShellEnvironment() {
  Initialize();
}

ShellEnvironment::~ShellEnvironment() {
  StopProbes();
}

void ShellEnvironment::Initialize() {
  SetTimeout(-1);
  // The entries themselves, not the lines of "env": a value holding a line end stays one value.
  std::vector<std::string> entries;
  for (char **e = environ; e && *e; ++e)
    entries.emplace_back(*e);
  Environment = ParseEnvironment(entries);
}

ShellEnvironment::Variables
ShellEnvironment::ParseEnvironment(const std::vector<std::string> &entries) {
  Variables vars;
  for (const std::string &entry : entries) {
    std::vector<std::string> pieces = platform::Split(entry, "=");
    if (pieces.size() < 2)
      continue;
    const std::string &value = pieces[1];
    std::vector<std::string> list;
    if (value.find(';') == std::string::npos) {
      list.push_back(value);
    } else {
      list = platform::Split(value, ";");
      // "x;y;" splits into x, y and an empty piece and keeps x and y; "p;q" keeps just p.
      list.pop_back();
    }
    vars[platform::Trim(pieces[0])] = std::move(list);
  }
  return vars;
}

bool ShellEnvironment::VariableExists(const std::string &name) const {
  return Environment.count(name) > 0;
}

// An unknown name gives an empty list, while a variable set to nothing gives a list of one empty
// string.
std::vector<std::string> ShellEnvironment::Paths(const std::string &name) const {
  auto it = Environment.find(name);
  return it == Environment.end() ? std::vector<std::string>{} : it->second;
}

std::string ShellEnvironment::SetVariable(const std::string &name, const std::string &value,
                                          bool addToPath) {
  if (name.empty() || name.find('=') != std::string::npos)
    return "Not a variable name: \"" + name + "\"";
  if (::setenv(name.c_str(), value.c_str(), 1) != 0)
    return std::strerror(errno);
  if (addToPath) {
    const char *path = std::getenv("PATH");
    // An empty or unset PATH becomes the value alone, because a leading ":" would count as an
    // empty entry, which means the current folder. The old text is copied before setenv, which may
    // invalidate the pointer getenv gave.
    std::string extended = path && *path ? std::string(path) + ":" + value : value;
    if (::setenv("PATH", extended.c_str(), 1) != 0)
      return std::strerror(errno);
  }
  return "";
}

std::vector<std::string> ShellEnvironment::ProbeCommand(Tools tool) {
  switch (tool) {
  case Tools::NodeJS:
    return {"node", "-v"};
  case Tools::NPM:
    return {"npm", "-v"};
  case Tools::Javac:
    return {"javac", "-version"};
  case Tools::Gradle:
    return {"gradle", "-v"};
  case Tools::AndroidEmulator:
    return {"emulator", "-v"};
  case Tools::AndroidSDKManager:
    return {"sdkmanager", "--version"};
  case Tools::Cordova:
    return {"cordova", "-v"};
  case Tools::Xcode:
    return {"/usr/bin/xcodebuild", "-version"};
  }
  return {};
}

std::string ShellEnvironment::VersionText(Tools tool, const std::string &output) {
  using platform::NthField;
  using platform::Trim;
  switch (tool) {
  case Tools::NodeJS: {
    std::string text = Trim(output);
    if (!text.empty() && text[0] == 'v')
      text.erase(0, 1);
    return text;
  }
  case Tools::AndroidEmulator:
    return Trim(NthField(NthField(output, "version", 2), "(build", 1));
  case Tools::Gradle: {
    std::string text = Trim(output);
    // Pairs are replaced before lone carriage returns; the other way round each "\r\n" would turn
    // into two line ends.
    text = platform::ReplaceAll(platform::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
    return Trim(NthField(NthField(text, "Gradle", 2), "\n", 1));
  }
  default:
    return Trim(output);
  }
}

namespace {

// A tool is asked where the build would run it: a tool the studio installed for this user is found
// even when the desktop's PATH lacks its folder.
std::vector<std::string> LocatedCommand(ShellEnvironment::Tools tool, platform::Shell &shell) {
  std::vector<std::string> argv = ShellEnvironment::ProbeCommand(tool);
  shell.SetEnvironment("PATH", ToolSearchPath());
  // When nothing is found the bare name stays, and starting it is left to Execute, whose
  // IOException the callers turn into NotFound.
  if (const std::string found = FindShellProgram(argv[0]); !found.empty())
    argv[0] = found;
  return argv;
}

ShellEnvironment::ProbeAnswer AnswerOf(ShellEnvironment::Tools tool, const platform::Shell &s) {
  ShellEnvironment::ProbeAnswer a;
  a.Tool = tool;
  // Tested first, so output cut short by the time-out is never read as a version; ExitCode stays
  // -1 and Text empty. A command that ended counts as Answered whatever its exit code.
  if (s.TimedOut()) {
    a.Outcome = ShellEnvironment::ProbeAnswer::Outcomes::NoAnswer;
    return a;
  }
  a.Outcome = ShellEnvironment::ProbeAnswer::Outcomes::Answered;
  a.ExitCode = s.ExitCode();
  a.Text = ShellEnvironment::VersionText(tool, s.Result());
  return a;
}

} // namespace

ShellEnvironment::ProbeAnswer ShellEnvironment::Probe(Tools tool) {
  platform::Shell s;
  s.SetTimeout(probeTimeoutMs_);
  try {
    s.Execute(LocatedCommand(tool, s), platform::ExecuteMode::Synchronous);
  } catch (const platform::IOException &) {
    return {tool, ProbeAnswer::Outcomes::NotFound, -1, ""};
  }
  return AnswerOf(tool, s);
}

void ShellEnvironment::StartProbes(const std::vector<Tools> &tools,
                                   std::function<void(const ProbeAnswer &)> answered) {
  // Must come before the token is copied below: StopProbes replaces generation_, and a copy taken
  // earlier would be expired at once.
  StopProbes();
  answered_ = std::move(answered);
  // Set to the full count before anything starts, so ProbesRunning is true as soon as this
  // returns. An empty list gives 0 and the handler is never called.
  pending_ = tools.size();
  probeTools_ = tools;
  for (size_t slot = 0; slot < tools.size(); ++slot) {
    probes_.push_back(std::make_unique<platform::Shell>());
    probes_.back()->SetTimeout(probeTimeoutMs_);
  }
  std::weak_ptr<int> generation = generation_;
  platform::Runtime::Post([this, generation] {
    if (!generation.expired())
      StartProbe(0);
  });
}

void ShellEnvironment::StartProbe(size_t slot) {
  if (slot >= probes_.size())
    return;
  std::weak_ptr<int> generation = generation_;
  const Tools tool = probeTools_[slot];
  platform::Shell *s = probes_[slot].get();
  // Answers are told from a main-loop turn of their own, never from inside the shell's event
  // nor while the probes are being started, so a handler may end the probes.
  auto tell = [this, generation](ProbeAnswer answer) {
    platform::Runtime::Post([this, generation, answer] {
      if (!generation.expired())
        Answered(answer);
    });
  };
  // Set before Execute, so that a command which ends quickly still finds its handler.
  s->Completed = [tell, tool, s] { tell(AnswerOf(tool, *s)); };
  try {
    s->Execute(LocatedCommand(tool, *s), platform::ExecuteMode::Asynchronous);
  } catch (const platform::IOException &) {
    tell({tool, ProbeAnswer::Outcomes::NotFound, -1, ""});
  }
  // One start per loop turn: starting a program costs a fork, and all of them in a row would
  // hold the loop that long.
  platform::Runtime::Post([this, generation, slot] {
    if (!generation.expired())
      StartProbe(slot + 1);
  });
}

void ShellEnvironment::Answered(const ProbeAnswer &answer) {
  // Counted down before the handler runs, so a handler that asks ProbesRunning on the last answer
  // gets false.
  if (pending_ > 0)
    --pending_;
  if (answered_)
    answered_(answer);
}

bool ShellEnvironment::ProbesRunning() const {
  return pending_ > 0;
}

// generation_ is the token's one strong owner, so replacing it expires the weak copies in posted
// calls. Destroying the object does the same, which is why they test the token before touching
// this.
void ShellEnvironment::StopProbes() {
  probes_.clear(); // each shell ends its command
  pending_ = 0;
  answered_ = nullptr;
  generation_ = std::make_shared<int>(0); // answers already posted are dropped
}

// This and the forms below block until the tool ends or times out. An empty text may mean absent,
// timed out or silent; Probe tells these apart.
std::string ShellEnvironment::JavacVersion(bool) {
  return Probe(Tools::Javac).Text;
}
std::string ShellEnvironment::CordovaVersion(bool) {
  return Probe(Tools::Cordova).Text;
}
std::string ShellEnvironment::AndroidEmulatorVersion(bool) {
  return Probe(Tools::AndroidEmulator).Text;
}
std::string ShellEnvironment::AndroidSDKManagerVersion(bool) {
  return Probe(Tools::AndroidSDKManager).Text;
}
std::string ShellEnvironment::XcodeVersion(bool) {
  return Probe(Tools::Xcode).Text;
}
std::string ShellEnvironment::NodeJSVersion(bool) {
  return Probe(Tools::NodeJS).Text;
}
std::string ShellEnvironment::NPMVersion(bool) {
  return Probe(Tools::NPM).Text;
}
std::string ShellEnvironment::GradleVersion(bool) {
  return Probe(Tools::Gradle).Text;
}

bool ShellEnvironment::DefaultAndroidPathExists() {
  return false;
}
bool ShellEnvironment::DefaultJavaSDKPath(const platform::FolderItem &) {
  return false;
}
bool ShellEnvironment::DefaultAndroidStudioPathExists() {
  return false;
}

platform::FolderItem ShellEnvironment::DefaultAndroidSDKFolder() {
  return platform::SpecialFolder::Home().Child("Android").Child("Sdk");
}
