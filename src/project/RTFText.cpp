#include "project/RTFText.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/Text.h"

std::string PlainTextToRTF(const std::string &text) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0 ";
  for (char32_t c : platform::ToUtf32(text)) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\par\n";
    } else if (c == '\r') {
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    } else {
      // U+1F600 leaves 0xF600 here, giving the surrogates 0xD83D and 0xDE00, written as -10179 and
      // -8704.
      char32_t v = c - 0x10000;
      out += "\\u" + std::to_string(static_cast<int16_t>(0xD800 + (v >> 10))) + "?";
      out += "\\u" + std::to_string(static_cast<int16_t>(0xDC00 + (v & 0x3FF))) + "?";
    }
  }
  return out + "}";
}

std::string RTFToPlainText(const std::string &rtf) {
  std::u32string out;
  char16_t high = 0;
  // skipDepth is the depth of the group being passed over, or -1 for none; high keeps the first
  // half of a surrogate pair until the second arrives.
  int depth = 0, skipDepth = -1, skipChars = 0;
  auto put = [&](char32_t c) {
    if (skipDepth >= 0 && depth >= skipDepth)
      return;
    if (skipChars > 0) {
      --skipChars;
      return;
    }
    out += c;
  };
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // Tested before depth drops: in a font table opened at depth 2, the braces closing fonts at
      // depth 3 do not end the skipping.
      if (skipDepth >= 0 && depth <= skipDepth)
        skipDepth = -1;
      --depth;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      char n = rtf[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        put(static_cast<unsigned char>(n));
        ++i;
      } else if (n == '\'' && i + 3 < rtf.size()) {
        put(static_cast<unsigned char>(std::strtol(rtf.substr(i + 2, 2).c_str(), nullptr, 16)));
        i += 3;
      } else if (n == '*') {
        if (skipDepth < 0)
          skipDepth = depth;
        ++i;
      } else if (std::isalpha(static_cast<unsigned char>(n))) {
        size_t j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
          ++j;
        std::string word = rtf.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
          ++k;
          while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        }
        std::string num = rtf.substr(j, k - j);
        if (k < rtf.size() && rtf[k] == ' ')
          ++k;
        // Stops one short because the loop adds one. A single space after a control word ends the
        // word and is not text.
        i = k - 1;
        if (word == "par" || word == "line") {
          put('\n');
        } else if (word == "tab") {
          put('\t');
        } else if (word == "u") {
          int v = std::atoi(num.c_str());
          char16_t u = static_cast<char16_t>(v < 0 ? v + 65536 : v);
          if (u >= 0xD800 && u < 0xDC00) {
            high = u;
          } else if (u >= 0xDC00 && u < 0xE000 && high) {
            put(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
            high = 0;
          } else {
            put(u);
          }
          skipChars = 1; // the fallback character after \uN
          // put() returns early in a skipped group without counting down, so a pending skip would
          // swallow the first character after the group.
          if (skipDepth >= 0 && depth >= skipDepth)
            skipChars = 0;
          continue;
        } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                   word == "info" || word == "pict") {
          if (skipDepth < 0)
            skipDepth = depth;
        }
      } else {
        ++i;
      }
    } else if (c == '\r' || c == '\n') {
    } else {
      put(static_cast<unsigned char>(c));
    }
  }
  return platform::FromUtf32(out);
}
