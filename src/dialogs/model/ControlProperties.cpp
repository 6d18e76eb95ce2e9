/*
 * Turns a control's property text into a list of properties, each choice with its allowed values.
 * ParseControlProperties cuts the text at the separators, walks the property lines and calls
 * ChoiceValues for each choice. Both sides are normalised to CR first, so one split works for
 * either kind of line end.
 */
#include "dialogs/model/ControlProperties.h"

#include "platform/core/Text.h"

namespace {

// Trimmed, with every line end turned into one CR.
std::string NormalisedPart(std::string_view part) {
  return platform::ReplaceLineEndings(platform::Trim(part), "\r");
}

} // namespace

std::vector<std::string> ChoiceValues(std::string_view optionsPart, std::string_view name) {
  const std::string part = NormalisedPart(optionsPart);
  const std::string opener = "<<<" + std::string(name);
  const std::vector<std::string> lines = platform::Split(part, "\r");
  size_t first = 0;
  // The whole trimmed line must match, so looking for "size" passes over a line "<<<sizeX".
  while (first < lines.size() && !platform::EqualsCI(platform::Trim(lines[first]), opener))
    ++first;
  if (first == lines.size())
    return {};
  std::string block;
  // Only a closer or a second opener of the same name ends the block. Left unclosed, it runs on to
  // the end and takes other names' openers as values.
  for (size_t i = first + 1; i < lines.size(); ++i) {
    if (platform::EqualsCI(platform::Trim(lines[i]), opener))
      break;
    // The closer may stand anywhere in a line, and text before it still counts: "y>>>z" adds "y".
    const size_t close = lines[i].find(">>>");
    if (close != std::string::npos) {
      block += lines[i].substr(0, close);
      break;
    }
    block += lines[i];
    block += '\r';
  }
  // Trimming the joined block drops the CR after its last line, which would otherwise be a
  // trailing separator. Blank lines and blanks further in survive.
  block = platform::Trim(block);
  if (block.empty())
    return {};
  return platform::Split(block, "\r");
}

std::vector<ControlProperty> ParseControlProperties(std::string_view text) {
  std::string_view propertyPart = text, optionsPart;
  // The separator is found anywhere, even inside a line, so a name or kind containing "---" ends
  // the property part there.
  const size_t cut = text.find("---");
  if (cut != std::string_view::npos) {
    propertyPart = text.substr(0, cut);
    optionsPart = text.substr(cut + 3);
    const size_t second = optionsPart.find("---");
    if (second != std::string_view::npos)
      optionsPart = optionsPart.substr(0, second);
  }
  std::vector<ControlProperty> properties;
  const std::string part = NormalisedPart(propertyPart);
  if (part.empty())
    return properties;
  for (const std::string &line : platform::Split(part, "\r")) {
    const size_t bar = line.find('|');
    ControlProperty p;
    // Without a bar the position is npos, and substr then takes the whole line as the name.
    p.Name = platform::Trim(std::string_view(line).substr(0, bar));
    if (p.Name.empty())
      continue;
    if (bar != std::string::npos) {
      std::string_view rest = std::string_view(line).substr(bar + 1);
      p.Kind = std::string(rest.substr(0, rest.find('|')));
    }
    p.IsChoice = platform::EqualsCI(p.Kind, "options");
    if (p.IsChoice)
      p.Values = ChoiceValues(optionsPart, p.Name);
    properties.push_back(std::move(p));
  }
  return properties;
}
