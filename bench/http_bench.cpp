// links: preview platform_net platform_sys platform_io platform_core
// The development server under many short connections ("Connection: close", 16 at a time) from
// a second process: requests per second, latency percentiles and the longest stall of the main
// loop while it serves.
//
//   http_bench --benchmark_filter=Serve          serves a generated-app-like folder (or
//                                                $HTTP_BENCH_ROOT) and loads it from a child
//   HTTP_BENCH_PORT=n http_bench --benchmark_filter=Client
//                                                only the load, against any server on 127.0.0.1:n
//   HTTP_BENCH_LOAD_CMD='wrk ... http://127.0.0.1:$HTTP_BENCH_PORT$HTTP_BENCH_PATH'
//                                                Serve with another load program
// $HTTP_BENCH_SECONDS sets the measured time per run (default 3).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/io/FolderItem.h"
#include "platform/sys/Runtime.h"
#include "preview/HTTPServer.h"
#include "preview/modMimeTypes.h"

// Measures an HTTP server from two sides. Serve runs HTTPServer on this process's main loop and
// starts a second process to load it: this same program running only Client, or a shell command
// from the environment. Client sends requests from several threads through RunLoad and writes one
// line of figures to an inherited pipe. Serve watches that pipe from a timer, leaves the loop when
// the line or the end of the pipe arrives, and reports the figures with its own CPU time and loop
// delay.
extern char **environ;

namespace {

constexpr int kConcurrency = 16;

// Read in both processes: Serve passes its value on in the child's environment, so both divide by
// the same length.
double Seconds() {
  const char *s = std::getenv("HTTP_BENCH_SECONDS");
  return s ? std::atof(s) : 3.0;
}

struct LoadResult {
  long all = 0; // warm-up included, for the cost per request
  // Successful requests started after the warm-up. Failures in that window go to errors, so all is
  // at least requests plus errors.
  long requests = 0;
  long errors = 0;
  // The length asked for, not a measured one.
  double seconds = 0;
  double p50us = 0, p99us = 0, maxus = 0;
};

// One request on a fresh connection; returns the bytes received, or -1 on failure.
long OneRequest(int port, const std::string &request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  long total = -1;
  // A send cut short counts as a failure. MSG_NOSIGNAL turns a connection closed by the server
  // into an error return instead of a SIGPIPE that would end the process.
  if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    char buf[64 * 1024];
    total = 0;
    bool ok = false;
    // Reads until the server closes the connection, which is what marks the end of the response
    // here; Content-Length is not looked at. A server that kept the connection open would hold
    // this thread in recv.
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        if (n < 0)
          total = -1;
        break;
      }
      // Only the first chunk holds the status line. Any status but 200 makes the whole request a
      // failure, as does a connection closed without a byte, since ok then stays false.
      if (total == 0)
        ok = n >= 12 && std::memcmp(buf, "HTTP/1.1 200", 12) == 0;
      total += n;
    }
    if (!ok)
      total = -1;
  }
  ::close(fd);
  return total;
}

LoadResult RunLoad(int port, const std::string &path, double seconds) {
  const std::string request =
      "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  using Clock = std::chrono::steady_clock;
  // A short warm-up, then the measured window.
  const auto warmEnd = Clock::now() + std::chrono::milliseconds(300);
  const auto end =
      warmEnd + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // One vector per thread, all created before the threads start, so each thread appends to its own
  // without a lock.
  std::vector<std::vector<float>> latencies(kConcurrency);
  std::atomic<long> errors{0};
  std::atomic<long> total{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kConcurrency; ++t)
    threads.emplace_back([&, t] {
      // Room made up front keeps reallocation out of the loop for the first 200000 samples.
      latencies[t].reserve(200000);
      for (;;) {
        const auto start = Clock::now();
        // A request belongs to the window its start falls in: one begun just before the end is
        // still finished and counted, so the threads may run slightly past it.
        if (start >= end)
          break;
        const long got = OneRequest(port, request);
        const auto done = Clock::now();
        // Counted before the warm-up check, because the server spent CPU time on these requests
        // too.
        total++;
        if (start < warmEnd)
          continue;
        if (got < 0)
          errors++;
        else
          latencies[t].push_back(std::chrono::duration<float, std::micro>(done - start).count());
      }
    });
  for (auto &th : threads)
    th.join();
  std::vector<float> all;
  for (auto &l : latencies)
    all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  LoadResult r;
  r.all = total;
  r.requests = static_cast<long>(all.size());
  r.errors = errors;
  r.seconds = seconds;
  if (!all.empty()) {
    // Indexes into the sorted samples: with 250 of them, p50 is all[125], p99 is all[247] (250 *
    // 99 / 100, rounded down) and the maximum all[249].
    r.p50us = all[all.size() / 2];
    r.p99us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    r.maxus = all.back();
  }
  return r;
}

void Report(benchmark::State &state, const LoadResult &r) {
  state.counters["req_per_s"] = r.requests / r.seconds;
  state.counters["p50_ms"] = r.p50us / 1000.0;
  state.counters["p99_ms"] = r.p99us / 1000.0;
  state.counters["max_ms"] = r.maxus / 1000.0;
  state.counters["errors"] = static_cast<double>(r.errors);
  state.counters["all_requests"] = static_cast<double>(r.all);
}

// User plus system time of this process, all threads together. The load process is not included,
// so a difference of two calls in Serve leaves out the client's cost.
double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

const char *PathFor(int arg) {
  return arg == 0 ? "/" : "/assets/app-scripts.js";
}

// The load alone: run by the Serve benchmark as its second process, or by hand against nginx.
void Client(benchmark::State &state) {
  const char *port = std::getenv("HTTP_BENCH_PORT");
  if (!port) {
    state.SkipWithError("set HTTP_BENCH_PORT to the port of the server to load");
    return;
  }
  LoadResult r;
  for (auto _ : state)
    r = RunLoad(std::atoi(port), PathFor(static_cast<int>(state.range(0))), Seconds());
  Report(state, r);
  // Set only when Serve started this process. The order of the six fields must match the sscanf in
  // Serve, and the closing newline tells its watcher that the line is complete.
  if (const char *fd = std::getenv("HTTP_BENCH_RESULT_FD")) {
    const std::string line = std::to_string(r.all) + " " + std::to_string(r.requests) + " " +
                             std::to_string(r.errors) + " " + std::to_string(r.p50us) + " " +
                             std::to_string(r.p99us) + " " + std::to_string(r.maxus) + "\n";
    [[maybe_unused]] auto n = ::write(std::atoi(fd), line.data(), line.size());
  }
}
// A single iteration, since RunLoad sets its own length; more iterations would repeat the whole
// warm-up and window.
BENCHMARK(Client)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lays out the two files PathFor asks for: a page of about 4 kB and a script just over 300 kB, so
// argument 0 measures small responses and argument 1 large ones.
platform::FolderItem MakeServedFolder(platform::FolderItem base) {
  platform::FolderItem root = base.Child("htdocs");
  root.CreateFolder();
  root.Child("assets").CreateFolder();
  std::string index = "<!DOCTYPE html>\n<html><head><title>App</title>"
                      "<link rel=\"manifest\" href=\"manifest.json\">"
                      "<script src=\"assets/app-scripts.js\"></script></head><body>\n";
  while (index.size() < 4000)
    index += "<ons-page id=\"view\"><div class=\"content\">Hello</div></ons-page>\n";
  index += "</body></html>\n";
  std::string script;
  while (script.size() < 300 * 1024)
    script += "function handler(e) { console.log('clicked', e.target.id); }\n";
  auto w = [](const platform::FolderItem &f, const std::string &text) {
    auto s = platform::BinaryStream::Create(f);
    s->Write(text);
    s->Close();
  };
  w(root.Child("index.html"), index);
  w(root.Child("assets/app-scripts.js"), script);
  return root;
}

void Serve(benchmark::State &state) {
  platform::Runtime::Initialize();
  modMimeTypes::LoadMimeTypes();
  // Stays empty when HTTP_BENCH_ROOT names the folder, which keeps the removal at the end away
  // from a folder the user supplied.
  std::string made;
  platform::FolderItem root;
  if (const char *given = std::getenv("HTTP_BENCH_ROOT")) {
    root = platform::FolderItem(given);
  } else {
    char tmpl[] = "/tmp/zs-http-bench-XXXXXX";
    made = ::mkdtemp(tmpl);
    root = MakeServedFolder(platform::FolderItem(made));
  }
  HTTPServer server;
  // Port 0 leaves the choice of a free port to the system, so the child is given BoundPort(), read
  // after Listen.
  server.SetPort(0);
  server.SetrootDir(root);
  server.Listen();
  if (!server.IsListening()) {
    state.SkipWithError("the server did not listen");
    return;
  }
  LoadResult r;
  double stallMs = 0;
  double cpuUsed = 0;
  for (auto _ : state) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
      break;
    const int childEnd = ::dup(fds[1]); // without CLOEXEC: the child writes its result here
    ::close(fds[1]);
    std::string self = "/proc/self/exe";
    // The slash at the end ends the argument in the benchmark's full name: "^Client/1/" matches
    // "Client/1/iterations:1/real_time".
    std::string filter = "--benchmark_filter=^Client/" + std::to_string(state.range(0)) + "/";
    // The child gets these variables and PATH, nothing else of this process's environment. A load
    // command can use the port and path through shell expansion.
    std::vector<std::string> env = {"HTTP_BENCH_PORT=" + std::to_string(server.BoundPort()),
                                    "HTTP_BENCH_PATH=" + std::string(PathFor(state.range(0))),
                                    "HTTP_BENCH_RESULT_FD=" + std::to_string(childEnd),
                                    "HTTP_BENCH_SECONDS=" + std::to_string(Seconds())};
    if (const char *path = std::getenv("PATH"))
      env.push_back(std::string("PATH=") + path);
    // Taken only once env is complete: a later push_back could move the strings and leave these
    // pointers dangling.
    std::vector<char *> envp;
    for (auto &e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    // Another load program (wrk, ab...) may take the built-in client's place; it prints its own
    // figures and the run ends when it exits.
    const char *external = std::getenv("HTTP_BENCH_LOAD_CMD");
    std::string shell = "/bin/sh", dashC = "-c", command = external ? external : "";
    char *ownArgv[] = {self.data(), filter.data(), nullptr};
    char *externalArgv[] = {shell.data(), dashC.data(), command.data(), nullptr};
    char **argv = external ? externalArgv : ownArgv;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Hides the built-in client's own benchmark table; its figures come through the pipe. Another
    // load program keeps its output.
    if (!external)
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    // The parent's copies of the write end are closed by now, so once the load process is gone the
    // read end reports end of file. With a copy left open, a load program that writes nothing to
    // the pipe would never end the run.
    if (rc != 0) {
      ::close(fds[0]);
      state.SkipWithError("could not start the load process");
      return;
    }
    // Serve until the child reports, watching how late a 10 ms tick of the loop runs.
    std::string line;
    double last = platform::Runtime::MonotonicMs();
    // At the priority of the window's redraw, so that a starved repaint shows as a stall.
    const unsigned tick = platform::Runtime::TimeoutAdd(
        10,
        [&] {
          const double now = platform::Runtime::MonotonicMs();
          // Time beyond the 10 ms asked for: ticks 25 ms apart give a stall of 15 ms. The largest
          // is kept.
          stallMs = std::max(stallMs, now - last - 10);
          last = now;
          return true;
        },
        platform::Runtime::PriorityHighIdle + 20);
    const unsigned watch = platform::Runtime::TimeoutAdd(20, [&] {
      pollfd p{fds[0], POLLIN, 0};
      // A timeout of 0 makes this a check without waiting. A blocking read here would stop the
      // loop that also serves the requests.
      if (::poll(&p, 1, 0) > 0) {
        char buf[256];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
          line.append(buf, static_cast<size_t>(n));
        // Ends on a full line or on end of file or error, so a client that dies early, or an
        // external program that reports nothing here, also stops the loop.
        if (n <= 0 || line.find('\n') != std::string::npos) {
          platform::Runtime::Quit();
          return false;
        }
      }
      return true;
    });
    const double cpuBefore = CpuSeconds();
    // Serves until the watcher calls Quit; the CPU time taken around it thus covers the client's
    // warm-up as well.
    platform::Runtime::Run();
    cpuUsed = CpuSeconds() - cpuBefore;
    platform::Runtime::RemoveSource(tick);
    platform::Runtime::RemoveSource(watch);
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    r.seconds = Seconds();
    // An empty line fills in nothing and the figures stay 0, as with an external load program.
    std::sscanf(line.c_str(), "%ld %ld %ld %lf %lf %lf", &r.all, &r.requests, &r.errors, &r.p50us,
                &r.p99us, &r.maxus);
  }
  Report(state, r);
  state.counters["loop_stall_ms"] = stallMs;
  // Divides by all requests, warm-up included, to match the span of cpuUsed: 1.5 s over 30000
  // requests is 50 us each. Without a count from the client the figure is left out.
  if (r.all > 0)
    state.counters["cpu_us_per_req"] = cpuUsed * 1e6 / static_cast<double>(r.all);
  server.StopListening();
  if (!made.empty())
    platform::FolderItem(made).RemoveRecursive();
}
BENCHMARK(Serve)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
