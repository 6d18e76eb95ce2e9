#pragma once
// Shrinks HTML markup or JavaScript source by deleting what one fixed pattern selects, and keeps
// the byte figures of its last call. The live preview runs MinifyHTML on every keystroke, so both
// operations are single forward passes over the bytes that delete exactly what the patterns below
// select under PCRE2 (a differential test holds them to that). Any bytes go in, broken UTF-8
// included; nothing is rejected and nothing throws.
#include <cstdint>
#include <string>
#include <string_view>

class VZMinifier {
public:
  // The patterns whose matches are deleted, read with their Perl meaning: every whitespace run
  // outside pre and textarea elements except a lone plain space; every whitespace character,
  // block comment and line comment of a script.
  static constexpr std::string_view HTMLPattern =
      R"((?ix)(?>[^\S ]\s*|\s{2,})(?=(?:(?:[^<]++|<(?!/?(?:textarea|pre)\b))*+)(?:<(?>textarea|pre)\b|\z)))";
  static constexpr std::string_view JavascriptPattern = R"((?s)\s|/\*.*?\*/|//[^\r\n]*)";

  int64_t OriginalSize = 0;
  int64_t EndingSize = 0;
  int64_t CompressionPercent = 0;

  std::string MinifyHTML(std::string_view html);
  std::string MinifyJavascript(std::string_view source);

  // The share of bytes removed, in whole per cent, truncated; 0 for an empty input.
  static int64_t Percent(int64_t original, int64_t ending);

private:
  void SetSizes(size_t original, size_t ending);
};
