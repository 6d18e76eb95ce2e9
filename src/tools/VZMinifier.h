#pragma once
// Shrinks HTML markup or JavaScript source without changing what the page shows or what the script
// does, and keeps the byte figures of its last call. The live preview runs MinifyHTML on every
// keystroke, so both are single forward passes over the bytes. Any bytes go in, broken UTF-8
// included; nothing is rejected and nothing throws.
//
// Markup: a whitespace run outside tags, attribute values, comments, and pre, textarea, xmp and
// listing elements becomes one line break when it held one, else one blank (the page shows the
// same text, and a blank between two inline elements stays). Inline scripts of a JavaScript type
// go through MinifyJavascript; scripts of any other type (templates, data) stay as written; style
// elements keep their strings and comments and have their runs shortened the same way.
//
// Script: strings, template literals and regular-expression literals stay as written; comments go
// (a comment over lines counts as a line break); a blank stays where two tokens would otherwise
// run together, and a line break stays unless the tokens around it show that dropping it cannot
// change how the script parses (no semicolon could be inserted there).
#include <cstdint>
#include <string>
#include <string_view>

class VZMinifier {
public:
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
