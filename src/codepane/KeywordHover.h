#pragma once
// The word under the mouse in the code editor: a "#" colour code paints the corner swatch, and
// every word looks up its keyword help, which becomes the editor's tool tip. The help file is
// read once and again only when it changed, not on every mouse move.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/KeywordHelp.h"
#include "platform/core/Color.h"
#include "platform/io/FolderItem.h"

class QuendorSettings;

namespace KeywordHover {

// The reported word without apostrophes, angle brackets and double quotes.
std::string CleanWord(std::string_view word);
// The colour of a cleaned word holding "#": "#", six hex digits and an optional ";" (blanks
// around it ignored). Nothing for any other text, which paints no swatch.
std::optional<platform::Color> SwatchColor(std::string_view cleaned);
// The tool tip for an entry: usage, " - " and description; empty when both are blank.
std::string ToolTip(const KeywordHelpEntry &entry);

class HelpFile {
public:
  HelpFile();
  ~HelpFile();
  // The entry of the trimmed word in file; empty texts when the file or the entry is missing.
  KeywordHelpEntry Lookup(const platform::FolderItem &file, std::string_view word);
  // How often the file has been read (for the tests of the change-only reading).
  int Reads() const { return reads_; }

private:
  struct Stamp {
    std::string Path;
    double Modified = 0;
    int64_t Length = -1;
    bool operator==(const Stamp &) const = default;
  };
  std::optional<Stamp> stamp_;
  std::shared_ptr<QuendorSettings> entries_;
  int reads_ = 0;
};

} // namespace KeywordHover
