/*
 * Runs a real listening pool on a port the system picks and drives it with raw clients from the
 * same thread, turning the main loop until the expected state shows. One test follows echo,
 * replacement of taken sockets, a lost peer and a close after sending; the other resets a
 * connection in the middle of a file. Both check that trouble with one connection reaches that
 * socket's Error and leaves the pool's own Error silent.
 */
#include "platform/net/ServerSocket.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/io/BinaryStream.h"
#include "platform/net/RawTestClient.h"
#include "platform/sys/TestSupport.h"

using platform::ServerSocket;
using platform::TCPSocket;
using testing::RawTestClient;

namespace {

// A pool whose sockets echo what they get and record their events.
struct EchoPool {
  EchoPool() {
    testing::InitRuntimeOnce();
    pool.SetPort(0);
    pool.AddSocket = [this] {
      auto s = std::make_shared<TCPSocket>();
      // The handler is stored in the socket it uses, so capturing the shared pointer would form a
      // cycle and the socket would never be freed.
      std::weak_ptr<TCPSocket> weak = s;
      s->DataAvailable = [this, weak] {
        auto me = weak.lock();
        std::string got = me->ReadAll();
        me->Write(got);
        // Counted after Write is back, so a SendComplete raised from inside the first Write would
        // still see 0.
        writesReturned++;
        if (got.find("bye") != std::string::npos)
          closeAfterSend = true;
      };
      s->SendComplete = [this, weak](bool) {
        completes++;
        // Completion is announced after Write returned, never from inside it.
        EXPECT_GT(writesReturned, 0);
        if (closeAfterSend)
          weak.lock()->Close();
      };
      s->Error = [this](int code) { errors.push_back(code); };
      made++;
      return s;
    };
    pool.Error = [this](int code) { poolErrors.push_back(code); };
  }
  ServerSocket pool;
  int made = 0, writesReturned = 0, completes = 0;
  bool closeAfterSend = false;
  std::vector<int> errors, poolErrors;
};

} // namespace

TEST(ServerSocket, EchoesKeepsSocketsWaitingAndReportsLostPeers) {
  EchoPool p;
  p.pool.SetMinimumSocketsAvailable(3);
  p.pool.Listen();
  ASSERT_TRUE(p.pool.IsListening());
  EXPECT_EQ(p.made, 3); // waiting sockets are made before anyone connects

  RawTestClient c(p.pool.BoundPort());
  c.Send("hello");
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    c.Pump();
    return c.Received() == "hello" && p.completes == 1;
  }));
  // Three were waiting; accepting took one and left two, and Replenish made one more to get back
  // to three: 3 + 1 = 4.
  EXPECT_EQ(p.made, 4); // the one taken is replaced
  EXPECT_EQ(p.pool.ActiveConnections(), 1u);

  c.Close(); // the peer goes away: its socket hears of it, the pool does not
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !p.errors.empty(); }));
  EXPECT_EQ(p.errors, std::vector<int>{TCPSocket::LostConnection});
  EXPECT_TRUE(p.poolErrors.empty());

  RawTestClient d(p.pool.BoundPort());
  d.Send("bye");
  ASSERT_TRUE(d.WaitClosed());
  EXPECT_EQ(d.Received(), "bye");
  // The one left is the first socket: LostConnection does not close it, and no handler here does,
  // so it still counts as connected. The "bye" socket closed itself in SendComplete.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return p.pool.ActiveConnections() == 1u; }));
}

TEST(ServerSocket, PeerThatResetsDuringALargeSendIsOnlyThatSocketsError) {
  testing::InitRuntimeOnce();
  testing::TempFolder tmp;
  std::string bytes(8 * 1024 * 1024, '\0');
  std::mt19937 gen(3);
  for (char &ch : bytes)
    ch = static_cast<char>(gen());
  {
    auto s = platform::BinaryStream::Create(tmp.Child("big.bin"));
    s->Write(bytes);
    s->Close();
  }
  ServerSocket pool;
  pool.SetPort(0);
  std::vector<int> socketErrors, poolErrors;
  bool completed = false;
  pool.AddSocket = [&] {
    auto s = std::make_shared<TCPSocket>();
    std::weak_ptr<TCPSocket> weak = s;
    s->DataAvailable = [&, weak] {
      auto me = weak.lock();
      me->ReadAll();
      auto file = platform::OutgoingFile::Open(tmp.Child("big.bin"));
      ASSERT_TRUE(file);
      EXPECT_EQ(file->Length(), static_cast<int64_t>(bytes.size()));
      me->Write(file);
      EXPECT_GT(me->BytesLeftToSend(), 0); // the kernel buffer cannot hold 8 MB
    };
    s->SendComplete = [&](bool) { completed = true; };
    s->Error = [&](int code) { socketErrors.push_back(code); };
    return s;
  };
  pool.Error = [&](int code) { poolErrors.push_back(code); };
  pool.Listen();
  {
    RawTestClient c(pool.BoundPort());
    c.Send("go");
    // Waiting for more than 100000 of the 8388608 bytes makes sure the reset lands while the file
    // is still queued.
    ASSERT_TRUE(testing::RunLoopUntil([&] {
      c.Pump();
      return c.Received().size() > 100000;
    }));
    c.Reset();
  }
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !socketErrors.empty(); }));
  EXPECT_FALSE(completed);
  EXPECT_TRUE(poolErrors.empty());
  EXPECT_TRUE(pool.IsListening());
  // Unlike LostConnection, other error codes make Fail close the socket after its Error handler,
  // which takes it out of the pool without help from the test.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return pool.ActiveConnections() == 0; }));
  EXPECT_EQ(platform::OutgoingFile::Open(tmp.Item()), nullptr); // folders are not sendable
}
