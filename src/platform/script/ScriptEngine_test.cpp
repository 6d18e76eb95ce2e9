/*
 * Tests the engine at two levels: single lines go straight to the static ParseLine, and whole
 * sources go through SetSource and then Run or Compile. The parse tests walk tables of accepted
 * and rejected lines. The run tests attach a Recorder as the context, whose log shows which calls
 * were made and in what order, while lambdas on CompilerError and RuntimeError collect what the
 * engine reports. Each run test uses an engine more than once, so logs and report lists carry over
 * unless a step clears them.
 */
#include "platform/script/ScriptEngine.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using platform::ScriptCall;
using platform::ScriptEngine;
using platform::ScriptErrorCode;

namespace {

// The log holds finished calls only, and its size doubles as the index of the next call. With
// failOnCall 1 the first call is logged, and the second finds one entry and raises before it can
// be logged. Clearing the log starts the count again.
struct Recorder : platform::ScriptContext {
  std::vector<std::string> log;
  int failOnCall = -1;          // index of the call that raises
  bool standardFailure = false; // raises a standard library failure instead of the program's
  void Localize(const std::string &reference, const std::string &text) override {
    Record("L", reference, text);
  }
  void ToolTip(const std::string &reference, const std::string &text) override {
    Record("T", reference, text);
  }
  void Record(const char *kind, const std::string &reference, const std::string &text) {
    if (static_cast<int>(log.size()) == failOnCall) {
      if (standardFailure)
        throw std::out_of_range("vector index");
      throw platform::OutOfBoundsException("index out of range");
    }
    log.push_back(std::string(kind) + "|" + reference + "|" + text);
  }
};

struct Reported {
  int line;
  ScriptErrorCode code;
  std::string lineNumberDetail;
};

} // namespace

TEST(ScriptEngineParse, AcceptsEveryFormTheFilesUse) {
  struct Case {
    const char *line;
    ScriptCall::Kind kind;
    const char *reference;
    const char *text;
  };
  // The "TabPanel1(1)" line needs the ~ delimiter because its )" would end a plain raw string. The
  // UTF-8 literal is split before "e" because e is a hex digit and would be read as part of \x9F.
  const Case cases[] = {
      {R"(Localize("cmdClose", "Close"))", ScriptCall::Kind::Localize, "cmdClose", "Close"},
      // The localisation tool writes no blank after the comma.
      {R"~(Localize("TabPanel1(1)","Cordova Events"))~", ScriptCall::Kind::Localize, "TabPanel1(1)",
       "Cordova Events"},
      {R"(Tooltip("cmdRun", "Run\tnow\nplease"))", ScriptCall::Kind::ToolTip, "cmdRun",
       R"(Run\tnow\nplease)"},
      {R"(TOOLTIP("a", "b"))", ScriptCall::Kind::ToolTip, "a", "b"},
      {R"(localize("a", "b"))", ScriptCall::Kind::Localize, "a", "b"},
      {"  \tLocalize ( \"a\" ,  \"b c\" )  ", ScriptCall::Kind::Localize, "a", "b c"},
      {R"(Localize("lbl", ""))", ScriptCall::Kind::Localize, "lbl", ""},
      {R"(Localize("lbl", " "))", ScriptCall::Kind::Localize, "lbl", " "},
      // A double quote inside a translated text stays part of it.
      {R"(Localize("lbl", "Say "hi" now"))", ScriptCall::Kind::Localize, "lbl", R"(Say "hi" now)"},
      {R"(Localize("lbl", "a")b"))", ScriptCall::Kind::Localize, "lbl", R"(a")b)"},
      // A second call glued on is only text of the first: nothing else is ever run.
      {R"(Localize("a", "b"); Shell("rm"))", ScriptCall::Kind::Localize, "a", R"(b"); Shell("rm)"},
      {"Localize(\"lbl\", \"Gr\xC3\xBC\xC3\x9F"
       "e\")",
       ScriptCall::Kind::Localize, "lbl",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ScriptCall call;
    bool isCall = false;
    ScriptErrorCode code{};
    std::string summary;
    int column = 0;
    ASSERT_TRUE(ScriptEngine::ParseLine(c.line, call, isCall, code, summary, column)) << summary;
    ASSERT_TRUE(isCall);
    EXPECT_EQ(call.Method, c.kind);
    EXPECT_EQ(call.Reference, c.reference);
    EXPECT_EQ(call.Text, c.text);
  }
}

TEST(ScriptEngineParse, RejectsAnythingElse) {
  struct Case {
    const char *line;
    ScriptErrorCode code;
  };
  // The closing parenthesis of R"(...)" is not part of the line, so the second case is a call with
  // its parenthesis missing. An unknown name outweighs a missing parenthesis, as the Dim line
  // shows, while a line without a name is a Syntax error.
  const Case cases[] = {
      {R"(Localize("a"))", ScriptErrorCode::Syntax},
      {R"(Localize("a", "b")", ScriptErrorCode::Syntax},
      {R"(Localize("a", "b) )", ScriptErrorCode::Syntax},
      {R"(Localize("a", "b") + x)", ScriptErrorCode::Syntax},
      {R"(Localize "a", "b")", ScriptErrorCode::Syntax},
      {R"(Localize("a", b))", ScriptErrorCode::Syntax},
      {R"(Localize(a, "b"))", ScriptErrorCode::Syntax},
      {R"(Localize("a" "b"))", ScriptErrorCode::Syntax},
      {R"(Localize("a, "b"))", ScriptErrorCode::Syntax},
      {R"(Localize("a", ")", ScriptErrorCode::Syntax},
      {R"(("a", "b"))", ScriptErrorCode::Syntax},
      {R"(Shell("rm -rf /", "x"))", ScriptErrorCode::UnknownMethod},
      {R"(UpdateLocalization("de", "x"))", ScriptErrorCode::UnknownMethod},
      {R"(Dim s As String = "x")", ScriptErrorCode::UnknownMethod},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ScriptCall call;
    // Each output starts at a value the checks below refuse: isCall true, code 0, which is no
    // ScriptErrorCode, an empty summary and column 0. A parser that leaves one unset fails.
    bool isCall = true;
    ScriptErrorCode code{};
    std::string summary;
    int column = 0;
    EXPECT_FALSE(ScriptEngine::ParseLine(c.line, call, isCall, code, summary, column));
    EXPECT_FALSE(isCall);
    EXPECT_EQ(code, c.code);
    EXPECT_FALSE(summary.empty());
    EXPECT_GE(column, 1);
  }
}

TEST(ScriptEngineRun, CallsTheContextOncePerLineInOrderAcrossLineEnds) {
  ScriptEngine engine;
  Recorder context;
  engine.SetContext(&context);
  int errors = 0;
  engine.CompilerError = [&](auto &, auto, auto &) {
    ++errors;
    return false;
  };
  engine.SetSource(
      "\xEF\xBB\xBFLocalize(\"a\", \"1\")\r\n\r\nTooltip(\"b\", \"2\")\rLocalize(\"c\", "
      "\"3\")\n   \nlocalize(\"a\", \"4\")");
  engine.Run();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(context.log, (std::vector<std::string>{"L|a|1", "T|b|2", "L|c|3", "L|a|4"}));
  ASSERT_EQ(engine.Calls().size(), 4u);
  EXPECT_EQ(engine.Calls()[1].Line, 3);
  EXPECT_EQ(engine.Calls()[3].Line, 6);

  // Running again replays the same calls; a new source is compiled afresh.
  engine.Run();
  EXPECT_EQ(context.log.size(), 8u);
  engine.SetSource("Tooltip(\"z\", \"9\")");
  context.log.clear();
  engine.Run();
  EXPECT_EQ(context.log, (std::vector<std::string>{"T|z|9"}));
}

TEST(ScriptEngineRun, MalformedLineIsReportedWithItsNumberAndNothingRuns) {
  ScriptEngine engine;
  Recorder context;
  engine.SetContext(&context);
  std::vector<Reported> reports;
  engine.CompilerError = [&](const platform::ScriptLocation &location, ScriptErrorCode code,
                             const std::map<std::string, std::string> &details) {
    reports.push_back({location.Line, code, details.at("Line")});
    return false;
  };
  engine.SetSource("Localize(\"a\", \"1\")\r\nLocalize(\"b\", \"2\")\r\nLocalize(\"c\", 3)\r\n"
                   "Localize(\"d\", \"4\")\r\nPrint(\"e\", \"5\")");
  engine.Run();
  EXPECT_TRUE(context.log.empty());
  EXPECT_TRUE(engine.Calls().empty());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].line, 3);
  EXPECT_EQ(reports[0].code, ScriptErrorCode::Syntax);
  EXPECT_EQ(reports[0].lineNumberDetail, "3");
  EXPECT_EQ(reports[1].line, 5);
  EXPECT_EQ(reports[1].code, ScriptErrorCode::UnknownMethod);

  // A handler answering true stops the reports after the first one.
  reports.clear();
  engine.CompilerError = [&](const platform::ScriptLocation &location, ScriptErrorCode code,
                             const std::map<std::string, std::string> &) {
    reports.push_back({location.Line, code, ""});
    return true;
  };
  EXPECT_FALSE(engine.Compile());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].line, 3);
}

TEST(ScriptEngineRun, RuntimeErrorEndsTheRunAndKeepsEarlierCalls) {
  ScriptEngine engine;
  Recorder context;
  context.failOnCall = 1;
  engine.SetContext(&context);
  std::vector<std::string> errors;
  engine.RuntimeError = [&](const platform::RuntimeException &error) {
    errors.push_back(error.TypeName() + ":" + error.Message());
  };
  engine.SetSource("Localize(\"a\", \"1\")\nLocalize(\"b\", \"2\")\nLocalize(\"c\", \"3\")");
  engine.Run();
  EXPECT_EQ(context.log, (std::vector<std::string>{"L|a|1"}));
  // One error proves that the run ended at "b": a call for "c" would still find one entry in the
  // log and raise as well.
  EXPECT_EQ(errors, (std::vector<std::string>{"OutOfBoundsException:index out of range"}));

  // A standard library failure is reported the same way and never leaves the run.
  context.log.clear();
  // With the old entry still in the log the first call would already match failOnCall 1; the
  // cleared log lets "a" through again.
  context.standardFailure = true;
  EXPECT_NO_THROW(engine.Run());
  EXPECT_EQ(context.log, (std::vector<std::string>{"L|a|1"}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "RuntimeException:vector index");
}

TEST(ScriptEngineRun, WithoutContextReportsNilObjectAndWithoutHandlersIsSilent) {
  ScriptEngine engine;
  std::vector<std::string> errors;
  engine.RuntimeError = [&](const platform::RuntimeException &error) {
    errors.push_back(error.TypeName());
  };
  engine.SetSource("Localize(\"a\", \"1\")");
  engine.Run();
  EXPECT_EQ(errors, (std::vector<std::string>{"NilObjectException"}));

  // No handler attached: a broken source and a failing call report nothing and do not throw.
  ScriptEngine quiet;
  Recorder context;
  // The very first call raises, so the log stays empty in both runs: the first source does not
  // compile and the second fails before logging.
  context.failOnCall = 0;
  quiet.SetContext(&context);
  quiet.SetSource("garbage\nLocalize(\"a\", \"1\")");
  EXPECT_NO_THROW(quiet.Run());
  quiet.SetSource("Localize(\"a\", \"1\")");
  EXPECT_NO_THROW(quiet.Run());
  EXPECT_TRUE(context.log.empty());
}
