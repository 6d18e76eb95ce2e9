/*
 * Compiles and runs a small script in which each non-blank line is one Localize or Tooltip call
 * with a quoted reference and a quoted text. SetSource stores the text, Compile turns it into
 * mCalls through SplitLines and ParseLine, and Run passes the calls in order to mContext. A script
 * with any bad line keeps no calls, so it runs completely or not at all as far as syntax goes. Run
 * compiles by itself when that has not been done since the last SetSource.
 */
#include "platform/script/ScriptEngine.h"

#include "platform/core/Exceptions.h"

#include <cctype>
#include <new>
#include <stdexcept>

namespace platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Both strings must end together: "Tool" against "Tooltip" stops at i = 4 with b not at its end,
// so it is no match. The casts are needed because tolower is undefined for negative char values.
bool EqualsAsciiCI(const std::string &a, const char *b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

// Splits at LF, CR LF and CR alike, so files from any system number their lines the same way.
std::vector<std::string> SplitLines(const std::string &text) {
  // There is always one line more than there are breaks: "a\r\nb" gives "a" and "b", "a\n" gives
  // "a" and an empty line, and an empty text gives one empty line.
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      current.push_back(c);
    }
  }
  lines.push_back(current);
  return lines;
}

} // namespace

// Drops the earlier result, so calls from the old source can never run.
void ScriptEngine::SetSource(const std::string &source) {
  mSource = source;
  mCompiled = false;
  mValid = false;
  mCalls.clear();
}

// Returns true with isCall false for a blank line, true with isCall true for a call, and false
// with code, summary and column set for an error. On an error call may be partly filled and must
// not be used.
bool ScriptEngine::ParseLine(const std::string &line, ScriptCall &call, bool &isCall,
                             ScriptErrorCode &code, std::string &summary, int &column) {
  isCall = false;
  size_t pos = 0;
  size_t end = line.size();
  while (pos < end && IsBlank(line[pos]))
    ++pos;
  while (end > pos && IsBlank(line[end - 1]))
    --end;
  if (pos == end)
    return true;

  // Turns a zero-based offset into a one-based column. Offsets count bytes of the untrimmed line,
  // so leading blanks are included.
  auto fail = [&](ScriptErrorCode c, const char *why, size_t at) {
    code = c;
    summary = why;
    column = static_cast<int>(at) + 1;
    return false;
  };
  auto skipBlanks = [&] {
    while (pos < end && (line[pos] == ' ' || line[pos] == '\t'))
      ++pos;
  };

  size_t nameStart = pos;
  while (pos < end && (std::isalnum(static_cast<unsigned char>(line[pos])) || line[pos] == '_'))
    ++pos;
  std::string name = line.substr(nameStart, pos - nameStart);
  if (name.empty())
    return fail(ScriptErrorCode::Syntax, "Expected a method name", nameStart);
  if (EqualsAsciiCI(name, "Localize"))
    call.Method = ScriptCall::Kind::Localize;
  else if (EqualsAsciiCI(name, "Tooltip"))
    call.Method = ScriptCall::Kind::ToolTip;
  else
    return fail(ScriptErrorCode::UnknownMethod, "This method does not exist", nameStart);

  skipBlanks();
  if (pos >= end || line[pos] != '(')
    return fail(ScriptErrorCode::Syntax, "Expected \"(\"", pos);
  ++pos;
  skipBlanks();
  if (pos >= end || line[pos] != '"')
    return fail(ScriptErrorCode::Syntax, "Expected a quoted control reference", pos);
  // The reference has no escapes: it ends at the first double quote after the opening one.
  size_t refStart = ++pos;
  size_t refEnd = line.find('"', refStart);
  if (refEnd == std::string::npos || refEnd >= end)
    return fail(ScriptErrorCode::Syntax, "The control reference is not closed", refStart - 1);
  pos = refEnd + 1;
  skipBlanks();
  if (pos >= end || line[pos] != ',')
    return fail(ScriptErrorCode::Syntax, "Expected \",\"", pos);
  ++pos;
  skipBlanks();
  if (pos >= end || line[pos] != '"')
    return fail(ScriptErrorCode::Syntax, "Expected a quoted text", pos);
  size_t textStart = ++pos;

  // The text runs to the line's closing `")`, so a double quote inside a translated text does not
  // cut it short.
  size_t close = end;
  // end excludes trailing blanks, so the parenthesis must be the last visible character. In
  // Localize("a", "Say "hi"") the text becomes Say "hi".
  if (close <= textStart || line[close - 1] != ')')
    return fail(ScriptErrorCode::Syntax, "Expected \")\" at the end of the line", end);
  --close;
  while (close > textStart && (line[close - 1] == ' ' || line[close - 1] == '\t'))
    --close;
  // The length check keeps the opening quote from passing as the closing one. For Localize("a", ")
  // textStart and close are both 15, so the error points at column 15, the opening quote.
  if (close <= textStart || line[close - 1] != '"')
    return fail(ScriptErrorCode::Syntax, "The text is not closed", textStart - 1);
  --close;

  call.Reference = line.substr(refStart, refEnd - refStart);
  call.Text = line.substr(textStart, close - textStart);
  isCall = true;
  return true;
}

// Goes on after a bad line so that each error can be reported. mCompiled is set even when the
// script is invalid, so Run does not compile it again and repeat the errors.
bool ScriptEngine::Compile() {
  mCalls.clear();
  mCompiled = true;
  mValid = true;
  bool reporting = true;

  std::string source = mSource;
  // Removes a UTF-8 byte order mark, which would otherwise make the first line fail with "Expected
  // a method name".
  if (source.compare(0, 3, "\xEF\xBB\xBF") == 0)
    source.erase(0, 3);

  std::vector<std::string> lines = SplitLines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    ScriptCall call;
    bool isCall = false;
    ScriptErrorCode code = ScriptErrorCode::Syntax;
    std::string summary;
    int column = 0;
    if (ParseLine(lines[i], call, isCall, code, summary, column)) {
      if (isCall) {
        call.Line = static_cast<int>(i) + 1;
        mCalls.push_back(std::move(call));
      }
      continue;
    }
    mValid = false;
    if (reporting && CompilerError) {
      ScriptLocation location{static_cast<int>(i) + 1, column, lines[i]};
      std::map<std::string, std::string> details{{"Summary", summary},
                                                 {"Line", std::to_string(i + 1)}};
      // A handler that returns true silences the errors that follow; the script stays invalid all
      // the same.
      if (CompilerError(location, code, details))
        reporting = false;
    }
  }
  if (!mValid)
    mCalls.clear();
  return mValid;
}

void ScriptEngine::Run() {
  if (!mCompiled)
    Compile();
  // The errors were already offered to CompilerError, so an invalid script ends quietly here.
  if (!mValid)
    return;
  try {
    // Thrown inside the try so that it reaches RuntimeError like any other failure. A script
    // without calls needs no context.
    if (mContext == nullptr && !mCalls.empty())
      throw NilObjectException("The script has no context to run against.");
    // The first call that throws ends the run; the calls before it have already been made.
    for (const ScriptCall &call : mCalls) {
      if (call.Method == ScriptCall::Kind::Localize)
        mContext->Localize(call.Reference, call.Text);
      else
        mContext->ToolTip(call.Reference, call.Text);
    }
  } catch (const RuntimeException &error) {
    if (RuntimeError)
      RuntimeError(error);
  } catch (const std::bad_alloc &) {
    // bad_alloc is itself a std::exception, so this handler must come before the general one.
    if (RuntimeError)
      RuntimeError(OutOfMemoryException("Out of memory."));
  } catch (const std::exception &error) {
    // A failure from below the program's own types ends the run the same way, so a broken line
    // never stops the window that runs the script from opening.
    if (RuntimeError)
      RuntimeError(RuntimeException(error.what()));
  }
}

} // namespace platform
