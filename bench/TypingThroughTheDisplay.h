#pragma once
// What the editor benches share: jQuery's lines as the text, keys sent through the display with
// XTest from a thread of its own (as a keyboard would send them), and the figures of a run.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/XTestInput.h"

namespace typing {
using Clock = std::chrono::steady_clock;
constexpr const char *kJQuery = "/usr/share/javascript/jquery/jquery.js";

// jQuery's lines, cycled to the count asked for (CR line ends, as the editor keeps them). Made
// afresh each time, so that the process holds no copy of the text besides the editor's.
inline std::string JQueryLines(int count) {
  std::ifstream in(kJQuery, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  std::string text;
  for (int i = 0; !lines.empty() && i < count; ++i)
    text += lines[size_t(i) % lines.size()] + "\r";
  return text;
}

inline long StatusKb(const char *key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0)
      return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

// Sends keys through the display from a thread of its own, as a keyboard would.
class KeySender {
public:
  KeySender() : thread_([this] { Run(); }) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return started_; });
  }
  ~KeySender() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  bool Usable() const { return usable_; }
  // Asks for one press and release of keysym; the injection's time arrives in Injected().
  void Send(unsigned long keysym) {
    {
      std::lock_guard<std::mutex> lock(m_);
      pending_ = keysym;
      injected_ = false;
    }
    cv_.notify_all();
  }
  bool Injected(Clock::time_point &at) {
    std::lock_guard<std::mutex> lock(m_);
    at = at_;
    return injected_;
  }

private:
  void Run() {
    // A connection of the thread's own: the toolkit's is the main thread's alone.
    platform::testing::XTestInput input;
    usable_ = input.Available();
    {
      std::lock_guard<std::mutex> lock(m_);
      started_ = true;
    }
    cv_.notify_all();
    for (;;) {
      unsigned long keysym = 0;
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return quit_ || pending_ != 0; });
        if (quit_)
          break;
        keysym = pending_;
        pending_ = 0;
      }
      if (!usable_)
        continue;
      auto at = Clock::now();
      input.Symbol(keysym);
      std::lock_guard<std::mutex> lock(m_);
      at_ = at;
      injected_ = true;
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false, quit_ = false, injected_ = false;
  std::atomic<bool> usable_{false};
  unsigned long pending_ = 0;
  Clock::time_point at_;
  std::thread thread_;
};

inline void Percentiles(benchmark::State &state, std::vector<double> v, const std::string &name) {
  if (v.empty())
    return;
  std::sort(v.begin(), v.end());
  state.counters[name + "_median_ms"] = v[v.size() / 2] * 1000;
  state.counters[name + "_p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)] * 1000;
}

struct Rgb {
  int r, g, b;
};
// How many pixels of a width x height area hold drawn text: neither the white background nor
// the red caret (and its blended edges). at(x, y) gives a pixel's colour.
template <class At> int Ink(int width, int height, At at) {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = at(x, y);
      const bool caret = c.r > 200 && c.g < 230 && std::abs(c.g - c.b) < 40;
      n += !caret && (c.r < 160 || c.g < 160 || c.b < 160);
    }
  return n;
}

// The state of a run of keys between the key loop and the frame watch of the editor measured.
struct KeyWatch {
  bool watching = false, shown = false, isReturn = false;
  int framesAfter = 0, shownInFrame = 0;
  Clock::time_point injected, shownAt;

  // At the end of a frame: sync() waits for the display, arrived() tells whether the editor has
  // the key yet, visible() whether the frame's pixels show it.
  template <class Sync, class Arrived, class Visible>
  void Frame(KeySender &sender, Sync sync, Arrived arrived, Visible visible) {
    Clock::time_point at;
    if (!watching || shown || !sender.Injected(at))
      return;
    sync();
    const auto end = Clock::now();
    ++framesAfter;
    if (!arrived() || !visible())
      return;
    shown = true;
    shownAt = end;
    injected = at;
    shownInFrame = framesAfter;
  }
};

// One key an iteration (letters, every 20th a Return): before(isReturn) notes the editor's state,
// wait(pred) runs the editor's loop until pred holds (false after a time-out), pause() lets it
// rest 50 ms after the frame that showed the key. Reports the letters' and the Returns' median
// and 99th percentile and the share shown by the first frame after the injection.
template <class Before, class Wait, class Pause>
void TypeKeys(benchmark::State &state, KeySender &sender, KeyWatch &watch, Before before, Wait wait,
              Pause pause) {
  std::vector<double> letters, returns;
  int first = 0, keys = 0, lost = 0, n = 0;
  for (auto _ : state) {
    watch.isReturn = ++n % 20 == 0;
    before(watch.isReturn);
    watch.shown = false;
    watch.framesAfter = 0;
    watch.watching = true;
    sender.Send(watch.isReturn ? XK_Return : XK_a + (n % 26));
    const bool ok = wait([&] { return watch.shown; });
    watch.watching = false;
    if (!ok) {
      ++lost;
      state.SetIterationTime(0);
      continue;
    }
    const double t = std::chrono::duration<double>(watch.shownAt - watch.injected).count();
    state.SetIterationTime(t);
    (watch.isReturn ? returns : letters).push_back(t);
    ++keys;
    first += watch.shownInFrame == 1;
    pause();
  }
  Percentiles(state, letters, "letter");
  Percentiles(state, returns, "return");
  state.counters["first_frame_share"] = keys ? double(first) / keys : 0;
  state.counters["lost_keys"] = lost;
}

// The runs of a typing benchmark: file 0 (100,000 lines) and 1 (1,000), at the start, middle
// and end (position 0, 1, 2).
inline void TypingRuns(benchmark::internal::Benchmark *b) {
  b->ArgsProduct({{0, 1}, {0, 1, 2}})
      ->ArgNames({"file", "position"})
      ->UseManualTime()
      ->Iterations(1000)
      ->Unit(benchmark::kMillisecond);
}

inline std::string TypingLabel(int file, int position) {
  return std::string(file == 0 ? "100,000 lines " : "1,000 lines ") + (position == 0   ? "start"
                                                                       : position == 1 ? "middle"
                                                                                       : "end");
}

} // namespace typing
