// The typical request of a new user, from the first start to a second start: a project made,
// its markup, script and CSS typed, a clip and a colour inserted, a library
// ticked, the development server started and read, the project saved; then the studio started
// again in the same home and the project opened: every part of the view and every setting is
// back. The server's port is the product's own (8090): these tests take it alone.
#include "studio/StudioTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <map>

#include "canvas/QRVAdvancedCanvas.h"
#include "editor/control/CodeEditField.h"
#include "generate/WebAppGenerator.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "widgets/QRVLibraryListbox.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// The whole answer of a plain GET of path from the local port, read on a thread of its own
// (the server answers from the studio's main loop).
std::future<std::string> Get(int port, const std::string &path) {
  return std::async(std::launch::async, [port, path] {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
      const std::string request =
          "GET " + path + " HTTP/1.0\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
      if (::send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buf[4096];
        for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;)
          answer.append(buf, static_cast<size_t>(n));
      }
    }
    if (s >= 0)
      ::close(s);
    return answer;
  });
}

// The code part tabs: markup, script, CSS, a third of the strip each.
Step ShowPart(int part, const std::string &flag) {
  return {"code part " + flag, {}, [part, flag] {
            auto w = MainWindow();
            pt::ScreenClick(*w->CodeView, w->CodeView->Width() * (2 * part + 1) / 6,
                            w->CodeView->Height() / 2);
            EXPECT_EQ(w->CodeTypeFlag, flag);
            Drawn(*w);
          }};
}

// Types text at the end of the editor once it is on screen, then waits for marker to show in it.
std::vector<Step> TypeInEditor(const std::string &text, const std::string &marker) {
  return {{"the editor for " + marker,
           [] {
             auto w = MainWindow();
             return pt::IsOnScreen(*w->txtCode);
           },
           [text] {
             auto w = MainWindow();
             w->BringToFront();
             Drawn(*w);
             ClickMiddle(*w->txtCode);
             pt::WaitUntil([&] { return w->txtCode->HasFocus(); }, 5000);
             Drawn(*w);
             pt::ScreenKey("End", "ctrl");
             pt::ScreenType(text);
           }},
          {"typed: " + marker,
           [marker] { return MainWindow()->txtCode->Text().find(marker) != std::string::npos; },
           {}}};
}

// Double-clicks the row and waits for the editor to change.
std::vector<Step> InsertFrom(std::function<platform::ListBox &()> list, std::string row,
                             std::string *before) {
  return {
      {"the row " + row, [list, row] { return RowInView(list(), row); },
       [list, row, before] {
         *before = MainWindow()->txtCode->Text();
         ClickRow(list(), RowNamed(list(), row), 2);
       }},
      {"inserted from " + row, [before] { return MainWindow()->txtCode->Text() != *before; }, {}}};
}

std::vector<std::string> TickedLibraries(platform::ListBox &list) {
  std::vector<std::string> ticked;
  for (int row = 0; row < list.RowCount(); ++row)
    if (list.CellCheckBoxValueAt(row, 0))
      ticked.push_back(list.CellTextAt(row, 1));
  return ticked;
}

TEST(TypicalRequest, MadeTypedServedSavedAndOpenedAgainAfterARestart) {
  testing::IsolatedHome home;
  testing::TempFolder dir;
  // The desktop's opener takes this as the browser: publishing opens none here.
  testing::ScopedEnv browser("BROWSER", "true");
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  std::string before, served;
  std::future<std::string> answer;
  platform::CIMap<std::string> views;
  std::map<std::string, std::string> settings;
  std::vector<std::string> libraries;
  auto clips = []() -> platform::ListBox & { return *MainWindow()->QRVLibraryListbox1; };
  auto colours = []() -> platform::ListBox & { return *MainWindow()->lstUserColors; };

  std::vector<Step> first;
  auto add = [&](std::vector<Step> more) { first.insert(first.end(), more.begin(), more.end()); };
  add(TypeInEditor("<h1 id=\"shop\">Zentavo Demo Shop</h1>\n", "Zentavo Demo Shop"));
  add({ShowPart(1, "_Scripts")});
  add(TypeInEditor("function greet() { return 42; }\n", "greet"));
  add({ShowPart(2, "_CSS")});
  add(TypeInEditor("#shop { color: #c0392b; }\n", "#c0392b"));
  add({ShowPart(0, "_Code"), {"the editor's end", {}, [] { pt::ScreenKey("End", "ctrl"); }}});
  add({ShowResourcesPage(2)});
  add(InsertFrom(clips, "Camera picture", &before));
  add({ShowResourcesPage(1)});
  add(InsertFrom(colours, "", &before)); // the first colour
  add({ShowResourcesPage(3),
       {"a library ticked", [] { return RowInView(*MainWindow()->lstLibraries, "chartjs"); },
        [] {
          auto &list = *MainWindow()->lstLibraries;
          const int row = RowNamed(list, "chartjs");
          int x, y;
          ASSERT_TRUE(RowPoint(list, row, x, y));
          pt::ScreenClick(list, list.ColumnWidthAt(0) / 2, y);
          EXPECT_TRUE(list.CellCheckBoxValueAt(row, 0));
        }},
       {"the server's pop-over", {}, [] { ClickMiddle(*MainWindow()->cServerState); }},
       {"the server started", [] { return pt::IsOnScreen(*MainWindow()->cStartStop); },
        [] { ClickMiddle(*MainWindow()->cStartStop); }},
       // "Run in the browser": the app is written into the served folder (no browser is found
       // here to show it).
       {"the app published", [] { return MainWindow()->cLoadFromLocalServer->Enabled(); },
        [] { ClickMiddle(*MainWindow()->cLoadFromLocalServer); }},
       {"the app in the served folder",
        [] { return MainWindow()->Generator->HTDocs().Child("index.html").Exists(); },
        [&] { answer = Get(8090, "/"); }},
       {"the served page",
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        [&] {
          served = answer.get();
          EXPECT_NE(served.find("200 OK"), std::string::npos) << served.substr(0, 200);
          EXPECT_NE(served.find("Zentavo Demo Shop"), std::string::npos) << served;
        }},
       {"the save dialog",
        {},
        [&] {
          pt::AnswerRealDialog("Save", file);
          pt::ScreenKey("s", "ctrl");
        }},
       {"the saved project",
        [&] { return platform::FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
        [&] {
          auto w = MainWindow();
          views = w->UserViews();
          settings = SettingsShown(*w);
          libraries = TickedLibraries(*w->lstLibraries);
        }}});
  ASSERT_TRUE(RunStudio(Then(NewProjectSteps(), first), &home));
  ASSERT_NE(views["index.html_Code"].find("Zentavo Demo Shop"), std::string::npos);
  EXPECT_NE(views["index.html_Scripts"].find("function greet()"), std::string::npos);
  EXPECT_NE(views["index.html_CSS"].find("#shop { color: #c0392b; }"), std::string::npos);
  EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(),
                          [](const std::string &l) { return l.rfind("chartjs", 0) == 0; }));

  // The second start remembers the language; its welcome window opens the saved file.
  std::vector<Step> second = {
      {"the welcome window", [] { return ShownWindow("Welcome to Zentavo Studio") != nullptr; },
       [&] {
         pt::AnswerRealDialog("Open", file);
         ClickMiddle(*winNewProjectInstance()->pbOpenProject);
       }},
      {"the project opened",
       [] {
         auto w = MainWindow();
         return w && !ShownWindow("Welcome to Zentavo Studio") && !w->LoadingApp() &&
                w->lstViews->RowCount() == 1;
       },
       [&] {
         auto w = MainWindow();
         for (const char *part : {"_Code", "_Scripts", "_CSS"})
           EXPECT_EQ(w->UserViews()["index.html" + std::string(part)],
                     views["index.html" + std::string(part)])
               << part;
         EXPECT_EQ(w->lstViews->CellTextAt(0, 0), "index.html");
         EXPECT_EQ(SettingsShown(*w), settings);
         EXPECT_EQ(TickedLibraries(*w->lstLibraries), libraries);
         // The editor shows the markup part of the view.
         EXPECT_EQ(w->txtCode->Text(), views["index.html_Code"]);
       }},
  };
  EXPECT_TRUE(RunStudio(second, &home));
}

} // namespace
