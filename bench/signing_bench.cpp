// links: signing app localization platform_gui platform_sys platform_io platform_core testing_support
// Signing release bundles of 1, 50 and 200 MB: jarsigner on its own, as from a
// terminal, against the signing window's whole path (checks, script, jarsigner in the asynchronous
// shell, rename). The window's runs also report the longest stall of the main loop while jarsigner
// ran. Needs a display: xvfb-run -a build/bench/signing_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/TextField.h"
#include "platform/io/ReplaceFile.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Timer.h"
#include "signing/SigningTools.h"
#include "signing/winGenerateSigned.h"
#include "testing/TestSupport.h"

namespace {

using platform::FolderItem;

constexpr const char *kPassword = "bench-pass";

struct Fixture {
  ::testing::TempFolder folder;
  FolderItem store = folder.Child("bench.keystore");
  FolderItem build = folder.Child("builds");
  FolderItem release = build.Child("App")
                           .Child("platforms")
                           .Child("android")
                           .Child("app")
                           .Child("build")
                           .Child("outputs")
                           .Child("bundle")
                           .Child("release");
  Fixture() {
    ::testing::InitRuntimeOnce();
    release.CreateFolderRecursive();
    platform::Shell sh;
    sh.SetEnvironment("LC_ALL", "C.UTF-8");
    sh.SetEnvironment(SigningTools::kStorePasswordVariable, kPassword);
    sh.Execute({"keytool", "-genkeypair", "-keyalg", "RSA", "-noprompt", "-alias", "bench",
                "-dname", "CN=Bench", "-keystore", store.NativePath(), "-storepass:env",
                SigningTools::kStorePasswordVariable, "-validity", "30"});
  }
  // An unsigned zip of about megabytes MB of incompressible content, made once per size.
  FolderItem Zip(int megabytes) {
    FolderItem zip = folder.Child("fixture-" + std::to_string(megabytes) + ".zip");
    if (zip.Exists())
      return zip;
    FolderItem content = folder.Child("content-" + std::to_string(megabytes));
    content.CreateFolderRecursive();
    std::mt19937_64 random(megabytes);
    for (int part = 0; part < std::max(1, megabytes / 10); ++part) {
      std::ofstream out(content.Child("part" + std::to_string(part) + ".bin").NativePath(),
                        std::ios::binary);
      const int size = megabytes < 10 ? megabytes : 10;
      std::string block(1 << 20, '\0');
      for (int mb = 0; mb < size; ++mb) {
        for (size_t i = 0; i < block.size(); i += 8) {
          uint64_t v = random();
          std::copy_n(reinterpret_cast<const char *>(&v), 8, block.data() + i);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
      }
    }
    platform::Shell jar;
    jar.Execute({"jar", "cfM0", zip.NativePath(), "-C", content.NativePath(), "."});
    return zip;
  }
  FolderItem Input() const { return release.Child("app-release.aab"); }
};

Fixture &F() {
  static Fixture f;
  return f;
}

// A bundle that gradle wrote long ago is on disk; one copied a moment ago is still in the page
// cache, and the first fsync after it (the signing script's atomic write) would wait for all of
// it. Flushing outside the timed part measures the press, not the kernel's write-back.
// The signed bundle an earlier round replaced is freed in the background; a developer does not
// sign again within that quarter of a second, so the next round waits for it untimed.
void CopyAndSettle(const FolderItem &zip) {
  platform::WaitForBackgroundRemovals();
  zip.CopyTo(F().Input());
  platform::Shell flush;
  flush.Execute({"sync"});
}

void BM_JarsignerAlone(benchmark::State &state) {
  const FolderItem zip = F().Zip(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    CopyAndSettle(zip);
    state.ResumeTiming();
    platform::Shell sh;
    sh.SetEnvironment("LC_ALL", "C.UTF-8");
    sh.SetEnvironment(SigningTools::kStorePasswordVariable, kPassword);
    sh.Execute(SigningTools::SignArguments(F().store.NativePath(), F().Input().NativePath(),
                                           "bench", false));
    if (sh.Result().find("jar signed.") == std::string::npos)
      state.SkipWithError(sh.Result().c_str());
  }
}

void BM_SigningWindow(benchmark::State &state) {
  const FolderItem zip = F().Zip(static_cast<int>(state.range(0)));
  platform::ScriptedAnswers::SetResponder(
      [](const platform::AskedQuestion &) { return platform::ScriptedAnswers::Answer{}; });
  winGenerateSigned::SetNativeBuildSource([] {
    return winGenerateSigned::NativeBuildFields{F().build.NativePath(), "App", "Android"};
  });
  auto w = winGenerateSigned::Instance();
  w->Show();
  w->txtKeystorePath()->SetText(F().store.NativePath());
  w->txtKeyStorePassword()->SetText(kPassword);
  w->pmAlias()->AddRow("bench");
  w->pmAlias()->SetSelectedRowIndex(1);

  double worstStall = 0, longestPress = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CopyAndSettle(zip);
    state.ResumeTiming();
    double last = platform::Runtime::MonotonicMs();
    platform::Timer ticker;
    ticker.SetRunMode(platform::Timer::RunModes::Multiple);
    ticker.SetPeriod(5);
    ticker.Action = [&] {
      const double now = platform::Runtime::MonotonicMs();
      worstStall = std::max(worstStall, now - last);
      last = now;
    };
    const double pressStart = platform::Runtime::MonotonicMs();
    w->btnSignAAB()->Press();
    longestPress = std::max(longestPress, platform::Runtime::MonotonicMs() - pressStart);
    while (w->ToolRunning())
      platform::Runtime::DoEvents(1);
    // The outcome (rename, message) is handled on the loop as well: one more tick after it,
    // untimed, counts its time as a stall too.
    state.PauseTiming();
    platform::Runtime::DoEvents(20);
    ticker.SetEnabled(false);
    if (!F().release.Child("app-release-signed.aab").Exists())
      state.SkipWithError("not signed");
    state.ResumeTiming();
  }
  state.counters["max_stall_ms"] = worstStall;
  // The part of a press that runs on the main loop before jarsigner takes over.
  state.counters["press_ms"] = longestPress;
  w->Close();
  winGenerateSigned::SetNativeBuildSource(nullptr);
  platform::ScriptedAnswers::Reset();
}

BENCHMARK(BM_JarsignerAlone)
    ->Arg(1)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SigningWindow)
    ->Arg(1)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
