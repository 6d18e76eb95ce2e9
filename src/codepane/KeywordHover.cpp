/*
 * Turns a raw word from the editor into a swatch colour or a help text. CleanWord strips the
 * quoting first, and SwatchColor expects its result. HelpFile keeps the parsed help file together
 * with a stamp of path, date and length, and Lookup loads it again only when that stamp differs.
 */
#include "codepane/KeywordHover.h"

#include "app/QuendorSettings.h"
#include "platform/core/Text.h"

namespace KeywordHover {

std::string CleanWord(std::string_view word) {
  std::string out;
  for (char c : word)
    if (c != '\'' && c != '<' && c != '>' && c != '"')
      out += c;
  return out;
}

std::optional<platform::Color> SwatchColor(std::string_view cleaned) {
  std::string text(cleaned);
  const size_t hash = text.find('#');
  if (hash == std::string::npos)
    return std::nullopt;
  // Text before the "#" fails the length test below: "color:#FF0000" becomes "color:&cFF0000", 14
  // characters instead of 8.
  text.replace(hash, 1, "&c");
  const size_t semicolon = text.find(';');
  // Erased before trimming, so that a blank between the digits and the semicolon goes too.
  if (semicolon != std::string::npos)
    text.erase(semicolon, 1);
  text = platform::Trim(text);
  // A colour literal: "&c" and two hex digits each of red, green and blue.
  if (text.size() != 8 || text.compare(0, 2, "&c") != 0)
    return std::nullopt;
  for (size_t i = 2; i < 8; ++i)
    if (platform::HexDigitValue(text[i]) < 0)
      return std::nullopt;
  const uint64_t rgb = platform::ParseHex(text.substr(2));
  return platform::Color::RGB(static_cast<int>((rgb >> 16) & 0xFF),
                              static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

std::string ToolTip(const KeywordHelpEntry &entry) {
  if (platform::Trim(entry.Usage + "\n" + entry.Description).empty())
    return "";
  return entry.Usage + " - " + entry.Description;
}

HelpFile::HelpFile() = default;
HelpFile::~HelpFile() = default;

KeywordHelpEntry HelpFile::Lookup(const platform::FolderItem &file, std::string_view word) {
  if (file.IsEmpty() || !file.Exists() || file.IsFolder()) {
    // Forgetting both makes a file that comes back be read again, even with its old date and
    // length.
    stamp_.reset();
    entries_.reset();
    return {};
  }
  // Taken before loading, so a write during the load still differs from the stamp at the next
  // look-up.
  const Stamp now{file.NativePath(), file.ModificationDate().SecondsFrom1970(), file.Length()};
  if (!entries_ || !stamp_ || !(*stamp_ == now)) {
    auto entries = std::make_shared<QuendorSettings>(file);
    entries->Load();
    ++reads_;
    entries_ = std::move(entries);
    stamp_ = now;
  }
  const std::string section = platform::Trim(word);
  return {entries_->Get(section, "Usage", ""), entries_->Get(section, "Description", "")};
}

} // namespace KeywordHover
