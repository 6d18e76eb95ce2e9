// links: dependencies app platform_gui platform_net platform_sys platform_io platform_core
// The dependency window and the installers' download, run under a display (xvfb-run):
//
//   Opening      seven stub tools that answer after 300 ms each: the time from the waiting
//                message's close to the filled window, and the longest main-loop gap meanwhile
//   InSequence   the same seven probes one after another, for comparison
//   Download     a 200 MB file from a loopback HTTPS server, hashed while it arrives
//   CurlDownload the same file with "curl -o", for comparison
#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "dependencies/InstallerSettings.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/SHA256.h"
#include "platform/net/URLConnection.h"
#include "platform/sys/Runtime.h"
#include "testing/LoopbackHTTPS.h"

namespace {

using platform::Runtime;

// Stub tools on PATH that answer after 300 ms.
struct SlowTools {
  testing::TempFolder bin;
  testing::ScopedEnv path{"PATH", bin.Path() + ":/usr/bin:/bin"};
  SlowTools() {
    for (const char *tool :
         {"node", "npm", "javac", "gradle", "emulator", "sdkmanager", "cordova"}) {
      const std::string file = bin.Path() + "/" + tool;
      std::ofstream(file) << "#!/bin/sh\nsleep 0.3\necho 1.0.0\n";
      ::chmod(file.c_str(), 0755);
    }
  }
};

// Records the longest time between two turns of the main loop while it runs.
struct GapMeter {
  double last = Runtime::MonotonicMs(), longest = 0;
  Runtime::SourceId id = Runtime::TimeoutAdd(1, [this] {
    const double now = Runtime::MonotonicMs();
    longest = std::max(longest, now - last);
    last = now;
    return true;
  });
  ~GapMeter() { Runtime::RemoveSource(id); }
};

void BM_Opening(benchmark::State &state) {
  testing::InitRuntimeOnce();
  SlowTools tools;
  InstallerSettings::SetCurrent({});
  double longestGap = 0, startGap = 0;
  for (auto _ : state) {
    double boxClosed = 0;
    GapMeter *meter = nullptr;
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetResponder([&](const platform::AskedQuestion &) {
      boxClosed = Runtime::MonotonicMs();
      // What came before (starting the seven probes) is told apart.
      startGap = std::max(startGap, std::max(meter->longest, boxClosed - meter->last));
      meter->longest = 0;
      meter->last = boxClosed;
      platform::ScriptedAnswers::Answer a;
      a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
      return a;
    });
    auto w = std::make_shared<class winAppDependencyInstallationTool>();
    GapMeter gaps;
    meter = &gaps;
    w->Show();
    state.SetIterationTime((Runtime::MonotonicMs() - boxClosed) / 1000.0);
    longestGap = std::max(longestGap, gaps.longest);
    if (w->lstVersions->RowCount() != 7)
      state.SkipWithError("the window did not fill");
    w->Close();
  }
  state.counters["longest_gap_ms"] = longestGap;
  state.counters["start_gap_ms"] = startGap;
  platform::ScriptedAnswers::Reset();
}
BENCHMARK(BM_Opening)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_InSequence(benchmark::State &state) {
  testing::InitRuntimeOnce();
  SlowTools tools;
  ShellEnvironment env;
  for (auto _ : state)
    for (const auto &row : winAppDependencyInstallationTool::Rows())
      benchmark::DoNotOptimize(env.Probe(row.Tool));
}
BENCHMARK(BM_InSequence)->Iterations(3)->Unit(benchmark::kMillisecond);

testing::LoopbackHTTPS &Server() {
  static testing::LoopbackHTTPS *server = [] {
    testing::InitRuntimeOnce();
    auto *s = new testing::LoopbackHTTPS();
    std::ofstream out(s->Root().Child("big.bin").NativePath(), std::ios::binary);
    std::mt19937_64 random(7);
    std::vector<uint64_t> block(1 << 17);
    for (int i = 0; i < 200 * 1024 * 1024 / static_cast<int>(block.size() * 8); ++i) {
      for (auto &v : block)
        v = random();
      out.write(reinterpret_cast<const char *>(block.data()),
                static_cast<std::streamsize>(block.size() * 8));
    }
    return s;
  }();
  return *server;
}

void BM_Download(benchmark::State &state) {
  testing::LoopbackHTTPS &server = Server();
  testing::TempFolder dir;
  double longestGap = 0;
  for (auto _ : state) {
    platform::URLConnection c;
    c.SetCAFile(server.CAFile());
    bool done = false;
    std::string failure;
    c.FileReceived = [&](const std::string &, int, const platform::FolderItem &) { done = true; };
    c.Error = [&](const platform::RuntimeException &e) {
      failure = e.Message();
      done = true;
    };
    c.ReceivingProgressed = [](int64_t, int64_t, const std::string &) {};
    GapMeter gaps;
    c.Send("GET", server.URL("/big.bin"), dir.Child("big.bin"));
    Runtime::RunUntil([&] { return done; });
    longestGap = std::max(longestGap, gaps.longest);
    if (!failure.empty())
      state.SkipWithError(failure.c_str());
    benchmark::DoNotOptimize(c.ReceivedSHA256());
    dir.Child("big.bin").Remove();
  }
  state.counters["longest_gap_ms"] = longestGap;
  state.SetBytesProcessed(state.iterations() * 200LL * 1024 * 1024);
}
BENCHMARK(BM_Download)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CurlDownload(benchmark::State &state) {
  testing::LoopbackHTTPS &server = Server();
  testing::TempFolder dir;
  for (auto _ : state) {
    platform::Shell curl;
    curl.Execute({"curl", "-sS", "--cacert", server.CAFile(), "-o",
                  dir.Child("big.bin").NativePath(), server.URL("/big.bin")});
    if (curl.ExitCode() != 0)
      state.SkipWithError(curl.Result().c_str());
    dir.Child("big.bin").Remove();
  }
  state.SetBytesProcessed(state.iterations() * 200LL * 1024 * 1024);
}
BENCHMARK(BM_CurlDownload)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
