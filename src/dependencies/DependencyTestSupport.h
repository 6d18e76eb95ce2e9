#pragma once
// For the dependency tests: a private home whose desktop holds "setup", a PATH of stub tools
// that record how they were called, and the installer settings a test chooses.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dependencies/InstallerSettings.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "testing/TestSupport.h"

namespace deptest {

class StubTools {
public:
  // PATH holds the stubs first, then links to the few system tools the installers use (tar
  // and what it calls), so no real pkexec, apt-get or npm can ever be found.
  StubTools()
      : path_("PATH", bin_.Path() + ":" + system_.Path()), frontend_("DEBIAN_FRONTEND", nullptr) {
    for (const char *tool : {"env", "tar", "gzip", "xz", "sh", "sleep", "cat"})
      for (const char *dir : {"/usr/bin/", "/bin/"})
        if (::access((std::string(dir) + tool).c_str(), X_OK) == 0) {
          ::symlink((std::string(dir) + tool).c_str(), (system_.Path() + "/" + tool).c_str());
          break;
        }
  }

  // A tool that prints output verbatim (through a here-document), then exits with status;
  // before: shell lines run first.
  void Answering(const std::string &name, const std::string &output, int status = 0,
                 const std::string &before = "") {
    Write(name,
          before + "cat <<'ZS_END'\n" + output + "\nZS_END\nexit " + std::to_string(status) + "\n");
  }
  // A tool that records its name, its arguments (one per line) and DEBIAN_FRONTEND, then a
  // line "--", and exits with $ZS_STUB_EXIT (0 when unset) after printing "stub output".
  void Recording(const std::string &name) {
    Write(name, "{ printf '%s\\n' \"${0##*/}\"; for a in \"$@\"; do printf '%s\\n' "
                "\"$a\"; done; printf 'DEBIAN_FRONTEND=%s\\n--\\n' \"$DEBIAN_FRONTEND\"; } >> '" +
                    LogPath() + "'\necho stub output\nexit ${ZS_STUB_EXIT:-0}\n");
  }
  void Write(const std::string &name, const std::string &body) {
    const std::string file = bin_.Path() + "/" + name;
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), 0755);
  }
  void Remove(const std::string &name) { ::unlink((bin_.Path() + "/" + name).c_str()); }

  std::string LogPath() const { return bin_.Path() + "/calls.log"; }
  // Each recorded call: its words (the program's name first).
  std::vector<std::vector<std::string>> Calls() const {
    std::ifstream in(LogPath());
    std::vector<std::vector<std::string>> calls(1);
    std::string line;
    while (std::getline(in, line)) {
      if (line == "--")
        calls.emplace_back();
      else
        calls.back().push_back(line);
    }
    calls.pop_back();
    return calls;
  }

private:
  testing::TempFolder bin_, system_;
  testing::ScopedEnv path_, frontend_;
};

// The questions asked so far, as their texts.
inline std::vector<std::string> AskedTexts() {
  std::vector<std::string> texts;
  for (const auto &q : platform::ScriptedAnswers::Asked())
    texts.push_back(q.Message);
  return texts;
}

inline bool WasAsked(const std::string &text) {
  for (const auto &t : AskedTexts())
    if (t == text)
      return true;
  return false;
}

inline bool WasAskedStartingWith(const std::string &prefix) {
  for (const auto &t : AskedTexts())
    if (t.rfind(prefix, 0) == 0)
      return true;
  return false;
}

// Every message box is answered with its first button, every question with the caption given.
inline void AnswerEverything(const std::string &questionAnswer = "Yes") {
  platform::ScriptedAnswers::SetResponder([questionAnswer](const platform::AskedQuestion &q) {
    platform::ScriptedAnswers::Answer a;
    a.Kind = platform::ScriptedAnswers::Answer::Kinds::ButtonCaption;
    a.Text = q.Buttons.size() > 1 ? questionAnswer : (q.Buttons.empty() ? "OK" : q.Buttons[0]);
    return a;
  });
}

// With $ZS_SCREENSHOT_DIR set, paints the window's controls as they show now into
// "<dir>/<name>.png", to be looked at by hand.
inline void SaveScreenshot(platform::DesktopWindow &w, const std::string &name) {
  const char *dir = std::getenv("ZS_SCREENSHOT_DIR");
  if (!dir || !*dir)
    return;
  platform::testing::ProcessEvents();
  platform::Picture pic(w.Width(), w.Height());
  pic.Graphics().SetDrawingColor(platform::SystemFillColor());
  pic.Graphics().FillRectangle(0, 0, w.Width(), w.Height());
  for (const auto &c : w.Controls())
    if (!c->Parent() && c->Visible())
      c->DrawInto(pic, c->Left(), c->Top());
  pic.Save(platform::FolderItem(std::string(dir) + "/" + name + ".png"));
}

} // namespace deptest
