#pragma once
// The word store behind autocomplete: a compressed prefix tree (each node holds a run of
// characters) that compares without regard to case and keeps the spelling that first made a
// run. A key "word.member" stores word in this tree and member in word's own member tree, one
// level per dot; lookups follow the same rule. Sub-nodes are sorted lazily, when first listed.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PrefixTrie;

class PrefixTrieNode {
public:
  // The value stored with the word that ends here; empty on intermediate nodes.
  std::any Data;
  // The node's run of characters, as first spelled.
  std::string Key;
  // The member tree of this node's word ("word.member" keys); made on first need.
  std::shared_ptr<PrefixTrie> KeyMembers;
  std::vector<std::shared_ptr<PrefixTrieNode>> SubNodes;

  PrefixTrieNode() = default;
  PrefixTrieNode(std::u32string key, std::any data);

  // key and prefix below are the node-relative rest, as cells.
  PrefixTrieNode *addKey(std::u32string_view key, std::any data);
  // The node at which the prefix runs out (it ends inside or at the end of that node's run), or
  // nullptr; path gets the words of the nodes above the result.
  PrefixTrieNode *findNode(std::u32string_view prefix, std::string &path);
  PrefixTrieNode *splitNode(std::u32string_view key, std::any data, size_t split);
  // Appends the words at and below this node, each spelled prefix + the runs down to it.
  void subnodePaths(std::string &prefix, std::vector<std::string> &results);

  bool intermediateNode() const { return mIntermediate; }
  void sortSubNodesIfNeeded() {
    if (!mSorted)
      sortSubNodes();
  }
  // The first character of each sub-node's run (0 for an empty run), lowercased.
  const std::vector<char32_t> &Keys() const { return mKeys; }
  // The words at and below this node as subnodePaths lists them from the node's parent word,
  // kept from the last listing that started here until a word is added through the node.
  const std::vector<std::string> *KeptListing() const { return mListing.get(); }
  void KeepListing(std::vector<std::string> words) {
    mListing = std::make_unique<std::vector<std::string>>(std::move(words));
  }

private:
  PrefixTrieNode *appendNewNode(std::u32string key, std::any data);
  // Index of the first sub-node sharing the most leading characters with key; -1 when none.
  int bestSubNode(std::u32string_view key, size_t &shared) const;
  void sortSubNodes();

  std::u32string mCells; // Key as characters
  std::unique_ptr<std::vector<std::string>> mListing;
  std::vector<char32_t> mKeys;
  bool mIntermediate = false;
  bool mSorted = false;
};

class PrefixTrie {
public:
  PrefixTrie();

  // The node of the stored word (of the member word for a dotted key); nullptr for an empty key
  // or an empty member part.
  PrefixTrieNode *addKey(const std::string &key, std::any data = {});
  // The stored words that begin with prefix, each once, in alphabetical order without regard to
  // case, each before its continuations. longestCommonPrefix gets the found node's word (for a
  // dotted prefix: of the member part) and is left as it was when nothing is found.
  std::vector<std::string> wordsForPrefix(const std::string &prefix,
                                          std::string &longestCommonPrefix);

  std::shared_ptr<PrefixTrieNode> Root;
};
