/*
 * Builds an email as text and hands it to libcurl on a detached worker thread, one connection per
 * message. SendMail checks the queue on the caller's thread, moves it into the worker together
 * with a copy of the settings, and the worker posts each outcome back through OnMainLoop. The
 * socket and its pending callbacks meet in a shared block that outlives the socket, and the worker
 * itself never reads or writes that block's fields. A process-wide count of running workers is
 * kept apart from it, under its own mutex, for WaitForDeliveries.
 */
#include "platform/net/SMTPSocket.h"

#include <curl/curl.h>
#include <glib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "platform/core/Encoding.h"
#include "platform/core/Text.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

// A header value on one line: a line break inside it would start a header of its own.
std::string OneLine(std::string value) {
  // Each character is replaced by one space, so a CRLF becomes two: "one\r\nBcc" turns into "one
  // Bcc".
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

// Line breaks go first, so the ASCII branch cannot let one through. Other text becomes a base64
// encoded word: "Grüße" gives "=?UTF-8?B?R3LDvMOfZQ==?=".
std::string HeaderText(const std::string &value) {
  std::string line = OneLine(value);
  return platform::IsAscii(line) ? line : "=?UTF-8?B?" + EncodeBase64(line) + "?=";
}

std::string MailDate() {
  // Mail dates need English names whatever the locale, hence fixed tables instead of strftime's
  // names.
  static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Minutes east of UTC. The sign is printed separately from the absolute value: -12600 seconds
  // gives -210 minutes and prints as "-0330".
  long offset = local.tm_gmtoff / 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                days[local.tm_wday], local.tm_mday, months[local.tm_mon], local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                std::labs(offset) / 60, std::labs(offset) % 60);
  return buf;
}

// Two random 32-bit values and the time keep ids apart. The right side is what follows the first
// '@' of the sender, or "localhost" when there is none.
std::string MessageId(const std::string &from) {
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x.%lx", rd(), rd(), (long)std::time(nullptr));
  size_t at = from.find('@');
  std::string domain = at == std::string::npos ? "localhost" : from.substr(at + 1);
  return "<" + std::string(buf) + "@" + OneLine(domain) + ">";
}

std::string Angled(const std::string &address) {
  return "<" + OneLine(address) + ">";
}

// libcurl's global setup has to come before any use of it. The SMTPSocket constructor calls this,
// so it is done before a worker can exist, and call_once lets many sockets share it.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A code of 0 means delivered; otherwise it is a CURLcode with its explanation in text.
struct Outcome {
  int code = 0;
  std::string text;
};

struct Upload {
  std::string data;
  size_t offset = 0;
};

// libcurl's read callback: copies as much as fits and advances the offset. 100000 bytes through a
// 65536-byte buffer go as 65536, then 34464; after that it returns 0, which ends the upload.
size_t ReadUpload(char *buffer, size_t size, size_t count, void *user) {
  auto *up = static_cast<Upload *>(user);
  size_t n = std::min(size * count, up->data.size() - up->offset);
  std::memcpy(buffer, up->data.data() + up->offset, n);
  up->offset += n;
  return n;
}

// SendMail fills this by position, so the order of the fields matters: the three strings could be
// swapped without a compile error.
struct Settings {
  std::string address, username, password;
  int port = 25;
  SMTPSocket::Security security = SMTPSocket::Security::StartTLSRequired;
  int timeoutSeconds = 30;
};

// Blocks for the whole exchange, so it belongs on the worker. It uses nothing of the socket, which
// may be gone by now.
Outcome Deliver(const Settings &s, const EmailMessage &message) {
  CURL *curl = curl_easy_init();
  if (!curl)
    return {CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT)};
  std::string host = s.address.find(':') != std::string::npos ? "[" + s.address + "]" : s.address;
  std::string url = "smtp://" + host + ":" + std::to_string(s.port);
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  // libcurl keeps only pointers to upload, errorBuffer and rcpts, so all three must stay alive
  // until curl_easy_perform returns.
  Upload upload{message.Source(), 0};
  curl_slist *rcpts = nullptr;
  for (const auto &r : message.Recipients())
    rcpts = curl_slist_append(rcpts, Angled(r).c_str());
  std::string from = Angled(message.FromAddress());

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process from a
  // worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpts);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)upload.data.size());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, (long)s.timeoutSeconds);
  // The whole transfer gets four times the connect limit: 30 seconds to connect allows 120 in
  // total.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, (long)s.timeoutSeconds * 4);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Starts from the strictest choice, which fails without TLS; only the two looser settings
  // replace it. CURLUSESSL_TRY carries on unencrypted when the server offers no TLS.
  long useSsl = CURLUSESSL_ALL;
  if (s.security == SMTPSocket::Security::None)
    useSsl = CURLUSESSL_NONE;
  else if (s.security == SMTPSocket::Security::StartTLSIfOffered)
    useSsl = CURLUSESSL_TRY;
  curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl);
  if (!s.username.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, s.username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, s.password.c_str());
  }

  CURLcode rc = curl_easy_perform(curl);
  Outcome out;
  if (rc != CURLE_OK) {
    out.code = rc;
    // The buffer holds the more specific text when libcurl wrote one. The reply code is added only
    // if its digits are not already there: "Login denied" with 535 becomes "Login denied (server
    // reply 535)".
    out.text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    if (reply > 0 && out.text.find(std::to_string(reply)) == std::string::npos)
      out.text += " (server reply " + std::to_string(reply) + ")";
  }
  curl_slist_free_all(rcpts);
  curl_easy_cleanup(curl);
  return out;
}

// The deliveries whose worker threads are still running.
struct Running {
  // Guards count; ended is signalled after each decrease.
  std::mutex mutex;
  std::condition_variable ended;
  int count = 0;
};
Running &Deliveries() {
  static Running *r = new Running; // outlives static destruction: workers may still end then
  return *r;
}

// Runs fn on the main loop; g_idle_add may be called from any thread.
void OnMainLoop(std::function<void()> fn) {
  // The destroy notify owns the box, so it is freed after its single run and also if the source is
  // dropped without running.
  auto *boxed = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto *f = static_cast<std::function<void()> *>(data);
        Runtime::CallGuarded([f] { (*f)(); });
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
}

} // namespace

// Date and Message-ID are made afresh on each call, so two calls give different text for the same
// message.
std::string EmailMessage::Source() const {
  std::string to;
  for (const auto &r : recipients_)
    to += (to.empty() ? "" : ", ") + Angled(r);
  std::string out;
  out += "Date: " + MailDate() + "\r\n";
  out += "From: " + Angled(fromAddress_) + "\r\n";
  out += "To: " + to + "\r\n";
  out += "Subject: " + HeaderText(subject_) + "\r\n";
  out += "Message-ID: " + MessageId(fromAddress_) + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\n";
  out += "Content-Transfer-Encoding: base64\r\n";
  for (const auto &[name, value] : headers_)
    out += OneLine(name) + ": " + HeaderText(value) + "\r\n";
  out += "\r\n";
  std::string encoded = EncodeBase64(body_);
  // MIME limits base64 lines to 76 characters. A 200-byte body encodes to 268 characters, giving
  // three full lines and one of 40; an empty body gives none.
  for (size_t k = 0; k < encoded.size(); k += 76)
    out += encoded.substr(k, 76) + "\r\n";
  return out;
}

// Held by the socket and by each posted callback. Its fields have no lock, so they must be touched
// on the main loop's thread only.
struct SMTPSocket::Shared {
  SMTPSocket *owner = nullptr; // null once the socket is gone
  bool sending = false;
};

SMTPSocket::SMTPSocket() : shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  EnsureCurl();
}

// Does not wait for the worker. Callbacks that run later find a null owner and stay silent.
SMTPSocket::~SMTPSocket() {
  shared_->owner = nullptr;
}

bool SMTPSocket::IsSending() const {
  return shared_->sending;
}

void SMTPSocket::SendMail() {
  // The error is set at once, but the event is posted so that no handler runs inside SendMail. The
  // queue is left as it was, and the callback holds its own copy of it for the message it names.
  auto refuse = [this](int code, std::string text) {
    lastErrorCode_ = code;
    lastErrorText_ = text;
    std::vector<std::shared_ptr<EmailMessage>> pending = messages_;
    auto shared = shared_;
    OnMainLoop([shared, code, text, pending] {
      if (SMTPSocket *self = shared->owner; self && self->ServerError)
        self->ServerError(code, text, pending.empty() ? nullptr : pending.front());
    });
  };
  if (shared_->sending)
    return refuse(kBusy, "A delivery is still under way.");
  if (address_.empty())
    return refuse(kNoServer, "No mail server is set.");
  // One null message or one without recipients refuses the whole queue, before anything is sent.
  bool anyRecipientMissing = std::any_of(messages_.begin(), messages_.end(), [](const auto &m) {
    return !m || m->Recipients().empty();
  });
  if (messages_.empty() || anyRecipientMissing)
    return refuse(kNothingToSend, "There is no message with a recipient to send.");

  lastErrorCode_ = 0;
  lastErrorText_.clear();
  Settings settings{address_, username_, password_, port_, security_, timeoutSeconds_};
  std::vector<std::shared_ptr<EmailMessage>> batch;
  // Messages appended from here on wait for the next SendMail.
  batch.swap(messages_);
  shared_->sending = true;
  auto shared = shared_;
  {
    // Counted before the thread starts, so a WaitForDeliveries right after SendMail cannot miss
    // it.
    std::lock_guard<std::mutex> lock(Deliveries().mutex);
    ++Deliveries().count;
  }
  std::thread([shared, settings = std::move(settings), batch = std::move(batch)] {
    bool allSent = true;
    // A failure does not stop the rest. If the second of three fails, the events are MessageSent,
    // ServerError, MessageSent, with no MailSent, and LastErrorCode keeps the failure.
    for (size_t k = 0; k < batch.size(); ++k) {
      auto message = batch[k];
      Outcome out = Deliver(settings, *message);
      allSent = allSent && out.code == 0;
      bool last = k + 1 == batch.size();
      OnMainLoop([shared, out, message, last, allSent] {
        // The socket is free again before anyone hears the outcome, so a handler may resend.
        if (last)
          shared->sending = false;
        SMTPSocket *self = shared->owner;
        if (!self)
          return;
        if (out.code != 0) {
          self->lastErrorCode_ = out.code;
          self->lastErrorText_ = out.text;
          if (self->ServerError)
            self->ServerError(out.code, out.text, message);
        } else if (self->MessageSent) {
          self->MessageSent(message);
        }
        // A handler may have destroyed the socket.
        if (SMTPSocket *still = shared->owner; still && last && allSent && still->MailSent)
          still->MailSent();
      });
    }
    // Runs after the last outcome was posted, though its handler may not have run yet.
    std::lock_guard<std::mutex> lock(Deliveries().mutex);
    --Deliveries().count;
    Deliveries().ended.notify_all();
  }).detach();
}

// Blocks the calling thread without running the main loop. A negative time counts as 0 and just
// tests the count.
bool SMTPSocket::WaitForDeliveries(int milliseconds) {
  std::unique_lock<std::mutex> lock(Deliveries().mutex);
  return Deliveries().ended.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)),
                                     [] { return Deliveries().count == 0; });
}

} // namespace platform
