#pragma once
// The record in which an editor's owner answers its request for completions.
#include <string>
#include <vector>

struct AutocompleteOptions {
  // Set by the editor: the part of Prefix after its last "." (what was typed of the option).
  std::string CurrentPathComponent;
  // Set by the owner: the text every option begins with (member part only for a dotted prefix).
  std::string LongestCommonPrefix;
  // Set by the owner: the completions in the tree's order; empty counts as none.
  std::vector<std::string> Options;
  // The word asked for.
  std::string Prefix;
};
