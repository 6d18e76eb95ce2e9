#pragma once
// A syntax definition: everything the editor needs to colour one language. Its top-level contexts
// are joined into one alternation that is searched once along each line; block, continuation and
// symbol rules come with it. Definitions are read from (and written as) XML.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/highlight/DocumentSymbol.h"
#include "editor/highlight/HighlightContext.h"
#include "editor/highlight/HighlightRun.h"
#include "editor/highlight/SymbolsDefinition.h"
#include "editor/text/LineSyntax.h"
#include "editor/text/TextLine.h"
#include "platform/core/Text.h"
#include "platform/data/RegEx.h"

namespace platform {
class FolderItem;
}

// A block or continuation marker's pattern object; it is also the marker's identity, so a block
// start and the end that closes it report the same rule object.
using HighlightRule = std::shared_ptr<platform::RegEx>;

struct BlockMarkerEntry {
  HighlightRule pattern;
  // Block starts: the indentation the block adds (as read, may hold a fraction).
  double indent = 0;
  // Block ends: the start marker this end closes.
  HighlightRule startRule;
  bool hasNewState = false;
  std::string newState;
};

// Markers filed by condition, conditions in the order first read (compared ignoring case).
using BlockMarkerTable = std::vector<std::pair<std::string, std::vector<BlockMarkerEntry>>>;

// Document symbols of one text, by name.
using SymbolDictionary = LineSymbolDictionary;

class HighlightDefinition : public LineSyntax,
                            public CompactLineSyntax,
                            public std::enable_shared_from_this<HighlightDefinition> {
public:
  HighlightDefinition();
  HighlightDefinition(const HighlightDefinition &) = delete;
  HighlightDefinition &operator=(const HighlightDefinition &) = delete;

  bool CaseSensitive() const { return _caseSensitive; }
  void SetCaseSensitive(bool on);
  uint32_t DefaultColor() const { return _defaultColor; }
  void SetDefaultColor(uint32_t color) { _defaultColor = color; }
  const std::string &Name() const { return _name; }
  void SetName(std::string_view name) { _name = name; }

  std::shared_ptr<HighlightContext> PlaceholderContextDef;

  bool ContextEnabled(std::string_view name) const;
  void SetContextEnabled(std::string_view name, bool value);
  // Enabled top-level contexts other than the whitespace context.
  std::vector<std::shared_ptr<HighlightContext>> Contexts() const;
  // Every keyword of every context, sorted.
  std::vector<std::string> Keywords() const;

  // Compiles every search colouring makes, so that a first run of the highlighting task does
  // not pay for them. Raises platform::RegExException for the first unusable pattern, once the
  // others are compiled.
  void Prepare();
  // Colours one line (its text with its line end) into runs appended to `runs`, starting inside
  // `openContext` when the previous line left one open; returns the context open at the end.
  // Raises platform::RegExException for an unusable pattern.
  std::shared_ptr<HighlightContext> Highlight(std::string_view lineText, HighlightRuns &runs,
                                              const std::shared_ptr<HighlightContext> &openContext);
  // The same, into wherever the line's state sends its runs.
  std::shared_ptr<HighlightContext> Highlight(HighlightLineState &state,
                                              const std::shared_ptr<HighlightContext> &openContext);
  // The same for a line of the text model: the runs become its segments and placeholders.
  std::shared_ptr<HighlightContext>
  Highlight(std::string_view text, std::vector<std::shared_ptr<TextSegment>> &words,
            std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
            const std::shared_ptr<HighlightContext> &openContext) override;
  // The same as compact runs: what a line of the text model keeps.
  std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view text, TextSegmentList &runs,
                   std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                   const std::shared_ptr<HighlightContext> &openContext) override;
  std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view text, const KeepRuns &keep,
                   std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                   const std::shared_ptr<HighlightContext> &openContext) override;
  CompactLineSyntax *CompactColouring() override { return this; }

  // Block and continuation rules.
  int64_t IsBlockStart(std::string_view lineText, std::string_view state, std::string &newState,
                       HighlightRule &rule) const;
  bool IsBlockEnd(std::string_view lineText, std::string_view state, std::string &newState,
                  HighlightRule &rule) const;
  // The line model's form: the rule is held as an untyped object.
  int64_t IsBlockStart(std::string_view lineText, std::string_view state, std::string &newState,
                       std::shared_ptr<void> &rule) const override;
  bool IsBlockEnd(std::string_view lineText, std::string_view state, std::string &newState,
                  std::shared_ptr<void> &rule) const override;
  int64_t IsLineContinuation(std::string_view lineText) const;
  int64_t LineContinuationIndent() const;
  bool SupportsCodeBlocks() const;

  // Document symbols; none (nullptr) when the text holds none.
  std::shared_ptr<SymbolDictionary> ScanSymbols(std::string_view text) override;

  // XML form. The text form never raises: any failure gives false.
  bool LoadFromXml(std::string_view xmlText);
  // Errors opening or reading the file reach the caller.
  bool LoadFromXml(const platform::FolderItem *file);
  std::string ToXML() const;
  bool SaveAsXml(const platform::FolderItem *file) const;
  static std::string bool2YN(bool value) { return value ? "yes" : "no"; }
  static bool YN2Bool(std::string_view text) { return platform::EqualsCI(text, "yes"); }
  static std::string ColorToText(uint32_t color);
  static void IndentNode(pugi::xml_node &element, int64_t level, bool closing);

  // Building (the XML reader uses these).
  void addContext(const std::shared_ptr<HighlightContext> &context);
  void addSymbol(const std::shared_ptr<SymbolsDefinition> &rule);
  void AddBlockStartMarker(std::string_view condition, BlockMarkerEntry entry);
  void AddBlockEndMarker(std::string_view condition, BlockMarkerEntry entry);
  void AddLineContinuationMarker(HighlightRule pattern, double indent);

  // Colours with the one joined alternation instead of one search per context. Both give the
  // same runs; this exists so that they can be compared.
  void UseJoinedSearch(bool on) {
    forceJoined_ = on;
    separateChecked_ = false;
  }

  // Read access for tests and the writer.
  const std::vector<std::shared_ptr<HighlightContext>> &SubContexts() const { return subContexts; }
  const std::vector<int64_t> &SubExpressionIndex() const { return subExpressionIndex; }
  int64_t SubExpressionCount() const { return subExpressionCount; }
  const std::string &SearchPattern() const { return mContextRegex.SearchPattern(); }
  const platform::RegEx &ContextRegex() const { return mContextRegex; }
  const std::vector<std::shared_ptr<SymbolsDefinition>> &SymbolRules() const { return Symbols; }
  const std::string &SymbolPattern() const { return symbolPattern; }
  const std::vector<int64_t> &SymbolIndex() const { return symbolIndex; }
  const BlockMarkerTable &BlockStartMarkers() const { return blockStartDef; }
  const BlockMarkerTable &BlockEndMarkers() const { return blockEndDef; }
  const std::vector<std::pair<HighlightRule, double>> &LineContinuationMarkers() const {
    return lineContinuationDef;
  }

private:
  void fixSubExpressionCount(std::string_view pattern);
  void fixSymbolCount(std::string_view pattern);
  void refreshSearchString();
  void PrepareSeparateSearches();
  bool ReadDocument(std::string_view xmlText);
  static const std::vector<BlockMarkerEntry> *Lookup(const BlockMarkerTable &table,
                                                     std::string_view condition);
  static std::vector<BlockMarkerEntry> &LookupOrAdd(BlockMarkerTable &table,
                                                    std::string_view condition);

  BlockMarkerTable blockEndDef;
  BlockMarkerTable blockStartDef;
  std::vector<std::pair<HighlightRule, double>> lineContinuationDef;
  platform::RegEx mContextRegex;
  platform::RegEx mSymbolRegex;
  std::vector<std::shared_ptr<HighlightContext>> subContexts;
  int64_t subExpressionCount = 0;
  std::vector<int64_t> subExpressionIndex;
  int64_t symbolCount = 0;
  std::vector<int64_t> symbolIndex;
  std::string symbolPattern;
  std::vector<std::shared_ptr<SymbolsDefinition>> Symbols;
  bool _caseSensitive = false;
  uint32_t _defaultColor = 0;
  std::string _name;
  // (wrapping group, context index) of the enabled contexts, in order. Built from the enabled
  // contexts only, so disabled ones leave the pattern and the numbering stays exact; the first
  // wrapping group that took part names the context that matched.
  std::vector<std::pair<int, int>> contextWraps_;
  // One expression per enabled context, searched separately (see PrepareSeparateSearches);
  // empty when the joined search is used.
  struct KeywordSet;
  struct SeparateSearch {
    std::unique_ptr<platform::RegEx> re; // none: the plain whitespace context
    int context;
    // A list of plain words, found on ASCII lines by looking each word of the line up instead
    // of running the engine (its pattern is "\b(k1|k2|...)\b"). Lower case when caseless.
    std::shared_ptr<const KeywordSet> keywords;
    // The list's bit in ListedWord::lists; -1 without a list.
    int keywordSlot = -1;
    // Bytes a match needs, as bit sets over the 256 byte values (see RegEx::ByteHint): a line
    // that holds none of `first`, or none of a non-empty `required`, is not searched.
    uint64_t first[4] = {};
    uint64_t required[4] = {};
    bool anyRequired = false;
  };
  std::vector<SeparateSearch> separate_;
  // What deciding a context's liveness for a line reads, one small entry per search, side by
  // side (the searches themselves are large): its hints as unions of byte classes.
  struct LiveTest {
    uint64_t firstClasses, requiredClasses;
    bool engine; // not the built-in whitespace context
    bool anyRequired;
  };
  std::vector<LiveTest> liveTests_;
  int keywordSets_ = 0;
  // Each byte value's class, as one bit: bytes in the same hints share it. False when the
  // hints need more than 64 classes; lines are then searched for every context.
  uint64_t byteClass_[256] = {};
  bool byteClassesExact_ = false;
  // Makes byteClass_ and liveTests_ from the searches' hints.
  void ClassifyBytes();
  // A word of a line that keyword lists hold: its bytes, and a bit per list that holds it.
  struct ListedWord {
    uint32_t start, end;
    uint64_t lists;
  };
  // The keyword lists together: each with its bit, and the lengths of their words by first
  // and by last byte, in either case where a list is caseless.
  struct WordLists {
    std::vector<std::pair<int, const KeywordSet *>> sets;
    uint64_t byFirst[256] = {};
    uint64_t byLast[256] = {};
    bool anyCaseless = false;
  };
  std::shared_ptr<const WordLists> wordLists_;
  // The words of an ASCII line that some keyword list holds, in line order.
  void ListWords(std::string_view text, std::vector<ListedWord> &out) const;
  bool separateChecked_ = false;
  bool forceJoined_ = false;
  // Group of the symbol pattern -> rule index.
  std::vector<int> groupToSymbol_;
};
