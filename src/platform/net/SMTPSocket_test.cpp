/*
 * Runs SMTPSocket against a mail server inside the test process and checks both ends: the events
 * the socket raises and the mail the server recorded. The usual path is Configure, Watch,
 * AppendMessage, SendMail, then running the main loop until an event has filled an Outcome.
 * Without the loop no event arrives, and several tests use that to look at the state between
 * SendMail and its report. The last test builds a message's source directly and needs no server.
 */
#include "platform/net/SMTPSocket.h"

#include <gtest/gtest.h>

#include "platform/net/SMTPTestSink.h"
#include "platform/sys/TestSupport.h"

namespace {

using platform::EmailMessage;
using platform::SMTPSocket;

// Filled by the handlers while the test runs the main loop on its own thread, so it needs no lock.
struct Outcome {
  bool mailSent = false;
  int errors = 0;
  int code = 0;
  std::string text;
};

// The subject ends in a space and the extra header is set on purpose: the delivery test checks
// that both arrive unchanged.
std::shared_ptr<EmailMessage> Report(const std::string &body) {
  auto m = std::make_shared<EmailMessage>();
  m->SetFromAddress("bugs@example.test");
  m->SetSubject("[[Bug Report]] - ");
  m->SetBodyPlainText(body);
  m->AddHeader("X-Mailer", "Zentavo Debug Mailer");
  m->AddRecipient("bugs@example.test");
  return m;
}

// Holds out by reference, so out must live for as long as the loop can still run a handler of this
// socket. MessageSent stays unset, which the socket tolerates.
void Watch(SMTPSocket &socket, Outcome &out) {
  socket.MailSent = [&out] { out.mailSent = true; };
  socket.ServerError = [&out](int code, const std::string &text, std::shared_ptr<EmailMessage>) {
    ++out.errors;
    out.code = code;
    out.text = text;
  };
}

void Configure(SMTPSocket &socket, int port, const std::string &password) {
  socket.SetAddress("127.0.0.1");
  socket.SetPort(port);
  socket.SetUsername("bugs@example.test");
  socket.SetPassword(password);
  // The sink speaks no TLS, so the default StartTLSRequired would fail before any login.
  socket.SetConnectionSecurity(SMTPSocket::Security::None);
  socket.SetTimeoutSeconds(20);
}

TEST(SMTPSocketTest, DeliversTheMessageByteForByte) {
  testing::SMTPTestSink sink("bugs@example.test", "s3cret");
  SMTPSocket socket;
  Configure(socket, sink.Port(), "s3cret");
  Outcome out;
  Watch(socket, out);
  // Mixed line ends, a line that starts with a dot, and text beyond ASCII must all survive.
  const std::string body = "typed text\n.hidden dot\r\nDate: 1\rÄ€ ok\n--\r";
  socket.AppendMessage(Report(body));
  socket.SendMail();
  EXPECT_EQ(socket.LastErrorCode(), 0);
  // Certain even if the worker has already finished, because the flag is cleared by a callback on
  // the main loop, which has not run yet.
  EXPECT_TRUE(socket.IsSending());
  EXPECT_TRUE(socket.Messages().empty()); // the queue was handed over
  // Also stops on an error, so a failed delivery shows its text below at once rather than running
  // into the timeout.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return out.mailSent || out.errors > 0; }, 60000));
  EXPECT_TRUE(out.mailSent) << out.text;
  EXPECT_FALSE(socket.IsSending());

  auto mails = sink.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto &mail = mails[0];
  EXPECT_EQ(mail.authUser, "bugs@example.test");
  EXPECT_EQ(mail.authPassword, "s3cret");
  EXPECT_EQ(mail.mailFrom, "bugs@example.test");
  EXPECT_EQ(mail.recipients, std::vector<std::string>{"bugs@example.test"});
  // The trailing space must survive both the header writer and the sink's parser.
  EXPECT_EQ(mail.Header("Subject"), "[[Bug Report]] - ");
  EXPECT_EQ(mail.Header("X-Mailer"), "Zentavo Debug Mailer");
  EXPECT_EQ(mail.Header("To"), "<bugs@example.test>");
  EXPECT_EQ(mail.Header("Content-Transfer-Encoding"), "base64");
  EXPECT_EQ(mail.DecodedBody(), body);
}

TEST(SMTPSocketTest, FailuresOfTheExchangeArriveAsServerErrors) {
  testing::SMTPTestSink sink("bugs@example.test", "right");
  // The descriptor has to stay open until the loop is done, since it is what keeps the port
  // reserved and refusing.
  auto [refusingFd, refusingPort] = testing::SMTPTestSink::RefusingPort();
  struct Case {
    const char *what;
    int port;
    const char *password;
    // The libcurl result expected: 67 is CURLE_LOGIN_DENIED and 7 is CURLE_COULDNT_CONNECT.
    int code;
  } cases[] = {
      {"refused login", sink.Port(), "wrong", 67},
      {"nobody listening", refusingPort, "right", 7},
  };
  for (const auto &c : cases) {
    // A new socket for each case, so an error code left by the one before cannot satisfy the
    // checks.
    SMTPSocket socket;
    Configure(socket, c.port, c.password);
    Outcome out;
    Watch(socket, out);
    socket.AppendMessage(Report("body"));
    socket.SendMail();
    ASSERT_TRUE(testing::RunLoopUntil([&] { return out.mailSent || out.errors > 0; }, 60000))
        << c.what;
    EXPECT_FALSE(out.mailSent) << c.what;
    // One message gives one report; a second would mean the failure was announced twice.
    EXPECT_EQ(out.errors, 1) << c.what;
    EXPECT_EQ(out.code, c.code) << c.what << ": " << out.text;
    EXPECT_EQ(socket.LastErrorCode(), c.code) << c.what;
    EXPECT_FALSE(out.text.empty()) << c.what;
    EXPECT_FALSE(socket.IsSending()) << c.what;
  }
  EXPECT_TRUE(sink.Mails().empty());
  // Only the wrong password reached the sink, and it was tried once. The other case never
  // connected to it.
  EXPECT_EQ(sink.FailedLogins(), 1);
  ::close(refusingFd);
}

TEST(SMTPSocketTest, RequiredStartTLSNeverSendsThePasswordInClear) {
  testing::SMTPTestSink sink; // offers no STARTTLS
  SMTPSocket socket;
  Configure(socket, sink.Port(), "s3cret");
  // Replaces the None that Configure has just set.
  socket.SetConnectionSecurity(SMTPSocket::Security::StartTLSRequired);
  Outcome out;
  Watch(socket, out);
  socket.AppendMessage(Report("body"));
  socket.SendMail();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return out.mailSent || out.errors > 0; }, 60000));
  EXPECT_FALSE(out.mailSent);
  // Which code libcurl gives is left open; what matters is that the delivery fails before the
  // login.
  EXPECT_NE(out.code, 0);
  EXPECT_TRUE(sink.Mails().empty());
  EXPECT_EQ(sink.FailedLogins(), 0); // no AUTH was even tried
}

TEST(SMTPSocketTest, RefusesAtOnceWhatCannotBeSent) {
  SMTPSocket socket;
  Outcome out;
  Watch(socket, out);
  socket.AppendMessage(Report("x"));
  // The refusal leaves the message in the queue, so the next SendMail sees it as well.
  socket.SendMail(); // no server
  EXPECT_EQ(socket.LastErrorCode(), SMTPSocket::kNoServer);
  socket.SetAddress("127.0.0.1");
  auto noRecipient = std::make_shared<EmailMessage>();
  // The queue now holds a good message and one without a recipient, and the second is enough to
  // refuse both.
  socket.AppendMessage(noRecipient);
  socket.SendMail();
  EXPECT_EQ(socket.LastErrorCode(), SMTPSocket::kNothingToSend);
  EXPECT_FALSE(socket.IsSending());
  // Reported on the main loop too, never from inside SendMail.
  EXPECT_EQ(out.errors, 0);
  // Each refusal posts its own event. They run in the order posted, so the code left in out is
  // that of the second.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return out.errors == 2; }));
  EXPECT_EQ(out.code, SMTPSocket::kNothingToSend);
}

// The socket is destroyed right after SendMail, before the main loop could run a callback. The
// worker has its own copy of the settings and the messages, so the mail must still arrive.
TEST(SMTPSocketTest, DeliveryOutlivesTheSocket) {
  testing::SMTPTestSink sink;
  {
    SMTPSocket socket;
    Configure(socket, sink.Port(), "pw");
    socket.MailSent = [] { FAIL() << "reported to a socket that is gone"; };
    socket.AppendMessage(Report("still delivered"));
    socket.SendMail();
  }
  // No event can announce the end here, so the loop polls the sink's record instead.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !sink.Mails().empty(); }, 60000));
  EXPECT_EQ(sink.Mails()[0].DecodedBody(), "still delivered");
  testing::RunLoopFor(100); // the pending completion finds no socket and does nothing
}

TEST(SMTPSocketTest, AProgramAboutToEndCanWaitForDeliveriesUnderWay) {
  EXPECT_TRUE(SMTPSocket::WaitForDeliveries(0)); // nothing under way
  testing::SMTPTestSink sink;
  // Has to come before SendMail: the worker then hangs waiting for a greeting, and the short wait
  // below is sure to time out.
  sink.Hold();
  {
    SMTPSocket socket;
    Configure(socket, sink.Port(), "pw");
    socket.AppendMessage(Report("last words"));
    socket.SendMail();
  }
  EXPECT_FALSE(SMTPSocket::WaitForDeliveries(50)); // the server has not even greeted yet
  sink.Release();
  // Without running the main loop: the wait is for the exchange itself.
  ASSERT_TRUE(SMTPSocket::WaitForDeliveries(60000));
  // Needs no further waiting, since the sink records a mail before it confirms it to the client.
  ASSERT_EQ(sink.Mails().size(), 1u);
  EXPECT_EQ(sink.Mails()[0].DecodedBody(), "last words");
  testing::RunLoopFor(50); // the completion finds no socket
}

TEST(EmailMessageTest, HeaderValuesStayOnOneLine) {
  EmailMessage m;
  m.SetFromAddress("a@b.test");
  m.AddRecipient("c@d.test");
  m.SetSubject("one\r\nBcc: victim@x.test");
  m.AddHeader("X-Note", "Grüße");
  std::string source = m.Source();
  EXPECT_EQ(source.find("\r\nBcc:"), std::string::npos);
  // The CR and the LF each became a space, hence the two spaces before "Bcc", which is now plain
  // subject text.
  EXPECT_NE(source.find("\r\nSubject: one  Bcc: victim@x.test\r\n"), std::string::npos);
  // Text beyond ASCII is sent as the base64 of its UTF-8 bytes.
  EXPECT_NE(source.find("\r\nX-Note: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"), std::string::npos);
  EXPECT_NE(source.find("\r\n\r\n"), std::string::npos);
}

} // namespace
