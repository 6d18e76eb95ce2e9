#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/text/LineSyntax.h"
#include "editor/text/TextSegment.h"

class GapBuffer;
class LineManager;
class CharSelection;

// A syntax definition that hands a line its runs as plain values, so that colouring a line makes
// no object per run. A line coloured by a LineSyntax whose CompactColouring is one of these takes
// this way.
class CompactLineSyntax {
public:
  virtual ~CompactLineSyntax() = default;
  // As LineSyntax::Highlight, with the runs written into words as compact runs (what it held
  // before is replaced); each placeholder is appended to placeholders as an object as well, and
  // its run's Object is its index there. The list's objects are left to the caller to set.
  virtual std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view text, TextSegmentList &words,
                   std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                   const std::shared_ptr<HighlightContext> &openContext) = 0;
  // The same, with the runs handed to keep (once, also when the colouring fails part-way with
  // the runs made so far), which copies them where it keeps them.
  using KeepRuns = std::function<void(const TextRun *runs, size_t count)>;
  virtual std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view text, const KeepRuns &keep,
                   std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                   const std::shared_ptr<HighlightContext> &openContext) = 0;
};

// One line of the editor's text: a range over the text store (its Length includes its line-end
// characters) with what the editor derives from those characters.
//
// While a line is in a LineManager, its range, line-end length and the flags folded, visible,
// isDirty and NeedsIndentation live in the table's compact record of that line, and the
// accessors below read and write them there; a line that was taken out of the table (or was made
// on its own) keeps them itself. The table makes a line object only for a line that someone asks
// for (getLine) or that has state of its own to keep; the same object is returned for that line
// until it is re-made by an edit. A line coloured while it has no object keeps its runs and
// contexts in the table (LineManager::HighlightLine), and its object takes them over when made.
class TextLine : public TextSegment {
public:
  TextLine(int64_t offset, int64_t length, int64_t delimiterLength, int64_t tabWidth,
           int64_t indent, int64_t isContinuedFromLine);
  ~TextLine() override;
  TextLine(const TextLine &) = delete;
  TextLine &operator=(const TextLine &) = delete;

  // Range (see above).
  int64_t Offset() const override;
  void SetOffset(int64_t value) override;
  int64_t Length() const override;
  // A different value marks the line dirty.
  void SetLength(int64_t value) override;

  // How many of the last characters are the line end: 0 (last line), 1 (CR or LF), 2 (CR LF).
  int64_t delimiterLength() const;
  void SetdelimiterLength(int64_t value);
  // The block that starts on this line is folded.
  bool folded() const;
  void Setfolded(bool value);
  // False while the line lies inside a folded block.
  bool visible() const;
  void Setvisible(bool value);
  // The length changed since the table last cleared the mark.
  bool isDirty() const;
  void SetisDirty(bool value);
  // The table asked for the line to be indented again; setting indent clears it.
  bool NeedsIndentation() const;
  void SetNeedsIndentation(bool value);

  // The context still open after the last colouring; the next line's colouring starts from it.
  std::shared_ptr<HighlightContext> Context;
  // The context the last colouring started in (the one open at the end of the line before):
  // with Context it tells whether the line is coloured as the lines above it now leave it.
  std::shared_ptr<HighlightContext> StartContext;
  // The line whose statement this one continues; -1: none.
  int64_t isContinuedFromLine = -1;
  // The document symbols of the last colouring; nullptr when not coloured.
  std::shared_ptr<LineSymbolDictionary> LineSymbols;

  // Read by painting and measuring. Kept compactly until asked for as objects.
  TextSegmentList words;
  std::vector<std::shared_ptr<TextPlaceholder>> placeholders;
  std::string TABCHAR;
  bool highlighted = false;
  bool showInvisible = false;

  int64_t blockIndentation() const { return mBlockIndent; }
  std::shared_ptr<platform::Picture> icon() const;
  void Seticon(std::shared_ptr<platform::Picture> value);
  int64_t indent() const { return mIndent; }
  void Setindent(int64_t value);
  const std::string &IndentationStateIn() const { return mIndentationStateIn; }
  const std::string &IndentationStateOut() const { return mIndentationStateOut; }
  // The TabWidth assignment: TABCHAR becomes n spaces and every run is measured again.
  void SetTabWidth(int64_t n);

  // Takes over the attributes, indentation and block state of the line this one replaces.
  void AdoptLine(const TextLine &oldLine);
  // One highlighted range per run that has a background colour.
  void AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>> &list,
                              int64_t lineNumber) const;
  const std::shared_ptr<void> &BlockEndRule() const { return mBlockEndRule; }
  const std::shared_ptr<void> &BlockStartRule() const { return mBlockStartRule; }
  bool ChangedIndentStateAndReset();
  std::shared_ptr<TextLineAttributes> getAttributes() const { return Attributes(); }
  void setAttributes(std::shared_ptr<TextLineAttributes> attributes) {
    mLineAttributes = std::move(attributes);
    mAttributesMade = true;
  }
  bool HasPlaceholders() const { return !placeholders.empty(); }
  // Colours the line (plainly, in defaultColor, without a definition) and returns the context
  // open at its end.
  virtual std::shared_ptr<HighlightContext>
  Highlight(LineSyntax *definition, const GapBuffer &buffer,
            const std::shared_ptr<HighlightContext> &openContext, platform::Color defaultColor);
  // The colouring of a line's cells (offset, length) into words, placeholders and symbols, for
  // line objects and for the table's records of lines that have none. Returns the context open
  // at the end; on a failure the runs made so far stay in words.
  static std::shared_ptr<HighlightContext>
  ColourCells(LineSyntax *definition, const GapBuffer &buffer, int64_t offset, int64_t length,
              TextSegmentList &words, std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
              const std::shared_ptr<HighlightContext> &openContext,
              std::shared_ptr<LineSymbolDictionary> &symbols);
  // A line's cells as a definition colours them: UTF-8 with one carriage return added, in a
  // string each thread reuses until its next call.
  static const std::string &ColouringText(const GapBuffer &buffer, int64_t offset,
                                          int64_t length);
  void InvalidateWords() { words.clear(); }
  // nullptr stands for any rule; rules are compared by identity.
  bool isBlockEnd(const void *rule = nullptr) const;
  bool isBlockStart(const void *rule = nullptr) const;
  // offset counts over the whole text.
  std::shared_ptr<TextPlaceholder> NextPlaceholderFromOffset(int64_t offset) const;
  std::shared_ptr<TextPlaceholder> PlaceholderForOffset(int64_t offset) const;
  // Plain split into words, spaces, tabs and the line end.
  virtual void ParseLine(const GapBuffer &buffer, platform::Color color);
  void UpdateIndentationState(LineSyntax *definition, const std::string &stateIn,
                              const std::string &lineText);
  int64_t VisualIndent(bool indentVisually) const { return indentVisually ? mIndent : 0; }

  // The table this line belongs to, or nullptr once it was taken out.
  const LineManager *Manager() const { return mManager; }

protected:
  // Event_LengthChanged: a changed length marks the line dirty.
  void LengthChanged() override { SetisDirty(true); }

private:
  friend class LineManager;

  // Held here only while the line is in no table.
  int64_t mDelimiterLength = 0;
  bool mFolded = false;
  bool mVisible = true;
  bool mIsDirty = false;
  bool mNeedsIndentation = false;
  // While in a table: the table and the place of the line's record in its array.
  LineManager *mManager = nullptr;
  int64_t mIndex = -1;
  int64_t Index() const;

  std::shared_ptr<void> mBlockEndRule;
  int64_t mBlockIndent = 0;
  std::shared_ptr<void> mBlockStartRule;
  bool mChangedIndentState = true;
  int64_t mIndent = 0;
  std::string mIndentationStateIn;
  std::string mIndentationStateOut;
  bool mIsBlkEnd = false;
  bool mIsBlkStart = false;
  // Made on first use: most lines (every one coloured while scrolled past) never need theirs,
  // and an allocation per line object showed in colouring a whole file. Once made or set, the
  // line keeps that object (which may be none).
  const std::shared_ptr<TextLineAttributes> &Attributes() const {
    if (!mAttributesMade) {
      mLineAttributes = std::make_shared<TextLineAttributes>();
      mAttributesMade = true;
    }
    return mLineAttributes;
  }
  mutable std::shared_ptr<TextLineAttributes> mLineAttributes;
  mutable bool mAttributesMade = false;
};
