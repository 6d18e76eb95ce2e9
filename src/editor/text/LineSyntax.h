#pragma once

// What a line of the editor needs of a syntax definition. A syntax definition of the highlighting
// library implements it (forwarding to its own colouring); the line model holds definitions,
// contexts, rules and symbols only by reference, so it builds without that library.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Text.h"

class HighlightContext;
class DocumentSymbol;
class TextSegment;
class TextPlaceholder;
class CompactLineSyntax;

// A line's document symbols keyed by name.
using LineSymbolDictionary = platform::CIMap<std::shared_ptr<DocumentSymbol>>;

class LineSyntax {
public:
  virtual ~LineSyntax() = default;

  // The same definition's colouring into plain runs (see TextLine.h), or nullptr when it has
  // none and colours into segment objects only.
  virtual CompactLineSyntax *CompactColouring() { return nullptr; }

  // Colours text (a line's characters with one carriage return added at its end): appends the
  // runs to words in line order and each placeholder both to words and to placeholders; returns
  // the context still open at the end of the text, or nullptr.
  virtual std::shared_ptr<HighlightContext>
  Highlight(std::string_view text, std::vector<std::shared_ptr<TextSegment>> &words,
            std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
            const std::shared_ptr<HighlightContext> &openContext) = 0;

  // The symbols found in a line's text (without the added carriage return); nullptr when none.
  virtual std::shared_ptr<LineSymbolDictionary> ScanSymbols(std::string_view text) = 0;

  // Block markers: the indent of the first start marker of the state that matches (0: none),
  // and whether an end marker matches. Both set newState; on a match they set rule, the
  // marker's pattern object, which identifies the block's rule.
  virtual int64_t IsBlockStart(std::string_view lineText, std::string_view state,
                               std::string &newState, std::shared_ptr<void> &rule) const = 0;
  virtual bool IsBlockEnd(std::string_view lineText, std::string_view state, std::string &newState,
                          std::shared_ptr<void> &rule) const = 0;
};
