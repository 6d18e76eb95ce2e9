#pragma once
// The change logs made from a version-tracking document, in six formats. Each is a list of
// elements joined once with the native line end; nothing in a note is escaped (a note may hold
// mark-up on purpose).
#include <string>
#include <vector>

#include "versions/VersionDocument.h"

namespace ChangeLog {

enum class Formats { DokuWiki, HTML, MacUpdate, MarkDown, PlainText, ZOVeruvus };

struct FormatInfo {
  Formats Format;
  const char *Name;            // as the export dialog lists it
  const char *DefaultFileName; // proposed by the save dialog
  bool Html;                   // the save dialog offers text/html, else text/plain
};

// The six formats in the export dialog's order.
const std::vector<FormatInfo> &AllFormats();
const FormatInfo &Info(Formats format);

// The change log of the document's "Versions" (a missing or non-list value has no versions).
std::string Export(Formats format, const VersionJson &version);

// The page head and close of "ZOVeruvus" (carriage returns in the head, CR LF in the close).
const std::string &ZOVeruvusHead();
const std::string &ZOVeruvusClose();

} // namespace ChangeLog
