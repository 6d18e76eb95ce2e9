/*
 * Checks the encoders against known pairs, then decodes their output again, and feeds the decoders
 * malformed text. Random bytes can only be tested for length and for not repeating.
 */
#include "platform/core/Encoding.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

TEST(Encoding, Base64KnownVectorsAndRoundTrip) {
  const std::pair<const char *, const char *> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto &[plain, coded] : vectors) {
    EXPECT_EQ(EncodeBase64(plain), coded);
    EXPECT_EQ(DecodeBase64(coded), std::optional<std::string>(plain)) << coded;
  }
  // Takes in all 256 byte values, so mistakes with zero bytes or with signed chars would show.
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  const std::string wrapped = EncodeBase64(all, 76);
  EXPECT_NE(wrapped.find("\r\n"), std::string::npos);
  // The first break comes after exactly 76 characters, and the decoder has to skip it.
  EXPECT_EQ(wrapped.find("\r\n"), 76u);
  EXPECT_EQ(DecodeBase64(wrapped), all);
  EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");
  EXPECT_FALSE(DecodeBase64("Zm9v!"));
  // Refused because data follows padding; the two below have one symbol too few to make a byte,
  // and incomplete padding.
  EXPECT_FALSE(DecodeBase64("Zg==Zg=="));
  EXPECT_FALSE(DecodeBase64("Z"));
  EXPECT_FALSE(DecodeBase64("Zg="));
}

TEST(Encoding, HexAndURLComponents) {
  // The length is given because the literal starts with a zero byte, which would otherwise end the
  // string at once.
  EXPECT_EQ(EncodeHex(std::string("\x00\xAB\x7f", 3)), "00AB7F");
  EXPECT_EQ(EncodeHex("\xAB", false), "ab");
  EXPECT_EQ(DecodeHex("00ab7F"), std::string("\x00\xAB\x7f", 3));
  EXPECT_FALSE(DecodeHex("abc"));
  EXPECT_FALSE(DecodeHex("zz"));
  EXPECT_EQ(EncodeURLComponent("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
  EXPECT_EQ(DecodeURLComponent("a%20b%26c%3Dd%2F%C3%A9~"), "a b&c=d/é~");
  EXPECT_EQ(DecodeURLComponent("a+b%2"), "a+b%2"); // a cut-off escape stays
  EXPECT_EQ(DecodeURLComponent("a+b%zz", true), "a b%zz");
  EXPECT_EQ(DecodeURLComponent("%2e%2E"), "..");
}

TEST(Encoding, RandomBytesDiffer) {
  EXPECT_EQ(CryptoRandomBytes(0), "");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i)
    seen.insert(CryptoRandomBytes(16));
  // A repeat among twenty draws of 128 bits is too unlikely to upset the test.
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(CryptoRandomBytes(1000).size(), 1000u);
}
