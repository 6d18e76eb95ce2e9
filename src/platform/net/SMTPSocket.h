#pragma once
// Sending mail over SMTP. The exchange runs on a worker thread; everything it reports (the events
// and LastErrorCode) arrives on the main loop. A delivery that has started goes on to its end even
// when the socket is destroyed meanwhile; its outcome is then reported to nobody.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class EmailMessage {
public:
  const std::string &FromAddress() const { return fromAddress_; }
  void SetFromAddress(std::string address) { fromAddress_ = std::move(address); }
  const std::string &Subject() const { return subject_; }
  void SetSubject(std::string subject) { subject_ = std::move(subject); }
  // Sent byte for byte: the body travels base64-encoded, so its line ends are never rewritten.
  const std::string &BodyPlainText() const { return body_; }
  void SetBodyPlainText(std::string body) { body_ = std::move(body); }

  void AddRecipient(std::string address) { recipients_.push_back(std::move(address)); }
  const std::vector<std::string> &Recipients() const { return recipients_; }
  // Further header lines, written after the standard ones in the order added.
  void AddHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
  }
  const std::vector<std::pair<std::string, std::string>> &Headers() const { return headers_; }

  // The message as it goes over the wire (CRLF line ends).
  std::string Source() const;

private:
  std::string fromAddress_, subject_, body_;
  std::vector<std::string> recipients_;
  std::vector<std::pair<std::string, std::string>> headers_;
};

class SMTPSocket {
public:
  // How the connection is protected. StartTLSRequired refuses to talk to a server that cannot
  // switch to TLS, so that the password never crosses the network in clear.
  enum class Security { None, StartTLSIfOffered, StartTLSRequired };

  // Codes of LastErrorCode beyond the transfer's own (which are libcurl's result codes).
  static constexpr int kNoError = 0;
  static constexpr int kNoServer = 3;         // no server address set
  static constexpr int kNothingToSend = 1001; // no message queued, or one without a recipient
  static constexpr int kBusy = 1002;          // a delivery of this socket is still under way

  SMTPSocket();
  ~SMTPSocket();
  SMTPSocket(const SMTPSocket &) = delete;
  SMTPSocket &operator=(const SMTPSocket &) = delete;

  const std::string &Address() const { return address_; }
  void SetAddress(std::string host) { address_ = std::move(host); }
  int Port() const { return port_; }
  void SetPort(int port) { port_ = port; }
  const std::string &Username() const { return username_; }
  void SetUsername(std::string user) { username_ = std::move(user); }
  // Kept only to log in; never written anywhere.
  void SetPassword(std::string password) { password_ = std::move(password); }
  bool HasPassword() const { return !password_.empty(); }
  Security ConnectionSecurity() const { return security_; }
  void SetConnectionSecurity(Security s) { security_ = s; }
  int TimeoutSeconds() const { return timeoutSeconds_; }
  void SetTimeoutSeconds(int s) { timeoutSeconds_ = s; }

  void AppendMessage(std::shared_ptr<EmailMessage> message) {
    messages_.push_back(std::move(message));
  }
  const std::vector<std::shared_ptr<EmailMessage>> &Messages() const { return messages_; }

  // Starts delivering every queued message (the queue is handed over and emptied). A problem seen
  // before any connection sets LastErrorCode at once and reports through ServerError on the
  // main loop.
  void SendMail();
  bool IsSending() const;
  // Waits until every delivery under way in this process (of any socket, also of one already
  // destroyed) has ended, or until milliseconds have passed; true when none is left. For a
  // program about to end, so that a report it has just started is not cut off.
  static bool WaitForDeliveries(int milliseconds);
  // 0 while nothing went wrong; the code of the last failure otherwise.
  int LastErrorCode() const { return lastErrorCode_; }
  const std::string &LastErrorText() const { return lastErrorText_; }

  std::function<void(std::shared_ptr<EmailMessage>)> MessageSent;
  // Every queued message was delivered.
  std::function<void()> MailSent;
  // A message could not be delivered: the code, the reason (with the server's reply where there
  // was one) and the message.
  std::function<void(int code, const std::string &text, std::shared_ptr<EmailMessage>)> ServerError;

private:
  struct Shared;
  std::string address_, username_, password_;
  int port_ = 25;
  Security security_ = Security::StartTLSRequired;
  int timeoutSeconds_ = 30;
  std::vector<std::shared_ptr<EmailMessage>> messages_;
  int lastErrorCode_ = 0;
  std::string lastErrorText_;
  std::shared_ptr<Shared> shared_;
};

} // namespace platform
