/*
 * Runs AssetDownloads against a local HTTPS server, with the event loop turned by hand until
 * Finished has been called. The tests cover the order of the results, the limits on time, size and
 * redirects, and the silence after Cancel. The server and its first files are shared by the whole
 * suite, while each test has its own batch.
 */
#include "resources/AssetDownloads.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/LoopbackHTTPS.h"

using namespace resources;

namespace {

// The server is started once for the suite and deleted after its last test, so files added by one
// test are still there for the next.
class AssetDownloadsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ::testing::InitRuntimeOnce();
    server = new ::testing::LoopbackHTTPS();
    std::ofstream(server->Root().Child("a.png").NativePath(), std::ios::binary) << "PNGDATA";
    std::ofstream(server->Root().Child("big.bin").NativePath(), std::ios::binary)
        << std::string(300000, 'x');
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // Small limits keep the tests quick: two seconds in all, and a cap of 100000 bytes that big.bin,
  // with 300000, exceeds. The redirect limit stays at its default of 5.
  DownloadLimits Limits() {
    DownloadLimits limits;
    limits.CAFile = server->CAFile();
    limits.TotalSeconds = 2;
    limits.MaxBytes = 100000;
    return limits;
  }
  static ::testing::LoopbackHTTPS *server;
};
::testing::LoopbackHTTPS *AssetDownloadsTest::server = nullptr;

TEST_F(AssetDownloadsTest, ResultsComeTogetherInOrderAndOnly2xxWithinLimitsSucceeds) {
  AssetDownloads downloads(Limits());
  std::vector<DownloadResult> results;
  int calls = 0;
  downloads.Finished = [&](const std::vector<DownloadResult> &r) {
    results = r;
    ++calls;
  };
  // The stalled address comes first although it runs until the time limit, so its result at index
  // 0 shows that the order is that of the addresses and not of the endings.
  downloads.Start({server->URL("/stall/s"), server->URL("/a.png"), server->URL("/missing"),
                   server->URL("/big.bin"), "file:///etc/hostname"});
  EXPECT_TRUE(downloads.IsBusy());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return calls > 0; }, 60000));
  ::testing::RunLoopFor(50);
  // The loop has run a little longer after the first call, so a second call of Finished would be
  // counted here.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(results.size(), 5u);
  EXPECT_FALSE(results[0].Succeeded); // past the time limit
  EXPECT_TRUE(results[1].Succeeded);
  EXPECT_EQ(results[1].Status, 200);
  EXPECT_EQ(results[1].Body, "PNGDATA");
  EXPECT_FALSE(results[2].Succeeded);
  EXPECT_EQ(results[2].Status, 404);
  EXPECT_FALSE(results[3].Succeeded); // over the cap
  EXPECT_TRUE(results[3].Body.empty());
  EXPECT_FALSE(results[4].Succeeded); // no file: requests
  EXPECT_EQ(results[4].Address, "file:///etc/hostname");
  EXPECT_FALSE(downloads.IsBusy());
}

TEST_F(AssetDownloadsTest, FiveRedirectsAreFollowedAndASixthIsRefused) {
  AssetDownloads downloads(Limits());
  std::vector<DownloadResult> results;
  downloads.Finished = [&](const std::vector<DownloadResult> &r) { results = r; };
  // The same file is reached after five and after six redirects, one on each side of the limit.
  downloads.Start({server->URL("/redirect/5/a.png"), server->URL("/redirect/6/a.png")});
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !results.empty(); }, 60000));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].Succeeded);
  EXPECT_EQ(results[0].Body, "PNGDATA");
  EXPECT_FALSE(results[1].Succeeded);
  EXPECT_EQ(results[1].Error, "more than 5 redirects");
  EXPECT_TRUE(results[1].Body.empty());
}

// The studio's own limits, not a test's: an answer of 20 MiB is taken, one byte more is not.
TEST_F(AssetDownloadsTest, TheStudiosCapTakes20MiBAndRefusesOneByteMore) {
  // 20 shifted left by 20 bits is 20971520, the number in the error text expected below.
  const size_t cap = size_t(20) << 20;
  std::ofstream(server->Root().Child("cap.bin").NativePath(), std::ios::binary)
      << std::string(cap, 'c');
  std::ofstream(server->Root().Child("over.bin").NativePath(), std::ios::binary)
      << std::string(cap + 1, 'o');
  // Limits() is not used, since its smaller cap would refuse both files; just the server's
  // certificate is set.
  DownloadLimits limits;
  limits.CAFile = server->CAFile();
  AssetDownloads downloads(limits);
  std::vector<DownloadResult> results;
  downloads.Finished = [&](const std::vector<DownloadResult> &r) { results = r; };
  downloads.Start({server->URL("/cap.bin"), server->URL("/over.bin")});
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !results.empty(); }, 120000));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].Succeeded) << results[0].Error;
  EXPECT_EQ(results[0].Body.size(), cap);
  EXPECT_FALSE(results[1].Succeeded);
  EXPECT_EQ(results[1].Error, "larger than 20971520 bytes");
  EXPECT_TRUE(results[1].Body.empty());
}

TEST_F(AssetDownloadsTest, CancelReportsNothing) {
  AssetDownloads downloads(Limits());
  int calls = 0;
  downloads.Finished = [&](const std::vector<DownloadResult> &) { ++calls; };
  // The address stalls, so the download is still open when Cancel comes.
  downloads.Start({server->URL("/stall/c")});
  downloads.Cancel();
  EXPECT_FALSE(downloads.IsBusy());
  ::testing::RunLoopFor(300);
  // The loop was given 300 ms in which a late event could still have reached Finished.
  EXPECT_EQ(calls, 0);
}

} // namespace
