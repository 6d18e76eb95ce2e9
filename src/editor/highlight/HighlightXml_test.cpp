// The XML form: what the reader accepts and refuses, the carried definitions, and the writer.
#include <gtest/gtest.h>

#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Shell.h"
#include "testing/TestSupport.h"

using hltest::Builtin;
using hltest::DescribeDefinition;
using hltest::Load;

namespace {

// Feeds small XML documents to the definition reader and checks what it accepts, which values it
// takes over and what the writer makes of them. Doc and OneContext wrap a fragment into a complete
// document, so a test shows only the part it is about. The reader tests look at single values or
// at the accept result, while most writer tests load, write and load again, then compare the
// descriptions of both definitions. Tests with files work in a temporary folder, and the check
// with xmllint is skipped where that program is missing.
std::string Doc(const std::string &inner, const std::string &rootAttrs = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><highlightDefinition" + rootAttrs + ">" +
         inner + "</highlightDefinition>";
}

// The attribute strings are pasted directly behind a name, so each has to begin with a blank, as
// in " bold=\"yes\"". The body goes inside the one context, which is called "c".
std::string OneContext(const std::string &attrs, const std::string &body = "",
                       const std::string &contextsAttrs = "") {
  return Doc("<contexts" + contextsAttrs + "><highlightContext name=\"c\"" + attrs + ">" + body +
             "</highlightContext></contexts>");
}

struct AcceptCase {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits only, as GoogleTest requires.
  const char *name;
  std::string xml;
  bool accepted;
};

// GoogleTest finds this by overload and prints the short name in failure messages instead of the
// bytes of the struct.
void PrintTo(const AcceptCase &c, std::ostream *os) {
  *os << c.name;
}

class ReaderAcceptsTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(ReaderAcceptsTest, AcceptsOrRefuses) {
  HighlightDefinition def;
  // Only the result counts here. Each case gets a fresh definition, so nothing read by one can
  // influence another.
  EXPECT_EQ(def.LoadFromXml(std::string_view(GetParam().xml)), GetParam().accepted);
}

// Builds the given number of contexts, each inside the one before. The reader counts from 0, so
// the innermost of Nested(n) is read at depth n - 1.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<highlightContext name=\"n\"><entryRegEx>x</entryRegEx>";
    close += "</highlightContext>";
  }
  return Doc("<contexts>" + open + close + "</contexts>");
}

// The refused cases cover the different ways to fail: text that is no XML, a wrong first node, a
// version above 1.4, markers out of order, elements without content and too much nesting.
// "Version141" shows that versions are compared as numbers, where 1.41 is greater than 1.4.
// "StartEndStart" shows that a last start marker may stay open. "VersionAttributeNameIsExact"
// passes because "Version" is not the attribute looked up, so its 9 is never seen.
INSTANTIATE_TEST_SUITE_P(
    Documents, ReaderAcceptsTest,
    ::testing::Values(
        AcceptCase{"Minimal", Doc(""), true},
        AcceptCase{"NotWellFormed", "<highlightDefinition><name>x</highlightDefinition>", false},
        AcceptCase{"Empty", "", false}, AcceptCase{"OtherRoot", "<definition/>", false},
        AcceptCase{"CommentBeforeRoot", "<!-- c --><highlightDefinition/>", false},
        AcceptCase{"ProcessingInstructionBeforeRoot", "<?pi x?><highlightDefinition/>", false},
        AcceptCase{"RootInCapitals", "<HIGHLIGHTDEFINITION/>", true},
        AcceptCase{"Version14", Doc("", " version=\"1.4\""), true},
        AcceptCase{"Version141", Doc("", " version=\"1.41\""), false},
        AcceptCase{"Version2", Doc("", " version=\"2\""), false},
        AcceptCase{"VersionEmpty", Doc("", " version=\"\""), true},
        AcceptCase{"VersionLetters", Doc("", " version=\"abc\""), true},
        // A number has no exponent: "1.4e1" is 1.4, and "-5" is below every version.
        AcceptCase{"VersionWithExponent", Doc("", " version=\"1.4e1\""), true},
        AcceptCase{"VersionNegative", Doc("", " version=\"-5\""), true},
        AcceptCase{"VersionWithSignAndFraction", Doc("", " version=\"+1.40001\""), false},
        AcceptCase{"VersionAttributeNameIsExact", Doc("", " Version=\"9\""), true},
        AcceptCase{
            "TwoStartMarkers",
            Doc("<blockStartMarker>a</blockStartMarker><blockStartMarker>b</blockStartMarker>"),
            false},
        AcceptCase{"EndMarkerFirst", Doc("<blockEndMarker>a</blockEndMarker>"), false},
        AcceptCase{"StartEndStart",
                   Doc("<blockStartMarker>a</blockStartMarker><blockEndMarker>b</blockEndMarker>"
                       "<blockStartMarker>c</blockStartMarker>"),
                   true},
        AcceptCase{"EmptyName", Doc("<name></name>"), false},
        AcceptCase{"EmptyMarker", Doc("<lineContinuationMarker/>"), false},
        AcceptCase{"EmptyPlaceholders", Doc("<placeholders/>"), false},
        AcceptCase{"EmptyKeyword", OneContext("", "<keywords><string/></keywords>"), false},
        AcceptCase{"EmptyEntryOfSymbol",
                   Doc("<symbols><symbol type=\"t\"><entryRegEx/></symbol></symbols>"), false},
        AcceptCase{"EmptyEndPattern", OneContext("", "<endRegEx/>"), false},
        AcceptCase{"UnknownElementsIgnored", Doc("<whatever><x/></whatever><name>n</name>"), true},
        AcceptCase{"NestingWithinLimit", Nested(HighlightContext::kMaxDepth), true},
        AcceptCase{"NestingTooDeep", Nested(5000), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HighlightXmlReader, AttributeValuesAndElementNames) {
  struct Row {
    std::string attrs;
    bool bold, enabled;
  };
  // The two attributes treat unknown values in opposite ways. For bold only "true" turns the style
  // on, so "yes" is off; for enabled only "false" turns it off, so "no" stays on.
  for (const Row &r : {Row{" bold=\"TRUE\"", true, true}, Row{" bold=\"yes\"", false, true},
                       Row{" bold=\"\"", false, true}, Row{" enabled=\"no\"", false, true},
                       Row{" enabled=\"FALSE\"", false, false}}) {
    auto def = Load(OneContext(r.attrs));
    ASSERT_TRUE(def) << r.attrs;
    // The context from the document is the last one, because a definition already starts with its
    // whitespace context at index 0.
    const auto &c = *def->SubContexts().back();
    EXPECT_EQ(c.Bold(), r.bold) << r.attrs;
    EXPECT_EQ(c.Enabled(), r.enabled) << r.attrs;
  }

  // This attribute is a yes/no value, unlike the styles, so "true" does not switch it on.
  EXPECT_FALSE(Load(OneContext("", "", " caseSensitive=\"true\""))->CaseSensitive());
  auto cs = Load(OneContext("", "<highlightContext name=\"inner\"/>", " caseSensitive=\"YES\""));
  EXPECT_TRUE(cs->CaseSensitive());
  // Contexts take the definition's case sensitivity, nested ones their parent's.
  EXPECT_TRUE(cs->SubContexts().back()->CaseSensitive());
  EXPECT_TRUE(cs->SubContexts().back()->SubContexts().back()->CaseSensitive());

  // Element names ignore case, attribute names do not.
  auto names = Load(Doc("<CONTEXTS><HighlightContext Name=\"x\" highlightColor=\"#FF\">"
                        "<ENTRYREGEX> a b </ENTRYREGEX></HighlightContext></CONTEXTS>"
                        "<name>one</name><name>two</name>"));
  ASSERT_TRUE(names);
  // A repeated name element replaces the earlier one.
  EXPECT_EQ(names->Name(), "two");
  const auto &c = *names->SubContexts().back();
  // "Name" with a capital is a different attribute, so the context stays without a name although
  // its element was recognised.
  EXPECT_EQ(c.Name(), "");
  // Blanks around a pattern belong to it and must survive the parser.
  EXPECT_EQ(c.EntryRegEx(), " a b ");
  EXPECT_EQ(c.HighlightColor(), 0x0000FFu);
}

TEST(HighlightXmlReader, ColourForms) {
  struct Row {
    const char *text;
    uint32_t value;
  };
  // Short forms are plain numbers and are not widened digit by digit as in CSS: "#3369" is 0x3369
  // and "#FF" is blue at full strength. An empty value reads as 0.
  for (const Row &r :
       {Row{"#0", 0}, Row{"#FF", 0xFF}, Row{"#0000FF", 0xFF}, Row{"#3369", 0x3369},
        Row{"#236E25", 0x236E25}, Row{"#e9effa", 0xE9EFFA}, Row{"#E9EFFA", 0xE9EFFA}, Row{"", 0}}) {
    auto def = Load(OneContext(std::string(" highlightColor=\"") + r.text + "\""));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->SubContexts().back()->HighlightColor(), r.value) << r.text;
  }
}

// Indents are numbers as the format writes them: sign, digits and fraction from the value's start.
TEST(HighlightXmlReader, IndentNumbers) {
  struct Row {
    const char *text;
    double value;
  };
  // The same text goes into a block marker and a line continuation marker, which both have to read
  // it alike. A leading blank already ends the number, so " 1" is 0, while ".5" needs no digit
  // before the point.
  for (const Row &r : {Row{"2", 2}, Row{"2.5", 2.5}, Row{"+3", 3}, Row{"-1", -1}, Row{"1e2", 1},
                       Row{"4px", 4}, Row{"x1", 0}, Row{" 1", 0}, Row{"", 0}, Row{".5", 0.5}}) {
    auto def = Load(Doc(std::string("<blockStartMarker indent=\"") + r.text +
                        "\">a</blockStartMarker><blockEndMarker>b</blockEndMarker>"
                        "<lineContinuationMarker indent=\"" +
                        r.text + "\">c</lineContinuationMarker>"));
    ASSERT_TRUE(def) << r.text;
    ASSERT_EQ(def->BlockStartMarkers().size(), 1u);
    // Markers are grouped by condition: the first index picks the group, and at(0) picks the entry
    // inside it. The exact comparison works because 2.5 and 0.5 have exact binary forms.
    EXPECT_EQ(def->BlockStartMarkers()[0].second.at(0).indent, r.value) << r.text;
    ASSERT_EQ(def->LineContinuationMarkers().size(), 1u);
    EXPECT_EQ(def->LineContinuationMarkers()[0].second, r.value) << r.text;
  }
}

TEST(HighlightXmlReader, KeywordChildrenAndPlaceholderOrder) {
  auto def =
      Load(OneContext("", "<keywords><string>a</string><!-- skip --><word>b</word></keywords>"
                          "<regExes><x>r1</x></regExes>"));
  ASSERT_TRUE(def);
  const auto &c = *def->SubContexts().back();
  // The second entry is called "word" and still counts, while the comment between the two adds
  // nothing.
  EXPECT_EQ(c.Keywords(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c.RegExes(), (std::vector<std::string>{"r1"}));

  // Contexts read before "placeholders" get no placeholder context.
  auto late = Load(Doc("<contexts><highlightContext name=\"c\"/></contexts>"
                       "<placeholders>\\{#(.+?)#\\}</placeholders>"));
  ASSERT_TRUE(late);
  // Index 0 is the whitespace context, 1 is "c" and 2 is the placeholder context, which was added
  // last because its element came last.
  EXPECT_EQ(late->SubContexts()[1]->PlaceholderContextDef(), nullptr);
  EXPECT_EQ(late->SubContexts()[2]->Name(), "Placeholders");
  EXPECT_TRUE(late->SubContexts()[2]->isPlaceholder);
}

TEST(HighlightXmlReader, CarriedDefinitionsHaveTheirContextsAndRules) {
  // What one built-in definition should contain. The contexts are listed in document order and
  // without the whitespace context.
  struct Row {
    BuiltinSyntax which;
    std::string name;
    std::vector<std::string> contexts;
    size_t starts, ends, symbols;
    bool placeholders;
  };
  const std::vector<std::string> xmlContexts = {"Comment", "CDATA", "Doctype",
                                                "Escape",  "Tags",  "Entities"};
  // The XML definition has the same contexts as the extended one, preceded by the placeholder
  // context.
  std::vector<std::string> withPlaceholder = {"Placeholders"};
  withPlaceholder.insert(withPlaceholder.end(), xmlContexts.begin(), xmlContexts.end());
  const std::vector<Row> rows = {
      {BuiltinSyntax::XmlExtended, "XML extended", xmlContexts, 0, 0, 0, false},
      {BuiltinSyntax::Xml, "XML", withPlaceholder, 1, 1, 1, true},
      {BuiltinSyntax::ObjectiveC,
       "Objective-C",
       {"Characters", "Preprocessor", "AutodocComment", "Comment", "SingleComment", "String",
        "Special Keywords", "Keywords", "Memory Mgmt", "Numbers", "Functions", "Messages"},
       1,
       1,
       0,
       false},
      {BuiltinSyntax::Css,
       "CSS",
       {"Comment", "String", "Single String", "Hash", "At Rules", "Numbers", "Functions",
        "Properties"},
       1,
       1,
       0,
       false},
  };
  for (const Row &r : rows) {
    auto def = Builtin(r.which);
    ASSERT_TRUE(def) << r.name;
    EXPECT_EQ(def->Name(), r.name);
    const auto &all = def->SubContexts();
    // The extra one is the whitespace context that stands first in a definition without being in
    // its XML. It also shifts the indexes used further down by one.
    ASSERT_EQ(all.size(), r.contexts.size() + 1) << r.name;
    EXPECT_EQ(all[0]->Name(), "fieldwhitespace");
    for (size_t i = 0; i < r.contexts.size(); ++i)
      EXPECT_EQ(all[i + 1]->Name(), r.contexts[i]) << r.name;
    EXPECT_EQ(def->BlockStartMarkers().size(), r.starts);
    EXPECT_EQ(def->BlockEndMarkers().size(), r.ends);
    EXPECT_EQ(def->SymbolRules().size(), r.symbols);
    EXPECT_EQ(def->PlaceholderContextDef != nullptr, r.placeholders);
  }
  auto objc = Builtin(BuiltinSyntax::ObjectiveC);
  // Index 8 is "Keywords", the eighth name in the row above; index 12 is "Messages", the twelfth.
  EXPECT_EQ(objc->SubContexts()[8]->Keywords().size(), 46u);
  EXPECT_EQ(objc->SubContexts()[12]->RegExes().size(), 3u);
  EXPECT_TRUE(objc->CaseSensitive());
  auto xml = Builtin(BuiltinSyntax::Xml);
  // "Comment" holds the whitespace context, "todos" and the placeholder context.
  const auto &comment = *xml->SubContexts()[2];
  EXPECT_EQ(comment.SubExpressionIndex(), (std::vector<int64_t>{1, 3, 5}));
  EXPECT_EQ(comment.SubExpressionCount(), 6);
  EXPECT_EQ(xml->PlaceholderContextDef->BackgroundColor(), 0xE9EFFAu);
}

TEST(HighlightXmlReader, FileForm) {
  HighlightDefinition def;
  EXPECT_FALSE(def.LoadFromXml(static_cast<const platform::FolderItem *>(nullptr)));
  testing::TempFolder dir;
  platform::FolderItem missing = dir.Child("missing.xml");
  // A file that cannot be read throws, while a null pointer gives false. Callers of the file form
  // have to deal with both.
  EXPECT_THROW(def.LoadFromXml(&missing), platform::IOException);
  platform::FolderItem file = dir.Child("d.xml");
  platform::WriteTextFile(file, Doc("<name>from file</name>"));
  EXPECT_TRUE(def.LoadFromXml(&file));
  EXPECT_EQ(def.Name(), "from file");
}

// --- Writer -------------------------------------------------------------------------------------

// The path goes to xmllint as one argument: no shell reads it. -1 when xmllint cannot be run.
int XmllintExit(const std::string &path) {
  platform::Shell shell;
  // A failed start surfaces as an IOException and becomes -1, which keeps "could not run" apart
  // from an exit code of xmllint that reports bad XML.
  try {
    shell.Execute({"xmllint", "--noout", path});
  } catch (const platform::IOException &) {
    return -1;
  }
  return shell.ExitCode();
}

bool XmllintAccepts(const std::string &path) {
  return XmllintExit(path) == 0;
}

bool HaveXmllint() {
  // The option takes the place of the path. Whatever exit code comes back, 0 or more means that
  // the program could be started.
  return XmllintExit("--version") >= 0;
}

TEST(HighlightXmlWriter, CarriedDefinitionsReadBackTheSame) {
  for (auto which : {BuiltinSyntax::XmlExtended, BuiltinSyntax::Xml, BuiltinSyntax::ObjectiveC,
                     BuiltinSyntax::Css}) {
    auto def = Builtin(which);
    ASSERT_TRUE(def);
    const std::string xml = def->ToXML();
    auto again = Load(xml);
    ASSERT_TRUE(again) << xml;
    // Comparing descriptions shows that nothing was lost on the way. Comparing the second text
    // with the first shows in addition that writing is stable, so saving a definition again
    // without changes gives the same file.
    EXPECT_EQ(DescribeDefinition(*again), DescribeDefinition(*def));
    EXPECT_EQ(again->ToXML(), xml);
  }
}

TEST(HighlightXmlWriter, XmllintAcceptsWhatIsWritten) {
  // A missing tool skips the test instead of failing it, since it says nothing about the writer.
  if (!HaveXmllint())
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  testing::TempFolder dir;
  for (auto which : {BuiltinSyntax::XmlExtended, BuiltinSyntax::Xml, BuiltinSyntax::ObjectiveC,
                     BuiltinSyntax::Css}) {
    auto def = Builtin(which);
    ASSERT_TRUE(def);
    platform::FolderItem file = dir.Child(BuiltinSyntaxFileName(which));
    ASSERT_TRUE(def->SaveAsXml(&file));
    EXPECT_TRUE(XmllintAccepts(file.NativePath())) << def->ToXML();
  }
  // And it refuses what is not XML, so the check means something.
  platform::FolderItem broken = dir.Child("broken.xml");
  platform::WriteTextFile(broken, "<highlightDefinition><name>x</highlightDefinition>");
  // XmllintAccepts is also false when the tool cannot be run, but the skip at the top has already
  // ruled that out.
  EXPECT_FALSE(XmllintAccepts(broken.NativePath()));
}

TEST(HighlightXmlWriter, LayoutAttributesAndEscaping) {
  // The input is written unlike the output on purpose: short and lower-case colours, fractions as
  // indents, styles in another order and with other spellings, an empty condition and an empty
  // newstate. It also holds a context named like the whitespace context, in different case.
  auto def = Load(Doc(
      "<name>a&amp;b</name><blockStartMarker indent=\"2.4\" newstate=\"\">&lt;x</blockStartMarker>"
      "<blockEndMarker condition=\"\">y</blockEndMarker>"
      "<lineContinuationMarker indent=\"1.6\">\\$</lineContinuationMarker>"
      "<symbols><symbol type=\"t\"/></symbols>"
      "<placeholders highlightColor=\"#FF\" backgroundColor=\"#e9effa\" underline=\"true\" "
      "italic=\"TRUE\" bold=\"no\" enabled=\"false\">\\{#(.+?)#\\}</placeholders>"
      "<contexts defaultColor=\"#FF000001\" caseSensitive=\"yes\">"
      "<highlightContext name=\"k\" highlightColor=\"#1\" backgroundColor=\"#2\" italic=\"true\" "
      "enabled=\"false\"><keywords><string>w</string></keywords>"
      "<highlightContext name=\"FieldWhiteSpace\"/><highlightContext name=\"s\"/>"
      "</highlightContext></contexts>"));
  ASSERT_TRUE(def);
  // Indents 2.4 and 1.6 both come out as 2, "#FF" is filled up to "#0000FF", and "#FF000001" loses
  // its top byte. The empty condition disappears, while the empty newstate stays because its
  // presence is recorded. bold="no" leaves no trace, the styles come in the writer's fixed order,
  // and the nested "FieldWhiteSpace" is left out. The symbol without a pattern still gets its own
  // closing line.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<highlightDefinition version=\"1.4\">\n"
      "\t<name>a&amp;b</name>\n"
      "\t<blockStartMarker indent=\"2\" newstate=\"\">&lt;x</blockStartMarker>\n"
      "\t<blockEndMarker>y</blockEndMarker>\n"
      "\t<lineContinuationMarker indent=\"2\">\\$</lineContinuationMarker>\n"
      "\t<symbols>\n"
      "\t\t<symbol type=\"t\">\n"
      "\t\t</symbol>\n"
      "\t</symbols>\n"
      "\t<placeholders highlightColor=\"#0000FF\" backgroundColor=\"#E9EFFA\" italic=\"true\" "
      "underline=\"true\" enabled=\"false\">\\{#(.+?)#\\}</placeholders>\n"
      "\t<contexts defaultColor=\"#000001\" caseSensitive=\"yes\">\n"
      "\t\t<highlightContext name=\"k\" highlightColor=\"#000001\" backgroundColor=\"#000002\" "
      "italic=\"true\" enabled=\"false\">\n"
      "\t\t\t<keywords>\n"
      "\t\t\t\t<string>w</string>\n"
      "\t\t\t</keywords>\n"
      "\t\t\t<highlightContext name=\"s\" highlightColor=\"#000000\">\n"
      "\t\t\t</highlightContext>\n"
      "\t\t</highlightContext>\n"
      "\t</contexts>\n"
      "</highlightDefinition>";
  EXPECT_EQ(def->ToXML(), expected);
  EXPECT_EQ(HighlightDefinition::ColorToText(0xFF123456u), "123456");
  EXPECT_EQ(HighlightDefinition::bool2YN(false), "no");
}

// Texts of blanks only and texts holding a CR read back as they were written.
TEST(HighlightXmlWriter, BlankTextsAndCarriageReturnsReadBackAsWritten) {
  // Carriage returns are given as character references because an XML parser turns a raw one into
  // a line feed before the reader sees it. The later checks pick cases by index, so the order of
  // this array matters.
  struct Case {
    const char *name;
    std::string xml;
  } cases[] = {
      {"blank name", Doc("<name>&#32;</name>")},
      {"blank keyword and pattern",
       Doc("<name>n</name><contexts><highlightContext name=\" \"><entryRegEx>&#32;&#9;</entryRegEx>"
           "<keywords><string>&#32;</string><string>x</string></keywords>"
           "<regExes><string>&#32;&#32;</string></regExes></highlightContext></contexts>")},
      {"CR in texts", Doc("<name>a&#13;b</name><blockStartMarker>\\{&#13;</blockStartMarker>"
                          "<blockEndMarker>}</blockEndMarker><contexts><highlightContext "
                          "name=\"c&#13;\"><startRegEx>x&#13;&#10;</startRegEx><endRegEx>&#13;"
                          "</endRegEx></highlightContext></contexts>")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto def = Load(c.xml);
    ASSERT_TRUE(def);
    const std::string written = def->ToXML();
    auto again = Load(written);
    ASSERT_TRUE(again) << written;
    // Equal descriptions and equal second output together show that neither blanks nor carriage
    // returns change on the way through the file format.
    EXPECT_EQ(DescribeDefinition(*again), DescribeDefinition(*def));
    EXPECT_EQ(again->Name(), def->Name());
    EXPECT_EQ(again->ToXML(), written);
  }
  auto def = Load(cases[2].xml);
  ASSERT_TRUE(def);
  // Spelled out once more against literal values: the round trip alone would also pass if the
  // first reading had already changed the text.
  EXPECT_EQ(def->Name(), "a\rb");
  EXPECT_EQ(Load(def->ToXML())->Name(), "a\rb");
  EXPECT_EQ(Load(cases[0].xml)->Name(), " ");
  EXPECT_EQ(Load(Load(cases[0].xml)->ToXML())->Name(), " ");
  // An empty list laid out over lines holds no entry.
  auto list =
      Load(Doc("<name>n</name><contexts><highlightContext name=\"k\"><keywords>\n\t\t</keywords>"
               "</highlightContext></contexts>"));
  // The line break between the keywords tags must be skipped as layout. Taken for an entry it
  // would have no content of its own, and the whole document would be refused.
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->Keywords().empty());
}

// The two pairs differ in condition, indent and new state, so a mix-up would show. Writing both
// start markers before the ends would already fail at the second Load, which refuses a start while
// another is open.
TEST(HighlightXmlWriter, SeveralMarkerPairsKeepTheirPairing) {
  // An empty name would be written without content, which no reader accepts.
  auto def = Load(Doc("<name>n</name><blockStartMarker indent=\"1\">a</blockStartMarker>"
                      "<blockEndMarker>b</"
                      "blockEndMarker>"
                      "<blockStartMarker condition=\"S\" indent=\"3\">c</blockStartMarker>"
                      "<blockEndMarker condition=\"S\" newstate=\"T\">d</blockEndMarker>"
                      "<lineContinuationMarker indent=\"2\">e</lineContinuationMarker>"));
  ASSERT_TRUE(def);
  auto again = Load(def->ToXML());
  ASSERT_TRUE(again) << def->ToXML();
  EXPECT_EQ(DescribeDefinition(*again), DescribeDefinition(*def));
}

TEST(HighlightXmlWriter, SaveReportsFailureAsFalse) {
  auto def = Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  EXPECT_FALSE(def->SaveAsXml(nullptr));
  testing::TempFolder dir;
  // The parent folder does not exist, so the write itself fails, and SaveAsXml has to turn that
  // into false.
  platform::FolderItem nowhere = dir.Child("no-such-folder").Child("x.xml");
  EXPECT_FALSE(def->SaveAsXml(&nowhere));
  platform::FolderItem file = dir.Child("saved.xml");
  ASSERT_TRUE(def->SaveAsXml(&file));
  // The saved file is read through the file form into a fresh definition, which covers writing and
  // reading on disk and not only the text in memory.
  HighlightDefinition back;
  ASSERT_TRUE(back.LoadFromXml(&file));
  EXPECT_EQ(DescribeDefinition(back), DescribeDefinition(*def));
}

} // namespace
