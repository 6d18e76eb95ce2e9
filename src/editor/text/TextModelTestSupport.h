#pragma once

// Shared fixtures of the text model's tests: a small syntax with brace blocks, and helpers to
// read the line table as plain values.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "editor/text/LineManager.h"
#include "editor/text/LineSyntax.h"
#include "editor/text/TextSegment.h"

// An object that stands for a highlight context; only its identity matters to the model.
inline std::shared_ptr<HighlightContext> FakeContext() {
  auto owner = std::make_shared<int>(0);
  return std::shared_ptr<HighlightContext>(owner,
                                           reinterpret_cast<HighlightContext *>(owner.get()));
}

// A line that ends in "{" starts a block (indent 1), one that starts with "}" ends it; "(" and
// ")" do the same under a second rule. Colouring makes one run per character, and opens a
// context at "/*" that stays open until "*/".
class BraceSyntax : public LineSyntax {
public:
  std::shared_ptr<void> braces = std::make_shared<int>(1);
  std::shared_ptr<void> parens = std::make_shared<int>(2);
  std::shared_ptr<HighlightContext> comment = FakeContext();
  int highlightCalls = 0;

  std::shared_ptr<HighlightContext>
  Highlight(std::string_view text, std::vector<std::shared_ptr<TextSegment>> &words,
            std::vector<std::shared_ptr<TextPlaceholder>> &,
            const std::shared_ptr<HighlightContext> &open) override {
    ++highlightCalls;
    for (size_t i = 0; i < text.size(); ++i)
      words.push_back(std::make_shared<TextSegment>(int64_t(i), 1, text[i] == '\r' ? 3 : 0,
                                                    platform::Color(), platform::Color(), false,
                                                    false, false));
    std::shared_ptr<HighlightContext> ctx = open;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text.substr(i, 2) == "/*")
        ctx = comment;
      else if (text.substr(i, 2) == "*/")
        ctx = nullptr;
    }
    return ctx;
  }
  // Symbols: one empty dictionary per scan, with the text it was given.
  std::string scanned;
  std::shared_ptr<LineSymbolDictionary> symbols;
  std::shared_ptr<LineSymbolDictionary> ScanSymbols(std::string_view text) override {
    scanned = std::string(text);
    symbols = std::make_shared<LineSymbolDictionary>();
    return symbols;
  }
  int64_t IsBlockStart(std::string_view text, std::string_view state, std::string &newState,
                       std::shared_ptr<void> &rule) const override {
    newState = std::string(state);
    if (!text.empty() && text.back() == '{') {
      rule = braces;
      return 1;
    }
    if (!text.empty() && text.back() == '(') {
      rule = parens;
      return 1;
    }
    return 0;
  }
  bool IsBlockEnd(std::string_view text, std::string_view state, std::string &newState,
                  std::shared_ptr<void> &rule) const override {
    newState = std::string(state);
    if (!text.empty() && text.front() == '}') {
      rule = braces;
      return true;
    }
    if (!text.empty() && text.front() == ')') {
      rule = parens;
      return true;
    }
    return false;
  }
};

using LineTuple = std::tuple<int64_t, int64_t, int64_t>; // offset, length, line-end length

inline std::vector<LineTuple> LinesOf(const LineManager &lines) {
  std::vector<LineTuple> out;
  for (int64_t i = 0; i < lines.Count(); ++i)
    out.emplace_back(lines.LineOffset(i), lines.LineLength(i), lines.LineDelimiterLength(i));
  return out;
}

// The lines of a text as a fresh split sees them.
inline std::vector<LineTuple> SplitReference(const std::u32string &text) {
  std::vector<LineTuple> out;
  int64_t start = 0, n = int64_t(text.size());
  for (int64_t i = 0; i < n; ++i) {
    if (text[size_t(i)] == U'\n' || text[size_t(i)] == U'\r') {
      int64_t d = (text[size_t(i)] == U'\r' && i + 1 < n && text[size_t(i + 1)] == U'\n') ? 2 : 1;
      out.emplace_back(start, i + d - start, d);
      i += d - 1;
      start = i + 1;
    }
  }
  out.emplace_back(start, n - start, 0);
  return out;
}

// Marks the block state of every line from its text, as the editor's indentation does.
inline void MarkBlocks(LineManager &lines, LineSyntax &syntax) {
  for (int64_t i = 0; i < lines.Count(); ++i) {
    auto line = lines.getLine(i);
    std::string text =
        lines.TextStorage()->getText(line->Offset(), line->Length() - line->delimiterLength());
    size_t lead = text.find_first_not_of(" \t");
    line->UpdateIndentationState(&syntax, "", lead == std::string::npos ? "" : text.substr(lead));
  }
}
