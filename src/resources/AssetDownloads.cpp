/*
 * Fetches a batch of addresses side by side and reports them together. Start makes one Pending and
 * one result slot per address; whichever event ends a download first fills its slot and calls
 * OneEnded, which counts open_ down. At zero the results go to Finished, and the connections are
 * freed on a later turn of the event loop.
 */
#include "resources/AssetDownloads.h"

#include "platform/net/URLConnection.h"
#include "platform/sys/Timer.h"

namespace resources {

struct AssetDownloads::Pending {
  platform::URLConnection connection;
  // Set by the first outcome; later events of the same connection are then ignored.
  bool ended = false;
};

AssetDownloads::AssetDownloads(DownloadLimits limits) : limits_(std::move(limits)) {}

// The connections' handlers hold this, so they are disconnected before the members go.
AssetDownloads::~AssetDownloads() {
  Cancel();
}

bool AssetDownloads::IsBusy() const {
  return open_ > 0;
}

void AssetDownloads::Cancel() {
  for (auto &p : pending_)
    p->connection.Disconnect();
  pending_.clear();
  results_.clear();
  open_ = 0;
}

void AssetDownloads::Start(const std::vector<std::string> &addresses) {
  Cancel();
  results_.resize(addresses.size());
  if (addresses.empty()) {
    if (Finished)
      Finished(results_);
    return;
  }
  // The full count is set before anything is sent, so a first address that fails at once can't
  // bring it to zero and finish the batch early.
  open_ = addresses.size();
  for (size_t i = 0; i < addresses.size(); ++i) {
    results_[i].Address = addresses[i];
    // Held by pointer, so the reference p in the handlers stays valid when the vector grows.
    pending_.push_back(std::make_unique<Pending>());
    Pending &p = *pending_.back();
    platform::URLConnection &c = p.connection;
    c.SetConnectTimeout(limits_.ConnectSeconds);
    c.SetMaxRedirects(limits_.MaxRedirects);
    if (!limits_.CAFile.empty())
      c.SetCAFile(limits_.CAFile);
    auto end = [this, i, &p](bool ok, int status, std::string error, std::string body) {
      if (p.ended)
        return;
      p.ended = true;
      DownloadResult &r = results_[i];
      r.Succeeded = ok;
      r.Status = status;
      r.Error = std::move(error);
      r.Body = std::move(body);
      OneEnded();
    };
    // The body is counted as it comes, so that an answer past the cap stops at once.
    c.ReceivingProgressed = [this, &p, end](int64_t received, int64_t, const std::string &) {
      // An answer of exactly MaxBytes passes. The connection is stopped first, because end may
      // finish the whole batch.
      if (received > limits_.MaxBytes && !p.ended) {
        p.connection.Disconnect();
        end(false, 0, "larger than " + std::to_string(limits_.MaxBytes) + " bytes", {});
      }
    };
    c.ContentReceived = [end](const std::string &, int status, const std::string &body) {
      if (status >= 200 && status < 300)
        end(true, status, {}, body);
      else
        end(false, status, "status " + std::to_string(status), {});
    };
    c.Error = [end](const platform::RuntimeException &e) { end(false, 0, e.Message(), {}); };
    // A Send that throws counts as an ended download, or the batch would wait for it without end.
    try {
      c.Send("GET", addresses[i], limits_.TotalSeconds);
    } catch (const std::exception &e) {
      end(false, 0, e.what(), {});
    }
  }
}

void AssetDownloads::OneEnded() {
  if (open_ == 0 || --open_ > 0)
    return;
  // Both vectors are emptied before Finished is called, so the handler can Start a new batch.
  std::vector<DownloadResult> results = std::move(results_);
  results_.clear();
  // This runs inside a connection's own event: the connections are let go on a later turn.
  auto done = std::make_shared<std::vector<std::unique_ptr<Pending>>>(std::move(pending_));
  pending_.clear();
  // The shared pointer makes the lambda copyable, which one holding the unique pointers itself
  // would not be.
  platform::Timer::CallLater(0, [done] { done->clear(); });
  if (Finished)
    Finished(results);
}

} // namespace resources
