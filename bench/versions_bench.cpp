// links: versions app chrome widgets localization platform_gui platform_io platform_core testing_support
// The version-tracking window on a document of 1,000 versions x 50 notes (about 5 MB): open
// (parse and rows), save, selecting a version of 50 and of 5,000 notes, the six exporters, and
// a pointer move over a 1,000-row notes list with its repaint. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/FileTypes.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "testing/TestSupport.h"
#include "versions/ChangeLog.h"
#include "versions/winVersionTracking.h"

namespace {

// Writes the JSON by hand. The comma goes before an element and is left out for the first, so
// Document(2, 5000) gives versions 1.0.0 and 1.1.0 with 5,000 notes each and no trailing comma.
std::string Document(int versions, int notes) {
  std::ostringstream s;
  s << R"({"FileVersion":1,"SortDirection":0,"Versions":[)";
  for (int v = 0; v < versions; ++v) {
    s << (v ? "," : "") << R"({"sReleaseDate":"March 16, 2023","sVersion":"1.)" << v
      << R"(.0","Changes":[)";
    for (int n = 0; n < notes; ++n)
      s << (n ? "," : "") << R"({"sType":"Fixed","sNote":"Note )" << n
        << R"( of this version: a line of some length that a change log carries"})";
    s << "]}";
  }
  s << "]}";
  return s.str();
}

// One app and one window shared by the benchmarks below, so what one leaves in the window is what
// the next finds. dir is declared first and therefore destroyed last, after the window and app
// that use files in it.
struct Setup {
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app;
  platform::FolderItem file, big;
  std::shared_ptr<class winVersionTracking> window;

  Setup() {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    FileTypeGroup1::Initialize();
    // The documents folder is laid out before Event_Opening runs. The folder given as seed is not
    // created here, so the framework files under Documents are the ones written by these lines.
    platform::FolderItem fw = dir.Child("Documents").Child("zentavo-framework");
    fw.Child("localization").CreateFolderRecursive();
    std::ofstream(fw.Child("framework.version").NativePath()) << "1";
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetSeedFolder(dir.Child("none"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    file = dir.Child("big.vt");
    std::ofstream(file.NativePath()) << Document(1000, 50);
    big = dir.Child("one-big.vt");
    std::ofstream(big.NativePath()) << Document(2, 5000);
    // Answers a question with a button and the other fields at their defaults, so that a run does
    // not wait for a user.
    platform::ScriptedAnswers::SetResponder([](const platform::AskedQuestion &) {
      platform::ScriptedAnswers::Answer a;
      a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
      return a;
    });
    window = winVersionTracking();
    platform::testing::WaitForLayout(*window, 1024, 550);
    // BM_Save and BM_Export open nothing themselves. This gives them a document even when a filter
    // runs them alone.
    Open(file);
  }
  // The order matters: the changed mark of an earlier benchmark is dropped first, and the file is
  // queued before the open action that asks for it.
  void Open(const platform::FolderItem &f) {
    window->SetDirty(false);
    platform::ScriptedAnswers::QueueFile(f);
    window->_FileOpen_Action();
  }
};

// Built on the first call. The benchmarks call it ahead of their loops, which keeps the setup out
// of the measured time.
Setup &S() {
  static Setup s;
  return s;
}

void BM_Open(benchmark::State &state) {
  auto &s = S();
  for (auto _ : state)
    s.Open(s.file);
  state.counters["rows"] = s.window->lstVersions->RowCount();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state) {
  auto &s = S();
  for (auto _ : state)
    s.window->_FileSave_Action();
  state.counters["bytes"] = static_cast<double>(platform::FolderItem(s.file).Length());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The argument picks the document: 5000 opens the one with two large versions, 50 the usual one.
void BM_SelectVersion(benchmark::State &state) {
  auto &s = S();
  bool many = state.range(0) == 5000;
  s.Open(many ? s.big : s.file);
  int row = 0;
  for (auto _ : state) {
    s.window->lstVersions->SetSelectedRowIndex(row);
    // Alternates between rows 0 and 1, so each pass selects a row other than the current one. Both
    // documents have at least two versions.
    row = 1 - row;
  }
  state.counters["notes"] = s.window->lstTracker->RowCount();
  // Puts the usual document back, since the benchmarks that follow work on whatever is open.
  s.Open(s.file);
}
BENCHMARK(BM_SelectVersion)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State &state) {
  auto &s = S();
  // Done once ahead of the loop, so that only the export itself is timed.
  s.window->GatherToSave();
  auto format = static_cast<ChangeLog::Formats>(state.range(0));
  size_t size = 0;
  for (auto _ : state)
    size = ChangeLog::Export(format, s.window->Version).size();
  state.SetLabel(ChangeLog::Info(format).Name);
  state.counters["bytes"] = static_cast<double>(size);
}
// DenseRange includes both ends, so the values 0 to 5 give six runs, each cast to a format. A
// further format needs a wider range here.
BENCHMARK(BM_Export)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One pointer move over the 1,000 notes and the repaint it asks for.
void BM_PointerMoveRepaint(benchmark::State &state) {
  auto &s = S();
  auto &list = *s.window->lstTracker;
  s.window->lstVersions->SetSelectedRowIndex(0);
  // Tops up the list from what the selected version gave it: with 50 notes shown, i runs from 50
  // to 999 and adds 950 rows.
  for (int i = list.RowCount(); i < 1000; ++i)
    list.AddRow("Fixed", "note " + std::to_string(i));
  list.SetRowSelectedAt(3, true);
  platform::testing::WaitForRows(list);
  auto pic = std::make_shared<platform::Picture>(list.Width(), list.Height());
  int y = 0;
  for (auto _ : state) {
    // y goes from 40 to 339 one pixel at a time and then starts over, so neighbouring moves often
    // fall on the same row.
    platform::testing::ListMouseMove(list, list.Width() - 20, 40 + (y++ % 300));
    list.DrawInto(*pic);
  }
}
BENCHMARK(BM_PointerMoveRepaint)->Unit(benchmark::kMillisecond);

} // namespace
