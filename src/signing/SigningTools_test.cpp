/*
 * Checks the text that goes to keytool and jarsigner and the reading of what they print, without
 * running either tool. Most tests feed literals to the static functions and compare whole results,
 * so the order of arguments counts too. The last test goes further: it quotes a list of words into
 * a script, lets a real bash run it against a stub, and compares the arguments the stub received
 * with the words that went in.
 */
#include "signing/SigningTools.h"

#include <gtest/gtest.h>

#include "platform/sys/Shell.h"
#include "signing/SigningTestSupport.h"

namespace {

using signing_testing::ReadFile;

// Position decides for two characters: "#1 in #2" gets a backslash only before its first #, and a
// space only at either end of the value. The comma, quote, backslash, angle brackets and semicolon
// are escaped in mid-value too, and non-ASCII letters pass unchanged.
TEST(SigningTools, DistinguishedNameEscapesReservedCharactersOnly) {
  struct Case {
    const char *value, *escaped;
  } cases[] = {
      {"Jo Smith", "Jo Smith"},
      {"Jo, Ltd", "Jo\\, Ltd"},
      {"+x", "\\+x"},
      {" lead", "\\ lead"},
      {"trail ", "trail\\ "},
      {"#1 in #2", "\\#1 in #2"},
      {"a\"b\\c<d>e;f", "a\\\"b\\\\c\\<d\\>e\\;f"},
      {"Zürich", "Zürich"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SigningTools::EscapeDNValue(c.value), c.escaped) << c.value;
  // Escaping works per value, before joining: the comma inside "Jo, Ltd" gets a backslash while
  // the commas between attributes stay bare.
  EXPECT_EQ(SigningTools::DistinguishedName({"Jo", "", "Jo, Ltd", "Bern", "+x", "CH"}),
            "CN=Jo, OU=, O=Jo\\, Ltd, L=Bern, S=\\+x, C=CH");
}

TEST(SigningTools, ValidityIsYearsTimes365) {
  // Text that is no number is not refused. Leading digits count and the rest is dropped, so "7x"
  // gives 7 * 365 = 2555, while "abc" and "" give 0. A minus sign is kept, so the function itself
  // does no range check.
  struct Case {
    const char *years, *days;
  } cases[] = {{"25", "9125"}, {"1", "365"},       {"0", "0"},     {"", "0"},
               {"-1", "-365"}, {"1000", "365000"}, {"7x", "2555"}, {"abc", "0"}};
  for (const auto &c : cases)
    EXPECT_EQ(SigningTools::ValidityDays(c.years), c.days) << c.years;
}

TEST(SigningTools, ArgumentsNameThePasswordVariablesNeverAPassword) {
  auto gen = SigningTools::GenerateArguments("key", "CN=x", "/k/app.keystore", "9125");
  EXPECT_EQ(gen, (std::vector<std::string>{
                     "keytool", "-genkey", "-keyalg", "RSA", "-noprompt", "-alias", "key", "-dname",
                     "CN=x", "-keystore", "/k/app.keystore", "-storepass:env",
                     SigningTools::kStorePasswordVariable, "-keypass:env",
                     SigningTools::kKeyPasswordVariable, "-validity", "9125"}));
  EXPECT_EQ(SigningTools::ListArguments("/k/s"),
            (std::vector<std::string>{"keytool", "-v", "-list", "-storepass:env",
                                      SigningTools::kStorePasswordVariable, "-keystore", "/k/s"}));
  auto sign = SigningTools::SignArguments("/k/s", "/in.aab", "key", false);
  EXPECT_EQ(sign,
            (std::vector<std::string>{"jarsigner", "-sigalg", "SHA256withRSA", "-digestalg",
                                      "SHA-256", "-keystore", "/k/s", "/in.aab", "key",
                                      "-storepass:env", SigningTools::kStorePasswordVariable}));
  // The key password option adds exactly two words, and they come last, after the store password
  // pair.
  auto withKey = SigningTools::SignArguments("/k/s", "/in.aab", "key", true);
  ASSERT_EQ(withKey.size(), sign.size() + 2);
  EXPECT_EQ(withKey[withKey.size() - 2], "-keypass:env");
  EXPECT_EQ(withKey.back(), SigningTools::kKeyPasswordVariable);
}

TEST(SigningTools, ToolAnswersAreReadByTheirMarkers) {
  // The reason stands twice in this text, once behind the marker and once in the stack trace.
  // Reading must stop at the first line end and also trim the carriage return before it.
  const std::string refused = "keytool error: java.lang.Exception: Keystore file does not exist: "
                              "/x\r\njava.lang.Exception: Keystore file does not exist: /x\n\tat "
                              "java.base/sun.security.tools.keytool.Main.doCommands\n";
  EXPECT_EQ(SigningTools::TextAfter(refused, SigningTools::kListingErrorMarker),
            "Keystore file does not exist: /x")
      << "one line: the stack trace that -v adds stays out";
  EXPECT_EQ(SigningTools::KeytoolError(refused), "Keystore file does not exist: /x");
  EXPECT_EQ(SigningTools::KeytoolError("keytool error: java.io.IOException: keystore password "
                                       "was incorrect\njava.io.IOException: ..."),
            "java.io.IOException: keystore password was incorrect");
  // The longer marker is present here, so its blank remainder is the answer. Falling back to
  // "keytool error:" would wrongly report "java.lang.Exception:" as a reason.
  EXPECT_EQ(SigningTools::KeytoolError("keytool error: java.lang.Exception:   \nmore"), "")
      << "a marker followed by blanks only counts as no error";
  EXPECT_EQ(SigningTools::KeytoolError("Generating 2,048 bit RSA key pair"), "");
  EXPECT_EQ(SigningTools::LineFrom("a\nWarning:  Different store and key passwords.\nb",
                                   SigningTools::kWarningMarker),
            "Warning:  Different store and key passwords.");
  EXPECT_EQ(SigningTools::LineFrom("x", SigningTools::kJarsignerErrorMarker), "");

  // Blanks around the label and the value are trimmed, and "my:al:ias" is cut to "my" at its
  // second colon. The last two lines must not match: "Alias names" is another label, and in the
  // Owner line the text before the first colon is "Owner".
  const std::string listing = "Keystore type: PKCS12\n\nAlias name: upload\nCreation date: x\n"
                              "   Alias name :  spaced key  \r\n"
                              "Alias name: my:al:ias\n"
                              "Alias names: no\n"
                              "Owner: CN=Alias name: x\n";
  EXPECT_EQ(SigningTools::ParseAliases(listing),
            (std::vector<std::string>{"upload", "spaced key", "my"}));
  EXPECT_TRUE(SigningTools::ParseAliases("").empty());
}

// Every value reaches the program as one argument, unchanged, when bash runs the script line.
using ScriptLine = signing_testing::SigningFixture;

TEST_F(ScriptLine, KeepsHostileWordsWhole) {
  const std::vector<std::string> words{"jarsigner",
                                       "/tmp/it's here/$(touch x)/a;b",
                                       "alias \"q\" `id` $HOME",
                                       "  blanks  ",
                                       "",
                                       "*",
                                       "\\n\nnew line",
                                       "\xc3\xa9t\xc3\xa9"};
  // The stub ends each argument with a NUL, the one byte an argument cannot hold, so empty words,
  // blanks and line breaks stay distinguishable in the output.
  Stub("jarsigner", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ZS_OUT\"");
  const platform::FolderItem script = home.Item().Child("sign.sh");
  signing_testing::WriteFile(script, SigningTools::CommandLine(words));

  // With -n bash only parses the script, so a quoting mistake shows up as a syntax error before
  // anything runs.
  platform::Shell check;
  check.Execute({"bash", "-n", script.NativePath()});
  EXPECT_EQ(check.ExitCode(), 0) << check.Result();

  platform::Shell run;
  // If the $(touch x) in a word were expanded, x would be created in this folder, where the last
  // check looks for it.
  run.SetWorkingDirectory(home.Item());
  const platform::FolderItem out = home.Item().Child("argv");
  run.SetEnvironment("ZS_OUT", out.NativePath());
  run.Execute({"bash", script.NativePath()});
  ASSERT_EQ(run.ExitCode(), 0) << run.Result();
  const std::vector<std::string> got = signing_testing::SplitAtNul(ReadFile(out));
  // The first word is the command itself, which "$@" leaves out.
  EXPECT_EQ(got, std::vector<std::string>(words.begin() + 1, words.end()));
  EXPECT_FALSE(home.Item().Child("x").Exists()) << "nothing in a word ran";
}

} // namespace
