#pragma once
// One kind of document symbol: a type name and the pattern that finds it.
#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

class SymbolsDefinition {
public:
  const std::string &EntryRegex() const { return mRegex; }
  void SetEntryRegex(std::string_view pattern) { mRegex = pattern; }
  const std::string &Type() const { return mType; }
  void SetType(std::string_view type) { mType = type; }

  void loadFromXmlNode(const pugi::xml_node &element);
  void appendToXMLNode(pugi::xml_node &parent, int64_t level) const;
  static void IndentNode(pugi::xml_node &element, int64_t level, bool closing);

private:
  std::string mRegex;
  std::string mType;
};
