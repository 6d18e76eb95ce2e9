/*
 * Builds the property rows of one element and computes the text edit that writes a changed value
 * back. Attributes come from the first tag's text and definition lines from a control's
 * definition; both go through AddtoProperties, which merges them by name into Rows.
 * AlteredPropertyIDX links the steps: AddDefinition reads it straight after each AddtoProperties
 * call to reach the row just touched. AttributeEdit uses none of this state; it scans the text
 * itself and returns a replacement for the caller to apply.
 */
#include "views/ElementProperties.h"

#include "platform/core/Text.h"
#include "views/CodeModel.h"

using namespace platform;

namespace {

// Trims first, so blank lines at either end leave no empty entries, then reduces the line endings
// to the CR that AddDefinition splits on.
std::string CRLines(std::string_view s) {
  return ReplaceLineEndings(Trim(s), "\r");
}

// A name ends at a blank, a quote, "<", ">", "/" or "="; "-" counts as part of it, which keeps
// "id=" from matching inside "data-id=".
bool IsNameChar(char c) {
  return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' ||
           c == '>' || c == '/' || c == '=');
}

} // namespace

void ElementProperties::AddtoProperties(const std::string &name, const std::string &value) {
  for (size_t i = 0; i < Rows.size(); ++i) {
    if (!EqualsCI(Rows[i].Name, name))
      continue;
    // Set even when the value is blank and the row stays as it was, because AddDefinition passes
    // "" and then uses this index.
    AlteredPropertyIDX = static_cast<int>(i);
    if (!Trim(value).empty())
      Rows[i].Value = value;
    return;
  }
  Rows.push_back({name, value, false, {}});
  AlteredPropertyIDX = static_cast<int>(Rows.size()) - 1;
}

std::vector<std::pair<std::string, std::string>>
ElementProperties::AttributePairs(std::string_view tag) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> runs = CodeModel::GetPatternsArray(tag, CodeModel::kAttributeRunPattern);
  if (runs.empty())
    return pairs;
  // The split ignores quotes, so a value with a blank breaks apart: class="a b" gives the chunk
  // class="a, whose two-character raw value becomes empty, and b", which has no "=" and is
  // dropped.
  for (const std::string &chunk : Split(runs.front(), " ")) {
    size_t eq = chunk.find('=');
    if (eq == std::string::npos)
      continue;
    // The value stops at a second "=": href="page.html?a=1" leaves "page.html?a with its opening
    // quote, and dropping the first and last characters shows page.html?.
    size_t next = chunk.find('=', eq + 1);
    std::string raw =
        chunk.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    // The value without its first and last character: its quotes, when it has them.
    std::string value =
        CodePointCount(raw) < 3 ? std::string() : MidChars(raw, 1, CodePointCount(raw) - 2);
    pairs.emplace_back(chunk.substr(0, eq), std::move(value));
  }
  return pairs;
}

void ElementProperties::AddAttributes(const std::vector<std::string> &tags) {
  if (tags.empty())
    return;
  for (auto &[name, value] : AttributePairs(tags.front()))
    AddtoProperties(name, value);
}

void ElementProperties::AddDefinition(std::string_view definition) {
  if (definition.empty())
    return;
  // Part 0 holds the declarations and part 1 the value blocks; text after a second "---" is not
  // read.
  std::vector<std::string> parts = Split(definition, "---");
  std::string declared = CRLines(parts[0]);
  std::string blocks = parts.size() > 1 ? CRLines(parts[1]) : std::string();
  if (declared.empty())
    return;
  for (const std::string &line : Split(declared, "\r")) {
    size_t bar = line.find('|');
    std::string name = Trim(line.substr(0, bar));
    std::string kind;
    if (bar != std::string::npos) {
      size_t bar2 = line.find('|', bar + 1);
      kind = line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
    }
    std::string allowed;
    std::string opener = "<<<" + name;
    size_t at = blocks.find(opener);
    if (at != std::string::npos) {
      size_t from = at + opener.size();
      // The block runs to the next opener of the same name or the end of the blocks, and is then
      // cut at its first ">>>", if there is one.
      size_t nextBlock = blocks.find(opener, from);
      std::string_view block = std::string_view(blocks).substr(
          from, nextBlock == std::string::npos ? std::string::npos : nextBlock - from);
      block = block.substr(0, block.find(">>>"));
      allowed = CRLines(block);
    }
    // The blank value keeps what the tag already supplied; a name without a row gets an empty one.
    AddtoProperties(name, "");
    if (EqualsCI(kind, "options")) {
      Rows[AlteredPropertyIDX].Options = true;
      Rows[AlteredPropertyIDX].AllowedValues = allowed;
    }
  }
}

std::optional<ElementProperties::Edit> ElementProperties::AttributeEdit(std::string_view text,
                                                                        size_t tagStart,
                                                                        std::string_view name,
                                                                        std::string_view value) {
  // Testing for 0 first keeps tagStart - 1 from wrapping round, and the "<" before tagStart also
  // makes text[i - 1] valid in the attribute scan.
  if (tagStart == 0 || tagStart > text.size() || text[tagStart - 1] != '<' || name.empty())
    return std::nullopt;
  // The tag's end: its first ">" outside a quoted value.
  size_t tagEnd = std::string_view::npos;
  char quote = 0;
  for (size_t i = tagStart; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      tagEnd = i;
      break;
    } else if (c == '<') {
      // A "<" outside quotes means that this tag was never closed, so the edit is refused rather
      // than reaching into the next tag.
      break;
    }
  }
  if (tagEnd == std::string_view::npos)
    return std::nullopt;
  std::string written = std::string(name) + "=\"" + std::string(value) + "\"";

  // The attribute by its whole name, outside quoted values: "id=" inside "data-id=" or inside
  // title="id=x" is not the attribute id.
  std::string needle = std::string(name) + "=";
  size_t at = std::string_view::npos;
  quote = 0;
  for (size_t i = tagStart; i < tagEnd; ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (!IsNameChar(text[i - 1]) && i + needle.size() <= tagEnd &&
        EqualsCI(text.substr(i, needle.size()), needle)) {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos || at >= tagEnd) {
    size_t insertAt = tagEnd;
    // For a tag ending in "/>" the new attribute goes before the slash; Length 0 makes the edit a
    // pure insertion.
    if (insertAt > tagStart && text[insertAt - 1] == '/')
      --insertAt;
    return Edit{insertAt, 0, " " + written};
  }
  size_t valueStart = at + needle.size();
  size_t valueEnd = valueStart;
  if (valueStart < tagEnd && (text[valueStart] == '"' || text[valueStart] == '\'')) {
    size_t close = text.find(text[valueStart], valueStart + 1);
    valueEnd = (close == std::string_view::npos || close > tagEnd) ? tagEnd : close + 1;
  } else {
    // An unquoted value ends at a blank or at the slash of a closing "/>"; in size=5/> the value
    // is 5, while a slash further inside belongs to the value.
    while (valueEnd < tagEnd && text[valueEnd] != ' ' && text[valueEnd] != '\t' &&
           text[valueEnd] != '\r' && text[valueEnd] != '\n' &&
           !(text[valueEnd] == '/' && valueEnd + 1 == tagEnd))
      ++valueEnd;
  }
  // The range covers name and value: in <p title="id=x" id="a"> the attribute id starts at 16 and
  // is 6 bytes long. The name is rewritten in the caller's letter case.
  return Edit{at, valueEnd - at, written};
}
