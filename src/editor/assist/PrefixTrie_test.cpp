/*
 * Adds keys to a trie and checks which words come back for a prefix, in which order and spelling,
 * and which common prefix is reported. Table rows run through one parameterized test, each with
 * its own trie: the keys go in first, in order, then the lookups run against the same trie. Two
 * separate tests cover what the rows cannot show: the shape and data of the nodes, and words added
 * between listings.
 */
#include "editor/assist/PrefixTrie.h"

#include <gtest/gtest.h>

#include "platform/core/Text.h"

namespace {

// One call of wordsForPrefix with the words and the common prefix it should give.
struct Lookup {
  std::string prefix;
  std::vector<std::string> words;
  std::string commonPrefix; // "<unchanged>": the argument keeps what the caller passed
};

// The order of keys matters: the first spelling of a run is the one that is listed.
struct TrieCase {
  const char *name;
  std::vector<std::string> keys;
  std::vector<Lookup> lookups;
};

const std::string kUnchanged = "<unchanged>";

// "Document" then "doctype" split after three characters into "Doc" with "ument" and "type"; "t"
// sorts before "u", and the kept run turns the second word into "Doctype". "Mat.x" after "Math"
// ends inside a run, so "Mat" is first stored as a word of its own and then gets the member tree.
const TrieCase kCases[] = {
    {"SplitOnTheSharedPart", {"abc", "abd"}, {{"a", {"abc", "abd"}, "ab"}}},
    {"FirstSpellingWinsAndSiblingsSortByTheirNextCharacter",
     {"Document", "doctype"},
     {{"DOC", {"Doctype", "Document"}, "Doc"}}},
    {"AWordDifferingOnlyInCaseIsOneWord", {"Date", "date"}, {{"d", {"Date"}, "Date"}}},
    {"AShorterWordEndsAtTheSplit", {"abc", "ab"}, {{"a", {"ab", "abc"}, "ab"}}},
    {"AWordAddedTwiceIsListedOnce", {"abc", "ab", "ab"}, {{"a", {"ab", "abc"}, "ab"}}},
    {"AWordAddedAgainAfterAWiderSplitIsListedOnce",
     {"abc", "abd", "ab", "ab"},
     {{"a", {"ab", "abc", "abd"}, "ab"}}},
    {"APrefixInsideOrPastTheOnlyWord",
     {"document"},
     {{"doc", {"document"}, "document"}, {"dox", {}, kUnchanged}, {"documents", {}, kUnchanged}}},
    {"WordsComeOutInOrderWithoutRegardToCase",
     {"delta", "Beta", "alpha"},
     {{"", {"alpha", "Beta", "delta"}, ""}}},
    {"DottedKeysFillTheWordsMemberTree",
     {"Math.abs(", "Math.acos(", "Max"},
     {{"Math.a", {"abs(", "acos("}, "a"},
      {"math.", {"abs(", "acos("}, ""},
      {"Mat.", {}, kUnchanged},
      {"M", {"Math", "Max"}, "Ma"}}},
    {"AMemberTreeMovesWithItsWordOnASplit",
     {"Math.abs(", "Max"},
     {{"Math.a", {"abs("}, "abs("}, {"Ma", {"Math", "Max"}, "Ma"}}},
    {"AKeyBeginningWithADotFillsTheRootsMemberTree",
     {".length", "len"},
     {{".le", {"length"}, "length"}, {"le", {"len"}, "len"}}},
    {"AMemberOfAComponentEndingInsideARun",
     {"Math", "Mat.x"},
     {{"Mat.", {"x"}, ""}, {"Mat.x", {"x"}, "x"}, {"Ma", {"Mat", "Math"}, "Mat"}}},
    {"MoreDotsMeanMoreLevels",
     {"a.b.c"},
     {{"a.b.", {"c"}, ""}, {"a.b.c", {"c"}, "c"}, {"a.", {"b"}, ""}}},
    {"CaseIsIgnoredBeyondAscii", {"Ärger", "ärmel"}, {{"ÄR", {"Ärger", "Ärmel"}, "Är"}}},
};

class PrefixTrieCases : public ::testing::TestWithParam<TrieCase> {};

TEST_P(PrefixTrieCases, ListsTheStoredWords) {
  const TrieCase &c = GetParam();
  PrefixTrie trie;
  for (const auto &key : c.keys)
    trie.addKey(key, key);
  // Lookups share the trie, so a later one may be answered from a listing that an earlier one left
  // behind.
  for (const auto &lookup : c.lookups) {
    std::string lcp = kUnchanged;
    EXPECT_EQ(trie.wordsForPrefix(lookup.prefix, lcp), lookup.words) << lookup.prefix;
    EXPECT_EQ(lcp, lookup.commonPrefix) << lookup.prefix;
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PrefixTrieCases, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST(PrefixTrie, NodesSplitAndStoreDataAsTheWordsAreAdded) {
  PrefixTrie trie;
  EXPECT_EQ(trie.addKey("", 1), nullptr);
  trie.addKey("abc", 1);
  PrefixTrieNode *abd = trie.addKey("abd", 2);
  ASSERT_EQ(trie.Root->SubNodes.size(), 1u);
  auto &ab = *trie.Root->SubNodes[0];
  EXPECT_EQ(ab.Key, "ab");
  EXPECT_TRUE(ab.intermediateNode());
  EXPECT_FALSE(ab.Data.has_value());
  ASSERT_EQ(ab.SubNodes.size(), 2u);
  // No listing has run yet, so the sub-nodes still stand in the order the split made them: the old
  // rest "c", then the new rest "d".
  EXPECT_EQ(ab.SubNodes[0]->Key, "c");
  EXPECT_EQ(std::any_cast<int>(ab.SubNodes[0]->Data), 1);
  EXPECT_EQ(ab.SubNodes[1].get(), abd);

  // Adding a stored word again replaces its data and keeps its spelling.
  PrefixTrieNode *again = trie.addKey("ABD", 3);
  EXPECT_EQ(again, abd);
  EXPECT_EQ(std::any_cast<int>(again->Data), 3);
  EXPECT_EQ(again->Key, "d");

  // A dotted key returns the member's node; a key ending in a dot gives an empty member tree.
  PrefixTrieNode *member = trie.addKey("abc.size", 4);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->Key, "size");
  // "Math" itself is stored as a word, but the empty member part has no node, so the value 5 is
  // kept nowhere.
  EXPECT_EQ(trie.addKey("Math.", 5), nullptr);
  std::string lcp = "x";
  EXPECT_EQ(trie.wordsForPrefix("M", lcp), std::vector<std::string>{"Math"});
  EXPECT_TRUE(trie.wordsForPrefix("math.", lcp).empty());
}

// Lookups leave sorted sub-nodes and kept listings behind, and each later addition has to undo
// both along its path. "Alphabet" adds only "bet" below "alpha", hence the lower-case spelling in
// the results.
TEST(PrefixTrie, AWordAddedAfterAListingIsPlacedInOrderAtTheNextOne) {
  PrefixTrie trie;
  for (const char *w : {"gamma", "alpha", "delta"})
    trie.addKey(w);
  std::string lcp;
  EXPECT_EQ(trie.wordsForPrefix("", lcp), (std::vector<std::string>{"alpha", "delta", "gamma"}));
  EXPECT_EQ(trie.wordsForPrefix("al", lcp), std::vector<std::string>{"alpha"});
  trie.addKey("beta");
  trie.addKey("Alphabet");
  EXPECT_EQ(trie.wordsForPrefix("", lcp),
            (std::vector<std::string>{"alpha", "alphabet", "beta", "delta", "gamma"}));
  EXPECT_EQ(trie.wordsForPrefix("al", lcp), (std::vector<std::string>{"alpha", "alphabet"}));
  // "alps" splits the listed node "alpha" into "alp" with "ha" and "s"; "Alp" then ends exactly at
  // the split node and turns it into a word.
  trie.addKey("alps");
  trie.addKey("Alp");
  EXPECT_EQ(trie.wordsForPrefix("AL", lcp),
            (std::vector<std::string>{"alp", "alpha", "alphabet", "alps"}))
      << "a split below a listed node drops what it kept";
  EXPECT_EQ(lcp, "alp");
}
