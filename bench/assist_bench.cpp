// links: editor_control platform_sys
// Autocomplete and find: listing the words of a 50,000-word prefix tree for one- and two-letter
// prefixes (again, and first after a word was added under them), and Replace All of 10,000 matches
// in a 1 MB text followed by the one Undo that takes the whole run back. Run it under a display
// (xvfb-run): the editor is a control.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "editor/assist/FindWindow.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "platform/sys/Runtime.h"

namespace {

PrefixTrie &Words() {
  static PrefixTrie trie = [] {
    PrefixTrie t;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> letter(0, 25), length(4, 12);
    for (int i = 0; i < 50000; ++i) {
      std::string w;
      for (int n = length(rng); n > 0; --n)
        w += char('a' + letter(rng));
      if (i % 3 == 0)
        w[0] = char(w[0] - 32); // some capitalised, as element and function names are
      t.addKey(w);
    }
    return t;
  }();
  return trie;
}

void BM_WordsForPrefix(benchmark::State &state) {
  PrefixTrie &trie = Words();
  size_t letters = size_t(state.range(0)), found = 0, i = 0;
  std::string common;
  for (auto _ : state) {
    std::string prefix;
    for (size_t k = 0; k < letters; ++k)
      prefix += char('a' + (i * 7 + k * 3) % 26);
    ++i;
    auto words = trie.wordsForPrefix(prefix, common);
    found += words.size();
    benchmark::DoNotOptimize(words.data());
  }
  state.counters["words_per_lookup"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_WordsForPrefix)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The first lookup after a word was added under the prefix: nothing kept to reuse. The added
// words are random like the tree's own and their number is fixed, so the tree stays near its
// 50,000 words however long a run takes (a run that added all its words under one branch grew
// that branch with every iteration and measured its own growth).
void BM_WordsForPrefixAfterAdding(benchmark::State &state) {
  PrefixTrie &trie = Words();
  size_t letters = size_t(state.range(0)), i = 0;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> letter(0, 25), length(3, 9);
  std::string common;
  for (auto _ : state) {
    std::string prefix;
    for (size_t k = 0; k < letters; ++k)
      prefix += char('a' + (i * 7 + k * 3) % 26);
    ++i;
    std::string word = prefix;
    for (int n = length(rng); n > 0; --n)
      word += char('a' + letter(rng));
    state.PauseTiming();
    trie.addKey(word);
    state.ResumeTiming();
    auto words = trie.wordsForPrefix(prefix, common);
    benchmark::DoNotOptimize(words.data());
  }
}
BENCHMARK(BM_WordsForPrefixAfterAdding)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

std::string MegabyteWithMatches() {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    std::string line = "  let value" + std::to_string(i) + " = needle(item.count, " +
                       std::to_string(i * 7) + "); // the line's comment pads it out";
    line.resize(100, ' ');
    text += line + "\r";
  }
  return text;
}

std::shared_ptr<CodeEditField> Editor() {
  platform::Runtime::Initialize(); // once; later calls change nothing
  auto field = std::make_shared<CodeEditField>();
  field->SetIgnoreRepaint(false);
  field->Event_FocusReceived();
  return field;
}

void BM_ReplaceAllThenUndo(benchmark::State &state) {
  auto field = Editor();
  const std::string text = MegabyteWithMatches();
  double replaceSeconds = 0, undoSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field->SetText(text);
    FindWindow::lastSearchTerm = "needle";
    FindWindow::lastReplaceTerm = "pin";
    FindWindow::lastIgnoreCaseValue = false;
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    FindWindow::replaceAll();
    auto t1 = std::chrono::steady_clock::now();
    field->Undo();
    auto t2 = std::chrono::steady_clock::now();
    replaceSeconds += std::chrono::duration<double>(t1 - t0).count();
    undoSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    if (field->Text() != text)
      state.SkipWithError("Undo did not restore the text");
    state.ResumeTiming();
  }
  state.counters["replace_all_ms"] = 1000 * replaceSeconds / double(state.iterations());
  state.counters["undo_ms"] = 1000 * undoSeconds / double(state.iterations());
}
BENCHMARK(BM_ReplaceAllThenUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
