/*
 * Turns event lists into rows and chosen events into script text. Every function takes text and
 * returns new text, with no state kept between calls. AppendWebEventStubs joins what WebEventStub
 * makes for each event, and WebEventStub picks a direct name or a getElementById call by asking
 * IsScriptIdentifier. AddCordovaHandlers runs FindOpening twice: loosely, to learn whether the
 * device-ready block must be put in front, then strictly, to find where the handlers go.
 */
#include "dialogs/model/EventHandlerCode.h"

#include <algorithm>
#include <array>

#include "platform/core/Text.h"

// FindOpening passes over the mention in addEventListener, which a comma follows, and stops at the
// function line, so a script given this block always has a place for the handlers.
const std::string_view kDeviceReadyBlock =
    "\r\n"
    "var isPWA = true;\r\n"
    "var isCordovaApp = false;\r\n"
    "\r\n"
    "document.addEventListener(\"deviceready\", onDeviceReady, false);\r\n"
    "\r\n"
    "function onDeviceReady() {\r\n"
    "\r\n"
    "\tisPWA = false;\r\n"
    "\tisCordovaApp = true;\r\n"
    "\t\r\n"
    "\t\t\r\n"
    "\t\t\r\n"
    "}";

std::vector<std::vector<std::string>> ParseEventList(std::string_view text, size_t fieldCount) {
  std::vector<std::vector<std::string>> rows;
  const std::string normal = platform::ReplaceLineEndings(text, "\n");
  size_t start = 0;
  // With "<=" the last line counts even without a line end. After a final "\n" the extra pass sees
  // an empty line, which adds no row, so empty text gives no rows.
  while (start <= normal.size()) {
    size_t end = normal.find('\n', start);
    if (end == std::string::npos)
      end = normal.size();
    std::string_view line = std::string_view(normal).substr(start, end - start);
    if (!line.empty()) {
      std::vector<std::string> row(fieldCount);
      size_t from = 0;
      // from can equal line.size() after a closing "|", where substr still gives an empty field.
      // "a||c|d|e|f" with five fields gives "a", "", "c", "d", "e"; the "f" is never reached.
      for (size_t f = 0; f < fieldCount && from <= line.size(); ++f) {
        const size_t bar = line.find('|', from);
        row[f] = std::string(line.substr(from, bar == std::string_view::npos ? bar : bar - from));
        if (bar == std::string_view::npos)
          break;
        from = bar + 1;
      }
      rows.push_back(std::move(row));
    }
    start = end + 1;
  }
  return rows;
}

namespace {

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The words are compared with case. The array size is written out, so a new word needs the count
// raised too.
constexpr std::array<std::string_view, 46> kReserved = {
    "await",     "break",  "case",     "catch",  "class",      "const",   "continue",  "debugger",
    "default",   "delete", "do",       "else",   "enum",       "export",  "extends",   "false",
    "finally",   "for",    "function", "if",     "implements", "import",  "in",        "instanceof",
    "interface", "let",    "new",      "null",   "package",    "private", "protected", "public",
    "return",    "static", "super",    "switch", "this",       "throw",   "true",      "try",
    "typeof",    "var",    "void",     "while",  "with",       "yield"};

// id with "_" for every byte that no script name may hold, and a leading "_" before a digit.
std::string ScriptName(std::string_view id) {
  std::string out;
  for (char c : id)
    out += IsNameChar(c) ? c : '_';
  // "1a" becomes "_1a" and an empty id becomes "_". Reserved words pass unchanged, which is enough
  // here because WebEventStub adds "_" and the event name.
  if (out.empty() || !IsNameStart(out[0]))
    out.insert(0, "_");
  return out;
}

// id as the text of a script string in double quotes.
std::string Quoted(std::string_view id) {
  std::string out = "\"";
  for (char c : id) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

// Where the device-ready function's opening begins and ends in text; npos when there is none.
std::pair<size_t, size_t> FindOpening(std::string_view text, bool needBrace) {
  auto skipSpace = [&](size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
      ++i;
    return i;
  };
  constexpr std::string_view name = "onDeviceReady";
  // A mention that fails a test only moves the search one byte on. In "onDeviceReady();\nfunction
  // onDeviceReady(){}" the strict search drops the call at its ";" and returns the end of the "{"
  // further on.
  for (size_t at = platform::FindCI(text, name); at != std::string_view::npos;
       at = platform::FindCI(text, name, at + 1)) {
    size_t i = skipSpace(at + name.size());
    if (i >= text.size() || text[i] != '(')
      continue;
    i = skipSpace(i + 1);
    if (i >= text.size() || text[i] != ')')
      continue;
    // The loose form accepts a call or a comment as well, so it tells only that the script knows
    // the name.
    if (!needBrace)
      return {at, i + 1};
    i = skipSpace(i + 1);
    if (i < text.size() && text[i] == '{')
      return {at, i + 1};
  }
  return {std::string_view::npos, std::string_view::npos};
}

} // namespace

bool IsScriptIdentifier(std::string_view id) {
  if (id.empty() || !IsNameStart(id[0]) || !std::all_of(id.begin(), id.end(), IsNameChar))
    return false;
  return std::find(kReserved.begin(), kReserved.end(), id) == kReserved.end();
}

std::string WebEventStub(std::string_view id, std::string_view event) {
  const std::string ev(event);
  std::string target, handler;
  // A reserved word such as "class" fails this test and is reached through getElementById, though
  // its handler "class_onclick" is a valid name.
  if (IsScriptIdentifier(id)) {
    target = std::string(id);
    handler = std::string(id) + "_" + ev;
  } else {
    target = "document.getElementById(" + Quoted(id) + ")";
    handler = ScriptName(id) + "_" + ev;
  }
  return target + "." + ev + " = function() { " + handler + "(); } \n" + "\n" + "function " +
         handler + "() {\n" + "\t\n" + "}\n";
}

std::string AppendWebEventStubs(std::string_view text, std::string_view id,
                                const std::vector<std::string> &events) {
  std::string out(text);
  if (events.empty())
    return out;
  out += '\n';
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0)
      out += '\n';
    out += WebEventStub(id, events[i]);
  }
  return out;
}

std::optional<std::string> AddCordovaHandlers(std::string_view text,
                                              const std::vector<CordovaHandler> &handlers) {
  std::string out(text);
  if (handlers.empty())
    return out;
  // A script that already names the function gets no second one. If that mention has no "{", the
  // strict search below fails and the caller gets nullopt instead of a changed script.
  if (FindOpening(out, false).first == std::string::npos)
    out = std::string(kDeviceReadyBlock) + "\n\n" + out;
  // Searched again because the block in front moves every position.
  const size_t end = FindOpening(out, true).second;
  if (end == std::string::npos)
    return std::nullopt;
  std::string top, tail;
  // The pieces are gathered first and inserted once, which keeps their order; inserting one by one
  // at end would reverse them.
  for (const CordovaHandler &h : handlers) {
    top += "\n" + h.TopOfDeviceReady;
    tail += "\n" + h.EndOfScript;
  }
  out.insert(end, top);
  return out + tail;
}
