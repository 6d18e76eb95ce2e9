/*
 * Checks the completion client at two levels: the pure functions for language, request body,
 * answer and settings are called directly, while the CodeAIService tests send real requests to a
 * loopback HTTPS server. That server is shared by the whole suite and keeps its answer and the
 * last request in files, so a test that depends on an answer sets it before asking. Ask turns the
 * callback into a plain return value by running the main loop until the answer arrives.
 */
#include "codepane/CodeAI.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "codepane/CodeAITestSupport.h"
#include "testing/TestSupport.h"

namespace {

using Kind = CodeAIAnswer::Kind;

TEST(CodeAI, LanguageAndRequestBody) {
  EXPECT_EQ(CodeAILanguage("_Code"), "HTML");
  EXPECT_EQ(CodeAILanguage("_scripts"), "JavaScript");
  EXPECT_EQ(CodeAILanguage("_CSS"), "CSS");
  const CodeAISettings s{"https://ai.example/api/v2/", "k1", "s2"};
  // The whole text is compared, so member order, compact spacing and the escaping of the quotes
  // and the line break are all fixed by this one check.
  EXPECT_EQ(CodeAIRequestBody(s, "HTML", "say \"hi\"\n"),
            R"({"apikey":"k1","apisecret":"s2","prompt":"say \"hi\"\n","n":1,"lang":"HTML"})");
}

// Each row gives a body with the kind and code expected from it. The failing rows leave the parser
// at different points: a blank body at the "message" test, "<html>" in the parser, a missing
// "output" at at(), and a null code at the final return.
TEST(CodeAI, AnswersAreDecodedAsJSON) {
  struct Case {
    const char *name, *body;
    Kind kind;
    const char *code;
  } cases[] = {
      {"one string", R"({"message":"success","result":{"output":{"code":["a\n\tb \"q\" \\n"]}}})",
       Kind::Suggestion, "a\n\tb \"q\" \\n"},
      {"message case ignored", R"({"message":"SUCCESS","result":{"output":{"code":["x"]}}})",
       Kind::Suggestion, "x"},
      {"two strings join", R"({"message":"success","result":{"output":{"code":["a","b"]}}})",
       Kind::Suggestion, "ab"},
      {"unicode escapes decode", R"({"message":"success","result":{"output":{"code":["\u00e9"]}}})",
       Kind::Suggestion, "é"},
      {"empty array", R"({"message":"success","result":{"output":{"code":[]}}})",
       Kind::NoSuggestion, ""},
      {"a string code inserts nothing", R"({"message":"success","result":{"output":{"code":"x"}}})",
       Kind::Suggestion, ""},
      {"not success", R"({"message":"quota","result":{"output":{"code":["x"]}}})", Kind::Failed,
       ""},
      {"no message", R"({"result":{}})", Kind::Failed, ""},
      {"blank body", "  ", Kind::Failed, ""},
      {"not JSON", "<html>502</html>", Kind::Failed, ""},
      {"no output object", R"({"message":"success","result":{}})", Kind::Failed, ""},
      {"null code", R"({"message":"success","result":{"output":{"code":null}}})", Kind::Failed, ""},
      {"an array at the top", "[1]", Kind::Failed, ""},
  };
  for (const auto &c : cases) {
    const CodeAIAnswer a = ParseCodeAIAnswer(c.body);
    EXPECT_EQ(a.Result, c.kind) << c.name;
    EXPECT_EQ(a.Code, c.code) << c.name;
  }
}

TEST(CodeAI, SettingsHaveNoBuiltInValues) {
  ::testing::TempFolder dir;
  // The folder has no settings file yet, so this also covers loading when the file is absent.
  EXPECT_FALSE(LoadCodeAISettings(dir.Item()).Complete());
  std::ofstream(dir.Child(std::string(App::kSettingsFileName)).NativePath())
      << "[CodeAI]\nBaseAddress=https://h/api/v2/\nAPIKey=abc\nAPISecret=def\n";
  const CodeAISettings s = LoadCodeAISettings(dir.Item());
  EXPECT_EQ(s.BaseAddress, "https://h/api/v2/");
  EXPECT_EQ(s.APIKey, "abc");
  EXPECT_EQ(s.APISecret, "def");
}

class CodeAIService : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ::testing::InitRuntimeOnce();
    server = new ::testing::CodeAIStandIn();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static std::string Read(const std::string &name) { return server->Read(name); }
  static void Answer(const std::string &body) { server->Answer(body); }
  // Sends one request and waits for its callback. A refused request has already called back when
  // the loop is entered, so the wait then ends on its first check.
  CodeAIAnswer Ask(KQCodeAI &ai, const char *lang, const char *prompt) {
    bool ended = false;
    CodeAIAnswer got;
    got.Code = "untouched";
    ai.RequestSuggestion(lang, prompt, [&](const CodeAIAnswer &a) {
      got = a;
      ended = true;
    });
    // A fresh answer already reads as Failed, so this check is what tells a request that never
    // ended from one that ended in failure.
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return ended; }, 60000));
    return got;
  }
  static ::testing::CodeAIStandIn *server;
};
::testing::CodeAIStandIn *CodeAIService::server = nullptr;

TEST_F(CodeAIService, PostsTheExactBodyAndReadsTheAnswer) {
  Answer(R"({"message":"success","result":{"output":{"code":["<p>more</p>"]}}})");
  KQCodeAI ai({server->URL("/api/v2/"), "0123", "abcd"});
  // The test server's certificate is trusted only through this file, so it must be set before the
  // request.
  ai.SetCAFile(server->CAFile());
  const CodeAIAnswer a = Ask(ai, "HTML", "<p>it's</p>");
  EXPECT_EQ(a.Result, Kind::Suggestion);
  EXPECT_EQ(a.Code, "<p>more</p>");
  EXPECT_EQ(Read("post.path"), "/api/v2/multilingual_code_generate");
  EXPECT_EQ(Read("post.type"), "application/json");
  EXPECT_EQ(Read("post.body"),
            R"({"apikey":"0123","apisecret":"abcd","prompt":"<p>it's</p>","n":1,"lang":"HTML"})");
}

TEST_F(CodeAIService, FailsCleanly) {
  // An error page, a plain address, missing settings, a closed port: each ends as Failed, once.
  Answer("oops");
  KQCodeAI errorPage({server->URL("/api/v2/"), "k", "s"});
  errorPage.SetCAFile(server->CAFile());
  EXPECT_EQ(Ask(errorPage, "CSS", "a{}").Result, Kind::Failed);

  KQCodeAI plain({"http://127.0.0.1:" + std::to_string(server->Port()) + "/api/v2/", "k", "s"});
  EXPECT_EQ(Ask(plain, "CSS", "a{}").Result, Kind::Failed);

  // Complete() is false for empty settings, which stops the request at the same early exit.
  KQCodeAI unset({"", "", ""});
  EXPECT_EQ(Ask(unset, "CSS", "a{}").Result, Kind::Failed);

  // Nothing listens on port 1 of the loopback address.
  KQCodeAI closed({"https://127.0.0.1:1/api/v2/", "k", "s"});
  closed.SetCAFile(server->CAFile());
  EXPECT_EQ(Ask(closed, "CSS", "a{}").Result, Kind::Failed);
}

TEST_F(CodeAIService, ASilentServiceTimesOut) {
  KQCodeAI ai({server->URL("/stall/api/v2/"), "k", "s"});
  ai.SetCAFile(server->CAFile());
  // Replaces the default of 30 seconds so that the stalled request ends quickly; it must be set
  // before Ask, because the timeout is handed to the connection when the request is made.
  ai.SetTimeoutSeconds(1);
  EXPECT_EQ(Ask(ai, "HTML", "x").Result, Kind::Failed);
}

} // namespace
