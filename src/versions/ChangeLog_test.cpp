/*
 * Checks ChangeLog::Export against golden files in testdata, then against inline texts for empty
 * and hand-edited documents. The golden comparisons walk AllFormats, so a format added to the
 * table also needs a golden file named after it. The fixed page head and close are pinned by
 * length and line ends.
 */
#include "versions/ChangeLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the carriage returns that the byte comparison depends on. A file that cannot
// be opened gives empty text.
std::string ReadTestData(const std::string &name) {
  std::ifstream in(std::string(ZS_SOURCE_DIR) + "/src/versions/testdata/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// File names carry no blank, so "Plain Text" becomes "PlainText"; the other names are used as they
// stand.
std::string GoldenName(ChangeLog::Formats f) {
  std::string name = ChangeLog::Info(f).Name;
  return name == "Plain Text" ? "PlainText" : name;
}

// The golden files were written from the formats' templates by hand, not by this code.
TEST(ChangeLogExport, EachFormatMatchesItsGoldenFileByteForByte) {
  VersionJson doc = VersionJson::parse(ReadTestData("fixture.version_tracking"));
  for (const auto &f : ChangeLog::AllFormats()) {
    std::string want = ReadTestData("fixture." + GoldenName(f.Format) + ".golden");
    // Catches a missing golden file, which would otherwise show only as a confusing text
    // difference.
    ASSERT_FALSE(want.empty()) << f.Name;
    EXPECT_EQ(ChangeLog::Export(f.Format, doc), want) << f.Name;
  }
}

TEST(ChangeLogExport, AnEmptyDocumentGivesEmptyTextButTheZOVeruvusPageFrame) {
  // An empty object, an empty array and a missing key must all count as no versions.
  for (const char *text : {R"({"Versions":{}})", R"({"Versions":[]})", R"({})"}) {
    VersionJson doc = VersionJson::parse(text);
    for (const auto &f : ChangeLog::AllFormats()) {
      std::string got = ChangeLog::Export(f.Format, doc);
      if (f.Format == ChangeLog::Formats::ZOVeruvus)
        EXPECT_EQ(got, ReadTestData("empty.ZOVeruvus.golden")) << text;
      else
        EXPECT_EQ(got, "") << f.Name << " " << text;
    }
  }
}

TEST(ChangeLogExport, ThePageFrameHasItsFixedLengthsAndLineEnds) {
  const std::string &head = ChangeLog::ZOVeruvusHead();
  EXPECT_EQ(head.size(), 621u);
  EXPECT_EQ(head.find('\n'), std::string::npos);
  EXPECT_EQ(std::count(head.begin(), head.end(), '\r'), 10);
  EXPECT_EQ(ChangeLog::ZOVeruvusClose().size(), 29u);
  EXPECT_EQ(ChangeLog::ZOVeruvusClose().substr(0, 2), "\r\n");
}

// Hand-edited records: missing keys show as empty texts, a "Changes" that is no list has no
// notes (MarkDown counts 0), a missing release date reads "Unreleased", numbers keep their text.
TEST(ChangeLogExport, HandEditedRecordsExportWhatTheyHold) {
  VersionJson doc = VersionJson::parse(
      R"({"Versions":[{"sVersion":2,"Changes":[{"sType":"ToDo"},{"sNote":"only a note"}]},
                      {"sVersion":"3.0","sReleaseDate":"May 1, 2024","Changes":"garbage"}]})");
  // Each change ends with an empty element and the version adds one more, hence the three line
  // ends after "only a note". The second version has no changes, so its heading is followed by a
  // single line end.
  EXPECT_EQ(ChangeLog::Export(ChangeLog::Formats::PlainText, doc),
            "2(Released: Unreleased)\nToDo:\n* \n\n:\n* only a note\n\n\n"
            "3.0(Released: May 1, 2024)\n");
  EXPECT_EQ(ChangeLog::Export(ChangeLog::Formats::MarkDown, doc),
            "# 2 Release Notes\n\n## 2\n\n* ToDo: \n* : only a note\n\n"
            "# 0 Release Notes\n\n## 3.0\n\n");
  EXPECT_EQ(
      ChangeLog::Export(ChangeLog::Formats::DokuWiki, VersionJson::parse(R"({"Versions":[{}]})")),
      "====  ====\n^ Type     ^ Change     ^\n");
}

} // namespace
