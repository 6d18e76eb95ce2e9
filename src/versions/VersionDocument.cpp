/*
 * Reads and writes the version-tracking document and holds the rules for its texts and version
 * numbers. Read checks the text, then moves each version's object out of the document into a
 * shared record held by a row. Gather goes the other way: it puts each row's text into its record
 * and rebuilds "Versions" from the rows. Between the two the rows hold the versions, so the
 * document must go through Gather before it is written or exported.
 */
#include "versions/VersionDocument.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/core/Date.h"
#include "platform/core/Text.h"

namespace VersionDocument {

const std::vector<std::string> &ChangeTypes() {
  static const std::vector<std::string> types = {"New",     "Fixed",      "Updated", "Changed",
                                                 "Removed", "Deprecated", "Note"};
  return types;
}

namespace {

// An empty container is written as {} and read like an empty array.
bool IsEmptyContainer(const VersionJson &v) {
  return (v.is_object() || v.is_array()) && v.empty();
}

// The deepest nesting of arrays and objects in a JSON text, brackets inside strings left out.
int NestingDepth(const std::string &text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

} // namespace

Parsed Read(const std::string &text) {
  Parsed out;
  // Reading, writing and freeing a document all recurse once per level: a file nested without
  // bound would end the studio.
  if (NestingDepth(text) > MaxDepth)
    throw VersionDocumentError("It is nested more than " + std::to_string(MaxDepth) +
                               " levels deep.");
  try {
    out.Version = VersionJson::parse(text);
  } catch (const nlohmann::json::exception &e) {
    // Not JSON, or a number past the range of a double.
    throw VersionDocumentError(text.empty()
                                   ? std::string("The file is empty.")
                                   : std::string("It is no JSON text (") + e.what() + ").");
  }
  if (!out.Version.is_object())
    throw VersionDocumentError("Its JSON text is no object.");
  auto versions = out.Version.find("Versions");
  if (versions == out.Version.end())
    throw VersionDocumentError("It has no \"Versions\".");
  // There is nothing to move, so the rows stay empty and "Versions" stays as it was read.
  if (IsEmptyContainer(*versions))
    return out;
  if (!versions->is_array())
    throw VersionDocumentError("Its \"Versions\" is no list.");
  out.Rows.reserve(versions->size());
  // Messages count versions from 1. An error at a later element discards the rows already built,
  // because out is local.
  for (size_t i = 0; i < versions->size(); ++i) {
    VersionJson &element = (*versions)[i];
    if (!element.is_object())
      throw VersionDocumentError("Version " + std::to_string(i + 1) + " is no object.");
    auto name = element.find("sVersion");
    if (name == element.end())
      throw VersionDocumentError("Version " + std::to_string(i + 1) + " has no \"sVersion\".");
    // The braces evaluate their parts from left to right, so the name's text is taken before the
    // move empties the element it lives in.
    out.Rows.push_back({TextOf(*name), std::make_shared<VersionJson>(std::move(element))});
  }
  // The records now live in the rows; the next gathering writes "Versions" from them.
  *versions = VersionJson::object();
  return out;
}

std::string Gather(VersionJson &version, const std::vector<Row> &rows) {
  // A null or otherwise unsuitable value is replaced, so a default-made VersionJson can be passed
  // in.
  if (!version.is_object())
    version = VersionJson::object();
  version["FileVersion"] = 1;
  version["SortDirection"] = 0;
  // Starts as {} and becomes an array at the first record kept, so it is still {} when there are
  // no rows or all are skipped.
  VersionJson list = VersionJson::object();
  for (const Row &row : rows) {
    if (!row.Record || !row.Record->is_object() || !row.Record->contains("sVersion"))
      continue;
    (*row.Record)["sVersion"] = row.Text;
    if (!list.is_array())
      list = VersionJson::array();
    // A copy goes into the document and the row keeps its own record, so the same rows can be
    // gathered again after further edits.
    list.push_back(*row.Record);
  }
  version["Versions"] = std::move(list);
  return version.dump();
}

std::string TextOf(const VersionJson &value) {
  if (value.is_string())
    return value.get<std::string>();
  if (value.is_null())
    return {};
  return value.dump();
}

std::string TextAt(const VersionJson &object, const char *key) {
  if (!object.is_object())
    return {};
  auto it = object.find(key);
  return it == object.end() ? std::string() : TextOf(*it);
}

int64_t LeadingInteger(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  bool capped = false;
  // The cast matters because isdigit is undefined for negative char values, which bytes above 127
  // can be.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    int digit = text[i] - '0';
    // Tests for overflow before multiplying. With 922337203685477580 so far, a 7 still fits and
    // gives the maximum, while an 8 is over and caps the result.
    if (value > (max - digit) / 10)
      capped = true;
    else if (!capped)
      value = value * 10 + digit;
  }
  // The most negative value also arrives here, since its digits exceed the positive maximum by
  // one, and it comes out exact.
  if (capped)
    return negative ? std::numeric_limits<int64_t>::min() : max;
  return negative ? -value : value;
}

std::string NextVersion(const std::string &lastRowText, bool hasRows) {
  // An empty last row has no field to number from: it counts as no row.
  if (!hasRows || lastRowText.empty())
    return "1.0.0";
  std::vector<std::string> fields = platform::Split(lastRowText, ".");
  while (fields.size() < 3)
    fields.push_back("0");
  int64_t third = LeadingInteger(fields[2]);
  // At the limit the number stays as it is, because adding one would overflow.
  if (third < std::numeric_limits<int64_t>::max())
    ++third;
  return fields[0] + "." + fields[1] + "." + std::to_string(third);
}

std::string ReleaseText(const platform::Date &date) {
  static const char *const months[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  // Months count from 1 and the table from 0; a month outside 1 to 12 would read past the table.
  return std::string(months[date.Month() - 1]) + " " + std::to_string(date.Day()) + ", " +
         std::to_string(date.Year());
}

VersionRecord NewRecord(const std::string &versionText) {
  // The JSON type keeps keys in insertion order, so this order is also the one written to the
  // file.
  auto record = std::make_shared<VersionJson>(VersionJson::object());
  (*record)["sReleaseDate"] = "Unreleased";
  (*record)["sVersion"] = versionText;
  (*record)["Changes"] = VersionJson::object();
  return record;
}

VersionJson ChangesOf(const std::vector<std::pair<std::string, std::string>> &notes) {
  VersionJson changes = VersionJson::object();
  for (const auto &[type, note] : notes) {
    // Switches from {} to an array at the first note, the same form that Gather gives to
    // "Versions".
    if (!changes.is_array())
      changes = VersionJson::array();
    VersionJson change = VersionJson::object();
    change["sType"] = type;
    change["sNote"] = note;
    changes.push_back(std::move(change));
  }
  return changes;
}

} // namespace VersionDocument
