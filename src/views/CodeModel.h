#pragma once
// The inspector's searches over a view's texts: every successive match of a pattern, the element
// ids of the markup, the tag of an id, the CSS rule head of an id, the named functions of the
// scripts, and the stubs a double press writes. Each search runs under a match limit, so markup
// that is being typed (an unclosed quote, a tag without its ">") never stalls the window.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectViews.h"

class CodeModel {
public:
  // The backtracking budget of one inspector search.
  static constexpr uint32_t kMatchLimit = 1'000'000;

  // Patterns ("$name" stands for the id).
  static const char *const kElementIdPattern;
  static const char *const kTagPattern;
  static const char *const kCSSRulePattern;
  static const char *const kAttributeRunPattern;
  static const char *const kFunctionPattern;

  // The whole text of every successive match, in text order: letter case ignored, greedy, "."
  // never crossing a line end. A blank source or an invalid pattern gives an empty list.
  // hitLimit, when given, tells whether a search gave up at the match limit (the list then
  // holds the matches before it).
  static std::vector<std::string>
  GetPatternsArray(std::string_view source, std::string_view pattern, bool *hitLimit = nullptr);

  // The ids of the markup's id attributes in order (a repeated id twice).
  static std::vector<std::string> ElementIds(std::string_view markup);
  // The tags holding id="<id>" in text, as GetPatternsArray of the tag pattern gives them.
  static std::vector<std::string> TagByID(std::string_view text, std::string_view id);
  // A start tag in markup: the byte offsets of its "<" and one past its ">" (the text's end for a
  // tag never closed), and its element's name in lower case.
  struct MarkupTag {
    size_t Start = 0, End = 0;
    std::string Name;
  };
  // The start tag of the element whose id attribute holds id (blanks around it aside), read tag
  // by tag as a browser reads them: a tag among others on its line, in a page on one line, or
  // inside an element of its own name is found by itself; id="<id>" in text, in a comment, in a
  // script or in another attribute's value is not an element's id. The first such element.
  static std::optional<MarkupTag> ElementTag(std::string_view markup, std::string_view id);
  // One past the ">" of the end tag that closes tag's element, elements of its name inside it
  // counted; npos for a tag closed by "/>" and for an element never closed.
  static size_t ElementEnd(std::string_view markup, const MarkupTag &tag);
  // The first rule head for the id in css ("" when none); longer ids that begin with it match too.
  static std::string CSSByID(std::string_view css, std::string_view id);

  // The row text of a function match ("init()"); false when the match is an anonymous function.
  static bool FunctionRowText(std::string_view match, std::string &rowText);
  // The all-functions rows: the functions of every listed view's script, sorted by match text.
  static std::vector<std::string> AllFunctions(const ProjectViews &views);
  // The two halves of AllFunctions: the function pattern's matches in one script (text order),
  // and the list's rows from the matches of all views (sorted, anonymous functions dropped).
  static std::vector<std::string> FunctionMatches(std::string_view script);
  static std::vector<std::string> FunctionRows(std::vector<std::string> matches);
  // The 0-based line of text that first holds rowText (letter case ignored); -1 when none, and
  // for an empty row text, which would match every line.
  static int64_t FunctionLine(std::string_view text, std::string_view rowText);
  // The 0-based line (lines end at CR, LF or CRLF) that first, or last, holds what, letter case
  // ignored; -1 when none does.
  static int64_t LineHolding(std::string_view text, std::string_view what, bool last);

  // The text a double press appends for an element while the script or the CSS part is shown.
  static std::string ScriptStub(std::string_view id);
  static std::string CSSStub(std::string_view id);

  // "#<id>" as a CSS selector escaped for the inside of a single-quoted JavaScript string: no id
  // can end the string or widen the selector.
  static std::string SelectorStringForId(std::string_view id);

  // The first 0-based byte offset of what in text at or after from, letter case ignored; npos.
  static size_t FindText(std::string_view text, std::string_view what, size_t from = 0);
  // The id as literal text inside a pattern.
  static std::string QuoteForPattern(std::string_view text);
};
