/*
 * Plays the server's side of an SMTP conversation and keeps the mail it is given for a test to
 * inspect. The constructor opens the port and starts a thread that accepts a client, runs its
 * session line by line to the end, and only then takes the next. A mail is gathered in the
 * session's local state and joins the shared list, under a mutex, when its DATA ends. The test's
 * thread talks to the server thread through that list and a few atomics, and the waits are short
 * polls so that destruction is noticed soon.
 */
#pragma once
// A small SMTP server for tests: it listens on 127.0.0.1 on a port the system picks, takes
// AUTH PLAIN, records what each client sent, and never relays anything. One connection at a time,
// on its own thread.
#include "platform/core/Encoding.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing {

// Undecodable base64 gives "", so a test comparing the decoded text fails visibly.
inline std::string DecodeBase64(const std::string &text) {
  return platform::DecodeBase64(text).value_or(std::string());
}

struct ReceivedMail {
  std::string authUser, authPassword;
  std::string mailFrom;
  std::vector<std::string> recipients;
  std::string data; // the message as sent, dot-stuffing undone, CRLF line ends kept

  // The value of the first header of that name ("" when none).
  std::string Header(const std::string &name) const {
    size_t end = data.find("\r\n\r\n");
    // Without an empty line, end is npos and the whole text counts as header.
    std::string head = data.substr(0, end);
    size_t pos = 0;
    while (pos < head.size()) {
      size_t eol = head.find("\r\n", pos);
      std::string line = head.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
      // The length test comes first so that the character after the name exists. The colon keeps
      // "To" from matching a longer name such as "Tone"; upper and lower case must match exactly.
      if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
          line[name.size()] == ':') {
        std::string value = line.substr(name.size() + 1);
        // Drops just the one space after the colon; any further spaces belong to the value.
        return value.empty() || value[0] != ' ' ? value : value.substr(1);
      }
      if (eol == std::string::npos)
        break;
      pos = eol + 2;
    }
    return {};
  }
  // The body with its base64 transfer encoding undone.
  std::string DecodedBody() const {
    size_t start = data.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : DecodeBase64(data.substr(start + 4));
  }
};

class SMTPTestSink {
public:
  // With a user name, AUTH must carry exactly these credentials (535 otherwise).
  SMTPTestSink(std::string user = {}, std::string password = {})
      : user_(std::move(user)), password_(std::move(password)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below finds out which port it was.
    addr.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, (sockaddr *)&addr, sizeof addr) != 0 ||
        ::listen(listener_, 4) != 0)
      throw std::runtime_error("the test mail server could not listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, (sockaddr *)&addr, &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the listener and port are set. A client may connect as soon as the
    // constructor returns, because the listening socket queues it until Serve accepts.
    thread_ = std::thread([this] { Serve(); });
  }
  ~SMTPTestSink() {
    // The order matters: the flag ends the loops, the join waits for them, and only then is the
    // listener closed, so the thread never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  SMTPTestSink(const SMTPTestSink &) = delete;
  SMTPTestSink &operator=(const SMTPTestSink &) = delete;

  int Port() const { return port_; }
  std::vector<ReceivedMail> Mails() const {
    // Returns a copy taken under the lock, so the caller can read it while the server goes on
    // adding mail.
    std::lock_guard<std::mutex> lock(mutex_);
    return mails_;
  }
  int FailedLogins() const { return failedLogins_; }
  // While held, a new connection gets no greeting, so a client waits in mid-delivery.
  void Hold() { held_ = true; }
  void Release() { held_ = false; }

  // A port on 127.0.0.1 that refuses connections for as long as the returned socket stays open
  // (bound, never listening, so nobody else can take it meanwhile).
  static std::pair<int, int> RefusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, (sockaddr *)&addr, sizeof addr) != 0)
      throw std::runtime_error("no port to refuse on");
    socklen_t len = sizeof addr;
    ::getsockname(fd, (sockaddr *)&addr, &len);
    // The caller owns the descriptor and must close it.
    return {fd, ntohs(addr.sin_port)};
  }

private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // Wakes every 50 ms without a client to look at stop_ again, which a blocking accept would
      // not do.
      if (::poll(&p, 1, 50) <= 0)
        continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0)
        continue;
      // Runs the client to its end on this thread; others wait in the listen queue meanwhile.
      Session(fd);
      ::close(fd);
    }
  }

  // Takes one line without its CRLF. What follows stays in buffer for the next call, so the same
  // buffer must be passed throughout a session: "NOOP\r\nQUI" gives "NOOP" and keeps "QUI" until
  // the rest arrives. False means the client is gone or the sink is stopping.
  bool ReadLine(int fd, std::string &buffer, std::string &line) {
    for (;;) {
      size_t eol = buffer.find("\r\n");
      if (eol != std::string::npos) {
        line = buffer.substr(0, eol);
        buffer.erase(0, eol + 2);
        return true;
      }
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, 100);
      if (stop_)
        return false;
      if (ready <= 0)
        continue;
      char chunk[4096];
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0)
        return false;
      buffer.append(chunk, size_t(n));
    }
  }

  static void Send(int fd, const std::string &text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }

  static std::string Upper(std::string s) {
    for (char &c : s)
      c = char(std::toupper((unsigned char)c));
    return s;
  }

  static std::string Between(const std::string &s, char open, char close) {
    size_t a = s.find(open), b = s.rfind(close);
    return (a == std::string::npos || b == std::string::npos || b < a) ? s
                                                                       : s.substr(a + 1, b - a - 1);
  }

  bool CheckLogin(const std::string &b64, ReceivedMail &mail) {
    std::string plain = DecodeBase64(b64); // authzid \0 user \0 password
    size_t first = plain.find('\0');
    // If there was no first NUL, first + 1 wraps to 0 and this search finds nothing either, so
    // both can be checked together below.
    size_t second = plain.find('\0', first + 1);
    if (first == std::string::npos || second == std::string::npos)
      return false;
    // For "\0bugs\0pw" the NULs are at 0 and 5, giving "bugs" and "pw". Without a configured user,
    // credentials of this form are accepted whatever they say, and are still recorded.
    mail.authUser = plain.substr(first + 1, second - first - 1);
    mail.authPassword = plain.substr(second + 1);
    return user_.empty() || (mail.authUser == user_ && mail.authPassword == password_);
  }

  void Session(int fd) {
    std::string buffer, line;
    ReceivedMail mail;
    // Also ends on stop_, so a sink destroyed while held does not hang in its join.
    while (held_ && !stop_) {
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 10); // waiting for Release
    }
    Send(fd, "220 sink.test ESMTP ready\r\n");
    while (ReadLine(fd, buffer, line)) {
      std::string command = Upper(line.substr(0, line.find(' ')));
      if (command == "EHLO" || command == "HELO") {
        // STARTTLS is not in the list, so a client that insists on TLS gives up here.
        Send(fd, "250-sink.test\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
      } else if (command == "AUTH") {
        // "AUTH PLAIN " is 11 characters long, so credentials sent along start at index 11. A bare
        // "AUTH PLAIN" gets an empty 334 challenge and sends them on the next line.
        std::string rest = line.size() > 11 ? line.substr(11) : std::string();
        if (rest.empty()) {
          Send(fd, "334 \r\n");
          if (!ReadLine(fd, buffer, rest))
            return;
        }
        if (CheckLogin(rest, mail)) {
          Send(fd, "235 2.7.0 Authentication successful\r\n");
        } else {
          ++failedLogins_;
          Send(fd, "535 5.7.8 Authentication credentials invalid\r\n");
        }
      } else if (command == "MAIL") {
        mail.mailFrom = Between(line, '<', '>');
        Send(fd, "250 2.1.0 OK\r\n");
      } else if (command == "RCPT") {
        mail.recipients.push_back(Between(line, '<', '>'));
        Send(fd, "250 2.1.5 OK\r\n");
      } else if (command == "DATA") {
        Send(fd, "354 End data with <CR><LF>.<CR><LF>\r\n");
        std::string data;
        // A lone dot ends the message. The client doubles a leading dot, so "..hidden" is stored
        // as ".hidden".
        while (ReadLine(fd, buffer, line) && line != ".")
          data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
        mail.data = data;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // Recorded before the 250 goes out, so a client that reports success can rely on Mails()
          // already holding the message.
          mails_.push_back(mail);
        }
        Send(fd, "250 2.0.0 Queued\r\n");
        // Also forgets the login, so a second mail on the same connection is recorded without
        // credentials.
        mail = ReceivedMail{};
      } else if (command == "QUIT") {
        Send(fd, "221 2.0.0 Bye\r\n");
        return;
      } else if (command == "RSET" || command == "NOOP") {
        Send(fd, "250 OK\r\n");
      } else {
        Send(fd, "502 5.5.2 Command not recognised\r\n");
      }
    }
  }

  std::string user_, password_;
  int listener_ = -1;
  int port_ = 0;
  // Set by the test's thread and read by the server's; failedLogins_ goes the other way.
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_{false};
  std::atomic<int> failedLogins_{0};
  // Guards mails_ alone; mutable so that the const Mails() can lock it.
  mutable std::mutex mutex_;
  std::vector<ReceivedMail> mails_;
  std::thread thread_;
};

} // namespace testing
