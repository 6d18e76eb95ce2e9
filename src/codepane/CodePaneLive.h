#pragma once
// The code pane's live work after each text change: the markup prepared for the emulator (white
// space minified, assets inlined, placeholders filled), the script that patches the emulator's
// page with it, and the editor's autocomplete words.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PrefixTrie;

namespace CodePaneLive {

struct Asset {
  std::string Name, Bytes;
};

// What replaces every reference "assets/" + name: a data address for pictures and PDFs, the
// asset's own text for anything else.
std::string InlineAsset(const Asset &asset);
// The placeholders ("<!--AppName-->", "<!-- AppName -->", the version and the two platform
// forcers) filled in, without regard to case.
std::string FillPlaceholders(std::string_view markup, std::string_view appName,
                             std::string_view appVersion);
// The markup the emulator shows: minified, assets inlined in list order, placeholders filled.
std::string PreviewMarkup(std::string_view text, const std::vector<Asset> &assets,
                          std::string_view appName, std::string_view appVersion);
// The script that replaces the emulator page's body: the markup travels as a JSON string, so no
// character of it can end the literal.
std::string BodyScript(std::string_view markup);

// The built-in autocomplete vocabulary, comma-separated.
extern const std::string_view kBuiltinWords;
// The distinct words of all views' texts (split at the word separators), joined with ",".
std::string ViewWords(const std::vector<std::string> &viewTexts);
// A new word tree: the built-in words, the element ids, the function names and the view words,
// each entry trimmed and added once without regard to case.
std::shared_ptr<PrefixTrie> BuildWordTree(const std::vector<std::string> &elementIds,
                                          const std::vector<std::string> &functionNames,
                                          const std::string &viewWords);

} // namespace CodePaneLive
