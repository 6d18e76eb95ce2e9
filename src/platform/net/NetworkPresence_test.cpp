/*
 * Exercises the order of precedence between the in-process override and the environment variable,
 * in both directions. The override is state of the whole process, so the test hands it back with
 * std::nullopt before it ends.
 */
#include "platform/net/NetworkPresence.h"

#include <gtest/gtest.h>

#include "platform/sys/TestSupport.h"

namespace {

using platform::NetworkPresence;

TEST(NetworkPresenceTest, TestsDecideTheAnswer) {
  {
    testing::ScopedEnv env("ZENTAVO_NETWORK", "down");
    EXPECT_FALSE(NetworkPresence::IsConnected());
    NetworkPresence::SetOverride(true);
    EXPECT_TRUE(NetworkPresence::IsConnected()); // the in-process answer wins
    // With the override gone, the variable still says "down", which shows that SetOverride left
    // the environment alone.
    NetworkPresence::SetOverride(std::nullopt);
    EXPECT_FALSE(NetworkPresence::IsConnected());
  }
  testing::ScopedEnv env("ZENTAVO_NETWORK", "up");
  EXPECT_TRUE(NetworkPresence::IsConnected());
  NetworkPresence::SetOverride(false);
  EXPECT_FALSE(NetworkPresence::IsConnected());
  NetworkPresence::SetOverride(std::nullopt);
  EXPECT_FALSE(NetworkPresence::Override().has_value());
}

} // namespace
