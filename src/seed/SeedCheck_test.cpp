/*
 * Runs the seed checker over the project's own seed, which must give no fault, and over scratch
 * copies with faults planted, each of which must be reported under the expected rule and file. The
 * helpers at the top find the source files, read and write them by relative path, and build a
 * checker with its hooks filled in; a test may then replace a hook before it calls Run. Two
 * further tests compare the seed with what its script generates and the installed help with its
 * source. The tests at the end feed short texts straight to the markup, props, script and CSS
 * readers.
 */
#include "seed/SeedCheck.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

#include "app/QuendorSettings.h"
#include "codepane/CodePaneLive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "seed/SeedMarkup.h"
#include "seed/apps/TemplateApp.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using seed::SeedCheck;
using seed::SeedFault;

namespace {

// The seed in the source tree itself. A test that plants a fault must copy it first and write to
// the copy.
FolderItem SourceSeed() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
}
FolderItem HelpSource() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("help").Child("Help.ini");
}

// Goes down one child at a time and skips empty parts, so "" answers the item itself and
// "controls//Button" is the same as "controls/Button".
FolderItem At(FolderItem item, const std::string &rel) {
  for (const std::string &part : platform::Split(rel, "/"))
    if (!part.empty())
      item = item.Child(part);
  return item;
}

std::string Read(const FolderItem &root, const std::string &rel) {
  return platform::ReadFileBytes(At(root, rel));
}
// Replaces the whole file, so a caller that wants to change only one part has to Read the text,
// edit it and write all of it back.
void Write(const FolderItem &root, const std::string &rel, const std::string &text) {
  platform::WriteFileAtomically(At(root, rel), text);
}

std::map<std::string, std::string> Pins() {
  nlohmann::json pins = nlohmann::json::parse(platform::ReadFileBytes(
      FolderItem(ZS_SOURCE_DIR).Child("third_party").Child("npm").Child("pins.json")));
  std::map<std::string, std::string> out;
  for (const auto &p : pins["packages"])
    out[p["name"].get<std::string>()] = p["version"].get<std::string>();
  return out;
}

// Without node the default script check answers every script with a complaint, so tests that run
// it ask here first and skip: their faults would tell of the machine, not of the seed.
bool HaveNode() {
  testing::InitRuntimeOnce();
  platform::Shell shell;
  shell.Execute({"node", "--version"});
  return shell.ExitCode() == 0;
}

// The checker as the build runs it: node for scripts, the settings class for the help file.
SeedCheck Checker(const FolderItem &seedFolder, const FolderItem &help) {
  SeedCheck check(seedFolder);
  check.HelpFile = help;
  check.PinnedPackages = Pins();
  check.BuiltInWords = std::string(CodePaneLive::kBuiltinWords);
  // The settings class works on a file, so the text takes a round trip through a scratch one:
  // write, Load, Save, read back. The bytes are read before the temporary folder goes out of
  // scope.
  check.ResaveHelp = [](const std::string &text) {
    testing::TempFolder dir;
    FolderItem file = dir.Child("Help.ini");
    platform::WriteFileAtomically(file, text);
    QuendorSettings ini(file);
    ini.Load();
    ini.Save();
    return platform::ReadFileBytes(file);
  };
  // The seed folder is captured by value because the hook leaves this function inside the returned
  // checker and runs later, when the reference parameter may be gone. The served folder lasts for
  // one build; only the page and manifest texts are handed on.
  check.BuildTemplate = [seedFolder](const FolderItem &templateFolder) {
    testing::TempFolder served;
    seed::TemplateApp app = seed::BuildTemplateApp(seedFolder, templateFolder, served.Item());
    return SeedCheck::BuiltApp{app.page, app.manifest};
  };
  return check;
}

std::string Listed(const std::vector<SeedFault> &faults) {
  std::string out;
  for (const SeedFault &f : faults)
    out += f.Text() + "\n";
  return out;
}

// Every file below a folder, relative, sorted.
std::vector<std::string> Files(const FolderItem &root, const std::string &prefix = "") {
  // Walks depth first: the call with "" meets the folder controls and calls itself with
  // "controls/", then with "controls/Button/", which yields "controls/Button/Button.ctl". Only
  // files are listed, so an empty folder leaves no trace in the result.
  std::vector<std::string> out;
  for (const FolderItem &child :
       At(root, prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1)).Children()) {
    std::string rel = prefix + child.Name();
    if (child.IsFolder()) {
      for (const std::string &f : Files(root, rel + "/"))
        out.push_back(f);
    } else {
      out.push_back(rel);
    }
  }
  return out;
}

} // namespace

TEST(SeedCheck, TheShippedSeedPassesEveryRule) {
  if (!HaveNode())
    GTEST_SKIP() << "nodejs is not installed (scripts/deps.sh installs it)";
  SeedCheck check = Checker(SourceSeed(), HelpSource());
  // Run gathers the faults instead of stopping at the first, so one failing run lists all it
  // found.
  std::vector<SeedFault> faults = check.Run();
  EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST(SeedCheck, MakeSeedReproducesTheSeedByteForByte) {
  testing::InitRuntimeOnce();
  testing::TempFolder scratch;
  FolderItem out = scratch.Child("seed");
  platform::Shell shell;
  shell.SetTimeout(300000);
  shell.Execute({"python3", std::string(ZS_SOURCE_DIR) + "/scripts/make-seed", "--out",
                 out.NativePath(), "--template-app", TEMPLATE_APP});
  // The script's own output is the message here, since there is nothing worth comparing after a
  // failed run.
  ASSERT_EQ(shell.ExitCode(), 0) << shell.Result();
  EXPECT_NE(shell.Result().find("default libraries"), std::string::npos) << shell.Result();
  std::vector<std::string> shipped = Files(SourceSeed());
  // The lists must match before any content is compared: a missing or extra file ends the test
  // here, so the loop below reads only names that are on both sides. The loop compares inside
  // EXPECT_TRUE, which keeps whole file contents, pictures included, out of the failure message.
  ASSERT_EQ(Files(out), shipped);
  for (const std::string &rel : shipped)
    EXPECT_TRUE(Read(out, rel) == Read(SourceSeed(), rel))
        << rel << " is not what make-seed writes (W5)";
}

TEST(SeedCheck, TheKeywordHelpIsInstalledBesideTheExecutable) {
  FolderItem installed = FolderItem(ZS_BINARY_DIR)
                             .Child("bin")
                             .Child("zentavo-framework")
                             .Child("Help")
                             .Child("Help.ini");
  // Has to hold before the next line reads the file. The path is in the build folder, so the build
  // must have put the help there before this test runs.
  ASSERT_TRUE(installed.Exists()) << "H1: " << installed.NativePath();
  EXPECT_EQ(platform::ReadFileBytes(installed), platform::ReadFileBytes(HelpSource()));
}

// A copy of the seed with one fault planted is caught by that fault's own rule, at its file.
TEST(SeedCheck, EachPlantedFaultIsCaughtByItsOwnRule) {
  if (!HaveNode())
    GTEST_SKIP() << "nodejs is not installed";
  struct Case {
    const char *fault;
    const char *rule;
    const char *file; // the file the fault must name
    // Gets the root of a fresh copy of the seed, so a plant may change or delete what it likes and
    // need not undo it.
    std::function<void(const FolderItem &)> plant;
  };
  // Many plants edit the shipped text through ReplaceAll. If the searched words are no longer in
  // the shipped file, nothing is planted and the case fails as not caught, so a change to such a
  // seed text means changing its case too.
  const std::vector<Case> cases = {
      {"required.libs ends in a line end", "W3", "controls/Button/required.libs",
       [](const FolderItem &s) { Write(s, "controls/Button/required.libs", "onsenui\njquery\n"); }},
      {"a library file with a dot in its name", "L1", "libraries/jquery.min.txt",
       [](const FolderItem &s) {
         At(s, "libraries/jquery.txt").CopyTo(At(s, "libraries/jquery.min.txt"));
       }},
      {"a blank before the kind", "C6", "controls/Button/Button.props",
       [](const FolderItem &s) {
         Write(s, "controls/Button/Button.props",
               platform::ReplaceAll(Read(s, "controls/Button/Button.props"), "modifier|options",
                                    "modifier| options"));
       }},
      {"a script beside markup without $name", "C5", "controls/X/X.ctl",
       [](const FolderItem &s) {
         // Makes a whole second control out of Button. The files inside are renamed after the
         // folder, so that the only thing wrong with X is the markup written last, which has
         // $modifier but no $name beside a script.
         At(s, "controls/Button").CopyTo(At(s, "controls/X"));
         for (const char *ext : {".ctl", ".script", ".css", ".filter", ".png", ".props"})
           At(s, std::string("controls/X/Button") + ext)
               .MoveTo(At(s, std::string("controls/X/X") + ext));
         Write(s, "controls/X/X.ctl", "<ons-button modifier=\"$modifier\">Button</ons-button>");
       }},
      {"an attribute in single quotes", "C7", "controls/Text Input/Text Input.ctl",
       [](const FolderItem &s) {
         Write(s, "controls/Text Input/Text Input.ctl",
               platform::ReplaceAll(Read(s, "controls/Text Input/Text Input.ctl"),
                                    "placeholder=\"Text\"", "placeholder='Text'"));
       }},
      {"a template library line with a trailing blank", "T3",
       "templates/Apps/Blank App/required.libs",
       [](const FolderItem &s) {
         Write(s, "templates/Apps/Blank App/required.libs", "jquery\nonsenui \nonsenui-icons");
       }},
      {"colors.txt without its final line end", "P1", "colors.txt",
       [](const FolderItem &s) {
         // Drops just the last byte, the line end; the rows themselves stay as shipped.
         std::string t = Read(s, "colors.txt");
         Write(s, "colors.txt", t.substr(0, t.size() - 1));
       }},
      {"a language without a folder", "Z1", "localization/languages.txt",
       [](const FolderItem &s) {
         Write(s, "localization/languages.txt",
               platform::ReplaceAll(Read(s, "localization/languages.txt"), "Polski|pl-pl",
                                    "Polski|pl-xx"));
       }},
      {"two controls share a marker with different CSS", "C5", "controls/Text Area/Text Area.css",
       [](const FolderItem &s) {
         // The case relies on another control of the seed already using the chart-box marker with
         // other CSS. The fault must name this file, not that one.
         Write(s, "controls/Text Area/Text Area.css",
               "/*--<<chart-box>>--*/\n.textarea {\n  width: 50%;\n}");
       }},
      {"a view script with a top-level let", "C8", "viewtypes/Page/view.script",
       [](const FolderItem &s) {
         Write(s, "viewtypes/Page/view.script",
               "let x = 1;\n" + Read(s, "viewtypes/Page/view.script"));
       }},
      {"filters that contain one another", "F1", "filters.txt",
       [](const FolderItem &s) { Write(s, "filters.txt", Read(s, "filters.txt") + "\nList"); }},
      {"a Cordova row that declares another function than it registers", "E2",
       "cordova_event_handlers.txt",
       [](const FolderItem &s) {
         // The search text includes "function" and the brackets, so only the declaration is
         // renamed; the place that registers onPause keeps the old name and the two disagree.
         Write(s, "cordova_event_handlers.txt",
               platform::ReplaceAll(Read(s, "cordova_event_handlers.txt"), "function onPause()",
                                    "function onPaused()"));
       }},
      {"a script that does not parse", "C8", "controls/Switch/Switch.script",
       [](const FolderItem &s) {
         Write(s, "controls/Switch/Switch.script",
               "$(document).on(\"change\", \"#$name\", function () {");
       }},
      {"a CSS property of the editor's word list left out", "S1", "css/properties.txt",
       [](const FolderItem &s) {
         std::string t = Read(s, "css/properties.txt");
         size_t at = t.find("\nbox-sizing|");
         // Erases from the line end before the row up to, but not including, the one after it:
         // "a|1\nbox-sizing|2\nc|3" becomes "a|1\nc|3". The row must therefore exist and must not
         // be the first line of the file.
         Write(s, "css/properties.txt", t.erase(at, t.find('\n', at + 1) - at));
       }},
      {"instance-named CSS under a marker every instance shares", "C9", "controls/Image/Image.css",
       [](const FolderItem &s) {
         Write(s, "controls/Image/Image.css",
               Read(s, "controls/Image/Image.css") + "\n#$name {\n  border: 0;\n}");
       }},
      // The toolbox fills "$name" in any case: both ids become the instance name.
      {"an inner id that is the instance name in other letters", "C7", "controls/Card/Card.ctl",
       [](const FolderItem &s) {
         std::string t = Read(s, "controls/Card/Card.ctl");
         // Goes in right behind the first ">", which has to be the end of the card's opening tag
         // for the span to lie inside the element.
         Write(s, "controls/Card/Card.ctl",
               t.insert(t.find('>') + 1, "<span id=\"$Name\"></span>"));
       }},
      {"a language file that is a copy of the English one", "Z5",
       "localization/de-de/main.menu.loc",
       [](const FolderItem &s) {
         Write(s, "localization/de-de/main.menu.loc", Read(s, "localization/en-us/main.menu.loc"));
       }},
      {"one control text left in English", "Z5", "localization/ru-ru/add-control.controls.loc",
       [](const FolderItem &s) {
         // Only one text changes and the rest stays Russian, so this case needs Z5 to look at
         // single texts, where the copied German menu above could be noticed as a whole file.
         Write(s, "localization/ru-ru/add-control.controls.loc",
               platform::ReplaceAll(Read(s, "localization/ru-ru/add-control.controls.loc"),
                                    "\"Отмена\"", "\"Cancel\""));
       }},
      {"one message left in English", "Z5", "localization/fr-fr/main.strings.loc",
       [](const FolderItem &s) {
         Write(s, "localization/fr-fr/main.strings.loc",
               platform::ReplaceAll(Read(s, "localization/fr-fr/main.strings.loc"),
                                    "Impossible d'écrire le fichier.",
                                    "The file could not be written."));
       }},
      {"recent.log in the seed", "W1", "recent.log",
       [](const FolderItem &s) { Write(s, "recent.log", "x"); }},
      {"a changed file the manifest does not know", "W5", "filters.txt",
       [](const FolderItem &s) {
         // A well-formed list, so that what is wrong is its difference from the manifest. The last
         // two literals join to "Charts".
         Write(s, "filters.txt",
               "Layout\nNavigation\nButtons\nInputs\nLists\nDialogs\nFeedback\nMedia\nDevice\nChart"
               "s");
       }},
  };
  testing::TempFolder dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    // All cases share one path, so the last case's copy is removed first; otherwise its fault
    // would still be there and could be taken for this one's.
    FolderItem bad = dir.Child("seed");
    if (bad.Exists())
      bad.RemoveRecursive();
    SourceSeed().CopyTo(bad);
    c.plant(bad);
    // The empty item skips the help rules: the help file lies outside the seed and no case touches
    // it.
    SeedCheck check = Checker(bad, FolderItem());
    // No planted fault is in a built app: building every template again for each case only made
    // the test many times longer.
    if (std::string(c.rule) != "X1")
      check.BuildTemplate = nullptr;
    // Only the parse case needs node; the others are found without it, and quicker.
    if (std::string(c.rule) != "C8" || std::string(c.file).find(".script") == std::string::npos ||
        std::string(c.fault).find("parse") == std::string::npos)
      check.CheckScripts = [](const std::vector<std::string> &s) {
        // One empty answer per script, the form the hook must keep: it means that nothing is wrong
        // with any of them.
        return std::vector<std::string>(s.size());
      };
    std::vector<SeedFault> faults = check.Run();
    // Other faults are allowed beside the expected one. An edited file, for instance, also stops
    // matching the manifest, so asking for exactly one fault would fail cases that are caught
    // correctly.
    bool caught = false;
    for (const SeedFault &f : faults)
      caught = caught || (f.rule == c.rule && f.file == c.file);
    EXPECT_TRUE(caught) << "expected " << c.rule << " at " << c.file << "; got:\n"
                        << Listed(faults);
  }
}

TEST(SeedCheck, TheBuiltAppOfEachTemplateMustRunAndHaveAManifest) {
  if (!HaveNode())
    GTEST_SKIP() << "nodejs is not installed";
  testing::TempFolder dir;
  FolderItem bad = dir.Child("seed");
  SourceSeed().CopyTo(bad);
  // Fine as a script file of its own, but in the built page the string ends the script element.
  const std::string login = "templates/Forms/Login";
  Write(bad, login + "/tmp/login.js",
        Read(bad, login + "/tmp/login.js") + "\nvar closing = \"</script>\";\n");
  SeedCheck check = Checker(bad, FolderItem());
  // A template whose app cannot be built, and one whose manifest is cut short.
  auto build = check.BuildTemplate;
  // Wraps the builder saved in the line above. The hook must call that copy: calling
  // check.BuildTemplate from in here would call itself without end.
  check.BuildTemplate = [build](const FolderItem &t) {
    // Run has to turn the exception into an X1 fault that carries its text and go on to the other
    // templates, or the counts below would not come out.
    if (t.Name() == "Charts")
      throw platform::IOException("the disk is full");
    SeedCheck::BuiltApp app = build(t);
    // Half of a JSON object lacks its closing brace, so it cannot parse, while the page of the
    // same app stays whole.
    if (t.Name() == "Settings")
      app.manifest.resize(app.manifest.size() / 2);
    return app;
  };
  std::vector<SeedFault> faults = check.Run();
  std::map<std::string, std::vector<std::string>> x1;
  for (const SeedFault &f : faults) {
    // The planted file no longer has its manifest's hash; the template's own rules find it fine.
    if (f.rule == "W5" && f.file == login + "/tmp/login.js")
      continue;
    // Apart from the W5 let through above, any other rule's fault fails the test: the three plants
    // must show up in the built apps alone.
    EXPECT_TRUE(f.rule == "X1") << f.Text();
    if (f.rule == "X1")
      x1[f.file].push_back(f.message);
  }
  // Must stop the test when it fails, because the lines below call front() on each template's
  // messages, and the map would answer an empty vector for a template without any.
  ASSERT_EQ(x1.size(), 3u) << Listed(faults);
  EXPECT_NE(x1[login].front().find("does not parse"), std::string::npos) << x1[login].front();
  EXPECT_NE(x1["templates/Dashboard/Charts"].front().find("the disk is full"), std::string::npos);
  EXPECT_EQ(x1["templates/Forms/Settings"],
            std::vector<std::string>{"the built app's manifest is no JSON"});
}

TEST(SeedMarkup, ReadsTheRestrictedMarkupAndNamesItsFaults) {
  struct Case {
    const char *markup;
    const char *error; // part of the first error, "" for none
  };
  // The pairs show where the limits lie: an apostrophe may stand in a comment but not in text,
  // where the typographic one (bytes E2 80 99) is accepted. Empty attribute values and attributes
  // without a value are fine too.
  const Case cases[] = {
      {"<div id=\"a\" class=\"x\"><img src=\"p.png\" alt=\"\"><input disabled></div>", ""},
      {"<!-- it's a comment --><p>Text</p>", ""},
      {"<div id=\"a\"><span></div>", "</div> closes no open <div>"},
      {"<div id=\"a\">", "never closed"},
      {"<div id=a></div>", "not in double quotes"},
      {"<p>It\xE2\x80\x99s fine, it's not</p>", "an apostrophe"},
      {"<p>a\\b</p>", "a backslash"},
      {"<div><script></script></div>", "<script>"},
      {"<textarea>text</textarea>", "holds text"},
      {"<div id=\"a b\"></div>", "holds characters other than"},
  };
  for (const Case &c : cases) {
    seed::MarkupResult r = seed::ReadMarkup(c.markup);
    if (std::string(c.error).empty())
      EXPECT_TRUE(r.errors.empty())
          << c.markup << ": " << (r.errors.empty() ? "" : r.errors.front());
    else
      EXPECT_TRUE(!r.errors.empty() && r.errors.front().find(c.error) != std::string::npos)
          << c.markup << ": " << (r.errors.empty() ? "no error" : r.errors.front());
  }
  // The id "a" occurs twice and is answered once; "b", which occurs once, is left out.
  EXPECT_EQ(seed::RepeatedIds(seed::ReadMarkup("<i id=\"a\"></i><b id=\"b\"></b><i id=\"a\"></i>")),
            std::vector<std::string>{"a"});
}

TEST(SeedMarkup, PropsAreReadAsTheAddElementDialogReadsThem) {
  // The rows above "---" name the properties and their kind, and each block below it lists one
  // property's values. " small " has blanks around it to show that values are trimmed.
  seed::ControlProps good = seed::ReadProps(
      "size|options\nicon|options\n---\n<<<size\n small \nlarge\n>>>\n<<<icon\nmd-home\n>>>");
  EXPECT_TRUE(good.errors.empty()) << good.errors.front();
  EXPECT_EQ(good.names, (std::vector<std::string>{"size", "icon"}));
  EXPECT_EQ(good.options["size"], (std::vector<std::string>{"small", "large"}));

  // Each text breaks one rule of the format. In the fourth, "<<<sizes" begins with the declared
  // name "size", so the complaint is about the extra letter and not about a missing block.
  const std::pair<const char *, const char *> bad[] = {
      {"size|option\n---\n<<<size\na\n>>>", "not exactly \"options\""},
      {"size|options\n---\n<<<size\n>>>", "holds no value"},
      {"size|options\n<<<size\na\n>>>", "no \"---\""},
      {"size|options\n---\n<<<sizes\na\n>>>", "goes on after the name"},
      {"size|options\n---\n<<<size\na\"b\n>>>", "quote"},
  };
  for (const auto &[text, error] : bad) {
    seed::ControlProps p = seed::ReadProps(text);
    EXPECT_TRUE(!p.errors.empty() && p.errors.front().find(error) != std::string::npos)
        << text << ": " << (p.errors.empty() ? "no error" : p.errors.front());
  }
}

TEST(SeedMarkup, NamesScopesAndSelectors) {
  // The name is filled in wherever "$name" stands, even with more text joined on: "$name_input"
  // becomes "b1_input".
  EXPECT_EQ(seed::WithName("<a id=\"$name\" for=\"$name_input\">$name</a>", "b1"),
            "<a id=\"b1\" for=\"b1_input\">b1</a>");
  // "$name" itself is not listed, and a placeholder's name runs on through its hyphens, so
  // "$data-chart-type" is one entry and not "data".
  EXPECT_EQ(seed::Placeholders("<c id=\"$name\" type=\"$type\" data-x=\"$data-chart-type\">"),
            (std::vector<std::string>{"type", "data-chart-type"}));
  // The braces in the regular expression and in the string must not count as blocks. If the one in
  // /[{]/ did, the depth would stay at one and "function d" would be missed. The names inside the
  // bracketed function are local and not listed, nor is the top-level var.
  EXPECT_EQ(seed::TopLevelNames("let a = 1;\n(function () { let b; function c() {} })();\n"
                                "var re = /[{]/;\nfunction d() { const e = \"}\"; }\nclass F {}"),
            (std::vector<std::string>{"let a", "function d", "class F"}));
  seed::CssResult css = seed::ReadCss("/* x */\n#a .b, #a:hover {\n  color: red;\n}\n@media "
                                      "(max-width: 4px) {\n  #a { gap: 0; }\n}");
  EXPECT_TRUE(css.errors.empty()) << css.errors.front();
  // A comma splits a rule into its selectors, and rules inside @media are read as well, while the
  // @media line itself is no selector. "#a" is listed although "#a:hover" came before it.
  EXPECT_EQ(css.selectors, (std::vector<std::string>{"#a .b", "#a:hover", "#a"}));
  // A block left open and, below, a declaration without its colon must each give an error.
  EXPECT_FALSE(seed::ReadCss("#a { color: red;").errors.empty());
  EXPECT_FALSE(seed::ReadCss("#a { color red; }").errors.empty());
}
