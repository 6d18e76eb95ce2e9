#pragma once
// The attribute editor's rows for the chosen element: the attributes of its tag as they stand in
// the text, then the properties that the toolbox control's definition declares; and the edit that
// writes a changed value back into the tag.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PropertyRow {
  std::string Name;
  std::string Value;
  bool Options = false;      // the value is picked from AllowedValues
  std::string AllowedValues; // one value per line, lines joined by CR
};

class ElementProperties {
public:
  std::vector<PropertyRow> Rows;
  // The row that the last AddtoProperties matched or appended (-1 before the first).
  int AlteredPropertyIDX = -1;

  // The row of that name (letter case ignored) takes a non-blank value; without one a row is added.
  void AddtoProperties(const std::string &name, const std::string &value);
  // The attribute rows of the first tag of tags.
  void AddAttributes(const std::vector<std::string> &tags);
  // The rows of a control definition: "name|kind" lines, "---", "<<<name" value blocks ">>>".
  void AddDefinition(std::string_view definition);

  // The attribute run's (name, value) pairs as the list shows them.
  static std::vector<std::pair<std::string, std::string>> AttributePairs(std::string_view tag);

  // Writing a value back: replace the attribute's whole text in the tag that starts just before
  // byte offset tagStart (the character after its "<") with name="value"; a tag that lacks the
  // attribute gets it before its end. nullopt when there is no such tag to write into.
  struct Edit {
    size_t Start = 0;  // byte offset of the replaced text
    size_t Length = 0; // bytes replaced
    std::string Text;  // what replaces them
  };
  static std::optional<Edit> AttributeEdit(std::string_view text, size_t tagStart,
                                           std::string_view name, std::string_view value);
};
