/*
 * Covers reading, gathering, numbering, release dates and the form of "Changes" without any
 * window. Several tests compare whole JSON texts, which works because VersionJson keeps its keys
 * in insertion order. The reading tests go through Read and Gather as a pair, because Read leaves
 * the document's own "Versions" empty.
 */
#include "versions/VersionDocument.h"

#include <gtest/gtest.h>

#include "platform/core/Date.h"

namespace VD = VersionDocument;

namespace {

// Copies the rows but not the records: both lists point to the same objects, so Gather's changes
// to a record show in either.
std::vector<VD::Row> RowsOf(const VD::Parsed &p) {
  return p.Rows;
}

TEST(VersionDocumentGather, EmptyListsAreWrittenAsEmptyObjects) {
  VersionJson version = VersionJson::object();
  EXPECT_EQ(VD::Gather(version, {}), R"({"FileVersion":1,"SortDirection":0,"Versions":{}})");
  std::vector<VD::Row> rows = {{"1.0.0", VD::NewRecord("1.0.0")}};
  // The same document is gathered a second time: the existing keys are overwritten in place, so
  // their order does not change.
  EXPECT_EQ(VD::Gather(version, rows),
            R"({"FileVersion":1,"SortDirection":0,"Versions":[{"sReleaseDate":"Unreleased",)"
            R"("sVersion":"1.0.0","Changes":{}}]})");
}

// Extra keys at both levels, an old file version, a numeric version, a note with a line end and
// an emoji: read, then written back with 1 and 0, the keys kept, "2" as a string, on one line.
TEST(VersionDocumentRead, KeepsWhatItDoesNotKnowAndWritesItBack) {
  std::string text =
      "{\"Extra\":{\"a\":[1,2]},\"FileVersion\":7,\"SortDirection\":1,\"Versions\":[{\"sVersion\":"
      "2,"
      "\"Mine\":true,\"Changes\":[{\"sType\":\"Fixed\",\"sNote\":\"line\\nbreak \xF0\x9F\x98\x80\"}"
      "]}]}";
  VD::Parsed p = VD::Read(text);
  ASSERT_EQ(p.Rows.size(), 1u);
  // The file holds the number 2; the row has its text, and Gather writes that text back as a
  // string.
  EXPECT_EQ(p.Rows[0].Text, "2");
  std::string saved = VD::Gather(p.Version, RowsOf(p));
  // The note's line end is written as an escape, so the saved text stays on one line.
  EXPECT_EQ(saved.find('\n'), std::string::npos);
  EXPECT_NE(saved.find("line\\nbreak \xF0\x9F\x98\x80"), std::string::npos) << saved;
  VersionJson back = VersionJson::parse(saved);
  EXPECT_EQ(back["FileVersion"], 1);
  EXPECT_EQ(back["SortDirection"], 0);
  EXPECT_EQ(back["Extra"]["a"][1], 2);
  EXPECT_EQ(back["Versions"][0]["sVersion"], "2");
  EXPECT_EQ(back["Versions"][0]["Mine"], true);
}

TEST(VersionDocumentRead, RowsFollowTheArrayOrder) {
  VD::Parsed p = VD::Read(R"({"Versions":[{"sVersion":"a"},{"sVersion":"b"},{"sVersion":"c"}]})");
  ASSERT_EQ(p.Rows.size(), 3u);
  EXPECT_EQ(p.Rows[0].Text + p.Rows[1].Text + p.Rows[2].Text, "abc");
  EXPECT_TRUE(VD::Read(R"({"Versions":{}})").Rows.empty());
}

TEST(VersionDocumentRead, RefusesWhatIsNoDocument) {
  // The cases go from no JSON at all, through a wrong outer type and a wrong "Versions", to a bad
  // element after a good one. The last two hold numbers past the range of a double, which the
  // parser refuses.
  for (const char *text :
       {"", "not json", "3", "[]", R"({"FileVersion":1})", R"({"Versions":"x"})",
        R"({"Versions":{"a":1}})", R"({"Versions":[3]})", R"({"Versions":[{"sVersion":"1"},{}]})",
        R"({"SortDirection":1e400,"Versions":[]})", R"({"Versions":[{"sVersion":-1e999}]})"})
    EXPECT_THROW(VD::Read(text), VersionDocumentError) << text;
  // Nesting is bounded (the parser and the writer recurse), brackets inside texts do not count.
  auto nested = [](int depth) {
    // The outer object adds a level, so the text is depth + 1 levels deep.
    return R"({"Versions":[],"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  EXPECT_THROW(VD::Read(nested(60000)), VersionDocumentError);
  // 512 brackets and the object make 513 levels, one over the limit; the next line's 510 make 511
  // and pass.
  EXPECT_THROW(VD::Read(nested(VD::MaxDepth)), VersionDocumentError);
  EXPECT_NO_THROW(VD::Read(nested(VD::MaxDepth - 2)));
  // The 60000 brackets are inside a string and followed by an escaped quote, so the scan must
  // neither count them nor leave the string early. The depth found is 1.
  EXPECT_NO_THROW(VD::Read(R"({"Versions":[],"x":")" + std::string(60000, '[') + "\\\"\"}"));
}

// A record without "sVersion" (a row without a proper record) is left out of the document.
TEST(VersionDocumentGather, RowsWithoutAVersionKeyAreLeftOut) {
  auto bare = std::make_shared<VersionJson>(VersionJson::object());
  // Starts as null, which Gather turns into an object.
  VersionJson version;
  // One record without the key, one proper record and one null pointer; only the middle row may
  // reach the document.
  std::vector<VD::Row> rows = {{"x", bare}, {"1.1", VD::NewRecord("1.0")}, {"y", nullptr}};
  VersionJson back = VersionJson::parse(VD::Gather(version, rows));
  ASSERT_EQ(back["Versions"].size(), 1u);
  EXPECT_EQ(back["Versions"][0]["sVersion"], "1.1"); // the row's text wins
}

// A third field without leading digits counts as 0, so "beta" gives 1, and "2a" counts as 2 and
// gives 3. The two long numbers show the cap: one is already at the 64-bit maximum, the other
// beyond it, and both stay there.
TEST(VersionDocumentNumbering, NextVersionFromTheLastRow) {
  struct Case {
    const char *last;
    const char *next;
  } cases[] = {{"1.0.0", "1.0.1"},
               {"7", "7.0.1"},
               {"3.1", "3.1.1"},
               {"1.2.9", "1.2.10"},
               {"1.2.3.4", "1.2.4"},
               {"1.4.0", "1.4.1"},
               {"1.2.beta", "1.2.1"},
               {"1.2.2a", "1.2.3"},
               {"1.2.9223372036854775807", "1.2.9223372036854775807"},
               {"1.2.99999999999999999999", "1.2.9223372036854775807"},
               {"", "1.0.0"}};
  for (const Case &c : cases)
    EXPECT_EQ(VD::NextVersion(c.last), c.next) << c.last;
  // Without rows the text passed in is ignored.
  EXPECT_EQ(VD::NextVersion("5.0.0", false), "1.0.0");
}

TEST(VersionDocumentRelease, EnglishMonthDayAndYear) {
  EXPECT_EQ(VD::ReleaseText(platform::Date(2024, 1, 1, 12)), "January 1, 2024");
  EXPECT_EQ(VD::ReleaseText(platform::Date(2023, 3, 5, 12)), "March 5, 2023");
  EXPECT_EQ(VD::ReleaseText(platform::Date(12345, 12, 31, 12)), "December 31, 12345");
}

TEST(VersionDocumentChanges, NotesBecomeAnArrayOrAnEmptyObject) {
  EXPECT_EQ(VD::ChangesOf({}).dump(), "{}");
  // A note with empty text is still an entry; only an empty list of notes gives {}.
  EXPECT_EQ(VD::ChangesOf({{"New", ""}}).dump(), R"([{"sType":"New","sNote":""}])");
}

} // namespace
