/*
 * Turns bytes into Base64, hex and percent-encoded text and back, and draws random bytes from the
 * system. The functions keep no state between calls. Strings serve as plain byte containers, so
 * zero bytes and bytes above 127 pass through. Malformed Base64 or hex gives nullopt, while a
 * malformed percent escape is kept as text and only reported through the flag.
 */
#include "platform/core/Encoding.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace platform {

namespace {
// A character's position is its 6-bit value; Base64Value is the inverse and has to agree with this
// order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}
} // namespace

std::string EncodeBase64(std::string_view bytes, size_t lineLength) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t column = 0;
  auto put = [&](char c) {
    // The break comes before the character that would overrun the line, so the output never ends
    // in CRLF.
    if (lineLength > 0 && column == lineLength) {
      out += "\r\n";
      column = 0;
    }
    out.push_back(c);
    ++column;
  };
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    // Three bytes fill 24 bits, read out as four groups of six. "fo" gives 0x666F00 and so the
    // values 25, 38 and 60, "Zm8", with "=" for the missing third byte.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (n > 1)
      v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (n > 2)
      v |= static_cast<uint8_t>(bytes[i + 2]);
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    put(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    put(n > 2 ? kAlphabet[v & 63] : '=');
  }
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  size_t symbols = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
      continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padding > 0)
      return std::nullopt; // outside the alphabet, or data after padding
    // Bits already written out stay in acc and in time fall off its top; bits says how many of the
    // low ones are still pending.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    ++symbols;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  // Padding may be left out, but if present it must complete a group of four: "Zg" passes, "Zg="
  // doesn't. One symbol over a full group carries just 6 bits, too few for a byte.
  if (padding > 2 || (padding > 0 && symbols % 4 != 0) || symbols % 4 == 1)
    return std::nullopt;
  return out;
}

std::string EncodeHex(std::string_view bytes, bool upperCase) {
  const char *digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, since a negative char would shift to a negative index into the digits.
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::optional<std::string> DecodeHex(std::string_view text) {
  // Checked first, so that reading text[i + 1] below stays in range.
  if (text.size() % 2 != 0)
    return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigitValue(text[i]), lo = HexDigitValue(text[i + 1]);
    if (hi < 0 || lo < 0)
      return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::string EncodeURLComponent(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes %C3%A9.
  for (unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

std::string DecodeURLComponent(std::string_view text, bool plusIsSpace, bool *wellFormed) {
  if (wellFormed)
    *wellFormed = true;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text, so "%2" at the end falls to the next branch.
    if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      out.push_back(
          static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
      // Steps over the two digits, so decoded output isn't decoded again: "%2541" gives "%41".
      i += 2;
    } else if (c == '%') {
      if (wellFormed)
        *wellFormed = false;
      out.push_back(c);
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string CryptoRandomBytes(size_t count) {
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, hence the
    // loop that continues from got. A count of 0 never enters it.
    const ssize_t n = ::getrandom(out.data() + got, count - got, 0);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throw RuntimeException("The system gave no random bytes", errno);
    }
    got += static_cast<size_t>(n);
  }
  return out;
}

} // namespace platform
