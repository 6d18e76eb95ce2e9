#pragma once

// The embedded script engine that runs localisation control files.
//
// These files can come from automatic translation, so they are treated as data: every line is
// parsed into one call of `Localize` or `Tooltip` with two quoted texts, and nothing else is ever
// evaluated. A line of any other shape is a compile error reported with its line number.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class RuntimeException;

// Where a compile error or warning was found; lines and columns count from 1.
struct ScriptLocation {
  int Line = 0;
  int Column = 0;
  std::string LineText;
};

enum class ScriptErrorCode {
  Syntax = 1,        // the line is not a call of the accepted shape
  UnknownMethod = 2, // the name before "(" is neither Localize nor Tooltip
};

enum class ScriptWarningCode {
  None = 0,
};

// The object a script runs against. A call in the source reaches the method of that name; names
// are matched without regard to letter case, so a "Tooltip(" line reaches ToolTip.
class ScriptContext {
public:
  virtual ~ScriptContext() = default;
  virtual void Localize(const std::string &reference, const std::string &text) = 0;
  virtual void ToolTip(const std::string &reference, const std::string &text) = 0;
};

// One parsed line of a script.
struct ScriptCall {
  enum class Kind { Localize, ToolTip };
  Kind Method = Kind::Localize;
  std::string Reference;
  std::string Text;
  int Line = 0;

  bool operator==(const ScriptCall &) const = default;
};

class ScriptEngine {
public:
  ScriptEngine() = default;
  ScriptEngine(const ScriptEngine &) = delete;
  ScriptEngine &operator=(const ScriptEngine &) = delete;

  const std::string &Source() const { return mSource; }
  void SetSource(const std::string &source);

  // Not owned: the context outlives every run it is used for.
  ScriptContext *Context() const { return mContext; }
  void SetContext(ScriptContext *context) { mContext = context; }

  // Parses the current source. Every malformed line is reported through CompilerError until a
  // handler answers true (stop reporting). Returns true when the whole source is valid.
  bool Compile();

  // Compiles the current source (when it changed) and, when it is valid, makes one call on the
  // context per line, in line order. A RuntimeException raised by a call is handed to
  // RuntimeError and ends the run; the calls made before it keep their effect.
  void Run();

  // The calls of the last successful compile.
  const std::vector<ScriptCall> &Calls() const { return mCalls; }

  // Details map keys: "Summary" (what is wrong), "Line" (the line number as text).
  std::function<bool(const ScriptLocation &location, ScriptErrorCode code,
                     const std::map<std::string, std::string> &details)>
      CompilerError;
  // The accepted language has nothing to warn about today; the event is kept so a context can
  // attach its handler as the framework's engine allows.
  std::function<void(const ScriptLocation &location, ScriptWarningCode code,
                     const std::map<std::string, std::string> &details)>
      CompilerWarning;
  std::function<void(const RuntimeException &error)> RuntimeError;

  // Parses one line. Returns false for a malformed line and says why in `summary` and where in
  // `column`. A blank line yields no call and is valid (`isCall` false).
  static bool ParseLine(const std::string &line, ScriptCall &call, bool &isCall,
                        ScriptErrorCode &code, std::string &summary, int &column);

private:
  std::string mSource;
  ScriptContext *mContext = nullptr;
  std::vector<ScriptCall> mCalls;
  bool mCompiled = false;
  bool mValid = false;
};

} // namespace platform
