#pragma once
// The version-tracking document: one JSON object with "FileVersion", "SortDirection" and
// "Versions", each version a record with "sVersion", "sReleaseDate" and "Changes". Keys that a
// file brings beyond these stay in the objects and are written again. An empty "Versions" or
// "Changes" is written as {} and read like an empty array.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class Date;
}

using VersionJson = nlohmann::ordered_json;
// One version's object, shared by its row of the versions list and the document.
using VersionRecord = std::shared_ptr<VersionJson>;

// A file that is not a version-tracking document; what() is the reason.
class VersionDocumentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace VersionDocument {

// The change types offered for choice, in their order.
const std::vector<std::string> &ChangeTypes();

// One row of the versions list: the text it shows and its record.
struct Row {
  std::string Text;
  VersionRecord Record;
};

struct Parsed {
  VersionJson Version;
  std::vector<Row> Rows;
};

// The whole text read into a new document and its rows; VersionDocumentError when the text is
// not JSON, not an object, has no "Versions" that is an array or {}, or holds an element that is
// no object or has no "sVersion". Nothing is half-read: a failure gives no document. The
// versions move into the rows' records; the document's "Versions" is left empty until the next
// Gather.
// (Also when it is nested more than MaxDepth levels deep.)
constexpr int MaxDepth = 512;
Parsed Read(const std::string &text);

// Brings version up to date from the rows (a row's text becomes its "sVersion"; a record without
// "sVersion" is left out) and returns its compact JSON text.
std::string Gather(VersionJson &version, const std::vector<Row> &rows);

// A value as the list shows it: a string as it stands, null or a missing value as "", anything
// else in its JSON text form (the number 2 as "2").
std::string TextOf(const VersionJson &value);
// The text of key in object ("" when object is no object or lacks the key).
std::string TextAt(const VersionJson &object, const char *key);

// The version proposed after the last row's text: "1.0.0" without a row (or for an empty text);
// otherwise the first two fields and the third field's leading integer plus one, kept at the
// 64-bit limit.
std::string NextVersion(const std::string &lastRowText, bool hasRows = true);
// A third field's leading integer as the framework's Val reads it: blanks, a sign and digits;
// no leading number counts 0; held at the 64-bit limits.
int64_t LeadingInteger(const std::string &text);

// "March 5, 2023": the English month name, the day, a comma, the year.
std::string ReleaseText(const platform::Date &date);

// A new record as the add command makes it.
VersionRecord NewRecord(const std::string &versionText);
// The "Changes" of rows of (type, note) texts: {} when there are none.
VersionJson ChangesOf(const std::vector<std::pair<std::string, std::string>> &notes);

} // namespace VersionDocument
