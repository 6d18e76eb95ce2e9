// The editor bench's measures on GtkSourceView 4, for comparison only: the same 1200 x 800
// window with line numbers, jQuery's lines cycled to 100,000 and to 1,000 lines in its
// JavaScript language, keys sent through the display with XTest from a thread of its own and
// timed to the end of the frame (after-paint, then XSync) whose read-back pixels first show them;
// its whole highlighting of jQuery (also as the first work of a process, and in a buffer that no
// view shows); the resident memory with 100,000 lines. Built only where
// libgtksourceview-4-dev is installed. Needs a display with XTEST and libjs-jquery:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/sourceview_compare_bench
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <gtksourceview/gtksource.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../TypingThroughTheDisplay.h"

namespace {
using typing::Clock;
// Whether the process did other work before (a window, a colouring): the first-in-process
// figure is only taken in a process that did none.
bool gWorked = false;

struct Scene {
  GtkWidget *window = nullptr;
  GtkSourceView *view = nullptr;
  GtkSourceBuffer *buffer = nullptr;
  GtkSourceLanguage *js = nullptr;
  int loaded = -1;

  Scene() {
    gWorked = true;
    gtk_init(nullptr, nullptr);
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    js = gtk_source_language_manager_get_language(gtk_source_language_manager_get_default(), "js");
    buffer = gtk_source_buffer_new_with_language(js);
    view = GTK_SOURCE_VIEW(gtk_source_view_new_with_buffer(buffer));
    gtk_source_view_set_show_line_numbers(view, TRUE);
    // A red caret, as in the studio's bench: the pixel check tells it from the text.
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "textview text { caret-color: #ff0000; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(view)),
                                   GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    GtkWidget *scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(scroll), GTK_WIDGET(view));
    gtk_container_add(GTK_CONTAINER(window), scroll);
    gtk_widget_show_all(window);
    Run(500);
  }
  static void Run(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
      g_main_context_iteration(nullptr, FALSE) || (g_usleep(200), true);
  }
  template <class P> static bool WaitFor(P pred, int seconds) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!pred()) {
      if (Clock::now() > end)
        return false;
      g_main_context_iteration(nullptr, FALSE) || (g_usleep(100), true);
    }
    return true;
  }
  // An empty buffer in the view, as a file opened afresh gets: setting the text of a buffer that
  // holds 100,000 coloured lines takes the toolkit minutes, which no user waits out.
  void Fresh() {
    GtkSourceBuffer *old = buffer;
    buffer = gtk_source_buffer_new_with_language(js);
    gtk_text_view_set_buffer(GTK_TEXT_VIEW(view), GTK_TEXT_BUFFER(buffer));
    g_object_unref(old);
    loaded = -1;
  }
  // The file, coloured to its end; the time that took.
  double Load(int file) {
    if (loaded == file)
      return 0;
    std::string text = typing::JQueryLines(file == 0 ? 100000 : 1000);
    for (char &c : text)
      if (c == '\r')
        c = '\n';
    Fresh();
    gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer), text.c_str(), int(text.size()));
    loaded = file;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer), &start, &end);
    auto t = Clock::now();
    gtk_source_buffer_ensure_highlight(buffer, &start, &end);
    return std::chrono::duration<double>(Clock::now() - t).count();
  }
  static Scene &Get() {
    static Scene scene;
    return scene;
  }
};

// The caret's character cell (x, y, width, height) in the toplevel's coordinates; the one before
// the caret with before.
GdkRectangle CaretCell(Scene &s, bool before) {
  GtkTextIter at;
  GtkTextBuffer *b = GTK_TEXT_BUFFER(s.buffer);
  gtk_text_buffer_get_iter_at_mark(b, &at, gtk_text_buffer_get_insert(b));
  if (before)
    gtk_text_iter_backward_char(&at);
  GdkRectangle r;
  gtk_text_view_get_iter_location(GTK_TEXT_VIEW(s.view), &at, &r);
  int wx = 0, wy = 0, tx = 0, ty = 0;
  gtk_text_view_buffer_to_window_coords(GTK_TEXT_VIEW(s.view), GTK_TEXT_WINDOW_WIDGET, r.x, r.y,
                                        &wx, &wy);
  gtk_widget_translate_coordinates(GTK_WIDGET(s.view), s.window, wx, wy, &tx, &ty);
  return {tx, ty, std::max(r.width, 1), r.height};
}

int InkAt(Scene &s, GdkRectangle r) {
  GdkPixbuf *p = gdk_pixbuf_get_from_window(gtk_widget_get_window(s.window), r.x, r.y,
                                            std::max(1, r.width), std::max(1, r.height));
  if (!p)
    return -1;
  const guchar *px = gdk_pixbuf_get_pixels(p);
  const int stride = gdk_pixbuf_get_rowstride(p), channels = gdk_pixbuf_get_n_channels(p);
  int n = typing::Ink(r.width, r.height, [&](int x, int y) {
    const guchar *q = px + y * stride + x * channels;
    return typing::Rgb{q[0], q[1], q[2]};
  });
  g_object_unref(p);
  return n;
}

void BM_SourceViewTypedKeyToFrame(benchmark::State &state) {
  Scene &s = Scene::Get();
  const int file = int(state.range(0)), position = int(state.range(1));
  s.Load(file);
  static typing::KeySender sender;
  if (!sender.Usable()) {
    state.SkipWithError("the display has no XTEST extension");
    return;
  }
  GtkTextBuffer *b = GTK_TEXT_BUFFER(s.buffer);
  const int count = gtk_text_buffer_get_line_count(b);
  int line = position == 0 ? 5 : position == 1 ? count / 2 : count - 8;
  auto length = [&](int i) {
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_line(b, &it, i);
    return gtk_text_iter_get_chars_in_line(&it);
  };
  while (line + 1 < count && !(length(line) > 8 && length(line + 1) > 8))
    ++line;
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(b, &at, line);
  gtk_text_iter_forward_to_line_end(&at);
  gtk_text_buffer_place_cursor(b, &at);
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(s.view), gtk_text_buffer_get_insert(b), 0, TRUE, 0,
                               0.3);
  gtk_widget_grab_focus(GTK_WIDGET(s.view));
  gdk_window_focus(gtk_widget_get_window(s.window), GDK_CURRENT_TIME);
  Scene::Run(300);

  typing::KeyWatch keys;
  int charsBefore = 0;
  GdkFrameClock *clock = gtk_widget_get_frame_clock(s.window);
  struct Hook {
    std::function<void()> fn;
  } hook{[&] {
    keys.Frame(
        sender, [] { gdk_display_sync(gdk_display_get_default()); },
        [&] { return gtk_text_buffer_get_char_count(b) != charsBefore; },
        [&] {
          if (keys.isReturn) {
            GdkRectangle row = CaretCell(s, false);
            row.width = 400;
            return InkAt(s, row) == 0;
          }
          GdkRectangle cell = CaretCell(s, true);
          cell.x += 1;
          cell.width = std::max(1, cell.width - 2);
          return InkAt(s, cell) > 0;
        });
  }};
  gulong handler = g_signal_connect(
      clock, "after-paint",
      G_CALLBACK(+[](GdkFrameClock *, gpointer h) { static_cast<Hook *>(h)->fn(); }), &hook);
  typing::TypeKeys(
      state, sender, keys, [&](bool) { charsBefore = gtk_text_buffer_get_char_count(b); },
      [](auto pred) { return Scene::WaitFor(pred, 5); }, [] { Scene::Run(50); });
  g_signal_handler_disconnect(clock, handler);
  state.SetLabel(typing::TypingLabel(file, position));
}

std::string JQueryFile() {
  std::ifstream in(typing::kJQuery, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Colours the whole text in the buffer, synchronously: the seconds it took. The language is
// loaded before, as the studio's bench loads its definition before timing.
double HighlightAll(GtkSourceBuffer *buffer, const std::string &text) {
  gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer), text.c_str(), int(text.size()));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(GTK_TEXT_BUFFER(buffer), &start, &end);
  auto t = Clock::now();
  gtk_source_buffer_ensure_highlight(buffer, &start, &end);
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// The whole highlighting of jQuery itself (0.29 MB), as the studio's highlighting bench colours
// it: in_view 0 is a buffer of its own that no view shows (the studio's bench colours without a
// view too), 1 the buffer of the shown 1200 x 800 view, whose layout follows every tag.
void BM_SourceViewHighlightJQuery(benchmark::State &state) {
  const bool inView = state.range(0) != 0;
  if (state.range(1) != 0 && gWorked) {
    state.SkipWithError("run it alone: --benchmark_filter=FirstInProcess");
    return;
  }
  gWorked = true;
  const std::string text = JQueryFile();
  GtkSourceLanguage *js = nullptr;
  if (!inView) {
    gtk_init(nullptr, nullptr);
    js = gtk_source_language_manager_get_language(gtk_source_language_manager_get_default(), "js");
  }
  for (auto _ : state) {
    if (inView) {
      Scene &s = Scene::Get();
      s.Fresh();
      state.SetIterationTime(HighlightAll(s.buffer, text));
    } else {
      GtkSourceBuffer *own = gtk_source_buffer_new_with_language(js);
      state.SetIterationTime(HighlightAll(own, text));
      g_object_unref(own);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}

void BM_SourceViewWindowMemory(benchmark::State &state) {
  Scene &s = Scene::Get();
  s.Load(0);
  for (auto _ : state)
    Scene::Run(100);
  state.counters["rss_MiB"] = double(typing::StatusKb("VmRSS:")) / 1024;
}

BENCHMARK(BM_SourceViewWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceViewTypedKeyToFrame)->Apply(typing::TypingRuns);
BENCHMARK(BM_SourceViewHighlightJQuery)
    ->ArgNames({"in_view", "first"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The whole highlighting of jQuery as the first work of a process, as the studio's
// BM_TaskFirstInProcess (run it alone: --benchmark_filter=FirstInProcess).
BENCHMARK(BM_SourceViewHighlightJQuery)
    ->Name("BM_SourceViewHighlightFirstInProcess")
    ->Args({0, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
