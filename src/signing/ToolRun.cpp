#include "signing/ToolRun.h"

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"

ToolRun::ToolRun() : generation_(std::make_shared<unsigned>(0)) {}

ToolRun::~ToolRun() {
  Cancel();
}

int ToolRun::PID() const {
  return running_ && shell_ ? shell_->PID() : 0;
}

void ToolRun::Cancel() {
  ++*generation_;
  if (shell_)
    shell_->Close();
  running_ = false;
}

void ToolRun::Start(const std::vector<std::string> &argv,
                    const std::map<std::string, std::string> &secrets, int timeoutMs,
                    std::function<void(const Outcome &)> done) {
  Cancel();
  // A fresh shell per run, so no variable of an earlier run is left in its environment.
  auto shell = std::make_unique<platform::Shell>();
  shell->SetMode(platform::ExecuteMode::Asynchronous);
  shell->SetTimeout(timeoutMs);
  shell->SetEnvironment("LC_ALL", "C.UTF-8");
  for (const auto &[name, value] : secrets)
    shell->SetEnvironment(name, value);
  platform::Shell *raw = shell.get();
  std::weak_ptr<unsigned> generation = generation_;
  const unsigned mine = *generation_;
  auto finish = [this, generation, mine, done](Outcome outcome) {
    // Reported from a clean turn of the loop: the handler may show modal message boxes and
    // start the next run while the shell's own callback has long returned.
    platform::Runtime::Post([this, generation, mine, done, outcome = std::move(outcome)] {
      auto current = generation.lock();
      if (!current || *current != mine)
        return;
      running_ = false;
      if (done)
        done(outcome);
    });
  };
  raw->Completed = [raw, finish] {
    Outcome o;
    o.Output = raw->Result();
    o.ExitCode = raw->ExitCode();
    o.TimedOut = raw->TimedOut();
    finish(std::move(o));
  };
  shell_ = std::move(shell);
  running_ = true;
  try {
    shell_->Execute(argv);
  } catch (const platform::RuntimeException &e) {
    Outcome o;
    o.StartError = e.Message();
    finish(std::move(o));
  }
}
