/*
 * Keeps the loader's shared hook table and timing callback, and prepares two step inputs.
 */
#include "chrome/SplashLoader.h"

#include <set>

#include "editor/assist/PrefixTrie.h"
#include "platform/core/Text.h"

namespace SplashLoader {

std::function<void(int, double)> StepTimed;

Hooks &Steps() {
  static Hooks hooks;
  return hooks;
}

// The first spelling wins: "getUTCDate(,GETUTCDATE(" adds only "getUTCDate(".
std::shared_ptr<PrefixTrie> MakeAutoComplete(std::string_view wordList) {
  auto trie = std::make_shared<PrefixTrie>();
  std::set<std::string> seen;
  for (const std::string &entry : platform::Split(wordList, ",")) {
    std::string word = platform::Trim(entry);
    if (word.empty() || !seen.insert(platform::Lowercase(word)).second)
      continue;
    trie->addKey(word);
  }
  return trie;
}

std::string InteractiveShellPath(std::string_view path) {
  std::string result(path);
  // An empty path gets no colon, since an empty PATH element means the current directory.
  if (!result.empty())
    result += ':';
  return result + "/usr/local/bin";
}

} // namespace SplashLoader
