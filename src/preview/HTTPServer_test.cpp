#include "preview/HTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "platform/core/Clock.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/BinaryStream.h"
#include "platform/net/RawTestClient.h"
#include "platform/sys/Runtime.h"
#include "preview/HTTPConnection.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using testing::RawTestClient;

namespace {

const std::string kNotFound = "HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\nError 404.";

void Put(const FolderItem &f, const std::string &bytes) {
  auto s = platform::BinaryStream::Create(f);
  s->Write(bytes);
  s->Close();
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char &c : s)
    c = static_cast<char>(gen() & 0xFF);
  return s;
}

std::string ExpectedAnswer(const std::string &type, const std::string &body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

// A generated-app-like served folder, a folder outside it, and a server on an ephemeral port.
class ServedFolder : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    root = tmp.Child("htdocs");
    root.CreateFolder();
    root.Child("assets").CreateFolder();
    root.Child("img").CreateFolder();
    Put(root.Child("index.html"), index);
    Put(root.Child("assets/app-scripts.js"), script);
    Put(root.Child("a b.txt"), "blank");
    Put(root.Child("A.txt"), "letter A");
    Put(root.Child("%41.txt"), "percent 41");
    Put(root.Child("empty.txt"), "");
    Put(root.Child("utf8.txt"), utf8);
    Put(root.Child("all-bytes.bin"), allBytes);
    FolderItem outside = tmp.Child("secret.txt");
    Put(outside, "secret");
    ::symlink(outside.NativePath().c_str(), root.Child("outside.txt").NativePath().c_str());
    ::symlink("index.html", root.Child("inside-link.html").NativePath().c_str());
    ::symlink(root.Child("A.txt").NativePath().c_str(),
              root.Child("absolute-link.txt").NativePath().c_str());
    ::symlink(tmp.Path().c_str(), root.Child("up").NativePath().c_str());

    server = std::make_unique<HTTPServer>();
    server->SetPort(0);
    server->SetrootDir(root);
    server->ServerStopped = [this] { stopped = true; };
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true); // a message box nobody expects fails the test
    server->Listen();
    ASSERT_TRUE(server->IsListening());
    port = server->BoundPort();
    ASSERT_GT(port, 0);
  }

  // Sends one raw request and returns everything the server sent before it closed.
  std::string Fetch(const std::string &request, bool ipv6 = false) {
    RawTestClient c(port, ipv6);
    EXPECT_TRUE(c.Connected());
    c.Send(request);
    EXPECT_TRUE(c.WaitClosed()) << request;
    return c.Received();
  }
  std::string Get(const std::string &path) {
    return Fetch("GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
  }

  testing::TempFolder tmp;
  FolderItem root;
  const std::string index =
      "<!DOCTYPE html><html><body>" + std::string(3000, 'x') + "</body></html>";
  const std::string script = "var app = 1;\n" + std::string(300 * 1024, ';');
  const std::string utf8 = "Grüße, 日本語, ünïcødé\n";
  const std::string allBytes = [] {
    std::string s;
    for (int r = 0; r < 4; ++r)
      for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
  }();
  std::unique_ptr<HTTPServer> server;
  int port = 0;
  void TearDown() override { platform::ScriptedAnswers::Reset(); }

  bool stopped = false;
};

} // namespace

TEST_F(ServedFolder, AnswersPathsAsResolvedUnderTheRoot) {
  struct Case {
    const char *path;
    const char *file; // nullptr: the not-found answer
    const char *type;
  };
  const Case cases[] = {
      {"/", "index.html", "text/html"},
      {"/?platform=android", "index.html", "text/html"},
      {"/assets/app-scripts.js", "assets/app-scripts.js", "text/javascript"},
      {"/index.html?v=2", nullptr, nullptr}, // a query behind a name stays part of the name
      {"/assets/", nullptr, nullptr},        // no index.html inside
      {"/a%20b.txt", "a b.txt", "text/plain"},
      {"/%41.txt", "A.txt", "text/plain"},
      {"/%2541.txt", "%41.txt", "text/plain"}, // decoded once only
      {"/assets/../index.html", "index.html", "text/html"},
      {"/./index.html", "index.html", "text/html"},
      {"/inside-link.html", "index.html", "text/html"},
      {"/absolute-link.txt", "A.txt", "text/plain"}, // an absolute link that stays inside
      {"/empty.txt", "empty.txt", "text/plain"},
      {"/utf8.txt", "utf8.txt", "text/plain"},
      {"/all-bytes.bin", "all-bytes.bin", "application/octet-stream"},
      // Never outside the root, never a folder, never a malformed name.
      {"/../index.html", nullptr, nullptr},
      {"/%2e%2e/index.html", nullptr, nullptr},
      {"/%2E%2E/htdocs/index.html", nullptr, nullptr},
      {"/assets/..%2f..%2fsecret.txt", nullptr, nullptr},
      {"/assets/../../secret.txt", nullptr, nullptr},
      {"/outside.txt", nullptr, nullptr},
      {"/up/secret.txt", nullptr, nullptr},
      {"/index.html%00.png", nullptr, nullptr},
      {"/a%zz", nullptr, nullptr},
      {"/A.txt%4", nullptr, nullptr},
      {"/img", nullptr, nullptr},
      {"/assets", nullptr, nullptr},
      {"/assets//app-scripts.js", nullptr, nullptr},
      {"/missing.html", nullptr, nullptr},
      // An absolute-form target is served by its path.
      {"http://localhost/index.html", "index.html", "text/html"},
      {"HTTP://LOCALHOST:8090/a%20b.txt", "a b.txt", "text/plain"},
      {"http://127.0.0.1:8090", "index.html", "text/html"},
      {"http://[::1]:8090/../index.html", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    const std::string answer = Get(c.path);
    if (!c.file) {
      EXPECT_EQ(answer, kNotFound) << c.path;
      continue;
    }
    const std::string bytes = platform::ReadFileBytes(root.Child(c.file));
    EXPECT_EQ(answer, ExpectedAnswer(c.type, bytes)) << c.path;
  }
}

TEST_F(ServedFolder, MethodIsComparedWithoutCaseAndOthersAreRefused) {
  EXPECT_EQ(Fetch("get / HTTP/1.1\r\n\r\n"), ExpectedAnswer("text/html", index));
  EXPECT_EQ(Fetch("GET /A.txt HTTP/1.0\n\n"), ExpectedAnswer("text/plain", "letter A"));
  const std::string refused =
      "HTTP/1.1 405 Method Not Allowed\r\nAllow: GET\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(Fetch("POST /index.html HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"), refused);
  EXPECT_EQ(Fetch("HEAD / HTTP/1.1\r\n\r\n"), refused);
  EXPECT_EQ(Fetch("GETX / HTTP/1.1\r\n\r\n"), refused);
}

TEST_F(ServedFolder, OneAnswerPerConnectionWhateverFollowsTheHead) {
  // A second request behind the first, in the same arrival or a later one, gets nothing.
  EXPECT_EQ(Fetch("GET /A.txt HTTP/1.1\r\n\r\nGET /index.html HTTP/1.1\r\n\r\n"),
            ExpectedAnswer("text/plain", "letter A"));
  RawTestClient c(port);
  c.Send("GET /missing.bin HTTP/1.1\r\n\r\n");
  c.Send("GET /index.html HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(c.WaitClosed());
  EXPECT_EQ(c.Received(), kNotFound);
}

TEST_F(ServedFolder, FolderReplacedUnderTheSameNameIsServedFromTheNewOne) {
  EXPECT_EQ(Get("/A.txt"), ExpectedAnswer("text/plain", "letter A"));
  // The generator empties and re-creates the folder; an old one may live on elsewhere (trash).
  ASSERT_EQ(::rename(root.NativePath().c_str(), tmp.Child("old").NativePath().c_str()), 0);
  root.CreateFolder();
  Put(root.Child("A.txt"), "rebuilt");
  EXPECT_EQ(Get("/A.txt"), ExpectedAnswer("text/plain", "rebuilt"));
  EXPECT_EQ(Get("/index.html"), kNotFound);
  tmp.Child("old").RemoveRecursive();
  root.RemoveRecursive();
  EXPECT_EQ(Get("/A.txt"), kNotFound); // no folder at all: nothing, and no failure
  EXPECT_TRUE(server->IsListening());
}

TEST_F(ServedFolder, ServesOverIPv6Loopback) {
  RawTestClient probe(port, true);
  if (!probe.Connected())
    GTEST_SKIP() << "no ::1 on this machine";
  probe.Close();
  EXPECT_EQ(Fetch("GET /A.txt HTTP/1.1\r\n\r\n", true), ExpectedAnswer("text/plain", "letter A"));
}

TEST_F(ServedFolder, LargeFileArrivesWholeWhileAnotherClientIsServed) {
  const std::string big = RandomBytes(6 * 1024 * 1024 + 17, 7);
  Put(root.Child("big.bin"), big);
  RawTestClient slow(port);
  slow.Send("GET /big.bin HTTP/1.1\r\n\r\n");
  // The slow reader takes nothing yet: the server must not wait for it.
  testing::RunLoopUntil([&] { return server->ActiveConnections() >= 1; });
  EXPECT_EQ(Get("/A.txt"), ExpectedAnswer("text/plain", "letter A"));
  ASSERT_TRUE(slow.WaitClosed(60000));
  EXPECT_EQ(slow.Received().size(), ExpectedAnswer("application/octet-stream", big).size());
  EXPECT_TRUE(slow.Received() == ExpectedAnswer("application/octet-stream", big));
}

TEST_F(ServedFolder, RequestLineSplitOverTwoArrivalsIsJoined) {
  RawTestClient c(port);
  c.Send("GET /ass");
  auto pending = [&] {
    for (const auto &s : server->Connections())
      if (std::static_pointer_cast<HTTPConnection>(s)->PendingHead() == "GET /ass")
        return true;
    return false;
  };
  ASSERT_TRUE(testing::RunLoopUntil(pending));
  EXPECT_FALSE(c.Pump()); // nothing answered from the first half
  c.Send("ets/app-scripts.js HTTP/1.1\r\n\r");
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    for (const auto &s : server->Connections())
      if (std::static_pointer_cast<HTTPConnection>(s)->PendingHead().size() > 8)
        return true;
    return false;
  }));
  c.Send("\n"); // the end of the head split too
  ASSERT_TRUE(c.WaitClosed());
  EXPECT_EQ(c.Received(), ExpectedAnswer("text/javascript", script));
}

TEST_F(ServedFolder, OverlongHeadIsRefused) {
  std::string head = "GET /index.html HTTP/1.1\r\nX-Filler: ";
  head += std::string(HTTPConnection::MaximumHeadLength, 'f');
  EXPECT_EQ(Fetch(head),
            "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n");
  // A head just within the limit is still served.
  std::string fits = "GET /A.txt HTTP/1.1\r\nX-Filler: ";
  fits += std::string(HTTPConnection::MaximumHeadLength - fits.size() - 4, 'f') + "\r\n\r\n";
  ASSERT_EQ(fits.size(), HTTPConnection::MaximumHeadLength);
  EXPECT_EQ(Fetch(fits), ExpectedAnswer("text/plain", "letter A"));
}

TEST_F(ServedFolder, IdleClientIsClosedAfterTheTimeoutWhileOthersAreServed) {
  server->StopListening();
  server->SetRequestTimeout(1500);
  server->Listen(); // connections made from now on carry the new time-out
  port = server->BoundPort();
  RawTestClient idle(port);
  RawTestClient half(port);
  half.Send("GET /index.html HTTP/1.1\r\n");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return server->ActiveConnections() == 2; }));
  EXPECT_EQ(Get("/A.txt"), ExpectedAnswer("text/plain", "letter A"));
  // Not yet overdue: the program's clock has not moved on by the time-out.
  testing::RunLoopFor(300);
  EXPECT_FALSE(idle.Pump());
  EXPECT_FALSE(half.Pump());
  platform::AdvanceClockForTesting(1600 * 1000.0);
  ASSERT_TRUE(idle.WaitClosed(30000));
  ASSERT_TRUE(half.WaitClosed(30000));
  EXPECT_EQ(idle.Received(), "");
  EXPECT_EQ(half.Received(), "");
}

// Clients that connect and send nothing (or only part of a head) cannot keep real ones out:
// while the pool is full, the connection that has waited longest without a whole head makes room
// for the next peer, once it has waited for longer than the grace. Until then it keeps its place.
// Only the program's clock, moved on by the test, makes the grace pass: the head time-out is far
// away, so only the grace can let the requests through.
TEST_F(ServedFolder, IdleClientsMakeRoomOnlyAfterTheGrace) {
  server->StopListening();
  server->SetRequestTimeout(3600 * 1000);
  server->SetIdleGrace(600 * 1000);
  server->Listen();
  port = server->BoundPort();
  std::vector<std::unique_ptr<RawTestClient>> idle;
  for (int i = 0; i < 30; ++i) {
    idle.push_back(std::make_unique<RawTestClient>(port));
    ASSERT_TRUE(idle.back()->Connected());
    if (i % 3 == 1)
      idle.back()->Send("GET /index.html HTTP/1.1\r\nHost: localhost\r\n");
    // In order of arrival, so that their ages are known.
    ASSERT_TRUE(
        testing::RunLoopUntil([&] { return server->ActiveConnections() == size_t(i) + 1; }));
  }
  RawTestClient real(port);
  real.Send("GET /A.txt HTTP/1.1\r\nHost: localhost:8090\r\n\r\n");
  testing::RunLoopFor(600); // more than one look of the server's sweep
  EXPECT_FALSE(real.Pump());
  for (int i = 0; i < 30; ++i)
    EXPECT_FALSE(idle[size_t(i)]->Pump()) << i;

  platform::AdvanceClockForTesting(601 * 1000.0 * 1000.0);
  ASSERT_TRUE(real.WaitClosed());
  EXPECT_EQ(real.Received(), ExpectedAnswer("text/plain", "letter A"));
  // The real one's place is free again; each peer after it that finds the pool full closes one,
  // the oldest first.
  std::vector<std::unique_ptr<RawTestClient>> more;
  for (int i = 0; i < 5; ++i) {
    more.push_back(std::make_unique<RawTestClient>(port));
    more.back()->Send("GET /A.txt HTTP/1.1\r\n\r\n");
  }
  for (auto &c : more) {
    ASSERT_TRUE(c->WaitClosed());
    EXPECT_EQ(c->Received(), ExpectedAnswer("text/plain", "letter A"));
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(idle[size_t(i)]->WaitClosed()) << i;
    EXPECT_EQ(idle[size_t(i)]->Received(), "") << i;
  }
  for (int i = 5; i < 30; ++i)
    EXPECT_FALSE(idle[size_t(i)]->Pump()) << i;
  EXPECT_LE(server->ActiveConnections(), 30u);
}

// A browser opens several connections at once, and under load the server takes connections off
// the queue before their requests have arrived. Many more clients than the pool holds connect
// before any sends a byte; then each sends its request: every one gets its answer, none is
// closed to make room for another.
TEST_F(ServedFolder, MoreClientsThanThePoolHoldsAreAllAnswered) {
  // However slow the machine, no connection here outlives the grace.
  server->StopListening();
  server->SetIdleGrace(3600 * 1000);
  server->Listen();
  port = server->BoundPort();
  constexpr int kClients = 120;
  std::vector<std::unique_ptr<RawTestClient>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<RawTestClient>(port));
    ASSERT_TRUE(clients.back()->Connected()) << i;
  }
  // The pool is full of connections that have sent nothing yet, and peers are waiting.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return server->ActiveConnections() == 30u; }));
  testing::RunLoopFor(100); // the pool meets the waiting peers a few times
  for (int i = 0; i < kClients; ++i)
    clients[size_t(i)]->Send(i % 2 ? "GET /A.txt HTTP/1.1\r\nHost: localhost\r\n\r\n"
                                   : "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] {
        bool all = true;
        for (auto &c : clients)
          all = c->Pump() && all;
        return all;
      },
      60000));
  for (int i = 0; i < kClients; ++i) {
    const std::string &got = clients[size_t(i)]->Received();
    EXPECT_EQ(clients[size_t(i)]->ResetError(), 0) << i;
    // Compared whole, shown by its head: a page of 3 KB would drown the other clients.
    EXPECT_TRUE(got == (i % 2 ? ExpectedAnswer("text/plain", "letter A")
                              : ExpectedAnswer("text/html", index)))
        << "client " << i << " got " << got.size() << " bytes: " << got.substr(0, 60);
  }
}

// Connections that are being answered are never closed to make room: a new peer waits.
TEST_F(ServedFolder, AtMostThirtyConnectionsAreServedAtOnce) {
  Put(root.Child("big.bin"), RandomBytes(24 * 1024 * 1024, 3));
  std::vector<std::unique_ptr<RawTestClient>> busy;
  for (int i = 0; i < 30; ++i) {
    busy.push_back(std::make_unique<RawTestClient>(port));
    busy.back()->Send("GET /big.bin HTTP/1.1\r\n\r\n"); // and never read
  }
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    size_t answered = 0;
    for (const auto &s : server->Connections())
      answered += std::static_pointer_cast<HTTPConnection>(s)->Answered() ? 1 : 0;
    return answered == 30;
  }));
  RawTestClient waiting(port);
  ASSERT_TRUE(waiting.Connected()); // the system holds it until the pool takes it
  waiting.Send("GET /A.txt HTTP/1.1\r\n\r\n");
  testing::RunLoopFor(200);
  EXPECT_EQ(server->ActiveConnections(), 30u);
  EXPECT_FALSE(waiting.Pump());
  EXPECT_EQ(waiting.Received(), "");
  busy.front()->Reset();
  ASSERT_TRUE(waiting.WaitClosed());
  EXPECT_EQ(waiting.Received(), ExpectedAnswer("text/plain", "letter A"));
}

TEST_F(ServedFolder, TargetsThatAreNoPathAreRefused) {
  const std::string bad = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n";
  for (const char *target :
       {"../index.html", "index.html", "*", "", "http://", "http:/index.html", "%2Findex.html"}) {
    EXPECT_EQ(Fetch(std::string("GET ") + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n"), bad)
        << target;
  }
  EXPECT_EQ(Fetch("GET\r\n\r\n"), bad);
}

// Only requests meant for the loopback server are answered (a page of any web site could
// otherwise read the served folder through a name of its own that resolves to 127.0.0.1).
TEST_F(ServedFolder, HostMustNameTheLoopbackServer) {
  const std::string forbidden = "HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n";
  const std::string served = ExpectedAnswer("text/plain", "letter A");
  struct Case {
    const char *head;
    bool served;
  } cases[] = {
      {"Host: localhost:8090\r\n", true},
      {"Host: 127.0.0.1\r\n", true},
      {"Host: [::1]:8090\r\n", true},
      {"Host: LOCALHOST\r\n", true},
      {"host:localhost \r\nAccept: */*\r\n", true},
      {"", true}, // none at all (HTTP/1.0)
      {"Host: evil.example\r\n", false},
      {"Host: 127.0.0.1.evil.example\r\n", false},
      {"Host: localhost.evil.example:8090\r\n", false},
      {"Host: [::1].evil\r\n", false},
      {"Host: \r\n", false},
      {"Accept: */*\r\nHost: evil.example\r\n", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Fetch(std::string("GET /A.txt HTTP/1.1\r\n") + c.head + "\r\n"),
              c.served ? served : forbidden)
        << c.head;
  // An absolute target names its host itself.
  EXPECT_EQ(Fetch("GET http://evil.example/A.txt HTTP/1.1\r\nHost: localhost\r\n\r\n"), forbidden);
  EXPECT_EQ(Fetch("GET http://localhost:8090/A.txt HTTP/1.1\r\n\r\n"), served);
}

TEST_F(ServedFolder, StopClosesConnectionsAndTheSamePortOpensAgain) {
  RawTestClient c(port);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return server->ActiveConnections() == 1; }));
  server->StopListening();
  EXPECT_FALSE(server->IsListening());
  EXPECT_TRUE(c.WaitClosed());
  EXPECT_FALSE(RawTestClient(port).Connected());
  server->SetPort(port);
  server->Listen();
  ASSERT_TRUE(server->IsListening());
  EXPECT_EQ(server->BoundPort(), port);
  EXPECT_EQ(Get("/A.txt"), ExpectedAnswer("text/plain", "letter A"));
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(platform::ScriptedAnswers::Asked().empty());
}

TEST_F(ServedFolder, PortHeldByAnotherSocketStopsTheServerWithItsCode) {
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(holder, 4), 0);
  socklen_t len = sizeof a;
  ::getsockname(holder, reinterpret_cast<sockaddr *>(&a), &len);

  HTTPServer other;
  other.SetrootDir(root);
  other.SetPort(ntohs(a.sin_port));
  std::vector<std::string> order;
  other.ServerStopped = [&] { order.push_back("stopped"); };
  platform::ScriptedAnswers::SetResponder([&](const platform::AskedQuestion &q) {
    EXPECT_EQ(q.Kind, platform::AskedQuestion::Kinds::MessageBox);
    order.push_back(q.Message);
    return platform::ScriptedAnswers::Answer{};
  });
  other.Listen();
  EXPECT_TRUE(order.empty()); // reported from the loop, not from inside Listen
  ASSERT_TRUE(testing::RunLoopUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order,
            (std::vector<std::string>{"Server Error: " + std::to_string(EADDRINUSE), "stopped"}));
  EXPECT_FALSE(other.IsListening());
  ::close(holder);
}

TEST(HTTPConnection, ConvertURLStringDecodesEachEscapeOnce) {
  const std::tuple<const char *, const char *, bool> cases[] = {
      {"plain.txt", "plain.txt", true},
      {"a%20b", "a b", true},
      {"%41%62", "Ab", true},
      {"%2541", "%41", true},
      {"%e6%97%a5", "日", true},
      {"100%", "100%", false},
      {"%4", "%4", false},
      {"%g1x", "%g1x", false},
      {"", "", true},
  };
  for (const auto &[in, out, valid] : cases) {
    bool ok = !valid;
    EXPECT_EQ(HTTPConnection::ConvertURLString(in, &ok), out) << in;
    EXPECT_EQ(ok, valid) << in;
  }
}

TEST(HTTPConnection, RootIsFixedWhenTheConnectionIsMade) {
  testing::TempFolder a, b;
  {
    HTTPServer fresh; // as the main window makes it: not listening, the layout's settings
    EXPECT_FALSE(fresh.IsListening());
    EXPECT_EQ(fresh.Port(), 8090);
    EXPECT_EQ(fresh.MaximumSocketsConnected(), 30);
    EXPECT_EQ(fresh.MinimumSocketsAvailable(), 2);
    EXPECT_EQ(fresh.RequestTimeout(), 10000); // ten seconds for a request head
    EXPECT_EQ(fresh.IdleGrace(), 1000);
  }
  Put(a.Child("index.html"), "a");
  Put(b.Child("index.html"), "b");
  HTTPServer server;
  server.SetrootDir(a.Item());
  auto first = std::static_pointer_cast<HTTPConnection>(server.Event_AddSocket());
  server.SetrootDir(b.Item());
  auto second = std::static_pointer_cast<HTTPConnection>(server.Event_AddSocket());
  EXPECT_EQ(first->GetHTTPFileFromPath("/"), a.Child("index.html"));
  EXPECT_EQ(second->GetHTTPFileFromPath("/"), b.Child("index.html"));
  EXPECT_TRUE(HTTPConnection().GetHTTPFileFromPath("/").IsEmpty()); // no root: nothing
}
