#pragma once
// A symbol found on a line: its trimmed text, where it starts (characters from the start of the
// scanned text) and the kind of rule that found it.
#include <cstdint>
#include <string>

class DocumentSymbol {
public:
  DocumentSymbol(std::string name, int64_t offset, std::string type)
      : Name(std::move(name)), Offset(offset), Type(std::move(type)) {}

  std::string Name;
  int64_t Offset = 0;
  std::string Type;
  // Where the name stands among the names of its line's table in the order they were first
  // found: the table is kept sorted by name, but a line's first symbol is the first one found.
  int64_t FoundOrder = 0;
};
