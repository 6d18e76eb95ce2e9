#pragma once
// What the signing tests share: a private home and data folder, stub tools on the search path,
// message boxes answered and recorded, failures that reach the last-resort handler caught, and
// real key stores made with keytool.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "signing/SigningSettings.h"
#include "testing/TestSupport.h"

namespace signing_testing {

// The whole file; "" when it cannot be read (a process's /proc entry may vanish meanwhile).
inline std::string ReadFile(const platform::FolderItem &f) {
  try {
    std::ifstream in(f.NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception &) {
    return {};
  }
}

inline void WriteFile(const platform::FolderItem &f, const std::string &text) {
  f.Parent().CreateFolderRecursive();
  std::ofstream(f.NativePath(), std::ios::binary) << text;
}

// Every file under folder (recursively) whose bytes contain needle.
inline std::vector<std::string> FilesHolding(const platform::FolderItem &folder,
                                             const std::string &needle) {
  std::vector<std::string> found;
  if (!folder.Exists())
    return found;
  for (const auto &child : folder.Children()) {
    if (child.IsAlias())
      continue;
    if (child.IsFolder()) {
      for (auto &f : FilesHolding(child, needle))
        found.push_back(f);
    } else if (ReadFile(child).find(needle) != std::string::npos) {
      found.push_back(child.NativePath());
    }
  }
  return found;
}

// A recording of arguments, one after another, each ended by a NUL.
inline std::vector<std::string> SplitAtNul(const std::string &recorded) {
  std::vector<std::string> args;
  for (size_t at = 0; at < recorded.size();) {
    size_t end = recorded.find('\0', at);
    args.push_back(recorded.substr(at, end - at));
    at = end + 1;
  }
  return args;
}

// The command lines of all processes that hold needle (arguments joined by blanks).
inline std::vector<std::string> CommandLinesHolding(const std::string &needle) {
  std::vector<std::string> found;
  for (const auto &proc : platform::FolderItem("/proc").Children()) {
    const std::string name = proc.Name();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string cmd = ReadFile(proc.Child("cmdline"));
    for (char &c : cmd)
      if (c == '\0')
        c = ' ';
    if (cmd.find(needle) != std::string::npos)
      found.push_back(name + ": " + cmd);
  }
  return found;
}

// A control of a window's table: its name (in creation order), kind, place and parent.
inline void ExpectPlaced(const platform::DesktopUIControl &c, const std::string &name,
                         const std::string &kind, const platform::Rect &bounds,
                         const std::string &parent) {
  EXPECT_EQ(c.Name(), name) << "creation order";
  EXPECT_EQ(c.ClassName(), kind);
  EXPECT_EQ(c.Bounds(), bounds);
  EXPECT_EQ(c.Parent() ? c.Parent()->Name() : "", parent);
}

// The window as shown: its top-level controls drawn over the theme's window fill, saved as
// <name>.png in $ZS_SHOTS when that is set (for looking at the windows).
inline std::shared_ptr<platform::Picture> Screenshot(platform::DesktopWindow &window,
                                                     const std::string &name) {
  auto pic = std::make_shared<platform::Picture>(window.Width(), window.Height());
  pic->Graphics().SetDrawingColor(platform::SystemFillColor());
  pic->Graphics().FillRectangle(0, 0, window.Width(), window.Height());
  for (const auto &c : window.Controls())
    if (!c->Parent() && c->Visible())
      c->DrawInto(*pic, c->Left(), c->Top());
  if (const char *dir = std::getenv("ZS_SHOTS"))
    pic->Save(platform::FolderItem(dir).Child(name + ".png"));
  return pic;
}

class SigningFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    ForgetMessages();
    platform::Runtime::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const platform::RuntimeException &r) {
        unhandled.push_back(r.Message());
      } catch (const std::exception &x) {
        unhandled.push_back(x.what());
      } catch (...) {
        unhandled.push_back("?");
      }
      return true;
    });
    if (const char *p = std::getenv("PATH"); p && OriginalPath().empty())
      OriginalPath() = p;
    data.Child("localization").Child("en-us").CreateFolderRecursive();
    stubs.CreateFolderRecursive();
    SigningSettings::SetDataFolder(data);
  }
  void TearDown() override {
    SigningSettings::Reset();
    platform::ScriptedAnswers::Reset();
    platform::Runtime::SetUnhandledExceptionHandler(nullptr);
    platform::testing::ProcessEvents();
    EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  }

  // An executable script on the search path (ahead of the real tools) for the rest of the test.
  void Stub(const std::string &name, const std::string &body) {
    platform::FolderItem f = stubs.Child(name);
    WriteFile(f, "#!/bin/bash\n" + body + "\n");
    ::chmod(f.NativePath().c_str(), 0755);
    if (!path) {
      const char *old = std::getenv("PATH");
      path = std::make_unique<::testing::ScopedEnv>("PATH", stubs.NativePath() + ":" +
                                                                (old ? old : "/usr/bin:/bin"));
    }
  }

  // A stub tool that records its arguments in <tool>.argv and both password variables and its
  // folder in <tool>.env ("store|key|folder", "unset" for a missing variable), then runs then.
  void Recording(const std::string &tool, const std::string &then) {
    Stub(tool, "printf '%s\\0' \"$@\" > \"" + home.Item().Child(tool + ".argv").NativePath() +
                   "\"\nprintf '%s|%s|%s' \"${ZS_STORE_PASSWORD-unset}\" "
                   "\"${ZS_KEY_PASSWORD-unset}\" \"$PWD\" > \"" +
                   home.Item().Child(tool + ".env").NativePath() + "\"\n" + then);
  }
  std::vector<std::string> RecordedArgs(const std::string &tool) const {
    return SplitAtNul(ReadFile(home.Item().Child(tool + ".argv")));
  }
  std::string RecordedEnvironment(const std::string &tool) const {
    return ReadFile(home.Item().Child(tool + ".env"));
  }

  // The texts of the message boxes shown so far.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto &q : platform::ScriptedAnswers::Asked())
      if (q.Kind == platform::AskedQuestion::Kinds::MessageBox)
        texts.push_back(q.Message);
    return texts;
  }
  static std::string LastMessage() {
    auto m = Messages();
    return m.empty() ? std::string("(none)") : m.back();
  }
  // Message boxes are answered and recorded; any other question must be queued by the test.
  static void ForgetMessages() {
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetResponder([](const platform::AskedQuestion &q) {
      if (q.Kind != platform::AskedQuestion::Kinds::MessageBox)
        throw platform::UnsupportedOperationException("no scripted answer for a dialog");
      return platform::ScriptedAnswers::Answer{};
    });
  }

  // The search path before any stub was put in front of it.
  static std::string &OriginalPath() {
    static std::string path;
    return path;
  }
  // The real tool, whatever stubs the test has put on the search path.
  static std::string RealTool(const std::string &name) {
    for (const std::string &dir : platform::Split(OriginalPath(), ":"))
      if (!dir.empty() && platform::FolderItem(dir).Child(name).Exists())
        return platform::FolderItem(dir).Child(name).NativePath();
    return name;
  }

  // Makes a real PKCS12 key store with one key per alias, all under the one password.
  static void MakeKeyStore(const platform::FolderItem &file, const std::string &password,
                           const std::vector<std::string> &aliases) {
    for (const auto &alias : aliases) {
      platform::Shell sh;
      sh.SetEnvironment("LC_ALL", "C.UTF-8");
      sh.SetEnvironment("ZS_TEST_PW", password);
      sh.Execute({RealTool("keytool"), "-genkeypair", "-keyalg", "RSA", "-noprompt", "-alias",
                  alias, "-dname", "CN=Test", "-keystore", file.NativePath(), "-storepass:env",
                  "ZS_TEST_PW", "-keypass:env", "ZS_TEST_PW", "-validity", "30"});
      ASSERT_EQ(sh.ExitCode(), 0) << sh.Result();
    }
  }

  // What "keytool -list -v" says of a store.
  static std::string Listing(const platform::FolderItem &file, const std::string &password) {
    platform::Shell sh;
    sh.SetEnvironment("LC_ALL", "C.UTF-8");
    sh.SetEnvironment("ZS_TEST_PW", password);
    sh.Execute(
        {"keytool", "-list", "-v", "-keystore", file.NativePath(), "-storepass:env", "ZS_TEST_PW"});
    return sh.Result();
  }

  ::testing::IsolatedHome home;
  platform::FolderItem data = home.Item().Child("data");
  platform::FolderItem stubs = home.Item().Child("stubs");
  std::unique_ptr<::testing::ScopedEnv> path;
  std::vector<std::string> unhandled;
};

} // namespace signing_testing
