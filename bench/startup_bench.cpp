// links: studio mainwindow_layout mainwindow_native app platform_gui platform_io platform_core testing_support
// What start-up costs before the first window: registering the file types, and bringing the data
// folder into the documents folder on a first run (a copy of the seed) against a later run (a
// look at the version stamps only); then building the main window with every control and showing
// it (under a display); and the whole launch, from the process entry to the filled main
// window's first frame, in a child process per run that reports each loader step.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "studio/Startup.h"
#include "chrome/SplashLoader.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

platform::FolderItem Seed() {
  return platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
}

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
struct Scratch {
  platform::FolderItem folder;
  Scratch() {
    char tmpl[] = "/tmp/zs-startup-bench-XXXXXX";
    folder = platform::FolderItem(mkdtemp(tmpl));
  }
  ~Scratch() { folder.RemoveRecursive(); }
};

// One launch in a child: a prepared home (the shipped data folder, a chosen language, no update
// address). The child writes "step <n> <ms>" after each loader step, "splash <t>" when loading
// starts (the splash is on screen) and "frame <t>" at the main window's first frame (t: ms since
// the fork), then ends.
void BM_LaunchToFilledMainWindow(benchmark::State &state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display");
    return;
  }
  Scratch scratch;
  const std::string home = scratch.folder.NativePath();
  platform::FolderItem data = scratch.folder.Child("Documents").Child("zentavo-framework");
  scratch.folder.Child("Documents").CreateFolder();
  Seed().CopyTo(data);
  FILE *f = std::fopen(data.Child("localization").Child("default.txt").NativePath().c_str(), "w");
  std::fputs("en-us", f);
  std::fclose(f);
  std::vector<double> splash, frame, cpu, stepMs(11, 0.0);
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const double forked = NowMs();
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
      setenv("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources", 1);
      setenv("NO_AT_BRIDGE", "1", 1);
      const int out = fds[1];
      auto say = [out](const std::string &line) {
        std::string l = line + "\n";
        (void)!write(out, l.data(), l.size());
      };
      SplashLoader::StepTimed = [say, forked](int step, double ms) {
        if (step == 1)
          say("splash " + std::to_string(NowMs() - forked - ms));
        say("step " + std::to_string(step) + " " + std::to_string(ms));
      };
      // Called once the main window is on screen; the loader's hooks are filled at start-up,
      // before the splash runs them, so this one is put in place when step 9 is told.
      auto previous = SplashLoader::StepTimed;
      SplashLoader::StepTimed = [previous, say, forked](int step, double ms) {
        previous(step, ms);
        if (step == 9)
          SplashLoader::Steps().ShowWelcome = [say, forked](platform::DesktopWindow &) {
            say("frame " + std::to_string(NowMs() - forked));
            _exit(0);
          };
      };
      // ZS_STARTUP_TRACE=1: each start-up stage and loader step on stderr, ms since the fork.
      if (std::getenv("ZS_STARTUP_TRACE")) {
        Startup::StepReached = [forked](std::string_view stage) {
          std::fprintf(stderr, "%8.1f  %.*s\n", NowMs() - forked, static_cast<int>(stage.size()),
                       stage.data());
        };
        auto timed = SplashLoader::StepTimed;
        SplashLoader::StepTimed = [timed, forked](int step, double ms) {
          timed(step, ms);
          std::fprintf(stderr, "%8.1f  step %d took %.1f\n", NowMs() - forked, step, ms);
        };
      }
      char arg0[] = "zentavo-studio";
      char *argv[] = {arg0, nullptr};
      Startup::ProcessEntry(1, argv);
      _exit(3);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // The child's own processor time (not the engine's helper processes): on a busy machine
    // the wall time says more about the others than about the launch.
    rusage used{};
    wait4(pid, &status, 0, &used);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    cpu.push_back(ms(used.ru_utime) + ms(used.ru_stime));
    double frameAt = -1;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      std::string line = text.substr(at, end - at);
      at = end == std::string::npos ? text.size() : end + 1;
      int step = 0;
      double v = 0;
      if (std::sscanf(line.c_str(), "step %d %lf", &step, &v) == 2 && step >= 1 && step <= 10)
        stepMs[static_cast<size_t>(step)] += v;
      else if (std::sscanf(line.c_str(), "splash %lf", &v) == 1)
        splash.push_back(v);
      else if (std::sscanf(line.c_str(), "frame %lf", &v) == 1)
        frameAt = v;
    }
    if (frameAt < 0) {
      state.SkipWithError(
          ("no first frame of the main window; child status " + std::to_string(status)).c_str());
      return;
    }
    frame.push_back(frameAt);
    state.SetIterationTime(frameAt / 1000.0);
  }
  auto mean = [](const std::vector<double> &v) {
    double sum = 0;
    for (double x : v)
      sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  state.counters["splash_ms"] = mean(splash);
  state.counters["frame_ms"] = mean(frame);
  state.counters["cpu_ms"] = mean(cpu);
  for (int step = 1; step <= 10; ++step)
    state.counters["step" + std::to_string(step) + "_ms"] =
        stepMs[static_cast<size_t>(step)] / static_cast<double>(frame.size());
}
// First, so that the forking process has no toolkit of its own yet.
BENCHMARK(BM_LaunchToFilledMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_InitFileTypes(benchmark::State &state) {
  for (auto _ : state) {
    ResetFileTypesForTesting();
    InitFileTypes();
  }
}
BENCHMARK(BM_InitFileTypes);

void BM_DataFolderFirstRun(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
    state.PauseTiming();
    app.DeleteEntireFolder(documents, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DataFolderFirstRun)->Unit(benchmark::kMillisecond);

void BM_DataFolderUpToDate(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  app.InstallDataFolder(Seed(), documents);
  for (auto _ : state)
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
}
BENCHMARK(BM_DataFolderUpToDate)->Unit(benchmark::kMicrosecond);

// A copy of an earlier seed that someone has used: stamp 1, a changed palette, a file of their
// own, a deleted clip. Each round upgrades it to this build's seed; the copy is made afresh
// outside the timing.
void BM_DataFolderUpgradeUsedCopy(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  platform::FolderItem copy = documents.Child("zentavo-framework");
  for (auto _ : state) {
    state.PauseTiming();
    if (documents.Exists())
      app.DeleteEntireFolder(documents, true);
    app.InstallDataFolder(Seed(), documents);
    platform::WriteTextFile(copy.Child("framework.version"), "1\n");
    platform::WriteTextFile(copy.Child("colors.txt"), "#123456\n");
    platform::WriteTextFile(copy.Child("recent.log"), "/home/me/app.zsp");
    copy.Child("clips").Child("HTML").Child("Table.txt").Remove();
    state.ResumeTiming();
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
  }
}
BENCHMARK(BM_DataFolderUpgradeUsedCopy)->Unit(benchmark::kMillisecond);

bool MainWindowReady(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  if (!platform::Runtime::HasDisplay()) {
    state.SkipWithError("needs a display");
    return false;
  }
  setenv("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources", 1);
  platform::testing::PrepareToolkitForTests();
  return true;
}

void BM_MainWindowConstruct(benchmark::State &state) {
  if (!MainWindowReady(state))
    return;
  for (auto _ : state) {
    auto w = std::make_shared<winMain>();
    benchmark::DoNotOptimize(w->ControlCount());
    state.PauseTiming();
    w.reset();
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowConstruct)->Unit(benchmark::kMillisecond);

// Construction and showing until the window is laid out at its design size.
void BM_MainWindowConstructAndShow(benchmark::State &state) {
  if (!MainWindowReady(state))
    return;
  for (auto _ : state) {
    auto w = std::make_shared<winMain>();
    w->Show();
    if (!platform::testing::WaitForLayout(*w, 1518, 910))
      state.SkipWithError("the window never got its size");
    state.PauseTiming();
    w->Close();
    w.reset();
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowConstructAndShow)->Unit(benchmark::kMillisecond);

} // namespace
