/*
 * Checks the reading and writing of strings, controls and menu lines with literal input and no
 * files on disk. Tables of cases cover the parsers, where the odd inputs matter, and direct
 * comparisons cover the writers. Some checks feed written lines back into the reader, so a change
 * to one side that the other does not follow shows up as a lost or altered text.
 */
#include "localization/LocalizationFiles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(LocalizationFilesStrings, ReaderTable) {
  struct Case {
    const char *name;
    std::string file;
    Entries expected; // every entry of the map, in key order
  };
  // A doubled backslash in these literals is one backslash in the file text, so "\\n" is an escape
  // for the reader to undo, while "\n" is a real line end that splits entries.
  const Case cases[] = {
      {"plain entry",
       "ViewAlreadyExists=\"A view with the same name already exists.\"",
       {{"ViewAlreadyExists", "A view with the same name already exists."}}},
      {"blank between = and the quote gives the empty text", "Key = \"x\"", {{"Key", ""}}},
      {"key trimmed, text kept", "  Key  =\" padded \"", {{"Key", " padded "}}},
      {"line without = is a key with the empty text", "  NoEquals  ", {{"NoEquals", ""}}},
      {"duplicate key keeps the last, whatever its case",
       "A=\"1\"\nB=\"2\"\na=\"3\"",
       {{"A", "3"}, {"B", "2"}}},
      {"escapes in either case",
       "E=\"one\\ntwo\\tthree\\Nfour\\Tfive\"",
       {{"E", "one\ntwo\tthree\nfour\tfive"}}},
      {"inner quote kept up to the last quote", "Q=\"say \"hi\" now\"", {{"Q", "say \"hi\" now"}}},
      {"unclosed text runs to the line end", "U=\"abc", {{"U", "abc"}}},
      {"the first = followed by a quote starts the text", "K=v=\"t\"", {{"K", "t"}}},
      {"empty line inside the file is the empty key",
       "A=\"1\"\n\nB=\"2\"",
       {{"", ""}, {"A", "1"}, {"B", "2"}}},
      {"any line end; the whole text is trimmed",
       "\r\n A=\"1\"\r\nB=\"2\"\rC=\"3\"\n\n",
       {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
      {"empty file", "", {{"", ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto map = LocalizationFiles::ReadStrings(c.file);
    // Copying the map into a vector makes the comparison exact: it covers key order, the spelling
    // of a key and any extra entry. That is how the duplicate row shows that "A" keeps its
    // spelling while taking the text "3" from "a".
    Entries got(map.begin(), map.end());
    EXPECT_EQ(got, c.expected);
  }
  // The vector comparison cannot show how lookup treats case, so this asks for a key in another
  // case than the one read.
  auto map = LocalizationFiles::ReadStrings("ViewName=\"x\"");
  EXPECT_EQ(map.count("VIEWNAME"), 1u);
}

TEST(LocalizationFilesStrings, WrittenLinesReadBack) {
  // Whole-file lines escape line ends only; appended lines escape tabs too and end the line.
  EXPECT_EQ(LocalizationFiles::StringsLine("K", "a\r\nb\tc\rd"), "K=\"a\\nb\tc\\nd\"");
  EXPECT_EQ(LocalizationFiles::AppendedStringsLine("K", "a\tb\nc"), "K=\"a\\tb\\nc\"\n");

  // Holds a line end, a tab, inner quotes and a lone backslash. The backslash is followed by a
  // space, so it is no escape and must come back unchanged.
  const std::string text = "First line\nSecond\twith tab and \"quotes\" and a \\ backslash";
  // StringsLine adds no line end, so one is put between the entries here; AppendedStringsLine
  // brings its own. A comes back with a tab that was written raw, B with one that was escaped.
  auto map = LocalizationFiles::ReadStrings(LocalizationFiles::StringsLine("A", text) + "\n" +
                                            LocalizationFiles::AppendedStringsLine("B", text));
  EXPECT_EQ(map["A"], text);
  EXPECT_EQ(map["B"], text);
}

TEST(LocalizationFilesControls, ReferencesAndIndexes) {
  struct Case {
    const char *reference;
    const char *name;
    bool hasIndex;
    int index;
  };
  // The rows cover cutting toward zero (1.9 gives 1, -1.5 gives -1), blanks, text that is no
  // number, a missing or nested parenthesis, an exponent, and a value above the int range that
  // stops at 2147483647.
  const Case cases[] = {
      {"cmdClose", "cmdClose", false, 0},
      {"TabPanel1(1)", "TabPanel1", true, 1},
      {"lst(1.9)", "lst", true, 1},
      {"lst( 2 )", "lst", true, 2},
      {"lst(x)", "lst", true, 0},
      {"lst()", "lst", true, 0},
      {"lst(-1.5)", "lst", true, -1},
      {"lst(3", "lst", true, 3},
      {"lst(4(5))", "lst", true, 4},
      {"lst(1e1)", "lst", true, 10},
      {"lst(99999999999)", "lst", true, 2147483647},
      {"(2)", "", true, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reference);
    std::string name;
    bool hasIndex = false;
    // No row expects -7, so an index that ParseReference failed to set cannot pass by chance.
    int index = -7;
    LocalizationFiles::ParseReference(c.reference, name, hasIndex, index);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(hasIndex, c.hasIndex);
    if (c.hasIndex) {
      EXPECT_EQ(index, c.index);
    }
  }
  EXPECT_EQ(LocalizationFiles::ControlsLine(false, LocalizationFiles::IndexedReference("tp", 1),
                                            "Cordova Events"),
            "Localize(\"tp(1)\", \"Cordova Events\")");
  EXPECT_EQ(LocalizationFiles::ControlsLine(true, "cmdRun", "Run"), "Tooltip(\"cmdRun\", \"Run\")");
}

TEST(LocalizationFilesControls, EscapesRoundTrip) {
  EXPECT_EQ(LocalizationFiles::EscapeLineEnds("a\r\nb\rc\nd\te"), "a\\nb\\nc\\nd\te");
  // Same order as AppendedStringsLine: tabs first, then line ends, with CR LF becoming a single
  // escape.
  EXPECT_EQ(LocalizationFiles::EscapeLineEnds(LocalizationFiles::EscapeTabs("a\tb\r\n")),
            "a\\tb\\n");
  EXPECT_EQ(LocalizationFiles::UnescapeTabs(LocalizationFiles::UnescapeLineEnds("a\\tb\\Nc\\T")),
            "a\tb\nc\t");
  EXPECT_TRUE(LocalizationFiles::IsBlank(" \t\r\n"));
  EXPECT_FALSE(LocalizationFiles::IsBlank(" x "));
}

TEST(LocalizationFilesMenu, LinesSplitAtTheArrow) {
  struct Case {
    const char *line;
    bool ok;
    const char *name;
    const char *caption;
  };
  // A second arrow ends the caption, so "X=>a=>b" gives "a". An empty name or caption still counts
  // as a parsed line; only a missing arrow gives false.
  const Case cases[] = {
      {"FileMenu=>&File", true, "FileMenu", "&File"},
      {"EditSeparator1=>-", true, "EditSeparator1", "-"},
      {"X=>a=>b", true, "X", "a"},
      {"=>Untitled", true, "", "Untitled"},
      {"Empty=>", true, "Empty", ""},
      {"no arrow", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::string name, caption;
    ASSERT_EQ(LocalizationFiles::ParseMenuLine(c.line, name, caption), c.ok);
    // A line without an arrow leaves name and caption as they were, so they are compared only
    // after a successful split.
    if (c.ok) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(caption, c.caption);
    }
  }
  EXPECT_EQ(LocalizationFiles::MenuLine("FileMenu", "&File"), "FileMenu=>&File");
}
