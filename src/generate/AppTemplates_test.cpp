#include "generate/AppTemplates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "generate/GenerateTestSupport.h"
#include "platform/core/Text.h"
#include "testing/TestSupport.h"

using namespace AppTemplates;

namespace {

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

struct FixedText {
  const char *name;
  const std::string &(*text)();
  size_t bytes;
  size_t lines;
  const char *eol;
};

// The sizes and line ends pin every character of the transcribed texts.
TEST(AppTemplates, FixedTextsKeepTheirSizeAndLineEnds) {
  const FixedText texts[] = {
      {"page", PageTemplate, 497, 15, "\r\n"},
      // The hook as transcribed plus the listener's two guards for an event without an error,
      // and the two guards that leave a browser's console alone where the bridge is missing.
      {"console hook", ConsoleHookBlock, 1407, 47, "\r\n"},
      {"viewport", ViewportLines, 152, 2, "\r"},
      {"head block", HeadBlockTemplate, 1942, 16, "\r"},
      {"manifest", ManifestTemplate, 1098, 47, "\r"},
  };
  for (const auto &t : texts) {
    SCOPED_TRACE(t.name);
    const std::string &text = t.text();
    EXPECT_EQ(text.size(), t.bytes);
    EXPECT_EQ(Count(text, t.eol), t.lines - 1);
    // No other kind of line end inside.
    std::string rest = platform::ReplaceAll(text, t.eol, "");
    EXPECT_EQ(rest.find('\r'), std::string::npos);
    EXPECT_EQ(rest.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(PageTemplate().ends_with("\r\n  $header  "));
}

// The hook's scripts run in node with a stand-in window and host: an error event reports its
// lines to the host whether or not it carries an error object (a script from another origin, or
// a plain ErrorEvent, gives none).
std::string ConsoleHookScripts() {
  std::string scripts;
  const std::string &hook = ConsoleHookBlock();
  for (size_t at = hook.find("<script"); at != std::string::npos;
       at = hook.find("<script", at + 1)) {
    size_t body = hook.find('>', at) + 1;
    scripts += hook.substr(body, hook.find("</script>", body) - body) + "\n";
  }
  return scripts;
}

TEST(AppTemplates, ConsoleHookReportsErrorEventsWithAndWithoutAnErrorObject) {
  testing::TempFolder dir;
  const std::string scripts = ConsoleHookScripts();
  const std::string program =
      "var sent = [], listeners = {};\n"
      "console.error = function() {};\n"
      "function executeInHost(kind, text) { sent.push(kind + ': ' + text); }\n"
      "var window = { addEventListener: function(type, f) { listeners[type] = f; } };\n" +
      scripts +
      "function raise(event) {\n"
      "  sent = [];\n"
      "  try { listeners.error(event); } catch (e) { sent.push('thrown: ' + e.message); }\n"
      "  return sent;\n"
      "}\n"
      "var error = new TypeError('x is not a function');\n"
      "process.stdout.write(JSON.stringify([\n"
      "  raise({ error: error, message: 'Uncaught TypeError: x is not a function',\n"
      "          filename: 'app.js', lineno: 3, colno: 7 }),\n"
      "  raise({ error: null, message: 'Script error.', filename: '', lineno: 0, colno: 0 })\n"
      "]));\n";
  gentest::WriteFile(dir.Path() + "/hook.js", program);
  std::string out;
  ASSERT_EQ(gentest::Run({"node", dir.Path() + "/hook.js"}, &out), 0) << out;
  auto reports = nlohmann::json::parse(out);
  ASSERT_EQ(reports.size(), 2u);
  const auto &withError = reports[0];
  ASSERT_EQ(withError.size(), 5u) << out;
  EXPECT_EQ(withError[0], "error: ======== TypeError ========");
  EXPECT_EQ(withError[1], "error: Error Message: Uncaught TypeError: x is not a function");
  EXPECT_EQ(withError[2], "error: Error Source: app.js");
  EXPECT_EQ(withError[3], "error: Error Location: Line #3 : Column #7");
  EXPECT_TRUE(withError[4].get<std::string>().starts_with("error: Error Stack: TypeError: x is"));
  const auto &withoutError = reports[1];
  ASSERT_EQ(withoutError.size(), 5u) << out;
  EXPECT_EQ(withoutError[0], "error: ======== Error ========");
  EXPECT_EQ(withoutError[1], "error: Error Message: Script error.");
  EXPECT_EQ(withoutError[4], "error: Error Stack: Script error.");
}

// Without the studio viewer's bridge (a browser that gets the page from the server) the hook
// leaves the console's functions and the page's error events as they were.
TEST(AppTemplates, ConsoleHookLeavesTheConsoleAloneWithoutTheBridge) {
  testing::TempFolder dir;
  const std::string program =
      "var listeners = 0, before = [console.log, console.error, console.warn];\n"
      "var window = { addEventListener: function() { ++listeners; } };\n" +
      ConsoleHookScripts() +
      "process.stdout.write(JSON.stringify([console.log === before[0],\n"
      "  console.error === before[1], console.warn === before[2], listeners]));\n";
  gentest::WriteFile(dir.Path() + "/hook.js", program);
  std::string out;
  ASSERT_EQ(gentest::Run({"node", dir.Path() + "/hook.js"}, &out), 0) << out;
  EXPECT_EQ(out, "[true,true,true,0]");
}

TEST(AppTemplates, ManifestTemplateIsJsonOnceFilled) {
  std::string filled = ManifestTemplate();
  for (const char *placeholder :
       {"name$", "description$", "display$", "orientation$", "themecolor$", "background$"})
    filled = platform::ReplaceAll(filled, placeholder, "x");
  auto json = nlohmann::json::parse(filled);
  EXPECT_EQ(json["icons"].size(), 5u);
  EXPECT_EQ(json["icons"][4]["sizes"], "512x512");
}

TEST(AppTemplates, ServiceWorkerTextsParseInEveryForm) {
  testing::TempFolder dir;
  EXPECT_EQ(Count(RegistrationTemplate(), "\r"), 70u);
  EXPECT_EQ(RegistrationTemplate().find('\n'), std::string::npos);
  EXPECT_NE(RegistrationTemplate().back(), '\r');
  EXPECT_EQ(ServiceWorkerTemplate().find('\n'), std::string::npos);
  // The page's own texts at creation: the same lines with LF, the worker's empty line before its
  // install listener, and the trailing line ends.
  EXPECT_EQ(ServiceWorkerAtCreation(),
            platform::ReplaceAll(platform::ReplaceAll(ServiceWorkerTemplate(), "\r", "\n"),
                                 "inside events. */\nself.addEventListener('install'",
                                 "inside events. */\n\nself.addEventListener('install'") +
                "\n");
  EXPECT_EQ(Count(ServiceWorkerAtCreation(), "\n\nself.addEventListener('install'"), 1u);
  EXPECT_EQ(RegistrationAtCreation(),
            platform::ReplaceAll(RegistrationTemplate(), "\r", "\n") + "\n\n\n\n\n");
  for (const std::string *text : {&ServiceWorkerTemplate(), &RegistrationTemplate(),
                                  &ServiceWorkerAtCreation(), &RegistrationAtCreation()}) {
    // Unfilled markers too: the scripts stay valid before the generator fills them.
    EXPECT_EQ(gentest::NodeCheck(dir.Path(), *text), "");
    EXPECT_EQ(gentest::NodeCheck(dir.Path(),
                                 ReplaceScriptMarkers(*text, "A \"q\" 'b' </script>", "1.0\\x")),
              "");
  }
  // The app's own files are cached as one, the outside ones one by one.
  EXPECT_NE(ServiceWorkerTemplate().find("cache.addAll(appShell"), std::string::npos);
  EXPECT_NE(ServiceWorkerTemplate().find("cache.add(url).catch("), std::string::npos);
  EXPECT_NE(ServiceWorkerTemplate().find(std::string(CDNOrigin) + "/onsenui/js/onsenui.min.js"),
            std::string::npos);
}

TEST(AppTemplates, MarkersMatchBothFormsInAnyCase) {
  EXPECT_EQ(ReplaceBodyMarkers("<!--AppName-->|<!-- appname -->|<!--APPVERSION-->|"
                               "<!-- ForceAndroid -->|<!--forceios-->",
                               "A&B", "1<2"),
            "A&amp;B|A&amp;B|1&lt;2|<script>ons.platform.select('android');</script>|"
            "<script>ons.platform.select('ios');</script>");
  // Version before name in scripts, so a name that reads like a marker stays as it is.
  EXPECT_EQ(
      ReplaceScriptMarkers("'<!--AppVersion-->' \"<!-- AppName -->\"", "<!--AppVersion-->", "3"),
      "'3' \"\\u003c!--AppVersion--\\u003e\"");
  EXPECT_EQ(ReplaceFirstCI("$Title $title", "$TITLE", "x"), "x $title");
}

TEST(AppTemplates, EscapedValuesSurviveTheirReaders) {
  testing::TempFolder dir;
  const std::string nasty = "Tab\there \"quoted\" 'single' back\\slash </script> \u2028 end\x01";
  // JSON: the parser gives the value back.
  auto json = nlohmann::json::parse("{\"v\": \"" + EscapeJSONString(nasty) + "\"}");
  EXPECT_EQ(json["v"], nasty);
  // Script: node prints the value back from either quote kind.
  const std::string script = "process.stdout.write('" + EscapeScriptString(nasty) +
                             "' + \"|\" + \"" + EscapeScriptString(nasty) + "\");";
  gentest::WriteFile(dir.Path() + "/p.js", script);
  std::string out;
  ASSERT_EQ(gentest::Run({"node", dir.Path() + "/p.js"}, &out), 0) << out;
  EXPECT_EQ(out, nasty + "|" + nasty);
  EXPECT_EQ(EscapeScriptString(nasty).find("</"), std::string::npos);
  EXPECT_EQ(EscapeHTML("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

} // namespace
