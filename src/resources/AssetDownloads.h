#pragma once
// The downloads of one drop's web addresses. Every address is fetched at once in the background;
// when the last one has ended, Finished gets every result in the order the addresses were added.
// Only http and https go out (also on redirects); a 2xx answer within the limits succeeds.
// Cancel, or destroying the batch, stops what is under way and nothing is reported.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace resources {

struct DownloadLimits {
  int ConnectSeconds = 10;
  int TotalSeconds = 60;
  int64_t MaxBytes = int64_t(20) << 20;
  int MaxRedirects = 5;
  std::string CAFile; // certificates to trust instead of the system's (a test's own authority)
};

struct DownloadResult {
  std::string Address;
  bool Succeeded = false;
  int Status = 0;    // the answer's status; 0 without one
  std::string Error; // why it failed, for the message
  std::string Body;  // the answer's body when it succeeded
};

class AssetDownloads {
public:
  explicit AssetDownloads(DownloadLimits limits = {});
  ~AssetDownloads();
  AssetDownloads(const AssetDownloads &) = delete;
  AssetDownloads &operator=(const AssetDownloads &) = delete;

  // Starts every address; with none, Finished follows at once.
  void Start(const std::vector<std::string> &addresses);
  bool IsBusy() const;
  void Cancel();

  std::function<void(const std::vector<DownloadResult> &results)> Finished;

private:
  struct Pending;
  void OneEnded();
  DownloadLimits limits_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<DownloadResult> results_;
  size_t open_ = 0;
};

} // namespace resources
