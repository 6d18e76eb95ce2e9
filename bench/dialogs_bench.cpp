// links: dialogs testing_support
// The code dialogs: opening each window on the default data folder (the clip manager with a
// category of 200 clips, the stubs dialog with full event lists), and both Adds of the event
// handler dialog on a script of 20,000 lines, which set the editor's text once. Needs a display.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/App.h"
#include "dialogs/DialogTestHost.h"
#include "dialogs/winAddCodeClip.h"
#include "dialogs/winAddControl.h"
#include "dialogs/winAddPlugin.h"
#include "dialogs/winEventHandlers.h"
#include "dialogs/winHelper.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

// State shared by the benchmarks below. The home and the folder are declared before the app and
// the host, so both exist before StartDialogsWorld uses them and are destroyed after them.
struct Setup {
  testing::IsolatedHome home;
  testing::TempFolder dir;
  std::shared_ptr<class App> app;
  std::shared_ptr<TestHost> host;
  std::string script;

  Setup() {
    testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    host = StartDialogsWorld(app, dir.Child("Documents"));
    host->window->Show();
    platform::testing::WaitForLayout(*host->window, 700, 500);
    host->elements = {"btn1"};
    host->selected = 0;
    // The name must match the key under which props is stored below, as the property text is kept
    // per control.
    host->control = "Card";
    // One text in two parts split by "---": 40 declarations such as "p0|options", then for the
    // same 40 names a block such as "<<<p0", the lines a, b and c, and ">>>".
    std::string props;
    for (int i = 0; i < 40; ++i)
      props += "p" + std::to_string(i) + "|options\n";
    props += "---\n";
    for (int i = 0; i < 40; ++i)
      props += "<<<p" + std::to_string(i) + "\na\nb\nc\n>>>\n";
    host->props["Card"] = props;

    const platform::FolderItem clips = app->ClipsPath().Child("Web");
    clips.CreateFolderRecursive();
    for (int i = 0; i < 200; ++i)
      std::ofstream(clips.Child("clip" + std::to_string(i) + ".txt").NativePath()) << "x();";
    // Both streams are locals, so they are flushed and closed when the constructor ends, before a
    // benchmark opens a dialog on these files.
    std::ofstream web(app->FrameworkPath().Child("event_handlers.txt").NativePath());
    std::ofstream cordova(app->FrameworkPath().Child("cordova_event_handlers.txt").NativePath());
    // 150 entries per file leave room for the rows 5 and 90 that AddOnALongScript selects.
    for (int i = 0; i < 150; ++i) {
      web << "onevent" << i << "|What event " << i << " means|Element\n";
      cordova << "event" << i << "|About " << i << "|Cordova|\tlisten(" << i << ");|function h" << i
              << "() {}\n";
    }
    for (int i = 0; i < 20000; ++i)
      script += "var v" + std::to_string(i) + " = " + std::to_string(i) + "; // line\n";
  }
};

// Built on the first call and kept for the whole process. Callers reach it before their timed
// loop, so its cost stays out of the figures.
Setup &TheSetup() {
  static Setup setup;
  return setup;
}

// Closes every window but the stand-in main window, outside the timing.
void CloseDialogs(benchmark::State &state) {
  // Must be called with the timer running: the benchmark library refuses to pause a timer that is
  // already paused.
  state.PauseTiming();
  for (auto &w : platform::DesktopWindow::Windows())
    if (w != TheSetup().host->window)
      w->Close();
  // Lets the closes take effect before the clock restarts, so their leftover events aren't charged
  // to the next round.
  platform::testing::ProcessEvents();
  state.ResumeTiming();
}

template <class Show, class Instance>
void OpenModeless(benchmark::State &state, Show show, Instance instance) {
  TheSetup();
  for (auto _ : state) {
    show();
    // Inside the timing, so the work that show() leaves queued on the event loop counts as part of
    // opening.
    platform::testing::ProcessEvents();
    benchmark::DoNotOptimize(instance()->IsOpen());
    CloseDialogs(state);
  }
}

void BM_OpenClipManager(benchmark::State &state) {
  OpenModeless(state, ShowAddCodeClip, winAddCodeClipInstance);
}
void BM_OpenEventHandlers(benchmark::State &state) {
  OpenModeless(state, ShowEventHandlers, winEventHandlersInstance);
}
void BM_OpenHelpEditor(benchmark::State &state) {
  OpenModeless(state, ShowHelper, winHelperInstance);
}

// A modal dialog: shown over the main window and closed as soon as it shows.
template <class Show, class Instance>
void OpenModal(benchmark::State &state, Show show, Instance instance) {
  TheSetup();
  for (auto _ : state) {
    auto dialog = instance();
    // Registered before show(): a modal show() waits for the dialog to close, so a hook added
    // after it would never be reached.
    platform::testing::WhenShown(*dialog, [dialog] { dialog->Close(); });
    show();
    CloseDialogs(state);
  }
}

void BM_OpenAddElement(benchmark::State &state) {
  OpenModal(state, ShowAddControl, winAddControlInstance);
}
void BM_OpenPluginDialog(benchmark::State &state) {
  OpenModal(state, ShowAddPlugin, winAddPluginInstance);
}

// One Add of the stubs dialog with two rows of list chosen, on the long script.
template <class Add>
void AddOnALongScript(benchmark::State &state, platform::ListBox *(*list)(winEventHandlers &),
                      Add add) {
  Setup &s = TheSetup();
  for (auto _ : state) {
    state.PauseTiming();
    // Puts back the same 20,000 lines each round; otherwise the stubs added by earlier rounds
    // would pile up and later rounds would measure a longer script.
    s.host->SetEditorText(s.script);
    ShowEventHandlers();
    auto w = winEventHandlersInstance();
    list(*w)->SetRowSelectedAt(5, true);
    list(*w)->SetRowSelectedAt(90, true);
    // Only the Add is timed. The timer also has to run again before CloseDialogs, which pauses it
    // itself.
    state.ResumeTiming();
    add(*w);
    CloseDialogs(state);
  }
}

// The list is picked by a lambda without captures, since AddOnALongScript takes a plain function
// pointer there. The handler is called directly, so no button click is part of the time.
void BM_WebAddOnALongScript(benchmark::State &state) {
  AddOnALongScript(
      state, [](winEventHandlers &w) { return w.lstEventHandlers.get(); },
      [](winEventHandlers &w) { w.cmdAddEvents_Pressed(); });
}

void BM_CordovaAddOnALongScript(benchmark::State &state) {
  AddOnALongScript(
      state, [](winEventHandlers &w) { return w.lstCordovaEventHandlers.get(); },
      [](winEventHandlers &w) { w.cmdAddEvents1_Pressed(); });
}

} // namespace

// No iteration count is fixed, so the library chooses it from the timed part alone; rounds with
// much paused work take longer in real time than the figures suggest.
BENCHMARK(BM_OpenClipManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAddElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPluginDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEventHandlers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHelpEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebAddOnALongScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CordovaAddOnALongScript)->Unit(benchmark::kMillisecond);
