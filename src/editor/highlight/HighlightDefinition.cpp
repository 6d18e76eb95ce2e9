#include "editor/highlight/HighlightDefinition.h"

#include <algorithm>
#include <cmath>

#include "editor/highlight/HighlightLineState.h"

namespace {

int FirstMatchedGroup(const platform::RegEx &re) {
  const int reported = re.SubExpressionCount();
  for (int i = 1; i < reported; ++i) {
    if (re.GroupMatched(i))
      return i;
  }
  return 0;
}

int64_t WholeIndent(double indent) {
  return static_cast<int64_t>(std::llround(indent));
}

} // namespace

HighlightDefinition::HighlightDefinition() {
  platform::RegExOptions options;
  options.DotMatchAll = true;
  mContextRegex.SetOptions(options);
  auto ws = std::make_shared<HighlightContext>(false, false);
  ws->SetEntryRegEx(HighlightContext::kWhitespacePattern);
  ws->SetName(HighlightContext::kWhitespaceName);
  addContext(ws);
}

void HighlightDefinition::SetCaseSensitive(bool on) {
  _caseSensitive = on;
  mContextRegex.SetCaseSensitive(on);
}

void HighlightDefinition::addContext(const std::shared_ptr<HighlightContext> &context) {
  if (!context)
    return;
  subContexts.push_back(context);
  if (context != PlaceholderContextDef)
    context->SetPlaceholderContextDef(PlaceholderContextDef);
  subExpressionCount += 1;
  subExpressionIndex.push_back(subExpressionCount);
  fixSubExpressionCount(context->ContextSearchPattern());
  refreshSearchString();
}

void HighlightDefinition::fixSubExpressionCount(std::string_view pattern) {
  subExpressionCount += HighlightContext::CountCapturingGroups(pattern);
}

void HighlightDefinition::refreshSearchString() {
  std::string joined;
  std::vector<int> map(1, -1);
  int64_t group = 0;
  for (size_t k = 0; k < subContexts.size(); ++k) {
    if (!subContexts[k]->Enabled())
      continue;
    const std::string pattern = subContexts[k]->ContextSearchPattern();
    if (!joined.empty())
      joined += "|";
    joined += "(";
    joined += pattern;
    joined += ")";
    group += 1;
    map.resize(static_cast<size_t>(group) + 1, -1);
    map[static_cast<size_t>(group)] = static_cast<int>(k);
    group += HighlightContext::CountCapturingGroups(pattern);
    map.resize(static_cast<size_t>(group) + 1, -1);
  }
  groupToContext_ = std::move(map);
  mContextRegex.SetSearchPattern(joined);
}

bool HighlightDefinition::ContextEnabled(std::string_view name) const {
  for (const auto &c : subContexts) {
    if (platform::EqualsCI(c->Name(), name))
      return c->Enabled();
  }
  return false;
}

void HighlightDefinition::SetContextEnabled(std::string_view name, bool value) {
  for (const auto &c : subContexts) {
    if (platform::EqualsCI(c->Name(), name)) {
      if (c->Enabled() != value) {
        c->SetEnabled(value);
        refreshSearchString();
      }
      return;
    }
  }
}

std::vector<std::shared_ptr<HighlightContext>> HighlightDefinition::Contexts() const {
  std::vector<std::shared_ptr<HighlightContext>> out;
  for (const auto &c : subContexts) {
    if (!platform::EqualsCI(c->Name(), HighlightContext::kWhitespaceName) && c->Enabled())
      out.push_back(c);
  }
  return out;
}

std::vector<std::string> HighlightDefinition::Keywords() const {
  std::vector<std::string> list;
  for (const auto &c : subContexts)
    c->ListKeywords(list);
  std::stable_sort(list.begin(), list.end(), [](const std::string &a, const std::string &b) {
    return platform::CompareCI(a, b) < 0;
  });
  return list;
}

std::shared_ptr<HighlightContext>
HighlightDefinition::Highlight(std::string_view text, HighlightRuns &runs,
                               const std::shared_ptr<HighlightContext> &openContext) {
  HighlightLineState state(text, runs);
  std::shared_ptr<HighlightContext> result;
  // A placeholder never stays open; one handed in as open context is taken as none.
  bool open = openContext && !openContext->isPlaceholder;
  size_t p = 0;
  bool found = false;
  if (open)
    mContextRegex.SetTarget(text);
  else
    found = mContextRegex.Search(text);

  auto defaultRun = [&](size_t from, size_t to) {
    HighlightRun run;
    run.Offset = state.CharAt(from);
    run.Length = state.CharAt(to) - run.Offset;
    run.TextColor = _defaultColor;
    runs.Segments.push_back(run);
  };

  while (open || found) {
    const std::shared_ptr<HighlightContext> *context;
    size_t b = 0, length = 0;
    if (open) {
      context = &openContext;
      open = false;
    } else {
      const int g = FirstMatchedGroup(mContextRegex);
      const int k = g > 0 && static_cast<size_t>(g) < groupToContext_.size()
                        ? groupToContext_[static_cast<size_t>(g)]
                        : -1;
      if (k < 0)
        break;
      context = &subContexts[static_cast<size_t>(k)];
      b = mContextRegex.MatchStart();
      length = mContextRegex.MatchEnd() - b;
    }
    if (b > p)
      defaultRun(p, b);
    p = b;
    HighlightContext &c = **context;
    if (!c.isPlaceholder) {
      if (c.HighlightSpan(state, text, 0, b, length, mContextRegex, 0))
        result = *context;
    } else {
      const int label = mContextRegex.SubExpressionCount() - 1;
      HighlightRun run;
      run.Offset = state.CharAt(b);
      run.Length = state.CharAt(b + length) - run.Offset;
      run.Type = kRunPlaceholder;
      run.TextColor = c.HighlightColor();
      run.PlaceholderBackgroundColor = c.BackgroundColor();
      run.Bold = c.Bold();
      run.Italic = c.Italic();
      run.Underline = c.Underline();
      run.LabelOffset = state.CharAt(mContextRegex.GroupStart(label));
      run.LabelLength = state.CharAt(mContextRegex.GroupEnd(label)) - run.LabelOffset;
      runs.Segments.push_back(run);
      runs.Placeholders.push_back(run);
    }
    p = std::min(mContextRegex.SearchStartPosition(), text.size());
    found = mContextRegex.SearchNext();
  }
  if (text.size() > p)
    defaultRun(p, text.size());
  return result;
}

// --- Block and continuation rules -------------------------------------------------------------

const std::vector<BlockMarkerEntry> *HighlightDefinition::Lookup(const BlockMarkerTable &table,
                                                                 std::string_view condition) {
  for (const auto &entry : table) {
    if (platform::EqualsCI(entry.first, condition))
      return &entry.second;
  }
  return nullptr;
}

std::vector<BlockMarkerEntry> &HighlightDefinition::LookupOrAdd(BlockMarkerTable &table,
                                                                std::string_view condition) {
  for (auto &entry : table) {
    if (platform::EqualsCI(entry.first, condition))
      return entry.second;
  }
  table.emplace_back(std::string(condition), std::vector<BlockMarkerEntry>{});
  return table.back().second;
}

void HighlightDefinition::AddBlockStartMarker(std::string_view condition, BlockMarkerEntry entry) {
  LookupOrAdd(blockStartDef, condition).push_back(std::move(entry));
}

void HighlightDefinition::AddBlockEndMarker(std::string_view condition, BlockMarkerEntry entry) {
  LookupOrAdd(blockEndDef, condition).push_back(std::move(entry));
}

void HighlightDefinition::AddLineContinuationMarker(HighlightRule pattern, double indent) {
  if (pattern)
    lineContinuationDef.emplace_back(std::move(pattern), indent);
}

int64_t HighlightDefinition::IsBlockStart(std::string_view lineText, std::string_view state,
                                          std::string &newState, HighlightRule &rule) const {
  newState.assign(state);
  const auto *entries = Lookup(blockStartDef, state);
  if (!entries)
    return 0;
  for (const auto &e : *entries) {
    if (e.pattern->Search(lineText)) {
      if (e.hasNewState)
        newState = e.newState;
      rule = e.pattern;
      return WholeIndent(e.indent);
    }
  }
  return 0;
}

bool HighlightDefinition::IsBlockEnd(std::string_view lineText, std::string_view state,
                                     std::string &newState, HighlightRule &rule) const {
  newState.assign(state);
  const auto *entries = Lookup(blockEndDef, state);
  if (!entries)
    return false;
  for (const auto &e : *entries) {
    if (e.pattern->Search(lineText)) {
      if (e.hasNewState)
        newState = e.newState;
      rule = e.startRule;
      return true;
    }
  }
  return false;
}

int64_t HighlightDefinition::IsLineContinuation(std::string_view lineText) const {
  if (lineContinuationDef.empty())
    return 0;
  const auto &first = lineContinuationDef.front();
  return first.first->Search(lineText) ? WholeIndent(first.second) : 0;
}

int64_t HighlightDefinition::LineContinuationIndent() const {
  const auto *entries = Lookup(blockStartDef, "");
  if (!entries || entries->empty())
    return 0;
  return WholeIndent(entries->front().indent);
}

bool HighlightDefinition::SupportsCodeBlocks() const {
  return !blockStartDef.empty() && !blockEndDef.empty();
}

// --- Symbols ------------------------------------------------------------------------------------

void HighlightDefinition::addSymbol(const std::shared_ptr<SymbolsDefinition> &rule) {
  if (!rule)
    return;
  const int index = static_cast<int>(Symbols.size());
  Symbols.push_back(rule);
  symbolCount += 1;
  symbolIndex.push_back(symbolCount);
  if (!symbolPattern.empty())
    symbolPattern += "|";
  symbolPattern += "(";
  symbolPattern += rule->EntryRegex();
  symbolPattern += ")";
  const int64_t wrap = symbolCount;
  fixSymbolCount(rule->EntryRegex());
  groupToSymbol_.resize(static_cast<size_t>(symbolCount) + 1, -1);
  groupToSymbol_[static_cast<size_t>(wrap)] = index;
  mSymbolRegex.SetSearchPattern(symbolPattern);
}

void HighlightDefinition::fixSymbolCount(std::string_view pattern) {
  symbolCount += HighlightContext::CountCapturingGroups(pattern);
}

std::shared_ptr<SymbolDictionary> HighlightDefinition::ScanSymbols(std::string_view text) {
  if (Symbols.empty())
    return nullptr; // the empty joined pattern finds nothing that traces to a rule
  HighlightRuns unused;
  HighlightLineState state(text, unused);
  std::shared_ptr<SymbolDictionary> found;
  bool matched = mSymbolRegex.Search(text);
  while (matched) {
    const int g = FirstMatchedGroup(mSymbolRegex);
    const int k = g > 0 && static_cast<size_t>(g) < groupToSymbol_.size()
                      ? groupToSymbol_[static_cast<size_t>(g)]
                      : -1;
    if (k < 0 || static_cast<size_t>(k) >= Symbols.size())
      break;
    std::string name = platform::Trim(mSymbolRegex.Group(0));
    if (!name.empty()) {
      if (!found)
        found = std::make_shared<SymbolDictionary>();
      const int64_t offset = state.CharAt(mSymbolRegex.MatchStart());
      auto symbol = std::make_shared<DocumentSymbol>(name, offset, Symbols[k]->Type());
      (*found)[name] = std::move(symbol);
    }
    matched = mSymbolRegex.SearchNext();
  }
  return found;
}
