/*
 * Checks the parser's results against tables of input text and expected rows. Rows copies each
 * parsed property into a local Row, which can be compared and printed, and the first test runs
 * every case through it. The second test calls ChoiceValues directly, for details of a single
 * block.
 */
#include "dialogs/model/ControlProperties.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  std::string name, kind;
  bool choice;
  std::vector<std::string> values;
};

std::vector<Row> Rows(const std::string &text) {
  std::vector<Row> out;
  for (const auto &p : ParseControlProperties(text))
    out.push_back({p.Name, p.Kind, p.IsChoice, p.Values});
  return out;
}

// Declared in Row's own namespace so that comparing two vectors of Row finds it by
// argument-dependent lookup.
bool operator==(const Row &a, const Row &b) {
  return a.name == b.name && a.kind == b.kind && a.choice == b.choice && a.values == b.values;
}
// GoogleTest calls this to show rows when a comparison fails, in place of a dump of bytes.
void PrintTo(const Row &r, std::ostream *os) {
  *os << "{" << r.name << "|" << r.kind << (r.choice ? " choice" : "") << " [";
  for (const auto &v : r.values)
    *os << v << ";";
  *os << "]}";
}

struct Case {
  const char *what;
  std::string text;
  std::vector<Row> rows;
};

TEST(ControlProperties, ParsesRowsKindsAndValues) {
  // The expected rows also pin down the less obvious results. "a| options" keeps its leading blank
  // and is no choice, although a block for it exists. Without a separator, the lines "<<<a", "1"
  // and ">>>" become properties with empty kinds.
  const std::vector<Case> cases = {
      {"values in block order, any line ends, third piece ignored",
       "  size|options\r\nlabel|text\r\n---\r<<<size\nsmall\r\nlarge\n>>>\n---\n<<<label\nx\n>>>",
       {{"size", "options", true, {"small", "large"}}, {"label", "text", false, {}}}},
      {"blank lines and blanks around the name give no nameless rows",
       "\n\n a |options\n\n   \n|options\nb\n---\n<<<a\n1\n>>>",
       {{"a", "options", true, {"1"}}, {"b", "", false, {}}}},
      {"the kind is untrimmed, its case does not matter",
       "a| options\nb|OPTIONS\n---\n<<<a\n1\n>>>\n<<<B\n2\n>>>",
       {{"a", " options", false, {}}, {"b", "OPTIONS", true, {"2"}}}},
      {"duplicates stay two rows", "a|x\na|y", {{"a", "x", false, {}}, {"a", "y", false, {}}}},
      {"a longer name's block standing first is not taken",
       "size|options\n---\n<<<sizeX\nbig\n>>>\n<<<size\nsmall\n>>>",
       {{"size", "options", true, {"small"}}}},
      {"no block, an empty block, no separator at all",
       "a|options\nb|options\n---\n<<<b\n  \n>>>",
       {{"a", "options", true, {}}, {"b", "options", true, {}}}},
      {"without --- the options are empty",
       "a|options\n<<<a\n1\n>>>",
       {{"a", "options", true, {}},
        {"<<<a", "", false, {}},
        {"1", "", false, {}},
        {">>>", "", false, {}}}},
      {"a block ends at the next opening of the same name",
       "a|options\n---\n<<<a\n1\n<<<a\n2\n>>>",
       {{"a", "options", true, {"1"}}}},
      {"an empty text gives no rows", "", {}},
      {"only blanks and a separator give no rows", " \n\t---\n<<<a\n1\n>>>", {}},
  };
  // The case's description goes into the failure message, and the loop carries on to the remaining
  // cases.
  for (const Case &c : cases)
    EXPECT_EQ(Rows(c.text), c.rows) << c.what;
}

TEST(ControlProperties, ChoiceValuesKeepInnerBlankLinesAndStopAtTheCloser) {
  // The block is joined as " x ", an empty line and "y". Trimming the whole removes only the blank
  // before "x", so "x " keeps its own and the empty value stays. The "z" after the closer is
  // dropped.
  EXPECT_EQ(ChoiceValues("<<<a\r\n x \r\n\r\ny>>>z\r\n>>>", "A"),
            (std::vector<std::string>{"x ", "", "y"}));
  EXPECT_TRUE(ChoiceValues("<<<ab\n1\n>>>", "a").empty());
}

} // namespace
