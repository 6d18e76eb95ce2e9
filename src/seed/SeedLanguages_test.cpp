// The eleven translations of the seed's English texts: read back by the localisation engine with
// the English keys and placeholders, and shown in every window without a caption cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chrome/SplashLoader.h"
#include "localization/LocalizationFiles.h"
#include "platform/core/Text.h"
#include "platform/gui/CutTexts.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/BinaryStream.h"
#include "platform/script/ScriptEngine.h"
#include "platform/sys/Runtime.h"
#include "seed/EveryWindow.h"
#include "seed/SeedCheck.h"

using platform::FolderItem;

namespace {

FolderItem Localization() {
  return FolderItem(ZS_SOURCE_DIR)
      .Child("resources")
      .Child("zentavo-framework")
      .Child("localization");
}

std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  for (const std::string &line : LocalizationFiles::SplitLines(
           platform::ReadFileBytes(Localization().Child("languages.txt"))))
    if (line.find('|') != std::string::npos)
      codes.push_back(line.substr(line.find('|') + 1));
  return codes;
}

// A file's texts as the engine reads them, by a key naming each text once (a controls file's
// call and reference, counted where a list's rows share one reference; a strings key; a menu
// item), in file order.
using Texts = std::vector<std::pair<std::string, std::string>>;

Texts ReadBack(const std::string &name, const std::string &content, std::string &error) {
  Texts texts;
  std::map<std::string, int> seen;
  auto add = [&](const std::string &key, const std::string &text) {
    int n = ++seen[platform::Lowercase(key)];
    texts.emplace_back(n == 1 ? key : key + " #" + std::to_string(n), text);
  };
  if (name.ends_with(".controls.loc")) {
    platform::ScriptEngine engine;
    engine.SetSource(content);
    engine.CompilerError = [&](const platform::ScriptLocation &at, platform::ScriptErrorCode,
                               const std::map<std::string, std::string> &) {
      error = "line " + std::to_string(at.Line) + " does not compile: " + at.LineText;
      return true;
    };
    if (!engine.Compile())
      return texts;
    for (const platform::ScriptCall &call : engine.Calls())
      add(std::string(call.Method == platform::ScriptCall::Kind::ToolTip ? "Tooltip " : "") +
              call.Reference,
          call.Text);
  } else if (name.ends_with(".menu.loc")) {
    for (const std::string &line : LocalizationFiles::SplitLines(content)) {
      std::string item, caption;
      if (LocalizationFiles::ParseMenuLine(line, item, caption))
        add(item, caption);
    }
  } else {
    // A map: its order is the keys', not the file's, on both sides.
    for (const auto &[key, text] : LocalizationFiles::ReadStrings(content))
      add(key, text);
  }
  return texts;
}

// What a translation must carry over from the English text unchanged: its line breaks and tabs
// (as escapes or as read), the blank before or after it that joins it to a name or number, the
// doubled "&" that shows one, the help mark and the dots of a caption that opens a dialog.
std::string Placeholders(const std::string &text) {
  auto count = [&](const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return std::to_string(n);
  };
  return "breaks " + count("\\n") + "+" + count("\n") + ", tabs " + count("\\t") + "+" +
         count("\t") + ", lead " + (text.starts_with(" ") ? "yes" : "no") + ", tail " +
         (text.ends_with(" ") ? "yes" : "no") + ", && " + count("&&") + ", ❓ " + count("❓") +
         ", ... " + (text.ends_with("...") ? "yes" : "no");
}

// The letter a menu caption underlines: "&x" that is not "&&".
int Accelerators(const std::string &caption) {
  int n = 0;
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&')
      continue;
    if (caption[i + 1] == '&')
      ++i;
    else if (caption[i + 1] != ' ')
      ++n;
  }
  return n;
}

} // namespace

TEST(SeedLanguages, EveryLanguageReadsBackWithTheEnglishKeysAndPlaceholders) {
  std::vector<std::string> codes = Languages();
  ASSERT_EQ(codes.size(), 12u);
  ASSERT_EQ(codes[0], "en-us");
  std::vector<std::string> files;
  for (const FolderItem &f : Localization().Child("en-us").Children())
    if (f.Name().ends_with(".loc"))
      files.push_back(f.Name());
  ASSERT_GE(files.size(), 40u);
  for (const std::string &code : codes) {
    if (code == "en-us")
      continue;
    for (const std::string &name : files) {
      SCOPED_TRACE(code + "/" + name);
      std::string error;
      Texts english =
          ReadBack(name, platform::ReadFileBytes(Localization().Child("en-us").Child(name)), error);
      ASSERT_EQ(error, "");
      FolderItem file = Localization().Child(code).Child(name);
      ASSERT_TRUE(file.Exists());
      Texts translated = ReadBack(name, platform::ReadFileBytes(file), error);
      EXPECT_EQ(error, "");
      ASSERT_EQ(translated.size(), english.size());
      for (size_t i = 0; i < english.size(); ++i) {
        const auto &[key, text] = translated[i];
        ASSERT_EQ(key, english[i].first);
        EXPECT_EQ(Placeholders(text), Placeholders(english[i].second))
            << key << ": \"" << text << "\" against \"" << english[i].second << "\"";
        if (name.ends_with(".menu.loc") && text != "-") {
          EXPECT_EQ(Accelerators(text), Accelerators(english[i].second))
              << key << ": \"" << text << "\"";
        }
        // Rows the program reads back as values stay as they are.
        std::string control = key.substr(0, key.find(" #"));
        if (seed::SeedCheck::DataTexts().count(name + " Localize " + control)) {
          EXPECT_EQ(text, english[i].second) << key;
        }
      }
    }
  }
}

namespace {

// The tool windows' fixture over a data folder that holds the shipped language files.
class WindowsInEachLanguage : public EveryWindowTest,
                              public ::testing::WithParamInterface<std::string> {
protected:
  void SetUp() override {
    EveryWindowTest::SetUp();
    if (IsSkipped())
      return;
    FolderItem target = dir.Child("Documents").Child("zentavo-framework").Child("localization");
    target.RemoveRecursive();
    Localization().CopyTo(target);
    app->SetLanguage(GetParam());
  }
};

// The engine appends a key it does not find to the language's file, with its English text: the
// files of the data folder that differ from the shipped ones name the keys the code asked for
// that the seed lacks.
std::string AppendedKeys(const FolderItem &data, const std::string &code) {
  std::string changed;
  for (const FolderItem &shipped : Localization().Child(code).Children()) {
    const std::string before = platform::ReadFileBytes(shipped);
    const std::string after = platform::ReadFileBytes(data.Child(code).Child(shipped.Name()));
    if (after != before)
      changed += "\n  " + code + "/" + shipped.Name() + ": " +
                 (after.size() > before.size() ? after.substr(before.size()) : after);
  }
  return changed;
}

// The text a shipped strings file gives key, or "".
std::string ShippedText(const std::string &code, const std::string &file, const std::string &key) {
  for (const std::string &line : LocalizationFiles::SplitLines(
           platform::ReadFileBytes(Localization().Child(code).Child(file))))
    if (line.rfind(key + "=\"", 0) == 0 && line.size() > key.size() + 2)
      return line.substr(key.size() + 2, line.size() - key.size() - 3);
  return {};
}

// The pages of a page panel, each shown with the pages above it that hold the panel.
void ShowPage(const std::shared_ptr<platform::DesktopUIControl> &control) {
  std::shared_ptr<platform::DesktopUIControl> child = control;
  for (auto parent = control->Parent(); parent; child = parent, parent = parent->Parent())
    if (auto panel = std::dynamic_pointer_cast<platform::PagePanel>(parent))
      panel->SetSelectedPanelIndex(child->PanelIndex());
}

// Every English text of the seed, a pop-up's rows one by one: a caption that is cut with its
// English text is cut in English too, a matter of the layout rather than of a translation.
const std::set<std::string> &EnglishTexts() {
  static const std::set<std::string> texts = [] {
    std::set<std::string> all;
    for (const FolderItem &f : Localization().Child("en-us").Children()) {
      std::string error;
      for (const auto &[key, text] : ReadBack(f.Name(), platform::ReadFileBytes(f), error))
        for (const std::string &row :
             LocalizationFiles::SplitLines(LocalizationFiles::UnescapeLineEnds(text)))
          all.insert(row);
    }
    return all;
  }();
  return texts;
}

// The cut captions of a window on screen, page by page of every page panel in it; in a
// translation, but those whose text is the English one (the English run measures them).
std::set<std::string> CutOnEveryPage(platform::DesktopWindow &window, bool english) {
  std::set<std::string> cut;
  auto look = [&] {
    platform::testing::ProcessEvents();
    for (const std::string &c : platform::testing::CutTexts(window)) {
      std::string text = c.substr(1, c.find("\": ") - 1);
      if (english || !EnglishTexts().count(text))
        cut.insert(c);
    }
  };
  look();
  for (const auto &control : window.Controls()) {
    auto panel = std::dynamic_pointer_cast<platform::PagePanel>(control);
    if (!panel)
      continue;
    ShowPage(panel);
    for (int page = 0; page < panel->PanelCount(); ++page) {
      panel->SetSelectedPanelIndex(page);
      look();
    }
  }
  return cut;
}

} // namespace

TEST_P(WindowsInEachLanguage, NoCaptionIsCutInAnyWindow) {
  winSplash::Loader = [](class winSplash &) {};
  std::vector<std::shared_ptr<platform::DesktopWindow>> windows;
  auto main = ForEveryWindow([&](const std::shared_ptr<platform::DesktopWindow> &window) {
    window->Show();
    windows.push_back(window);
  });
  main->Show();
  windows.insert(windows.begin(), main);
  // The console pane starts hidden: its bar is measured shown, as its button shows it.
  if (auto console = main->Find<platform::DesktopUIControl>("bDebug"))
    platform::testing::Click(*console, 8, 8);
  for (const auto &window : windows) {
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, window->Width(), window->Height()))
        << window->Title();
    std::set<std::string> cut = CutOnEveryPage(*window, GetParam() == "en-us");
    std::string listed;
    for (const std::string &c : cut)
      listed += "\n  " + c;
    EXPECT_TRUE(cut.empty()) << window->Title() << ":" << listed;
    if (const char *shots = std::getenv("ZS_LANGUAGE_SHOTS")) {
      if (auto shot = platform::testing::WindowShot(*window))
        shot->Save(FolderItem(shots).Child(GetParam() + "-" + platform::Lowercase(window->Title()) +
                                           ".png"));
    }
  }
  // The texts are the language's: the main window's Edit menu is not the English one.
  ASSERT_TRUE(main->MenuBar() && main->MenuBar()->Child("EditMenu"));
  if (GetParam() != "en-us") {
    EXPECT_NE(main->MenuBar()->Child("EditMenu")->Text(), "&Edit");
  }
  windows.clear();
  if (auto debug = winDebug::Existing())
    debug->Close();
  EXPECT_EQ(AppendedKeys(dir.Child("Documents").Child("zentavo-framework").Child("localization"),
                         GetParam()),
            "");
}

// The splash's steps are told in the chosen language: each of their keys (made in the code from a
// stem and the step's number) is in every language's file, so the first start adds no English
// line to the chosen language's files.
TEST_P(WindowsInEachLanguage, TheSplashTellsItsStepsInTheLanguageAndAsksForNoMissingKey) {
  winSplash::Loader = nullptr;
  SplashLoader::Steps() = {};
  std::map<int, std::string> told;
  std::shared_ptr<class winSplash> splash = std::make_shared<class winSplash>();
  const char *shots = std::getenv("ZS_LANGUAGE_SHOTS");
  SplashLoader::StepTimed = [&](int step, double) {
    told[step] = splash->lblStatus->Text();
    if (shots && step == 6) {
      ::testing::RunLoopFor(200); // the splash draws its status line
      if (auto shot = platform::testing::WindowShot(*splash))
        shot->Save(FolderItem(shots).Child(GetParam() + "-splash.png"));
    }
  };
  splash->Show();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return told.count(9) != 0; }, 60000));
  SplashLoader::StepTimed = nullptr;
  told[10] = splash->StepText(10);
  for (int step = 1; step <= 10; ++step) {
    const std::string key = "SplashStep" + std::to_string(step);
    const std::string text = ShippedText(GetParam(), "splash.strings.loc", key);
    EXPECT_NE(text, "") << key;
    EXPECT_EQ(told[step], text) << key;
    if (GetParam() != "en-us") {
      EXPECT_NE(text, ShippedText("en-us", "splash.strings.loc", key)) << key;
    }
  }
  splash->Close();
  platform::testing::ProcessEvents();
  // A splash closed before its end asks for the end of a run that the test does not run.
  if (platform::Runtime::QuitRequested())
    platform::Runtime::Run();
  EXPECT_EQ(AppendedKeys(dir.Child("Documents").Child("zentavo-framework").Child("localization"),
                         GetParam()),
            "");
}

INSTANTIATE_TEST_SUITE_P(Seed, WindowsInEachLanguage, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });
