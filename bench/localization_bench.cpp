// links: localization platform_gui platform_script platform_io platform_core testing_support
// Opening a localised window with many controls, and message lookups that hit or miss.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "localization/KQLocalization.h"
#include "localization/LocalizationFiles.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "testing/TestSupport.h"

namespace {

// Parity picks the kind: odd indexes become labels with one text, even ones buttons with a caption
// and a tooltip. 600 controls thus give 300 labels and 300 buttons, 900 texts in all.
std::shared_ptr<platform::DesktopWindow> BigWindow(int controls) {
  auto window = std::make_shared<platform::DesktopWindow>();
  for (int i = 0; i < controls; ++i) {
    if (i % 2) {
      auto label = std::make_shared<platform::Label>();
      label->SetName("lbl" + std::to_string(i));
      label->SetText("Label number " + std::to_string(i));
      window->AddControl(label);
    } else {
      auto button = std::make_shared<platform::PushButton>();
      button->SetName("cmd" + std::to_string(i));
      button->SetCaption("Button " + std::to_string(i));
      button->SetTooltip("Tip\tfor\nbutton " + std::to_string(i));
      window->AddControl(button);
    }
  }
  return window;
}

// The parent folder is made first because an ofstream creates no directories and would fail
// without a word. The temporary stream closes at the end of its statement, so the text is written
// out before a caller goes on to read it.
void WriteFile(const platform::FolderItem &file, const std::string &text) {
  file.Parent().CreateFolderRecursive();
  std::ofstream(file.NativePath(), std::ios::binary) << text;
}

// Construction with a controls file of one line per control (600 controls, ~900 lines).
void BM_OpenLocalizedWindow(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  ::testing::TempFolder folder;
  auto window = BigWindow(static_cast<int>(state.range(0)));
  { KQLocalization first(window, folder.Item(), "big", "de"); } // writes the files
  for (auto _ : state) {
    // Each pass builds a new object on the same window and also destroys it, so both are timed.
    KQLocalization loc(window, folder.Item(), "big", "de");
    benchmark::DoNotOptimize(loc.LanguageCode());
  }
}
BENCHMARK(BM_OpenLocalizedWindow)->Arg(600)->Unit(benchmark::kMillisecond);

// The doubled backslash puts a backslash and an n into the text, not a line break, so each of the
// 2000 entries stays on one line.
void BM_StringsReader(benchmark::State &state) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "Key" + std::to_string(i) + "=\"A message\\nwith two lines number " +
            std::to_string(i) + "\"\n";
  for (auto _ : state)
    benchmark::DoNotOptimize(LocalizationFiles::ReadStrings(text));
}
BENCHMARK(BM_StringsReader)->Unit(benchmark::kMicrosecond);

void BM_LocalizeStringHit(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  ::testing::TempFolder folder;
  auto window = std::make_shared<platform::DesktopWindow>();
  std::string strings;
  for (int i = 0; i < 1000; ++i)
    strings += "Key" + std::to_string(i) + "=\"Text " + std::to_string(i) + "\"\n";
  WriteFile(folder.Item().Child("de/msgs.strings.loc"), strings);
  WriteFile(folder.Item().Child("de/msgs.controls.loc"), "");
  // Built after both files are written, so they are there from the start. The file spells Key0 and
  // the loop asks for key0, so a hit depends on case being ignored; after key999 the index wraps
  // to key0.
  KQLocalization loc(window, folder.Item(), "msgs", "de");
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(loc.LocalizeString("key" + std::to_string(i++ % 1000), "x"));
}
BENCHMARK(BM_LocalizeStringHit);

// Each miss appends one line to the strings file (distinct keys, so every call is a miss).
void BM_LocalizeStringMiss(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  ::testing::TempFolder folder;
  auto window = std::make_shared<platform::DesktopWindow>();
  KQLocalization loc(window, folder.Item(), "msgs", "de");
  // The library may call this function several times; numbering can restart at Missing0 because
  // each call has its own temporary folder.
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(loc.LocalizeString("Missing" + std::to_string(i++), "Default"));
}
BENCHMARK(BM_LocalizeStringMiss);

} // namespace
