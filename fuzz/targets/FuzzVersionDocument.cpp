// The version-tracking reader: any text is either refused with VersionDocumentError or read, and
// what is read is written, read and written again to the same text.
#include "FuzzTarget.h"

#include "versions/VersionDocument.h"

ZS_FUZZ_TARGET(VersionDocument) {
  const std::string text(fuzzing::Bytes(data, size));
  VersionDocument::Parsed parsed;
  try {
    parsed = VersionDocument::Read(text);
  } catch (const VersionDocumentError &) {
    return;
  }
  const std::string written = VersionDocument::Gather(parsed.Version, parsed.Rows);
  VersionDocument::Parsed again;
  try {
    again = VersionDocument::Read(written);
  } catch (const VersionDocumentError &) {
    fuzzing::Fail("what was written reads back");
  }
  fuzzing::Check(again.Rows.size() == parsed.Rows.size(), "every version comes back");
  fuzzing::Check(VersionDocument::Gather(again.Version, again.Rows) == written,
                 "a second round writes the same text");
}
