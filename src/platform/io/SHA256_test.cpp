/*
 * Checks digests against fixed values, against each other when the data comes in pieces or from a
 * file, and the comparison of digest texts.
 */
#include "platform/io/SHA256.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/sys/TestSupport.h"

namespace {

using platform::SHA256;

TEST(SHA256Test, KnownDigestsWholeAndInPieces) {
  EXPECT_EQ(SHA256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SHA256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Fed byte by byte, with a digest asked halfway: the same as in one piece.
  std::string text(100000, '\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>(i * 7);
  SHA256 s;
  for (size_t i = 0; i < text.size(); ++i) {
    s.Update(&text[i], 1);
    if (i == 500) {
      // Index 500 has just been fed, so 501 bytes are in. The final digest below then shows that
      // asking here left the stream open.
      EXPECT_EQ(s.HexDigest(), SHA256::Of(text.substr(0, 501)));
    }
  }
  EXPECT_EQ(s.HexDigest(), SHA256::Of(text));
}

TEST(SHA256Test, FileDigestAndMissingFile) {
  testing::TempFolder dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before OfFile reads it.
  std::ofstream(dir.Child("f").NativePath(), std::ios::binary) << std::string("abc");
  EXPECT_EQ(SHA256::OfFile(dir.Child("f")), SHA256::Of("abc"));
  EXPECT_THROW(SHA256::OfFile(dir.Child("none")), platform::IOException);
}

TEST(SHA256Test, SameDigestIgnoresCaseAndRefusesMalformed) {
  const std::string d = SHA256::Of("abc");
  std::string upper = d;
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(SHA256::SameDigest(d, upper));
  EXPECT_FALSE(SHA256::SameDigest(d, SHA256::Of("abd")));
  EXPECT_FALSE(SHA256::SameDigest("", ""));
  // Two equal texts of 63 digits: the length alone is the reason to refuse them.
  EXPECT_FALSE(SHA256::SameDigest(d.substr(1), d.substr(1)));
  // The right length and equal, but 'z' is no hexadecimal digit.
  std::string bad(64, 'z');
  EXPECT_FALSE(SHA256::SameDigest(bad, bad));
}

} // namespace
