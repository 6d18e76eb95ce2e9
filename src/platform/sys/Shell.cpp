/*
 * Runs one command at a time as a GIO subprocess and gathers its output in the Shell. Execute
 * spawns the command, then starts a chain of reads and one wait; MaybeFinish ends the run once the
 * output is over and the process has exited, in whichever order. The state of a run lives in an
 * Impl shared with its pending callbacks, so a closed run can wind down without touching the
 * Shell. Synchronous runs turn a private main context inside Execute; the other modes depend on
 * the program's main loop.
 */
#include "platform/sys/Shell.h"

#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <deque>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {
// After the command has ended, output still open (a background grandchild holding the pipe)
// is given this long before the run counts as finished.
constexpr guint kGraceMs = 1500;

// Runs in the child between fork and exec, so only async-signal-safe calls belong here. KillGroup
// depends on the group number being the child's pid.
void ChildSetup(gpointer) {
  // Its own process group, so that a time-out or Close ends everything it started.
  ::setpgid(0, 0);
}
} // namespace

// Pending GIO operations hold strong references (Ref), timers only weak ones, so a timer never
// prolongs a run.
struct Shell::Impl : std::enable_shared_from_this<Impl> {
  Shell *owner = nullptr;
  ExecuteMode mode = ExecuteMode::Synchronous;
  GMainContext *ctx = nullptr; // where callbacks run: a private context for synchronous runs
  GSubprocess *proc = nullptr;
  GCancellable *cancel = nullptr;
  // Both streams are borrowed from proc, which is why the destructor does not unref them.
  GInputStream *out = nullptr;
  GOutputStream *in = nullptr;
  int pid = 0;
  bool outputDone = false;
  bool exited = false;
  bool finished = false;
  bool detached = false;
  int exitCode = -1;
  GSource *timeoutSource = nullptr;
  // When the command's time is up, on the program's clock (which tests can move on).
  double deadline = 0;
  GSource *graceSource = nullptr;
  std::deque<std::string> writes;
  bool writing = false;
  bool closeInputWhenDone = false;

  ~Impl() {
    DropSource(timeoutSource);
    DropSource(graceSource);
    if (cancel)
      g_object_unref(cancel);
    if (proc)
      g_object_unref(proc);
    if (ctx)
      g_main_context_unref(ctx);
  }

  static void DropSource(GSource *&s) {
    if (s) {
      g_source_destroy(s);
      g_source_unref(s);
      s = nullptr;
    }
  }

  // Attaches to ctx because g_timeout_add would use the default context, which a synchronous run
  // does not turn. The caller owns the returned reference.
  GSource *AddTimeout(guint ms, GSourceFunc fn) {
    GSource *s = g_timeout_source_new(ms);
    g_source_set_callback(s, fn, new std::weak_ptr<Impl>(weak_from_this()),
                          [](gpointer d) { delete static_cast<std::weak_ptr<Impl> *>(d); });
    g_source_attach(s, ctx);
    return s;
  }

  // Keeps the Impl alive across an asynchronous call. Each Ref must be matched by exactly one Take
  // in the completion callback, or the Impl leaks.
  gpointer Ref() { return new std::shared_ptr<Impl>(shared_from_this()); }
  static std::shared_ptr<Impl> Take(gpointer data) {
    auto *p = static_cast<std::shared_ptr<Impl> *>(data);
    std::shared_ptr<Impl> self = std::move(*p);
    delete p;
    return self;
  }

  void KillGroup() {
    // A negative pid addresses the whole process group. After the exit has been seen the number
    // may belong to another process, hence the check.
    if (pid > 0 && !exited)
      ::kill(-pid, SIGKILL);
    if (proc && !exited)
      g_subprocess_force_exit(proc);
  }

  void ReadNext() {
    g_input_stream_read_bytes_async(out, 65536, G_PRIORITY_DEFAULT, cancel, OnRead, Ref());
  }

  static void OnRead(GObject *source, GAsyncResult *res, gpointer data) {
    std::shared_ptr<Impl> self = Take(data);
    GError *err = nullptr;
    GBytes *bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), res, &err);
    if (err)
      g_error_free(err);
    gsize size = 0;
    const char *p = bytes ? static_cast<const char *>(g_bytes_get_data(bytes, &size)) : nullptr;
    // Zero bytes mean end of output and null means an error or a cancelled read; either way no
    // further read is started.
    if (!bytes || size == 0 || self->finished) {
      if (bytes)
        g_bytes_unref(bytes);
      self->outputDone = true;
      self->MaybeFinish();
      return;
    }
    std::string chunk(p, size);
    g_bytes_unref(bytes);
    // The next read is queued before the handler runs, and nothing after the handler uses the
    // Shell, because DataAvailable may call Close or Execute.
    self->ReadNext();
    if (self->owner && !self->detached) {
      self->owner->result_ += chunk;
      if (self->mode != ExecuteMode::Synchronous) {
        Shell *owner = self->owner;
        Runtime::CallGuarded([owner] {
          if (owner->DataAvailable)
            owner->DataAvailable();
        });
      }
    }
  }

  static void OnWait(GObject *source, GAsyncResult *res, gpointer data) {
    std::shared_ptr<Impl> self = Take(data);
    GError *err = nullptr;
    const bool ok = g_subprocess_wait_finish(G_SUBPROCESS(source), res, &err);
    if (err)
      g_error_free(err);
    // Set even when the wait failed, since MaybeFinish would otherwise never complete. A command
    // ended by a signal has no exit status, so exitCode stays -1.
    self->exited = true;
    if (ok && g_subprocess_get_if_exited(self->proc))
      self->exitCode = g_subprocess_get_exit_status(self->proc);
    if (!self->outputDone && !self->graceSource && !self->finished)
      self->graceSource = self->AddTimeout(kGraceMs, OnGrace);
    self->MaybeFinish();
  }

  // The deadline is looked at at least this often, so that the clock decides, not the wait.
  static constexpr double kDeadlineCheckMs = 100;
  // With 250 ms left the waits are about 100, 100 and 50 ms; a deadline already past gives 0.
  void WatchDeadline() {
    const double left = deadline - Runtime::MonotonicMs();
    const double wait = left < kDeadlineCheckMs ? (left < 0 ? 0 : left) : kDeadlineCheckMs;
    timeoutSource = AddTimeout(static_cast<guint>(wait), OnTimeout);
  }

  static gboolean OnTimeout(gpointer data) {
    if (auto self = static_cast<std::weak_ptr<Impl> *>(data)->lock()) {
      // Returning G_SOURCE_REMOVE makes GLib destroy the source, so only our reference is dropped
      // here. The field must be cleared before WatchDeadline stores a new source in it.
      g_source_unref(self->timeoutSource);
      self->timeoutSource = nullptr;
      if (Runtime::MonotonicMs() < self->deadline) {
        self->WatchDeadline();
        return G_SOURCE_REMOVE;
      }
      if (self->owner && !self->detached)
        self->owner->timedOut_ = true;
      self->KillGroup();
    }
    return G_SOURCE_REMOVE;
  }

  static gboolean OnGrace(gpointer data) {
    if (auto self = static_cast<std::weak_ptr<Impl> *>(data)->lock()) {
      g_source_unref(self->graceSource);
      self->graceSource = nullptr;
      self->outputDone = true;
      // Should the cancelled read still report back, MaybeFinish finds finished set and does
      // nothing.
      g_cancellable_cancel(self->cancel);
      self->MaybeFinish();
    }
    return G_SOURCE_REMOVE;
  }

  void MaybeFinish() {
    if (finished || !outputDone || !exited)
      return;
    // Set before Completed is raised, so the handler sees IsRunning() false and the event cannot
    // come twice.
    finished = true;
    DropSource(timeoutSource);
    DropSource(graceSource);
    if (!owner || detached)
      return;
    Shell *o = owner;
    o->exitCode_ = o->timedOut_ ? -1 : exitCode;
    if (mode != ExecuteMode::Synchronous) {
      Runtime::CallGuarded([o] {
        if (o->Completed)
          o->Completed();
      });
    }
  }

  // Keeps one write in flight at a time, which preserves order. Write may append meanwhile because
  // emplace_back on a deque leaves the front string in place. Input is closed only when the queue
  // is empty, so text queued before CloseInput still goes out.
  void PumpWrites() {
    if (writing || !in)
      return;
    if (writes.empty()) {
      if (closeInputWhenDone) {
        closeInputWhenDone = false;
        g_output_stream_close_async(in, G_PRIORITY_DEFAULT, nullptr, OnClosed, Ref());
        in = nullptr; // owned by proc
      }
      return;
    }
    writing = true;
    const std::string &front = writes.front();
    g_output_stream_write_all_async(in, front.data(), front.size(), G_PRIORITY_DEFAULT, cancel,
                                    OnWritten, Ref());
  }

  static void OnWritten(GObject *source, GAsyncResult *res, gpointer data) {
    std::shared_ptr<Impl> self = Take(data);
    GError *err = nullptr;
    const bool ok = g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), res, nullptr, &err);
    if (err)
      g_error_free(err);
    self->writing = false;
    if (!self->writes.empty())
      self->writes.pop_front();
    if (!ok)
      self->writes.clear(); // the command no longer reads
    self->PumpWrites();
  }

  static void OnClosed(GObject *source, GAsyncResult *res, gpointer data) {
    std::shared_ptr<Impl> self = Take(data);
    g_output_stream_close_finish(G_OUTPUT_STREAM(source), res, nullptr);
  }
};

Shell::Shell() = default;

Shell::~Shell() {
  Close();
}

void Shell::Execute(const std::vector<std::string> &argv) {
  Execute(argv, mode_);
}

// If the start fails, impl_ stays null and the results are already reset, so nothing of the
// previous run remains visible.
void Shell::Execute(const std::vector<std::string> &argv, ExecuteMode mode) {
  if (argv.empty() || argv[0].empty())
    throw InvalidArgumentException("No command to execute");
  // A command that stops reading must not take the whole program down with SIGPIPE.
  static const bool ignoreSigpipe = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignoreSigpipe;

  Close(); // a command still running from before is ended
  result_.clear();
  readPos_ = 0;
  exitCode_ = -1;
  timedOut_ = false;
  pid_ = 0;

  auto impl = std::make_shared<Impl>();
  impl->owner = this;
  impl->mode = mode;
  impl->cancel = g_cancellable_new();
  const bool sync = mode == ExecuteMode::Synchronous;
  // Either branch yields a reference of our own, which the Impl destructor releases.
  impl->ctx = sync ? g_main_context_new() : g_main_context_ref(g_main_context_default());

  int flags = G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_MERGE;
  if (mode == ExecuteMode::Interactive)
    flags |= G_SUBPROCESS_FLAGS_STDIN_PIPE;
  GSubprocessLauncher *launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(flags));
  if (!workingDirectory_.IsEmpty())
    g_subprocess_launcher_set_cwd(launcher, workingDirectory_.NativePath().c_str());
  for (const auto &[name, value] : env_) {
    if (value)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value->c_str(), TRUE);
    else
      g_subprocess_launcher_unsetenv(launcher, name.c_str());
  }
  g_subprocess_launcher_set_child_setup(launcher, ChildSetup, nullptr, nullptr);

  std::vector<const char *> args;
  for (const auto &a : argv)
    args.push_back(a.c_str());
  args.push_back(nullptr);

  // GIO delivers a completion to the context that was thread default when the operation began, so
  // this must precede the first read and the wait. Every way out has to pop it again.
  if (sync)
    g_main_context_push_thread_default(impl->ctx);
  GError *err = nullptr;
  impl->proc = g_subprocess_launcher_spawnv(launcher, args.data(), &err);
  g_object_unref(launcher);
  if (!impl->proc) {
    if (sync)
      g_main_context_pop_thread_default(impl->ctx);
    const std::string message = err ? err->message : "cannot start";
    const int code = err ? err->code : 0;
    if (err)
      g_error_free(err);
    throw IOException("Cannot run \"" + argv[0] + "\": " + message, code);
  }
  // The identifier is the pid as text, "4711" giving 4711. It is null once the process is gone;
  // pid then stays 0 and KillGroup skips the group.
  if (const char *id = g_subprocess_get_identifier(impl->proc))
    impl->pid = std::atoi(id);
  pid_ = impl->pid;
  impl->out = g_subprocess_get_stdout_pipe(impl->proc);
  impl->in = mode == ExecuteMode::Interactive ? g_subprocess_get_stdin_pipe(impl->proc) : nullptr;
  impl->ReadNext();
  g_subprocess_wait_async(impl->proc, impl->cancel, Impl::OnWait, impl->Ref());
  if (timeoutMs_ >= 0) {
    impl->deadline = Runtime::MonotonicMs() + timeoutMs_;
    impl->WatchDeadline();
  }
  // Callbacks need a turn of the context, so none has run before this assignment.
  impl_ = impl;

  if (sync) {
    while (!impl->finished)
      g_main_context_iteration(impl->ctx, TRUE);
    g_main_context_pop_thread_default(impl->ctx);
    impl_.reset();
  }
}

// With "abcdef" and readPos_ 4 this returns "ef" and moves readPos_ to 6; a second call returns an
// empty string.
std::string Shell::ReadAll() {
  std::string out = result_.substr(readPos_);
  readPos_ = result_.size();
  return out;
}

std::string Shell::TakeUnread() {
  std::string out;
  // When nothing has been read yet, the swap hands over the whole buffer without copying. Text and
  // position are reset together, since substr throws if readPos_ exceeds the length.
  if (readPos_ == 0)
    out.swap(result_);
  else
    out = result_.substr(readPos_);
  result_.clear();
  readPos_ = 0;
  return out;
}

// Stays true after the process has exited while its output is still open, at most for the grace
// period.
bool Shell::IsRunning() const {
  return impl_ && !impl_->finished;
}

void Shell::Write(std::string_view text) {
  if (!impl_ || impl_->finished || !impl_->in)
    throw IOException("The shell has no running interactive command");
  impl_->writes.emplace_back(text);
  impl_->PumpWrites();
}

void Shell::WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  Write(line);
}

void Shell::CloseInput() {
  if (!impl_ || !impl_->in)
    return;
  impl_->closeInputWhenDone = true;
  impl_->PumpWrites();
}

void Shell::Close() {
  if (!impl_)
    return;
  // Emptying impl_ first makes the Shell idle at once, while the local pointer keeps the Impl
  // alive. Clearing owner keeps late callbacks away from a Shell that may be destroyed next.
  std::shared_ptr<Impl> impl = std::move(impl_);
  impl->detached = true;
  impl->owner = nullptr;
  if (!impl->finished) {
    impl->KillGroup();
    impl->writes.clear();
    // Pending callbacks hold their own references and clean up when they run.
  }
}

void Shell::Terminate() {
  if (impl_ && !impl_->finished && !impl_->exited && impl_->proc)
    g_subprocess_send_signal(impl_->proc, SIGTERM);
}

// DataAvailable and Completed of an asynchronous run can be raised from inside this call.
void Shell::Poll() {
  Runtime::DoEvents();
}

} // namespace platform
