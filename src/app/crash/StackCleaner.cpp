/*
 * Turns encoded frame names into lines that read like declarations. CleanMangledFunction splits a
 * name at "%", has ParseParams decode the result and parameter codes, then applies the marker
 * characters in the name to the first or last parameter and strips them. An empty string means
 * "leave this frame out", and CleanStack drops such lines while keeping the order of the rest. An
 * exception's raw symbols pass through FrameNameFromSymbol first.
 */
#include "app/crash/StackCleaner.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/core/Exceptions.h"

namespace StackCleaner {

namespace {

// Anything but a digit counts as 0, so a malformed size such as "ix" reads as "int0" instead of
// failing.
int DigitValue(char c) {
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}

bool Contains(const std::string &s, char c) {
  return s.find(c) != std::string::npos;
}

std::string Without(std::string s, char c) {
  std::erase(s, c);
  return s;
}

// Keeps empty parts, so positions stay fixed: "App.Quit%%" gives "App.Quit", "" and "", with the
// result codes at index 1 and the parameter codes at index 2.
std::vector<std::string> SplitAll(const std::string &s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The entry frames of the program and of the runtime; they never say anything about a failure.
const std::array<std::string, 5> kStartupFrames = {
    "_NewAppInstance",
    "_Main",
    "% main",
    "platform.Runtime._RuntimeRegisterAppObject%%o<Application>",
    "platform.Runtime._RuntimeRun",
};

} // namespace

// Array and by-reference marks come before their type, so the loop only notes the index the next
// type will get and the text is changed afterwards. "A1&s" notes index 0 twice, adds "string", and
// ends as "byref string()".
std::vector<std::string> ParseParams(const std::string &codes) {
  enum class State { Ground, Signed, Unsigned, ClassName, Float, Array };
  std::vector<std::string> result;
  std::string buffer;
  std::vector<size_t> arrayPositions;
  std::vector<int> arrayDimensions;
  std::vector<size_t> byRefPositions;
  State state = State::Ground;

  for (char c : codes) {
    switch (state) {
    case State::Ground:
      switch (c) {
      case 'i':
        state = State::Signed;
        break;
      case 'u':
        state = State::Unsigned;
        break;
      case 'o':
        state = State::ClassName;
        break;
      case 'b':
        result.push_back("boolean");
        break;
      case 's':
        result.push_back("string");
        break;
      case 'f':
        state = State::Float;
        break;
      case 'c':
        result.push_back("color");
        break;
      case 'A':
        state = State::Array;
        break;
      case '&':
        byRefPositions.push_back(result.size());
        break;
      default:
        // Unknown codes are skipped and add no entry.
        break;
      }
      break;
    case State::ClassName:
      if (c == '<')
        break;
      // Only the closing bracket stores the name; one that is never closed is dropped.
      if (c == '>') {
        result.push_back(buffer);
        buffer.clear();
        state = State::Ground;
      } else {
        buffer += c;
      }
      break;
    case State::Signed:
    case State::Unsigned:
      // The digit is a size in bytes: "i4" gives "int32" and "u8" gives "uint64".
      result.push_back((state == State::Signed ? "int" : "uint") +
                       std::to_string(DigitValue(c) * 8));
      state = State::Ground;
      break;
    case State::Float:
      // Any other size adds no entry, so a mark before it lands on the next type that does.
      if (c == '4')
        result.push_back("single");
      else if (c == '8')
        result.push_back("double");
      state = State::Ground;
      break;
    case State::Array:
      arrayPositions.push_back(result.size());
      arrayDimensions.push_back(DigitValue(c));
      state = State::Ground;
      break;
    }
  }

  for (size_t k = 0; k < arrayPositions.size(); ++k) {
    if (arrayPositions[k] >= result.size())
      break; // a mark with nothing after it ends the pass, the frame still reads
    std::string &text = result[arrayPositions[k]];
    text += "(";
    // One comma fewer than the dimensions: 2 gives "(,)", while 0 and 1 both give "()".
    for (int d = 2; d <= arrayDimensions[k]; ++d)
      text += ",";
    text += ")";
  }
  for (size_t pos : byRefPositions) {
    // Unlike a dangling array mark this throws, and CleanMangledFunction then drops the whole
    // frame.
    if (pos >= result.size())
      throw platform::OutOfBoundsException("by-reference mark without a parameter");
    result[pos] = "byref " + result[pos];
  }
  return result;
}

std::string CleanMangledFunction(const std::string &frameName) {
  for (const auto &startup : kStartupFrames)
    if (frameName == startup)
      return {};

  std::vector<std::string> parts = SplitAll(frameName, '%');
  if (parts.size() < 3)
    return {};

  std::string name = parts[0];
  bool hasResult = !parts[1].empty();
  std::string resultType;
  std::vector<std::string> params;
  try {
    if (hasResult) {
      std::vector<std::string> results = ParseParams(parts[1]);
      if (results.empty())
        return {}; // a result code we cannot read: the line would lie
      resultType = results.back();
    }
    params = ParseParams(parts[2]);
  } catch (const platform::OutOfBoundsException &) {
    return {};
  }

  // A marker whose parameter is coded without a type text has nothing to mark; the line is
  // still worth showing, so the mark is simply left off.
  if (Contains(name, '$')) {
    if (!params.empty())
      params.front() = "extends " + params.front();
    name = Without(name, '$');
  } else if (!params.empty()) {
    // The text before the first dot, or the whole name without one. For "App.Quit%%o<App>" the
    // owner "App" equals the only parameter, so the line becomes "Sub App.Quit()".
    std::string owner = name.substr(0, name.find('.'));
    if (params.front() == owner)
      params.erase(params.begin()); // the implicit object of a class method
  }
  // Runs after the implicit object is removed, so the mark cannot land on it.
  if (Contains(name, '=')) {
    if (!params.empty())
      params.back() = "assigns " + params.back();
    name = Without(name, '=');
  }
  if (Contains(name, '*')) {
    if (!params.empty())
      params.back() = "paramarray " + params.back();
    name = Without(name, '*');
  }

  std::string kind;
  // An event with a result still gets its "as" type below, since hasResult decides that and not
  // kind.
  if (Contains(name, '#')) {
    kind = "Event";
    name = Without(name, '#');
  } else {
    kind = hasResult ? "Function" : "Sub";
  }

  std::string line = kind + " " + name;
  if (params.empty()) {
    line += "()";
  } else {
    line += "( ";
    for (size_t k = 0; k < params.size(); ++k) {
      if (k)
        line += ", ";
      line += params[k];
    }
    line += " )";
  }
  if (hasResult)
    line += " as " + resultType;
  return line;
}

std::vector<std::string> CleanStack(const std::vector<std::string> &frameNames) {
  std::vector<std::string> lines;
  for (const auto &frame : frameNames) {
    std::string line = CleanMangledFunction(frame);
    if (!line.empty())
      lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> CleanStack(const platform::RuntimeException &exc) {
  std::vector<std::string> names;
  names.reserve(exc.Stack().size());
  for (const auto &raw : exc.Stack())
    names.push_back(FrameNameFromSymbol(raw));
  return CleanStack(names);
}

} // namespace StackCleaner
