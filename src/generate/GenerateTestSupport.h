#pragma once
// Fixtures of the generator's tests: a small project with views, assets and libraries, a plain
// square icon, reading files back, and running outside checkers (node) with argument lists.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "project/ProjectModel.h"
#include "project/ProjectViews.h"

namespace gentest {

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs argv (no shell); the exit status, or -1 when it could not start.
inline int Run(const std::vector<std::string> &argv, std::string *output = nullptr) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0)
    return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], 1);
    ::dup2(pipeFd[1], 2);
    ::close(pipeFd[0]);
    std::vector<char *> args;
    for (const auto &a : argv)
      args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (output)
    *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `node --check` on a script text; "" when it parses, else node's complaint.
inline std::string NodeCheck(const std::string &folder, const std::string &script,
                             const std::string &name = "check.js") {
  const std::string path = folder + "/" + name;
  WriteFile(path, script);
  std::string out;
  int rc = Run({"node", "--check", path}, &out);
  return rc == 0 ? std::string() : (out.empty() ? "node failed" : out);
}

inline std::shared_ptr<platform::Picture> SquareIcon(int side = 64) {
  auto icon = platform::Picture::Create(side, side);
  icon->Graphics().SetDrawingColor(platform::Color(200, 40, 40));
  icon->Graphics().FillRectangle(0, 0, side, side);
  return icon;
}

inline std::shared_ptr<platform::Picture> FilledPicture(int w, int h) {
  auto p = platform::Picture::Create(w, h);
  p->Graphics().SetDrawingColor(platform::Color(20, 120, 220));
  p->Graphics().FillRectangle(0, 0, w, h);
  return p;
}

// Three views (one inside a template with both marker forms, one bare, one in a template
// without "{{content}}"), three assets and two libraries.
struct FixtureProject {
  ProjectViews Views;
  std::vector<AssetRow> Assets;
  WebAppSources Sources;
  WebAppSettings Settings;

  FixtureProject() {
    Views.lstViews = {{"Home", nullptr, "<div id=\"$name\" class=\"page\">{{content}}</div>"},
                      {"About", nullptr, ""},
                      {"Legal", nullptr, "<footer>$name</footer>"}};
    Views.UserViews["Home_Code"] =
        "<h1><!--AppName--></h1><p>v<!-- appversion --></p><!--ForceAndroid-->";
    Views.UserViews["Home_Scripts"] = "function hello() { console.log('hi'); }";
    Views.UserViews["Home_CSS"] = ".page { color: red; }";
    Views.UserViews["About_Code"] = "<p>About $name</p><img src=\"assets/logo.png\">";
    Views.UserViews["About_CSS"] = "p { margin: 0; }";
    Views.UserViews["Legal_Code"] = "<p>never shown</p>";
    std::string bytes;
    for (int i = 0; i < 256; ++i)
      bytes += static_cast<char>(i);
    Assets = {{"logo.png", FilledPicture(4, 4)->ToData(), nullptr},
              {"data.bin", bytes, nullptr},
              {"notes.txt", "plain notes\n", nullptr}};
    Sources.Assets = &Assets;
    Sources.Libraries = {"<script src=\"https://cdn.example.org/lib/a.js\"></script>",
                         "<link rel=\"stylesheet\" href=\"https://cdn.example.org/lib/a.css\">"};
    Settings.ApplicationName = "Fixture App";
    Settings.txtAppName = "Fixture App";
    Settings.ApplicationTitle = "Fixture Title";
    Settings.ApplicationDescription = "First line\nsecond line";
    Settings.txtAppVersion = "2.1.0";
    Settings.AppIcon = SquareIcon();
  }
};

} // namespace gentest
