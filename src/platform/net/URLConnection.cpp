/*
 * Runs one HTTP transfer at a time on a detached thread and reports its progress and outcome
 * through the main loop. Start copies the connection's settings into a shared Transfer and
 * launches Run, which drives libcurl. For a file, OnData queues the pieces and WriteQueued saves
 * and hashes them on a second thread; in memory, OnData collects them itself. Progressed gathers
 * pieces for DeliverReport, and Finish posts the single closing event. Disconnect only cuts the
 * Transfer loose, so the thread may outlive the connection, which is why reports go through owner.
 */
#include "platform/net/URLConnection.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Text.h"
#include "platform/io/SHA256.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

// curl_global_init must run once before any handle is made; call_once also makes a second thread
// wait until the first has finished it.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string &s, const char *prefix) {
  return s.rfind(prefix, 0) == 0;
}

} // namespace

// The state of one request, used by the main, transfer and writer threads. The running thread and
// the posted reports hold shared pointers to it, so it stays valid after the connection lets go.
// Fields shared between threads are atomic or guarded by one of the two mutexes; the rest pass
// from one thread to the next at thread start or join.
struct URLConnection::Transfer {
  URLConnection *owner = nullptr; // read and written on the main thread only
  std::atomic<bool> cancelled{false};

  // The transfer thread's own.
  std::string method, url, caFile;
  int connectTimeout = 30, stallTimeout = 60, timeout = -1, maxRedirects = 10;
  bool toFile = false;
  std::string target, part;
  std::string memory;
  CURL *curl = nullptr;
  // The request's body and header lines, when the caller set them.
  bool hasContent = false;
  std::string content;
  std::vector<std::string> headers;

  // A file's pieces go from the transfer thread to a writer thread that writes and hashes them,
  // so that receiving, writing and hashing overlap. The queue is bounded: a slow disk slows the
  // transfer instead of filling the memory.
  static constexpr size_t kQueueLimit = 32 << 20;
  // Guards queue, queued and queueClosed. The one condition variable serves both directions: room
  // for OnData and work for WriteQueued.
  std::mutex queueMutex;
  std::condition_variable queueChanged;
  std::deque<std::string> queue;
  // Bytes waiting in queue, not the number of pieces.
  size_t queued = 0;
  bool queueClosed = false;
  std::thread writer;
  FILE *out = nullptr; // the writer's own once it runs
  std::atomic<bool> writeFailed{false};
  SHA256 hash;

  // Handed to the main loop: one report waits at a time and gathers what comes meanwhile, so a
  // fast transfer cannot flood the loop.
  std::mutex mutex;
  std::vector<std::string> pendingPieces;
  int64_t received = 0, total = -1;
  bool reportQueued = false;

  // The status of the latest response, 0 when none came. libcurl writes a long here, so the
  // variable must be one.
  long Status() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }

  // libcurl's write callback, on the transfer thread. Returning n accepts the piece; any other
  // count aborts the transfer with CURLE_WRITE_ERROR.
  static size_t OnData(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    const long status = t->Status();
    if (status < 200 || status >= 300) {
      // An error page is read and dropped; in memory it is the content.
      if (!t->toFile)
        t->memory.append(data, n);
      return n;
    }
    // Stays -1 when the server announces no length, and is then passed on as an unknown total.
    curl_off_t length = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (!t->toFile) {
      t->memory.append(data, n);
      t->Progressed(std::string(data, n), length);
      return n;
    }
    if (t->writeFailed)
      return 0;
    // The writer starts with the first bytes of a 2xx body, so an error page never creates the
    // part file.
    if (!t->writer.joinable())
      t->writer = std::thread([t, length] { t->WriteQueued(length); });
    // Blocking here stops libcurl from reading further. The limit is tested before the piece is
    // added, so the queue may exceed 32 MiB by at most one piece.
    std::unique_lock<std::mutex> lock(t->queueMutex);
    t->queueChanged.wait(lock,
                         [t] { return t->queued < kQueueLimit || t->cancelled || t->writeFailed; });
    t->queue.emplace_back(data, n);
    t->queued += n;
    t->queueChanged.notify_all();
    return n;
  }

  // The writer thread: writes and hashes the pieces in order until the queue is closed.
  void WriteQueued(curl_off_t length) {
    for (;;) {
      std::string piece;
      {
        std::unique_lock<std::mutex> lock(queueMutex);
        queueChanged.wait(lock, [this] { return !queue.empty() || queueClosed; });
        // The wait ended with nothing queued, so the queue is closed and drained. Pieces queued
        // before the close are still handled first.
        if (queue.empty())
          return;
        piece = std::move(queue.front());
        queue.pop_front();
        queued -= piece.size();
        queueChanged.notify_all();
      }
      // After a failure or a cancel the pieces are still taken off and dropped, so that OnData
      // never waits forever for room.
      if (writeFailed || cancelled)
        continue;
      if (!out && !OpenPart())
        continue;
      // A short write, as on a full disk, is only flagged here; OnData sees the flag at its next
      // piece and aborts the transfer.
      if (std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) {
        writeFailed = true;
        queueChanged.notify_all();
        continue;
      }
      // Hashing follows the successful write and keeps the queue's order, so the digest covers the
      // bytes handed to the file.
      hash.Update(piece);
      Progressed(std::move(piece), length);
    }
  }

  // Stops the writer once it has written what was queued.
  void CloseQueue() {
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      queueClosed = true;
      queueChanged.notify_all();
    }
    // No writer exists when no 2xx data came for a file. After the join, out and hash belong to
    // the transfer thread and need no lock.
    if (writer.joinable())
      writer.join();
  }

  // Runs on the writer thread for a file and on the transfer thread for memory. If a report is
  // already waiting, the piece just joins it: three pieces of 100 bytes can arrive as one event
  // with 300 new bytes.
  void Progressed(std::string piece, curl_off_t length) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      received += static_cast<int64_t>(piece.size());
      total = length >= 0 ? static_cast<int64_t>(length) : -1;
      pendingPieces.push_back(std::move(piece));
      if (reportQueued)
        return;
      reportQueued = true;
    }
    PostReport();
  }

  // libcurl calls this regularly, also while no data flows. Returning 1 aborts the transfer, which
  // is how a cancel reaches a stalled request.
  static int OnProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto *t = static_cast<Transfer *>(user);
    if (t->cancelled) {
      std::lock_guard<std::mutex> lock(t->queueMutex);
      t->queueChanged.notify_all();
      return 1;
    }
    return 0;
  }

  // Called by the writer for the first piece, or by Run for an empty body once no writer is left.
  // Mode "wb" discards what an earlier attempt left in the part file.
  bool OpenPart() {
    out = std::fopen(part.c_str(), "wb");
    if (!out) {
      writeFailed = true;
      queueChanged.notify_all();
    }
    return out != nullptr;
  }

  // Set by Run before the transfer starts; the reports hold the transfer alive.
  std::weak_ptr<Transfer> weakSelf;

  void PostReport() {
    // The pointer to itself is weak because a strong one would keep the transfer alive forever;
    // the posted function holds a strong one until it has run.
    auto self = weakSelf.lock();
    if (!self)
      return;
    Runtime::Post([self] { self->DeliverReport(); });
  }

  // Main thread: raises the progress gathered since the last report.
  void DeliverReport() {
    std::vector<std::string> pieces;
    int64_t r, tot;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Cleared under the same lock that takes the pieces, so a piece arriving during the event
      // below queues a new report and is not lost.
      reportQueued = false;
      if (pendingPieces.empty())
        return;
      pieces.swap(pendingPieces);
      r = received;
      tot = total;
    }
    // A lone piece is moved without a copy; several are joined in order after reserving their
    // total size.
    std::string data = pieces.size() == 1 ? std::move(pieces.front()) : std::string();
    if (pieces.size() > 1) {
      size_t size = 0;
      for (const auto &p : pieces)
        size += p.size();
      data.reserve(size);
      for (const auto &p : pieces)
        data += p;
    }
    // Disconnect also runs on the main thread, so a report that was queued before it is dropped
    // here.
    if (owner && !cancelled && owner->ReceivingProgressed)
      owner->ReceivingProgressed(r, tot, data);
  }

  void RemovePart() {
    // The file is closed before it is removed. The result of the removal is ignored, since the
    // part may never have been created.
    if (out) {
      std::fclose(out);
      out = nullptr;
    }
    if (toFile)
      std::remove(part.c_str());
  }

  // Posts the closing event. The owner is checked again after the last progress, because that
  // event's handler may have called Disconnect.
  void Finish(std::function<void(URLConnection &)> report) {
    auto self = weakSelf.lock();
    Runtime::Post([self, report = std::move(report)] {
      self->DeliverReport(); // the last progress comes before the end
      URLConnection *o = self->owner;
      if (!o || self->cancelled)
        return;
      // Free again before anyone hears the outcome, so a handler may send the next request.
      o->transfer_.reset();
      self->owner = nullptr;
      report(*o);
    });
  }

  // number is a libcurl code for a failed transfer, such as 28 for a time-out, or the HTTP status
  // for a refused answer, such as 404.
  void Fail(std::string message, int number) {
    Finish([message = std::move(message), number](URLConnection &o) {
      if (o.Error)
        o.Error(IOException(message, number));
    });
  }

  // The body of the transfer thread. Each way out either posts one outcome through Finish or Fail,
  // or stays silent after a cancel.
  void Run() {
    curl = curl_easy_init();
    if (!curl) {
      Fail("The transfer could not be set up.", CURLE_FAILED_INIT);
      return;
    }
    // libcurl keeps this pointer, so the buffer must live until the handle is cleaned up. It
    // starts empty, which later tells whether libcurl gave a detail.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its time-outs, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // CUSTOMREQUEST changes only the verb. Without NOBODY libcurl would wait for a body that a
    // HEAD answer does not carry.
    if (method == "HEAD")
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address is never followed to a plain one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     StartsWith(url, "https:") ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
      curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (connectTimeout > 0)
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout));
    // Less than 1 byte per second for stallTimeout seconds counts as a stall and ends with
    // libcurl's time-out code.
    if (stallTimeout > 0) {
      curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeout));
    }
    if (timeout > 0)
      curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default; without this OnProgress would not run and a cancel would
    // go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // libcurl does not copy the list, so it is freed only after the transfer.
    curl_slist *headerList = nullptr;
    for (const auto &line : headers)
      headerList = curl_slist_append(headerList, line.c_str());
    if (headerList)
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    // The size is given explicitly so that a body with zero bytes goes out whole. POSTFIELDS is
    // not copied; content stays unchanged in the Transfer meanwhile. The verb remains the one set
    // above.
    if (hasContent) {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, content.data());
    }

    const CURLcode rc = curl_easy_perform(curl);
    // Must be read before the handle is cleaned up.
    const long status = Status();
    // Waits for the remaining pieces, so that writeFailed, out and hash are final before the
    // checks below.
    CloseQueue();
    curl_easy_cleanup(curl);
    curl_slist_free_all(headerList);
    curl = nullptr;

    if (cancelled) {
      RemovePart();
      return;
    }
    if (rc != CURLE_OK) {
      RemovePart();
      // A write failure comes first, because libcurl would only report that its callback refused
      // data.
      std::string reason = writeFailed ? "cannot write \"" + part + "\""
                           : rc == CURLE_TOO_MANY_REDIRECTS
                               ? "more than " + std::to_string(maxRedirects) + " redirects"
                           : errorBuffer[0] ? std::string(errorBuffer)
                                            : std::string(curl_easy_strerror(rc));
      Fail(reason, static_cast<int>(rc));
      return;
    }
    if (!toFile) {
      Finish([url = url, status, body = std::move(memory)](URLConnection &o) {
        if (o.ContentReceived)
          o.ContentReceived(url, static_cast<int>(status), body);
      });
      return;
    }
    // The last pieces may fail on disk after libcurl has already finished with success.
    if (writeFailed) {
      RemovePart();
      Fail("cannot write \"" + part + "\"", CURLE_WRITE_ERROR);
      return;
    }
    if (status < 200 || status >= 300) {
      RemovePart();
      Fail("the server answered with status " + std::to_string(status), static_cast<int>(status));
      return;
    }
    if (!out && !OpenPart()) { // an empty body is still a file
      Fail("cannot write \"" + part + "\"", CURLE_WRITE_ERROR);
      return;
    }
    // fclose flushes what is still buffered, so a full disk may show only here. The rename comes
    // last and stays within one folder, so the target never appears half written.
    const bool closed = std::fclose(out) == 0;
    out = nullptr;
    if (!closed || std::rename(part.c_str(), target.c_str()) != 0) {
      std::remove(part.c_str());
      Fail("cannot write \"" + target + "\"", CURLE_WRITE_ERROR);
      return;
    }
    Finish([url = url, status, file = target, digest = hash.HexDigest()](URLConnection &o) {
      o.receivedSHA256_ = digest;
      if (o.FileReceived)
        o.FileReceived(url, static_cast<int>(status), FolderItem(file));
    });
  }
};

URLConnection::URLConnection() {
  EnsureCurl();
}

URLConnection::~URLConnection() {
  Disconnect();
}

bool URLConnection::IsBusy() const {
  return transfer_ != nullptr;
}

// Returns without waiting for the thread, which notices the flag and removes its part file later.
// Clearing owner matters because the connection may be destroyed right after this.
void URLConnection::Disconnect() {
  if (!transfer_)
    return;
  transfer_->cancelled = true;
  transfer_->owner = nullptr;
  transfer_.reset();
}

void URLConnection::Send(const std::string &method, const std::string &url, const FolderItem &file,
                         int timeoutSeconds) {
  if (file.IsEmpty())
    throw InvalidArgumentException("No file to receive into");
  Start(method, url, &file, timeoutSeconds);
}

void URLConnection::Send(const std::string &method, const std::string &url, int timeoutSeconds) {
  Start(method, url, nullptr, timeoutSeconds);
}

void URLConnection::Start(const std::string &method, const std::string &url, const FolderItem *file,
                          int timeoutSeconds) {
  if (url.empty())
    throw InvalidArgumentException("No address to send to");
  Disconnect();
  // Everything the thread needs is copied before it starts, so later changes to the connection
  // apply to the next request only.
  auto t = std::make_shared<Transfer>();
  t->owner = this;
  t->weakSelf = t;
  t->method = method.empty() ? "GET" : method;
  t->url = url;
  t->caFile = caFile_;
  t->connectTimeout = connectTimeout_;
  t->stallTimeout = stallTimeout_;
  t->maxRedirects = maxRedirects_;
  t->timeout = timeoutSeconds;
  t->hasContent = hasRequestContent_;
  t->content = requestContent_;
  for (const auto &[name, value] : requestHeaders_)
    t->headers.push_back(name + ": " + value);
  if (hasRequestContent_ && !requestContentType_.empty())
    t->headers.push_back("Content-Type: " + requestContentType_);
  if (file) {
    t->toFile = true;
    t->target = file->NativePath();
    t->part = t->target + ".part";
  }
  // Otherwise a failed request would leave the previous file's digest in place.
  receivedSHA256_.clear();
  transfer_ = t;
  std::thread([t] { t->Run(); }).detach();
}

} // namespace platform

namespace platform {

void URLConnection::SetRequestHeader(const std::string &name, const std::string &value) {
  for (auto &header : requestHeaders_)
    if (header.first == name) {
      header.second = value;
      return;
    }
  requestHeaders_.emplace_back(name, value);
}

// The flag, not the length, decides whether a body is sent, so an empty content still counts as
// one. An empty contentType adds no header line.
void URLConnection::SetRequestContent(const std::string &content, const std::string &contentType) {
  hasRequestContent_ = true;
  requestContent_ = content;
  requestContentType_ = contentType;
  // The content's own type wins over a header of that name.
  std::erase_if(requestHeaders_, [](const auto &h) { return EqualsCI(h.first, "Content-Type"); });
}

} // namespace platform
