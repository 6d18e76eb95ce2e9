/*
 * Tests URLConnection against a loopback HTTPS server shared by the suite. Each test sends a
 * request, turns the main loop until Events has recorded an outcome, and then checks events and
 * files. Nothing is delivered unless the loop turns, so checks made right after Send see a request
 * still under way.
 */
#include "platform/net/URLConnection.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/SHA256.h"
#include "platform/net/LoopbackHTTPS.h"

namespace {

using platform::FolderItem;
using platform::URLConnection;

// Records what a connection raises. The handlers capture this, so the object must stay in place
// while events can arrive. The zero and empty defaults stand for an event that never came.
struct Events {
  std::vector<std::pair<int64_t, int64_t>> progress;
  std::string progressData;
  int fileStatus = 0;
  FolderItem file;
  std::string content;
  int contentStatus = 0;
  std::string error;
  int errorNumber = 0;
  // Set by each of the three outcomes but not by progress, so waiting on it also ends when the
  // wrong outcome arrives.
  bool ended = false;

  void Attach(URLConnection &c) {
    c.ReceivingProgressed = [this](int64_t r, int64_t t, const std::string &d) {
      progress.emplace_back(r, t);
      progressData += d;
    };
    c.FileReceived = [this](const std::string &, int status, const FolderItem &f) {
      fileStatus = status;
      file = f;
      ended = true;
    };
    c.ContentReceived = [this](const std::string &, int status, const std::string &body) {
      contentStatus = status;
      content = body;
      ended = true;
    };
    c.Error = [this](const platform::RuntimeException &e) {
      error = e.Message();
      errorNumber = e.ErrorNumber();
      ended = true;
    };
  }
};

// Mixing in i >> 8 makes neighbouring 256-byte blocks differ: offset 0 gives 0, while offset 256
// gives 7936 ^ 1, whose low byte is 1. Blocks swapped or lost on the way therefore change the
// content.
std::string Body(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>((i * 31) ^ (i >> 8));
  return s;
}

class URLConnectionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ::testing::InitRuntimeOnce();
    server = new ::testing::LoopbackHTTPS();
    // 3 << 20 is 3145728 bytes. The temporary stream closes at the end of the statement, so the
    // file is complete before a test asks for it.
    std::ofstream(server->Root().Child("pkg.bin").NativePath(), std::ios::binary) << Body(3 << 20);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // Called by the tests that use the shared members; the others set up connections of their own.
  void Connect() {
    conn.SetCAFile(server->CAFile());
    events.Attach(conn);
  }
  static ::testing::LoopbackHTTPS *server;
  ::testing::TempFolder dir;
  URLConnection conn;
  Events events;
};
::testing::LoopbackHTTPS *URLConnectionTest::server = nullptr;

TEST_F(URLConnectionTest, FileArrivesWholeWithItsDigestAndMonotonicProgress) {
  Connect();
  FolderItem target = dir.Child("pkg.bin");
  conn.Send("GET", server->URL("/pkg.bin"), target);
  // Holds however fast the server is, because the connection is freed by a function posted to the
  // main loop, which has not turned yet.
  EXPECT_TRUE(conn.IsBusy());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return events.ended; }, 60000));
  ASSERT_EQ(events.error, "");
  EXPECT_FALSE(conn.IsBusy());
  EXPECT_EQ(events.fileStatus, 200);
  EXPECT_EQ(events.file, target);
  const std::string body = Body(3 << 20);
  // The file on disk and the digest computed on arrival are checked separately, each against the
  // expected body.
  EXPECT_EQ(platform::SHA256::OfFile(target), platform::SHA256::Of(body));
  EXPECT_EQ(conn.ReceivedSHA256(), platform::SHA256::Of(body));
  EXPECT_FALSE(dir.Child("pkg.bin.part").Exists());
  ASSERT_FALSE(events.progress.empty());
  for (size_t i = 1; i < events.progress.size(); ++i)
    EXPECT_GE(events.progress[i].first, events.progress[i - 1].first);
  // The remaining progress is delivered before FileReceived, so the last entry must show the full
  // size.
  EXPECT_EQ(events.progress.back().first, 3 << 20);
  EXPECT_EQ(events.progress.back().second, 3 << 20);
  EXPECT_EQ(events.progressData, body); // the pieces, in order, make the body
}

TEST_F(URLConnectionTest, FailuresLeaveNoFileAndNoPart) {
  struct Case {
    const char *what;
    std::string url;
    bool trustCA;
  };
  ::testing::LoopbackHTTPS selfSigned(true);
  // The cases fail at different stages: the first after a complete HTTP answer, the next two while
  // the server's certificate is checked, the last before any connection exists.
  const std::vector<Case> cases = {
      {"404", server->URL("/missing.bin"), true},
      {"unknown authority", server->URL("/pkg.bin"), false},
      {"self-signed server", selfSigned.URL("/pkg.bin"), true},
      {"refused connection", "https://127.0.0.1:1/pkg.bin", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh connection and recorder for each case, so no outcome carries over to the next.
    URLConnection one;
    Events ev;
    ev.Attach(one);
    one.SetCAFile(c.trustCA ? server->CAFile() : "/nonexistent-ca.pem");
    FolderItem target = dir.Child("out.bin");
    one.Send("GET", c.url, target);
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return ev.ended; }, 60000));
    EXPECT_NE(ev.error, "");
    // Still 0, so FileReceived was not raised.
    EXPECT_EQ(ev.fileStatus, 0);
    EXPECT_FALSE(target.Exists());
    EXPECT_FALSE(dir.Child("out.bin.part").Exists());
  }
}

TEST_F(URLConnectionTest, StatusOutsideSuccessIsAnErrorWithTheStatus) {
  Connect();
  conn.Send("GET", server->URL("/missing.bin"), dir.Child("x"));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return events.ended; }, 60000));
  // For a refused status the error number is the HTTP status itself, not a libcurl code.
  EXPECT_EQ(events.errorNumber, 404);
  EXPECT_NE(events.error.find("404"), std::string::npos);
  EXPECT_TRUE(events.progress.empty()); // an error page is no progress of the file
}

TEST_F(URLConnectionTest, ContentInMemoryCarriesAnyStatus) {
  Connect();
  conn.Send("GET", server->URL("/missing.bin"));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return events.ended; }, 60000));
  // The same address that is an Error when received into a file is an ordinary ContentReceived in
  // memory.
  EXPECT_EQ(events.contentStatus, 404);
  EXPECT_EQ(events.content, "not here");
}

TEST_F(URLConnectionTest, StalledTransferGivesUpAndDisconnectIsSilent) {
  Connect();
  // One second without data is enough to give up, which keeps the test short.
  conn.SetStallTimeout(1);
  conn.Send("GET", server->URL("/stall/x"), dir.Child("s"));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return events.ended; }, 60000));
  EXPECT_EQ(events.errorNumber, 28); // libcurl's time-out
  EXPECT_FALSE(dir.Child("s.part").Exists());

  Events quiet;
  URLConnection other;
  quiet.Attach(other);
  other.SetCAFile(server->CAFile());
  other.Send("GET", server->URL("/stall/y"), dir.Child("t"));
  // Waiting for progress makes sure that data has been received and written before the transfer is
  // stopped.
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !quiet.progress.empty(); }, 60000));
  other.Disconnect();
  EXPECT_FALSE(other.IsBusy());
  // Forgets the progress from before Disconnect, so the checks below see only events that came too
  // late.
  quiet.progress.clear();
  ::testing::RunLoopFor(300);
  EXPECT_FALSE(quiet.ended);
  EXPECT_TRUE(quiet.progress.empty());
  EXPECT_FALSE(dir.Child("t").Exists());
}

TEST_F(URLConnectionTest, AFileThatCannotBeWrittenIsAnError) {
  Connect();
  // The parent folder does not exist, so opening the part file fails. The failure may stop the
  // transfer or be found after it; both ways the message begins with "cannot write".
  conn.Send("GET", server->URL("/pkg.bin"), dir.Child("no-such-folder/pkg.bin"));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return events.ended; }, 60000));
  EXPECT_NE(events.error.find("cannot write"), std::string::npos) << events.error;
  EXPECT_EQ(events.fileStatus, 0);
  EXPECT_FALSE(conn.IsBusy());
}

TEST_F(URLConnectionTest, RefusesMissingAddressOrFile) {
  // Both are refused inside Send before a thread starts, so the loop need not turn.
  EXPECT_THROW(conn.Send("GET", "", dir.Child("x")), platform::InvalidArgumentException);
  EXPECT_THROW(conn.Send("GET", server->URL("/pkg.bin"), FolderItem()),
               platform::InvalidArgumentException);
}

} // namespace
