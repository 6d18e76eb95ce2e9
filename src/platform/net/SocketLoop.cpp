#include "platform/net/SocketLoop.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include <glib.h>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

struct LoopSource {
  GSource base;
  gpointer tag;
};

gboolean Prepare(GSource *, gint *timeout) {
  const bool ready = SocketLoop::Instance().HasDeferred();
  *timeout = ready ? 0 : -1;
  return ready;
}

gboolean Check(GSource *source) {
  auto *s = reinterpret_cast<LoopSource *>(source);
  return SocketLoop::Instance().HasDeferred() ||
         (g_source_query_unix_fd(source, s->tag) & G_IO_IN) != 0;
}

gboolean DispatchSource(GSource *, GSourceFunc, gpointer) {
  SocketLoop::Instance().Dispatch();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kFuncs = {Prepare, Check, DispatchSource, nullptr, nullptr, nullptr};

} // namespace

SocketLoop &SocketLoop::Instance() {
  // Never destroyed: servers and sockets that live until the program ends still unregister
  // from it while static objects are torn down.
  static SocketLoop *loop = new SocketLoop();
  return *loop;
}

SocketLoop::SocketLoop() {
  // A peer that goes away while a file is being sent must give an error, not end the program.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  epfd_ = epoll_create1(EPOLL_CLOEXEC);
  if (epfd_ < 0)
    throw std::runtime_error(std::string("epoll_create1: ") + std::strerror(errno));
  GSource *source = g_source_new(&kFuncs, sizeof(LoopSource));
  g_source_set_name(source, "zentavo sockets");
  // Just after GTK's redraw (G_PRIORITY_HIGH_IDLE + 20) and before idle work: a flood of requests
  // can never keep the window from repainting, and serving still comes before background tasks.
  g_source_set_priority(source, G_PRIORITY_HIGH_IDLE + 30);
  reinterpret_cast<LoopSource *>(source)->tag =
      g_source_add_unix_fd(source, epfd_, static_cast<GIOCondition>(G_IO_IN));
  g_source_attach(source, g_main_context_default());
  g_source_unref(source); // the context keeps it for the life of the process
}

uint64_t SocketLoop::Add(int fd, uint32_t events, SocketWatcher *watcher) {
  const uint64_t id = nextId_++;
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = id;
  if (epoll_ctl(epfd_, EPOLL_CTL_ADD, fd, &ev) != 0)
    return 0;
  watchers_[id] = watcher;
  return id;
}

void SocketLoop::Modify(uint64_t id, int fd, uint32_t events) {
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = id;
  epoll_ctl(epfd_, EPOLL_CTL_MOD, fd, &ev);
}

void SocketLoop::Remove(uint64_t id, int fd) {
  if (watchers_.erase(id))
    epoll_ctl(epfd_, EPOLL_CTL_DEL, fd, nullptr);
}

void SocketLoop::Defer(std::function<void()> fn) {
  deferred_.push_back(std::move(fn));
}

void SocketLoop::KeepAliveForNow(std::shared_ptr<void> object) {
  keepAlive_.push_back(std::move(object));
}

void SocketLoop::Dispatch() {
  epoll_event events[64];
  ++turn_;
  dispatching_ = true;
  struct EndTurn {
    bool &flag;
    ~EndTurn() { flag = false; }
  } endTurn{dispatching_};
  // Events that arrive while a batch is handled are taken in the same turn, up to a few batches
  // and a couple of milliseconds, so that a busy server costs one main-loop wake-up per batch
  // rather than per event, and the window still gets its turn.
  const double until = Runtime::MonotonicMs() + 2.0;
  for (int batch = 0; batch < 8; ++batch) {
    const int n = epoll_wait(epfd_, events, 64, 0);
    if (n <= 0)
      break;
    for (int i = 0; i < n; ++i) {
      // A watcher removed by an earlier event of this batch is skipped.
      auto it = watchers_.find(events[i].data.u64);
      if (it == watchers_.end())
        continue;
      SocketWatcher *w = it->second;
      const uint32_t bits = events[i].events;
      Runtime::CallGuarded([&] { w->OnSocketEvents(bits); });
    }
    RunDeferred();
    if (Runtime::MonotonicMs() >= until)
      break;
  }
  RunDeferred();
}

void SocketLoop::RunDeferred() {
  // Deferred work may defer more (a completion that closes); bound the rounds so that one turn
  // always ends, and leave the rest for the next turn.
  for (int round = 0; round < 8 && !deferred_.empty(); ++round) {
    std::vector<std::function<void()>> work;
    work.swap(deferred_);
    for (auto &fn : work)
      Runtime::CallGuarded([&] { fn(); });
  }
  if (deferred_.empty()) {
    std::vector<std::shared_ptr<void>> done;
    done.swap(keepAlive_); // destructors run after the swap, so they may defer again
  }
}

} // namespace platform
