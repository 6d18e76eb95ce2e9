// Colouring lines: runs, placeholders, contexts carried over lines, ties, offsets in characters.
#include "editor/highlight/HighlightDefinition.h"

#include <gtest/gtest.h>

#include <tuple>

#include "editor/highlight/HighlightLineState.h"
#include "editor/highlight/HighlightTestSupport.h"
#include "platform/core/Exceptions.h"

using hltest::Builtin;
using hltest::Describe;
using hltest::Load;

namespace {

// One row of the table: a syntax, a line to colour, and what must come out. The whole result is
// kept as text so that a new case needs only data, with no code of its own.
struct LineCase {
  // Also becomes the test's name suffix, so it has to be unique within the table and made of
  // letters, digits and underscores only, as GoogleTest demands.
  const char *name;
  BuiltinSyntax syntax;
  std::string line;
  std::string runs;
  const char *openAtEnd; // name of the context left open, "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. A failing case is then reported by its name instead of a dump of the struct's bytes.
void PrintTo(const LineCase &c, std::ostream *os) {
  *os << c.name;
}

class ColouringTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ColouringTest, LineBecomesRuns) {
  const LineCase &c = GetParam();
  auto def = Builtin(c.syntax);
  ASSERT_TRUE(def);
  HighlightRuns runs;
  // No open context is passed in, so each case starts as the first line of a text would and does
  // not depend on the others.
  auto open = def->Highlight(c.line, runs, nullptr);
  // Runs hold offsets and lengths but no text, which is why the line has to be handed to Describe
  // along with them.
  EXPECT_EQ(Describe(runs.Segments, c.line), c.runs);
  EXPECT_TRUE(hltest::Contiguous(runs.Segments, c.line));
  EXPECT_EQ(open ? open->Name() : std::string(), c.openAtEnd);
}

// Every line carries its "\r", which comes out as a run of its own with type 3. Several cases pin
// how nested matches are coloured: in "#box { top: 1; }" the words and braces take the outer
// colour 683821, yet the digit keeps the number colour 0000FF and the blanks stay 000000. In the
// multi-byte case the escaped quote does not end the string, so the whole literal is one run.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ColouringTest,
    ::testing::Values(
        LineCase{"ObjCAssignmentWithComment", BuiltinSyntax::ObjectiveC, "x = 1; // done\r",
                 "0'x'000000 1' '000000 0'='000000 1' '000000 0'1'0000FF 0';'000000 1' '000000 "
                 "0'//'236E25I 1' '000000 0'done'236E25I 3'\\r'000000",
                 ""},
        LineCase{"ObjCOpenComment", BuiltinSyntax::ObjectiveC, "/* open\r",
                 "0'/*'236E25I 1' '000000 0'open'236E25I 3'\\r'000000", "Comment"},
        LineCase{"ObjCKeywordsAreCaseSensitive", BuiltinSyntax::ObjectiveC, "if IF retain\r",
                 "0'if'881350 1' '000000 0'IF'000000 1' '000000 0'retain'FF0000B 3'\\r'000000", ""},
        LineCase{"ObjCStringAfterMultiByte", BuiltinSyntax::ObjectiveC, "é = \"ü\\\"x\";\r",
                 "0'é'000000 1' '000000 0'='000000 1' '000000 0'\"ü\\\"x\"'760F15 0';'000000 "
                 "3'\\r'000000",
                 ""},
        LineCase{"ObjCFunctionCall", BuiltinSyntax::ObjectiveC, "foo(2)\r",
                 "0'foo('003369 0'2'0000FF 0')'000000 3'\\r'000000", ""},
        LineCase{"XmlPlaceholder", BuiltinSyntax::Xml, "{#name#}\r",
                 "4'{#name#}'000000B[name] 3'\\r'000000", ""},
        LineCase{"XmlCommentWithTodo", BuiltinSyntax::Xml, "<!-- TODO fix -->\r",
                 "0'<!--'236E25 0' '000000 0'TODO'FF0000/FFFF00 0' '000000 0'fix'236E25 "
                 "0' '000000 0'-->'236E25 3'\\r'000000",
                 ""},
        LineCase{"XmlTagWithAttribute", BuiltinSyntax::Xml, "<a href=\"x\">&amp;\r",
                 "0'<a'881280 0' '000000 0'href='994500 0'\"x\"'1A1AA6 0'>'881280 "
                 "0'&amp;'881280/FFFF00 3'\\r'000000",
                 ""},
        LineCase{"XmlExtendedDoctypeThenTag", BuiltinSyntax::XmlExtended, "<!DOCTYPE html><p>\r",
                 "0'<!DOCTYPE'236E25 1' '000000 0'html>'236E25 0'<p>'881280 3'\\r'000000", ""},
        LineCase{"XmlOpenCData", BuiltinSyntax::XmlExtended, "<![CDATA[ a\r",
                 "0'<![CDATA['FF0000 1' '000000 0'a'FF0000 3'\\r'000000", "CDATA"},
        LineCase{"ObjCHashRunsToTheLineEnd", BuiltinSyntax::ObjectiveC, "#box { top: 1; }\r",
                 "0'#box'683821 1' '000000 0'{'683821 1' '000000 0'top:'683821 1' '000000 "
                 "0'1'0000FF 0';'683821 1' '000000 0'}'683821 3'\\r'000000",
                 ""},
        LineCase{"XmlExtendedCommentComesBeforeDoctype", BuiltinSyntax::XmlExtended, "<!-- a\r",
                 "0'<!--'236E25 1' '000000 0'a'236E25 3'\\r'000000", "Comment"},
        LineCase{"ObjCOnlyUpperCaseNullIsAKeyword", BuiltinSyntax::ObjectiveC, "NULL null true\r",
                 "0'NULL'881350 1' '000000 0'null'000000 1' '000000 0'true'000000 3'\\r'000000",
                 ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A definition to which no context was added still separates blanks and line ends from text,
// because whitespace handling is built in. That context answers to its name in ContextEnabled, in
// either case, but is left out of Contexts(), which is therefore empty.
TEST(HighlightDefinition, NewDefinitionSplitsWhiteSpaceOnly) {
  HighlightDefinition def;
  HighlightRuns runs;
  std::string line = "a b\r";
  EXPECT_EQ(def.Highlight(line, runs, nullptr), nullptr);
  EXPECT_EQ(Describe(runs.Segments, line), "0'a'000000 1' '000000 0'b'000000 3'\\r'000000");
  EXPECT_TRUE(def.Contexts().empty());
  EXPECT_TRUE(def.ContextEnabled("FIELDWHITESPACE"));

  runs.Clear();
  // An empty line is valid input: it adds no run and leaves no context open.
  EXPECT_EQ(def.Highlight("", runs, nullptr), nullptr);
  EXPECT_TRUE(runs.Segments.empty());

  // Highlight appends to the runs it is given, so they must be cleared between calls or the
  // earlier line's runs would be described again.
  runs.Clear();
  def.SetDefaultColor(0x123456);
  // The comma operator makes sure Highlight has filled the runs before Segments is read as the
  // argument. The new default colour applies to the next line coloured, without any other call in
  // between.
  EXPECT_EQ(Describe((def.Highlight("abc", runs, nullptr), runs.Segments), "abc"), "0'abc'123456");
}

// Plays the part of the text model: the context returned for one line is passed to the next, which
// is all that links the lines.
TEST(HighlightDefinition, OpenContextIsCarriedIntoFollowingLines) {
  auto def = Builtin(BuiltinSyntax::ObjectiveC);
  ASSERT_TRUE(def);
  HighlightRuns runs;
  auto open = def->Highlight("a /* one\r", runs, nullptr);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->Name(), "Comment");

  // Still inside: the whole line is the comment's span and the context stays open.
  runs.Clear();
  std::string middle = "int x;\r";
  // The same context object must come back, not merely one of the same name, since the pointers
  // are compared.
  auto still = def->Highlight(middle, runs, open);
  EXPECT_EQ(still, open);
  EXPECT_EQ(Describe(runs.Segments, middle), "0'int'236E25I 1' '000000 0'x;'236E25I 3'\\r'000000");

  // Closing: coloured as comment up to and including "*/", then searched normally.
  runs.Clear();
  std::string last = "end */ if\r";
  EXPECT_EQ(def->Highlight(last, runs, still), nullptr);
  EXPECT_EQ(Describe(runs.Segments, last),
            "0'end'236E25I 1' '000000 0'*/'236E25I 1' '000000 0'if'881350 3'\\r'000000");

  // An end match at the very start of the carried line covers just that match.
  runs.Clear();
  // The end marker sits at offset 0, so nothing precedes it inside the comment. The span must be
  // exactly two characters long, leaving "x" as plain text.
  std::string closing = "*/x\r";
  EXPECT_EQ(def->Highlight(closing, runs, open), nullptr);
  EXPECT_EQ(Describe(runs.Segments, closing), "0'*/'236E25I 0'x'000000 3'\\r'000000");
}

// Both patterns match at offset 0 of "abcd". The order of definition decides, not the length of
// the match, so "ab" wins over "abc" and "cd" is left in the default colour. Reordering contexts
// in a definition can therefore change its colouring.
TEST(HighlightDefinition, EarlierContextWinsAtTheSameOffset) {
  auto def = Load(R"(<highlightDefinition><contexts>
      <highlightContext name="short" highlightColor="#1"><entryRegEx>ab</entryRegEx></highlightContext>
      <highlightContext name="long" highlightColor="#2"><entryRegEx>abc</entryRegEx></highlightContext>
    </contexts></highlightDefinition>)");
  ASSERT_TRUE(def);
  HighlightRuns runs;
  def->Highlight("abcd", runs, nullptr);
  EXPECT_EQ(Describe(runs.Segments, "abcd"), "0'ab'000001 0'cd'000000");

  // Switching the first one off lets the other one match, and group numbers stay right.
  def->SetContextEnabled("SHORT", false);
  // The name was given in upper case when switching off and in lower case here; both reach the
  // same context.
  EXPECT_FALSE(def->ContextEnabled("short"));
  runs.Clear();
  def->Highlight("abcd", runs, nullptr);
  EXPECT_EQ(Describe(runs.Segments, "abcd"), "0'abc'000002 0'd'000000");
  // Contexts() lists enabled contexts only, so the one switched off is gone from it and "long"
  // moves to index 0.
  ASSERT_EQ(def->Contexts().size(), 1u);
  EXPECT_EQ(def->Contexts()[0]->Name(), "long");
}

TEST(HighlightDefinition, PlaceholderOffsetsCountCharactersAfterMultiByteText) {
  auto def = Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  HighlightRuns runs;
  // Counted in characters, the two accented letters take 0 and 1, the tag 2 to 4, and the
  // placeholder starts at 5 with its label at 7. Counted in UTF-8 bytes the placeholder would
  // start at 7 and be 6 long, so a mix-up of the two units shows up in the checks below.
  std::string line = "éé<b>{#ü#}</b>\r";
  def->Highlight(line, runs, nullptr);
  ASSERT_EQ(runs.Placeholders.size(), 1u);
  const HighlightRun &p = runs.Placeholders[0];
  EXPECT_EQ(p.Offset, 5);
  EXPECT_EQ(p.Length, 5);
  EXPECT_EQ(p.LabelOffset, 7);
  EXPECT_EQ(p.LabelLength, 1);
  EXPECT_EQ(p.PlaceholderBackgroundColor, 0xE9EFFAu);
  EXPECT_TRUE(p.Bold);
  // A placeholder is reported twice, as a segment in line order and in the list of placeholders,
  // and both entries must be equal. Index 2 follows the accented text and the tag.
  EXPECT_EQ(runs.Segments[2], p);
  EXPECT_TRUE(hltest::Contiguous(runs.Segments, line));

  // A placeholder inside a context's span is found by the context's own search.
  runs.Clear();
  // Here "{" is character 6 but byte 7, because of the one accented letter after the comment's
  // opening marker. The offset must count from the start of the line, not from the start of the
  // context's span.
  std::string comment = "<!--é {#x#} -->\r";
  def->Highlight(comment, runs, nullptr);
  ASSERT_EQ(runs.Placeholders.size(), 1u);
  EXPECT_EQ(runs.Placeholders[0].Offset, 6);
  EXPECT_EQ(runs.Placeholders[0].LabelOffset, 8);
}

TEST(HighlightDefinition, BadPatternRaisesAndKeepsEarlierRuns) {
  auto def = Load(R"(<highlightDefinition><contexts>
      <highlightContext name="bad"><startRegEx>q</startRegEx><endRegEx>(</endRegEx></highlightContext>
    </contexts></highlightDefinition>)");
  // Loading accepts the unusable end pattern; the error is raised only when a line is coloured and
  // the pattern is needed.
  ASSERT_TRUE(def);
  HighlightRuns runs;
  EXPECT_THROW(def->Highlight("a q", runs, nullptr), platform::RegExException);
  // The plain "a" was added before "q" opened the context, and the exception does not take it
  // back. A caller that catches it must expect a partly filled list.
  ASSERT_FALSE(runs.Segments.empty());
  EXPECT_EQ(runs.Segments[0].Length, 1);
}

TEST(HighlightDefinition, SelfContainingContextEndsInsteadOfRecursingForever) {
  auto def = std::make_shared<HighlightDefinition>();
  auto a = std::make_shared<HighlightContext>(false, false);
  a->SetName("a");
  a->SetEntryRegEx("x+");
  // The context becomes its own child, so its "x+" would match the same "xxx" again at every
  // level. The test is passed by returning at all, with runs that still cover the line.
  a->addSubContext(a);
  def->addContext(a);
  HighlightRuns runs;
  def->Highlight("xxx y", runs, nullptr);
  EXPECT_TRUE(hltest::Contiguous(runs.Segments, "xxx y"));
  // The context holds itself: the test made that cycle, so the test breaks it.
  const_cast<std::vector<std::shared_ptr<HighlightContext>> &>(a->SubContexts()).clear();
}

TEST(HighlightDefinition, SearchingContextsSeparatelyGivesTheJoinedSearchsRuns) {
  // The lines form one text: the comment opened in the second is closed in the third, so contexts
  // are carried over. Words such as "doubled", "if2", "_if" and "9do" contain keywords without
  // being whole words and must not be coloured as such.
  const std::vector<std::string> script = {
      "function f(a, b) { return a.call(b, 'c', \"d\\\"e\"); } // x",
      "  /* open comment with if and 0x1F",
      "     still open */ var n = 1.5e3f + .5 + 017 + 0xFFul; obj.msg: x", "#define X 12 /* c */",
      "@interface Foo : NSObject { id delegate; } @end",
      "[self release]; [obj retain]; x = nil ? YES : NO; \"unterminated",
      "é = \"ü\"; if(x){y();} else do { z--; } while (0);", "'a' '\\'' x",
      "/*\" doc \"*/ double doubled do done",
      "x\"a\"while\"b\"return if2 _if x_if IFdo do_ 9do id(self)super\tnew;alloc",
      // Runs of spaces, tabs and line ends next to words and to other contexts' matches.
      "  \t x  y\t\t= 1;\r\n// after a line end\r\n\n  'q'  \r", ""};
  // A caseless definition whose keywords are looked up word by word on ASCII lines.
  const std::string caselessXml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><highlightDefinition><contexts>"
      "<highlightContext name=\"S\" highlightColor=\"#FF\"><startRegEx>\"</startRegEx>"
      "<endRegEx>\"</endRegEx></highlightContext>"
      "<highlightContext name=\"E\" highlightColor=\"#FF00\"><entryRegEx>end ab</entryRegEx>"
      "</highlightContext>"
      "<highlightContext name=\"K\" highlightColor=\"#FF0000\"><keywords><string>Begin</string>"
      "<string>end</string><string>x2</string></keywords></highlightContext>"
      "</contexts></highlightDefinition>";
  // In "end abend" the context E stands before the keywords and takes "end ab". The "end" left
  // over follows a "b", so it is not at a word boundary and stays plain. Lines with an accented
  // letter are not ASCII and so do not qualify for the word lookup.
  std::vector<std::string> words = {"BEGIN begin bEgIn Ends end_ xend \"s\"end x2 2x2 X2",
                                    "\u00e9 end BEGIN\u00e9 begin", "end", "end abend end abBegin",
                                    // Bytes next to the letters, digits and "_" in the table.
                                    "`end` @end [end] {end} end_ _end 0end end9 /end: end~ ^x2",
                                    ""};
  // Words on both sides of 64-byte steps, words across them, and a word longer than a step.
  for (size_t at = 56; at <= 72; ++at) {
    // With 62 dots, for instance, "begin" fills bytes 62 to 66 and so lies across the step at 64.
    // The run of "q" is glued to "END" and to the last "end", making one long word that is in no
    // list.
    words.push_back(std::string(at, '.') + "begin end x2.END" + std::string(at, 'q') + "end");
    // The 130 letters span more than two steps of 64 bytes, so a word's start and end are found in
    // steps that do not adjoin, with a keyword on either side.
    words.push_back(std::string(at, 'w') + " end " + std::string(130, 'b') + " Begin");
  }
  const std::vector<std::string> markup = {
      "<!DOCTYPE html><html lang=\"en\"><!-- TODO: fix {#x#} -->",
      "<div class=\"a b\" id='main' data-x=\"1\">&amp; &lt;é&gt; {#name#}</div>",
      "<![CDATA[ raw <b> ]]> <?php echo 1 ?> <br/> <!-- open", "still in comment --> <p>HACK</p>",
      ""};
  struct Case {
    BuiltinSyntax which;
    const std::vector<std::string> *lines;
    // When set, both definitions are read from caselessXml and the syntax in `which` is not used.
    bool ownDefinition = false;
  };
  // Syntaxes are also paired with the other language's lines, which yields odd sequences of
  // matches and contexts left open where a proper text would close them.
  for (const Case &c :
       {Case{BuiltinSyntax::ObjectiveC, &script}, Case{BuiltinSyntax::Xml, &markup},
        Case{BuiltinSyntax::XmlExtended, &markup}, Case{BuiltinSyntax::ObjectiveC, &markup},
        Case{BuiltinSyntax::Xml, &script}, Case{BuiltinSyntax::Xml, &words, true}}) {
    // Two instances are needed because the kind of search is a setting of the definition itself,
    // not of a call.
    auto separate = c.ownDefinition ? Load(caselessXml) : Builtin(c.which);
    auto joined = c.ownDefinition ? Load(caselessXml) : Builtin(c.which);
    ASSERT_TRUE(separate && joined);
    joined->UseJoinedSearch(true);
    // Declared outside the loop over lines so that each of the three passes carries its own open
    // context from line to line, starting afresh for each case.
    std::shared_ptr<HighlightContext> openA, openB, openC;
    // The line model's compact runs, written over storage left from earlier lines.
    std::vector<TextRun> compact(3, TextRun{9, 9, 9, 9, kRunTab, true, true, true});
    for (const auto &l : *c.lines) {
      const std::string line = l + "\r";
      HighlightRuns a, b;
      openA = separate->Highlight(line, a, openA);
      openB = joined->Highlight(line, b, openB);
      EXPECT_EQ(Describe(a.Segments, line), Describe(b.Segments, line)) << line;
      EXPECT_EQ(a.Placeholders, b.Placeholders) << line;
      // openA and openB belong to different definitions, so they can only be compared by name;
      // openC comes from the same definition as openA and is compared by pointer.
      EXPECT_EQ(openA ? openA->Name() : "", openB ? openB->Name() : "") << line;

      std::vector<HighlightRun> marks;
      HighlightLineState state(line, compact, marks);
      // The same line is coloured a second time by the same definition, now through the line state
      // that writes compact runs into the reused storage.
      openC = separate->Highlight(state, openC);
      EXPECT_EQ(openA, openC) << line;
      EXPECT_EQ(marks, a.Placeholders) << line;
      // The count comes from the state, as the vector may still hold runs of a longer earlier
      // line. It is asserted because the loop below indexes the compact runs by the segments'
      // count.
      ASSERT_EQ(state.CompactCount(), a.Segments.size()) << line;
      for (size_t i = 0; i < a.Segments.size(); ++i) {
        const HighlightRun &r = a.Segments[i];
        const TextRun &t = compact[i];
        SCOPED_TRACE(line + " run " + std::to_string(i));
        EXPECT_EQ(int64_t(t.Offset), r.Offset);
        EXPECT_EQ(int64_t(t.Length), r.Length);
        EXPECT_EQ(int(t.Type), r.Type);
        EXPECT_EQ(t.TextColor, r.TextColor);
        // A compact run reports no background for a placeholder; that colour is held by its entry
        // in the placeholder marks, which were compared above.
        EXPECT_EQ(t.Background(), r.Type == kRunPlaceholder ? 0u : r.BackgroundColor);
        EXPECT_EQ(std::tuple(t.Bold, t.Italic, t.Underline),
                  std::tuple(r.Bold, r.Italic, r.Underline));
      }
    }
  }
}

// In a list searched as one alternation, an option that a pattern sets for the rest of its group
// ("(?i)") reaches the patterns after it, and only those: a scoped "(?i:...)", a class or an
// escaped bracket sets nothing for the rest.
TEST(HighlightDefinition, ListPatternsKeepTheOptionsTheyPassOn) {
  // Builds a definition with a single context holding the patterns as its list. It is case
  // sensitive, so a match in the other case can only come from an option inside a pattern.
  auto list = [](std::vector<std::string> patterns) {
    std::string xml = "<highlightDefinition><contexts caseSensitive=\"yes\">"
                      "<highlightContext name=\"L\" highlightColor=\"#FF\"><regExes>";
    for (const auto &p : patterns)
      xml += "<string>" + p + "</string>";
    return xml + "</regExes></highlightContext></contexts></highlightDefinition>";
  };
  struct Case {
    std::vector<std::string> patterns;
    std::string line, coloured; // the texts of the list's runs
  } cases[] = {
      {{"(?i)q", "b"}, "B b q Q", "B b q Q"}, {{"(?-i)(?i)q", "b"}, "B b", "B b"},
      {{"(?i:q)", "b"}, "B b Q", "b Q"},      {{"[(?i)]q", "b"}, "B b iq", "b iq"},
      {{"\\(?i\\)q", "b"}, "B b", "b"},       {{"(a(?i)c)", "b"}, "aC B b", "aC b"},
      {{"b", "(?i)q"}, "B b Q", "b Q"},
  };
  // In the first case "(?i)" stands unscoped in the first pattern, so the later "b" also matches
  // "B". With "(a(?i)c)" the option ends with the bracketed group: "aC" matches, but "B" does not.
  // In the last case "b" comes before the option and stays case sensitive.
  for (const Case &c : cases) {
    auto separate = Load(list(c.patterns)), joined = Load(list(c.patterns));
    ASSERT_TRUE(separate && joined) << c.patterns[0];
    joined->UseJoinedSearch(true);
    const std::string line = c.line + "\r";
    HighlightRuns a, b;
    separate->Highlight(line, a, nullptr);
    joined->Highlight(line, b, nullptr);
    SCOPED_TRACE(c.patterns[0] + " on " + c.line);
    EXPECT_EQ(Describe(a.Segments, line), Describe(b.Segments, line));
    std::string coloured;
    // Picks out the list's runs by their colour. Offsets count characters, which equal bytes here
    // because the lines are ASCII; substr would cut wrongly otherwise.
    for (const HighlightRun &r : a.Segments)
      if (r.TextColor == 0xFF)
        coloured += (coloured.empty() ? "" : " ") + line.substr(size_t(r.Offset), size_t(r.Length));
    EXPECT_EQ(coloured, c.coloured);
  }
}

// So many contexts, each starting with its own byte (control characters, digits and
// punctuation, which have no other case), that a line's bytes cannot be told apart by 64
// classes: every context is then searched, with the same runs as the joined search.
TEST(HighlightDefinition, ManyContextsWithTheirOwnFirstBytesColourAsTheJoinedSearch) {
  std::string xml = "<highlightDefinition><contexts caseSensitive=\"yes\">";
  std::string line;
  int k = 0;
  for (int c = 1; c < 127; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Of the 126 values, 52 letters and 4 blanks or line ends are skipped, which leaves 70
    // contexts. Whitespace has its own built-in context, so it is kept out of these.
    if (letter || c == '\t' || c == '\n' || c == '\r' || c == ' ')
      continue;
    // The byte is written as a two-digit hex escape, "+" as \x2B for example. Characters that mean
    // something to the expression or to XML, and control characters, thus never appear raw in the
    // definition.
    const char hex[] = {"0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15], 0};
    // Each context gets its own colour, so a run credited to the wrong context shows in the
    // comparison.
    xml += "<highlightContext name=\"c" + std::to_string(c) + "\" highlightColor=\"#" +
           std::to_string(100 + c) + "\"><entryRegEx>\\x" + hex +
           "+</entryRegEx></highlightContext>";
    // Repeats each byte one to three times and leaves out the blank after every fourth group, so
    // that some matches touch the next context's match directly.
    line += std::string(size_t(1 + k % 3), char(c)) + (k % 4 ? " " : "");
    ++k;
  }
  // Guards the test's purpose: with 64 contexts or fewer the bytes might fit the classes and the
  // fallback would not be reached.
  ASSERT_GT(k, 64);
  xml += "</contexts></highlightDefinition>";
  auto separate = Load(xml), joined = Load(xml);
  ASSERT_TRUE(separate && joined);
  ASSERT_EQ(separate->Contexts().size(), size_t(k));
  joined->UseJoinedSearch(true);
  // Besides the full line, one line touches just two of the contexts and one touches none.
  for (const std::string &l : {line + "\r", std::string("0 z 9\r"), std::string("zzz\r")}) {
    HighlightRuns a, b;
    separate->Highlight(l, a, nullptr);
    joined->Highlight(l, b, nullptr);
    EXPECT_EQ(Describe(a.Segments, l), Describe(b.Segments, l)) << l;
  }
}

// The definition's case sensitivity is that of its search for contexts, set at any time; an
// unknown context name reads as disabled and enables nothing; a missing symbol rule is ignored
// and an unusable one raises when symbols are looked for.
TEST(HighlightDefinition, CaseSensitivityUnknownNamesAndBadSymbolRules) {
  auto def = std::make_shared<HighlightDefinition>();
  auto c = std::make_shared<HighlightContext>(false, false);
  c->SetName("k");
  c->SetHighlightColor(0xFF);
  c->SetEntryRegEx("abc");
  def->addContext(c);
  // Returns the texts coloured by the context, joined without a separator, so two matches on "ABC
  // abc" read as "ABCabc".
  auto colouredText = [&](const std::string &text) {
    HighlightRuns runs;
    const std::string line = text + "\r";
    def->Highlight(line, runs, nullptr);
    std::string out;
    for (const HighlightRun &r : runs.Segments)
      if (r.TextColor == 0xFF)
        out += line.substr(size_t(r.Offset), size_t(r.Length));
    return out;
  };
  EXPECT_EQ(colouredText("ABC abc"), "ABCabc");
  // Set after a line has already been coloured, so the search built for the earlier call must not
  // be kept. Switching back below checks the other direction.
  def->SetCaseSensitive(true);
  EXPECT_EQ(colouredText("ABC abc"), "abc");
  def->SetCaseSensitive(false);
  EXPECT_EQ(colouredText("ABC abc"), "ABCabc");

  EXPECT_FALSE(def->ContextEnabled("nothing"));
  def->SetContextEnabled("nothing", false);
  EXPECT_TRUE(def->ContextEnabled("K")); // names are compared without regard to case
  EXPECT_EQ(colouredText("abc"), "abc");

  def->addSymbol(nullptr);
  EXPECT_EQ(def->ScanSymbols("abc"), nullptr);
  auto bad = std::make_shared<SymbolsDefinition>();
  bad->SetEntryRegex("(");
  // Adding the unusable rule must not raise, as this call stands outside EXPECT_THROW; the error
  // belongs to the scan.
  def->addSymbol(bad);
  EXPECT_THROW(def->ScanSymbols("abc"), platform::RegExException);
}

TEST(HighlightDefinition, KeywordsOfAllContextsSorted) {
  auto def = Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  // The whole vector is compared, so the order counts and a keyword listed twice would fail as
  // well.
  EXPECT_EQ(def->Keywords(), (std::vector<std::string>{"HACK", "TODO"}));
}

} // namespace
