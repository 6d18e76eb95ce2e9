#pragma once
// The minifier's patterns run through PCRE2 (the platform's RegEx): every match deleted in one
// forward pass. Tests hold VZMinifier's scanners to it, and the bench times it beside them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/RegEx.h"

// Returns false where the engine gave up (its match limit), when `out` is not the pattern's result.
inline bool MinifyByPattern(std::string_view pattern, std::string_view text, std::string &out) {
  platform::RegEx re(pattern);
  re.SetMatchLimit(UINT32_MAX);
  out.clear();
  size_t kept = 0;
  for (bool found = re.Search(text, 0); found; found = re.SearchNext()) {
    out.append(text.substr(kept, re.MatchStart() - kept));
    kept = re.MatchEnd();
  }
  out.append(text.substr(kept));
  return !re.LastSearchHitLimit();
}
