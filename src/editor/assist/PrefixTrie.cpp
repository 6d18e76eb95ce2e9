#include "editor/assist/PrefixTrie.h"

#include <algorithm>
#include <numeric>

#include "platform/core/Text.h"

namespace {

char32_t Fold(char32_t c) {
  return c < 0x80 ? char32_t(c >= 'A' && c <= 'Z' ? c + 32 : c) : platform::LowercaseChar(c);
}

// How many leading characters a and b share, without regard to case.
size_t SharedLength(std::u32string_view a, std::u32string_view b) {
  size_t n = std::min(a.size(), b.size()), i = 0;
  while (i < n && (a[i] == b[i] || Fold(a[i]) == Fold(b[i])))
    ++i;
  return i;
}

} // namespace

PrefixTrieNode::PrefixTrieNode(std::u32string key, std::any data)
    : Data(std::move(data)), Key(platform::FromUtf32(key)), mCells(std::move(key)) {}

int PrefixTrieNode::bestSubNode(std::u32string_view key, size_t &shared) const {
  int best = -1;
  shared = 0;
  if (key.empty())
    return -1;
  char32_t first = Fold(key[0]);
  // Siblings never share a first character, so only one sub-node can share anything.
  for (size_t i = 0; i < mKeys.size(); ++i) {
    if (mKeys[i] != first)
      continue;
    size_t c = SharedLength(SubNodes[i]->mCells, key);
    if (c > shared) {
      shared = c;
      best = int(i);
    }
  }
  return best;
}

PrefixTrieNode *PrefixTrieNode::appendNewNode(std::u32string key, std::any data) {
  char32_t first = key.empty() ? 0 : Fold(key[0]);
  SubNodes.push_back(std::make_shared<PrefixTrieNode>(std::move(key), std::move(data)));
  mKeys.push_back(first);
  mSorted = false;
  return SubNodes.back().get();
}

PrefixTrieNode *PrefixTrieNode::addKey(std::u32string_view key, std::any data) {
  mListing.reset(); // every word added passes through here on its way down
  if (key.empty()) {
    // The word already stands as this split node's empty-run child: storing it here as well
    // would list it twice.
    if (mIntermediate) {
      for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == 0) {
          SubNodes[i]->Data = std::move(data);
          return SubNodes[i].get();
        }
    }
    Data = std::move(data);
    mIntermediate = false;
    return this;
  }
  size_t c = 0;
  int best = bestSubNode(key, c);
  if (best < 0)
    return appendNewNode(std::u32string(key), std::move(data));
  PrefixTrieNode &node = *SubNodes[size_t(best)];
  if (c == node.mCells.size())
    return node.addKey(key.substr(c), std::move(data));
  return node.splitNode(key, std::move(data), c);
}

PrefixTrieNode *PrefixTrieNode::splitNode(std::u32string_view key, std::any data, size_t split) {
  mListing.reset();
  std::u32string shared = mCells.substr(0, split);
  auto subNodes = std::move(SubNodes);
  auto keys = std::move(mKeys);
  SubNodes.clear();
  mKeys.clear();
  PrefixTrieNode *oldRest = appendNewNode(mCells.substr(split), std::move(Data));
  oldRest->SubNodes = std::move(subNodes);
  oldRest->mKeys = std::move(keys);
  oldRest->mIntermediate = mIntermediate;
  oldRest->KeyMembers = std::move(KeyMembers);
  KeyMembers.reset();
  PrefixTrieNode *newRest = appendNewNode(std::u32string(key.substr(split)), std::move(data));
  mCells = std::move(shared);
  Key = platform::FromUtf32(mCells);
  Data.reset();
  mIntermediate = true;
  return newRest;
}

PrefixTrieNode *PrefixTrieNode::findNode(std::u32string_view prefix, std::string &path) {
  PrefixTrieNode *node = this;
  // A loop rather than recursion: the path only grows on the way down.
  while (!prefix.empty()) {
    size_t c = 0;
    int best = node->bestSubNode(prefix, c);
    if (best < 0)
      return nullptr;
    PrefixTrieNode *next = node->SubNodes[size_t(best)].get();
    if (c < std::min(prefix.size(), next->mCells.size()))
      return nullptr; // the prefix leaves the tree inside that run
    path += node->Key;
    prefix.remove_prefix(c);
    node = next;
  }
  return node;
}

void PrefixTrieNode::sortSubNodes() {
  std::vector<size_t> order(SubNodes.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return mKeys[a] < mKeys[b]; });
  std::vector<std::shared_ptr<PrefixTrieNode>> nodes;
  std::vector<char32_t> keys;
  nodes.reserve(order.size());
  keys.reserve(order.size());
  for (size_t i : order) {
    nodes.push_back(std::move(SubNodes[i]));
    keys.push_back(mKeys[i]);
  }
  SubNodes = std::move(nodes);
  mKeys = std::move(keys);
  mSorted = true;
}

void PrefixTrieNode::subnodePaths(std::string &prefix, std::vector<std::string> &results) {
  if (!mSorted)
    sortSubNodes();
  size_t mark = prefix.size();
  prefix += Key;
  if (!mIntermediate && !prefix.empty())
    results.push_back(prefix);
  for (auto &sub : SubNodes)
    sub->subnodePaths(prefix, results);
  prefix.resize(mark);
}

PrefixTrie::PrefixTrie() : Root(std::make_shared<PrefixTrieNode>()) {}

PrefixTrieNode *PrefixTrie::addKey(const std::string &key, std::any data) {
  if (key.empty())
    return nullptr;
  size_t dot = key.find('.');
  if (dot == std::string::npos)
    return Root->addKey(platform::ToUtf32(key), std::move(data));
  std::string component = key.substr(0, dot);
  std::string path;
  PrefixTrieNode *node = Root->findNode(platform::ToUtf32(component), path);
  // Lookups find member trees only at a node whose whole word is the component, so a component
  // that ends inside a run is stored as a word of its own first.
  if (!node || !platform::EqualsCI(path + node->Key, component)) {
    Root->addKey(platform::ToUtf32(component), std::any());
    path.clear();
    node = Root->findNode(platform::ToUtf32(component), path);
  }
  if (!node->KeyMembers)
    node->KeyMembers = std::make_shared<PrefixTrie>();
  return node->KeyMembers->addKey(key.substr(dot + 1), std::move(data));
}

std::vector<std::string> PrefixTrie::wordsForPrefix(const std::string &prefix,
                                                    std::string &longestCommonPrefix) {
  std::vector<std::string> results;
  std::string path;
  size_t dot = prefix.find('.');
  if (dot != std::string::npos) {
    std::string component = prefix.substr(0, dot);
    PrefixTrieNode *node = Root->findNode(platform::ToUtf32(component), path);
    if (!node || !platform::EqualsCI(path + node->Key, component) || !node->KeyMembers)
      return results;
    return node->KeyMembers->wordsForPrefix(prefix.substr(dot + 1), longestCommonPrefix);
  }
  PrefixTrieNode *node = Root->findNode(platform::ToUtf32(prefix), path);
  if (!node)
    return results;
  longestCommonPrefix = path + node->Key;
  // Typing asks for the same short prefixes again and again; the tree only grows, and adding a
  // word drops the kept listings on its way down.
  if (const auto *kept = node->KeptListing())
    return *kept;
  // Listed a level at a time, each sub-node's words kept as well: a word added later drops the
  // listings on its way down only, so the next listing here takes the other sub-nodes' words as
  // they stand instead of walking their nodes again.
  node->sortSubNodesIfNeeded();
  path += node->Key;
  if (!node->intermediateNode() && !path.empty())
    results.push_back(path);
  size_t total = results.size();
  for (auto &sub : node->SubNodes) {
    if (!sub->KeptListing()) {
      std::vector<std::string> words;
      sub->subnodePaths(path, words);
      sub->KeepListing(std::move(words));
    }
    total += sub->KeptListing()->size();
  }
  results.reserve(total);
  for (auto &sub : node->SubNodes) {
    const auto &words = *sub->KeptListing();
    results.insert(results.end(), words.begin(), words.end());
  }
  // Not kept here as well: putting the sub-nodes' words together again costs what copying a
  // kept listing would, and keeping one would copy every word a second time on the first
  // lookup after each word added.
  return results;
}
