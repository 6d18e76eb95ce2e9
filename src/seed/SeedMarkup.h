#pragma once
// The small readers the seed checker needs for the markup, style sheets and names of the seed's
// controls, view types, templates and clips. They check the restricted forms the seed is written
// in (double-quoted attributes, balanced elements, selectors that start with an id), not HTML or
// CSS in general.
#include <map>
#include <string>
#include <vector>

namespace seed {

struct MarkupElement {
  std::string tag;                               // lower case
  std::map<std::string, std::string> attributes; // name -> value ("" for a bare attribute)
  int line = 1;
};

struct MarkupResult {
  std::vector<MarkupElement> elements; // in document order
  std::vector<std::string> errors;     // "line N: what"
};

// Reads markup: comments, elements, text. Errors: an attribute value not in double quotes, an
// apostrophe, a backslash or "<script" anywhere, an unclosed or stray closing tag, text inside
// pre or textarea, an id outside [A-Za-z0-9_-] or one that is not written ` id="…"`.
MarkupResult ReadMarkup(const std::string &text);

// Ids that occur more than once, in order of their second occurrence.
std::vector<std::string> RepeatedIds(const MarkupResult &markup);

struct CssResult {
  std::vector<std::string> selectors; // every selector of every rule, trimmed, at-rules entered
  std::vector<std::string> errors;
};
// Reads a style sheet: comments, rules, @media/@supports blocks and one-line at-rules.
CssResult ReadCss(const std::string &text);

// The text with every "$name" replaced, as the toolbox does before the properties.
std::string WithName(const std::string &text, const std::string &name);

// The "$X" placeholders other than "$name" in a text (X: letters, digits and "-"), in order.
std::vector<std::string> Placeholders(const std::string &text);

// The properties of a control's ".props" text read as the Add Element dialog reads it.
struct ControlProps {
  std::vector<std::string> names;                          // declaration order
  std::map<std::string, std::vector<std::string>> options; // name -> values
  std::vector<std::string> errors;                         // "line N: what"
};
ControlProps ReadProps(const std::string &text);

// Names declared at the top level of a script by let, const, class or function (a rough scan
// that follows braces, strings and comments).
std::vector<std::string> TopLevelNames(const std::string &script);

} // namespace seed
