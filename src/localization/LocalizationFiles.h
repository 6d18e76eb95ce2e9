#pragma once

// The text forms of the three localisation files, kept apart from the window so they can be read,
// written and checked without a display.

#include "platform/core/Text.h"

#include <string>
#include <vector>

struct LocalizationFiles {
  // The platform's line end, used between lines of every file written.
  static constexpr const char *LineEnd = "\n";

  // Any line end (LF, CR LF, CR) made the platform's one.
  static std::string NormalizeLineEnds(const std::string &text);
  // Splits at any kind of line end; an empty text gives one empty line.
  static std::vector<std::string> SplitLines(const std::string &text);

  // Writing escapes: every line end as "\n", every tab as "\t".
  static std::string EscapeLineEnds(const std::string &text);
  static std::string EscapeTabs(const std::string &text);
  // Reading escapes; the letter after the backslash matches in either case.
  static std::string UnescapeLineEnds(const std::string &text);
  static std::string UnescapeTabs(const std::string &text);

  // A strings file read into a map: one entry per line, the last line of a key wins.
  static platform::CIMap<std::string> ReadStrings(const std::string &fileText);
  // The line of one entry in a whole strings file (line ends escaped).
  static std::string StringsLine(const std::string &key, const std::string &text);
  // The line appended for a missing key (tabs, then line ends escaped), with its line end.
  static std::string AppendedStringsLine(const std::string &key, const std::string &text);

  // One line of a controls file: `Localize("ref", "text")` or `Tooltip("ref", "text")`.
  static std::string ControlsLine(bool toolTip, const std::string &reference,
                                  const std::string &text);
  static std::string IndexedReference(const std::string &name, int index);

  // Splits a control reference "name" or "name(index)". A reference holding "(" has an index,
  // whatever its index text holds: the number at the start of the trimmed index text, cut toward
  // zero, or 0 when it starts with none.
  static void ParseReference(const std::string &reference, std::string &name, bool &hasIndex,
                             int &index);

  // True when the text is empty once trimmed.
  static bool IsBlank(const std::string &text);

  // One menu file line: name, "=>", caption (no escapes).
  static std::string MenuLine(const std::string &name, const std::string &caption);
  // Splits a menu line at "=>": the name before the first, the caption up to the next (or the
  // end). A line without "=>" has no caption and is skipped by the caller.
  static bool ParseMenuLine(const std::string &line, std::string &name, std::string &caption);
};
