#pragma once
// A toolbox control's ".props" text: the property part, one "name|kind" per line, then "---" and
// the options part, one block per choice property: a line "<<<name", one allowed value per line,
// and ">>>". Text after a second "---" is ignored.
#include <string>
#include <string_view>
#include <vector>

struct ControlProperty {
  std::string Name; // the line's text before its first "|", trimmed; never empty
  std::string Kind; // the text between the first and second "|", untrimmed
  // Kind is "options" (any case): Values are the allowed values of the property's block.
  bool IsChoice = false;
  std::vector<std::string> Values;
};

// One property per line that names one, in line order; blank and nameless lines give none, as a
// nameless property would stand for every "$" of the control's code.
std::vector<ControlProperty> ParseControlProperties(std::string_view text);

// The allowed values of name's block in an options part (already cut out, either line ends): the
// lines after the first line that is "<<<" and name (case and blanks around ignored) up to the next
// ">>>" or the next such line, trimmed as a whole. No block, or an empty one: no values.
std::vector<std::string> ChoiceValues(std::string_view optionsPart, std::string_view name);
