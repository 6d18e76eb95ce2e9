#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/text/MessageCenter.h"
#include "editor/text/TextLine.h"

class GapBuffer;

// The line table of one editor: splits the text of its GapBuffer into lines and keeps each
// line's offset, length and line-end length in step with every edit, with the longest line, the
// document's line end, folding and the pending indentation range. It reports on the message bus
// with itself as routing key and sender (kinds below). It takes no lock: callers that may run
// beside the highlighting thread hold LinesLock.
//
// Lines are compact records in one array; a TextLine object is made only for a line that is
// asked for or that carries state of its own (see TextLine). Offsets of the lines after an edit
// are moved lazily, so an edit inside one line costs the same in any size of text.
class LineManager : public std::enable_shared_from_this<LineManager> {
public:
  // Bus kinds (info key 1).
  static constexpr int64_t LineCountChangedMessage = 1;     // info 2: Count
  static constexpr int64_t LinesChangedMessage = 2;         // info 2: first line, 3: count
  static constexpr int64_t MaxLineLengthChangedMessage = 3; // info 2: index of the longest line
  static constexpr int64_t LineSymbolsRemovedMessage = 4;   // info 2: std::shared_ptr<LineSet>
  // The lines of a LineSymbolsRemovedMessage: those of the range that held symbols.
  using LineSet = std::vector<std::shared_ptr<TextLine>>;

  LineManager(std::shared_ptr<GapBuffer> buffer, int64_t tabWidth);
  virtual ~LineManager();
  LineManager(const LineManager &) = delete;
  LineManager &operator=(const LineManager &) = delete;

  // ---- Lines, offsets and edits
  // Rebuilds the table from the buffer's first textLength characters.
  virtual void setText(int64_t textLength);
  virtual void clear();
  // After the buffer's range offset..offset+length was replaced by text (whose line ends should
  // be lineEnding).
  virtual void replace(int64_t offset, int64_t length, std::string_view text, bool userEdit);
  void replace(int64_t offset, int64_t length, std::u32string_view text, bool userEdit);
  virtual void insert(int64_t offset, std::string_view text, bool userEdit) {
    replace(offset, 0, text, userEdit);
  }
  void insert(int64_t offset, std::u32string_view text, bool userEdit) {
    replace(offset, 0, text, userEdit);
  }
  virtual void remove(int64_t offset, int64_t length) {
    replace(offset, length, std::u32string_view(), true);
  }

  // The line at index (its object is made on first ask); nullptr outside 0..Count-1.
  virtual std::shared_ptr<TextLine> getLine(int64_t index);
  // The same line without a reference of its own, for loops over many lines: the table keeps
  // it while the line stays in the table. nullptr for an index out of range.
  TextLine *lineObject(int64_t index) {
    return index < 0 || index >= Count() ? nullptr : &materialize(index);
  }
  virtual int64_t getLineNumberForOffset(int64_t offset, int64_t adjustment = 0) const;
  virtual std::vector<std::shared_ptr<TextLineAttributes>>
  getAttributesOfLinesInRange(int64_t offset, int64_t length);
  // Raises OutOfBoundsException when the list is shorter than the range's lines.
  virtual void
  setAttributesOfLinesInRange(int64_t offset, int64_t length,
                              const std::vector<std::shared_ptr<TextLineAttributes>> &attributes);
  virtual std::shared_ptr<TextLine> getLongestLine();
  virtual int64_t LongestLineIdx() const { return longestLineIndex; }
  virtual void rescanLengths();
  virtual void MarkAllLinesAsChanged();
  virtual void clearDirtyLines();

  int64_t Count() const { return int64_t(mRecords.size()) - (mGapEnd - mGapStart); }
  // How many edits changed the number of lines so far: each moved the lines below it to other
  // numbers, under anything that keeps line numbers (the queue of lines to colour does).
  uint64_t LineCountEdits() const { return lineCountEdits; }
  int64_t TextLength() const;
  int64_t TabWidth() const { return mTabwidth; }
  void SetTabWidth(int64_t value);
  const std::shared_ptr<GapBuffer> &TextStorage() const { return mTextStorage; }

  // A line's values without making its object.
  int64_t LineOffset(int64_t index) const { return start(index); }
  int64_t LineLength(int64_t index) const { return int64_t(rec(index).length); }
  int64_t LineDelimiterLength(int64_t index) const;
  bool IsLineVisible(int64_t index) const;
  bool IsLineFolded(int64_t index) const;
  bool IsLineDirty(int64_t index) const;
  bool HasLineObject(int64_t index) const;

  // ---- Colouring
  // Colours the line as TextLine::Highlight does and returns the context open at its end. A line
  // that has no object yet keeps what colouring gives it (runs and contexts) in a compact record
  // of the table instead, which its object takes over when one is made: colouring a whole file
  // then makes an object only for a line with placeholders or symbols. Lines with no definition,
  // empty lines and lines too long for compact runs are coloured in their objects. open is taken
  // by value: it is often the context of the line above, which a new record can move.
  std::shared_ptr<HighlightContext> HighlightLine(int64_t index, LineSyntax *definition,
                                                  const GapBuffer &buffer,
                                                  std::shared_ptr<HighlightContext> open,
                                                  platform::Color defaultColor);
  // The line's Context, its object's or its record's (nullptr for an index out of range).
  const std::shared_ptr<HighlightContext> &LineContext(int64_t index) const;
  // The line's highlighted flag, and whether its last colouring started from context.
  bool IsLineHighlighted(int64_t index) const;
  bool IsLineColouredFrom(int64_t index, const std::shared_ptr<HighlightContext> &context) const;

  // The document's line end: CR, LF or CR LF (the first one found; CR in a new table).
  std::string lineEnding = "\r";

  // The table's critical section, made and entered only through LinesLock. The editor drops
  // it (sets nullptr) when it stops its highlighting thread.
  std::shared_ptr<std::recursive_mutex> linesLock() const;
  void SetlinesLock(std::shared_ptr<std::recursive_mutex> section);
  // The section, made when there is none (atomically).
  std::shared_ptr<std::recursive_mutex> EnsureLinesLock();

  // ---- Folding, visibility and indentation
  // Folds or unfolds the block that starts or ends on line; the block's first line, or -1.
  virtual int64_t toggleLineFolding(int64_t line);
  virtual void foldAll();
  virtual void unfoldAll();
  virtual void revealLine(int64_t line);
  virtual int64_t nextBlockEndLine(int64_t line, bool anyLine);
  virtual int64_t previousBlockStartLine(int64_t line, bool anyLine);
  int64_t invisibleLines();
  virtual int64_t nextVisibleLine(int64_t line);
  virtual int64_t previousVisibleLine(int64_t line);
  // The document line shown in a row, and the row of a line.
  virtual int64_t getNumberOfLinesNeededToView(int64_t row);
  virtual int64_t getNumberOfVisibleLinesUpToLine(int64_t line);
  virtual void LineNeedsIndentation(int64_t line);
  virtual void LineIsIndented(int64_t line);
  virtual void IndentationFinished();
  int64_t FirstLineForIndentation() const { return mFirstLineForIndentation; }
  int64_t LastLineForIndentation() const { return mLastLineForIndentation; }

  // For inspection: line objects currently made.
  int64_t LineObjectCount() const { return int64_t(mSlots.size() - mFreeSlots.size()); }
  // For inspection: lines whose colouring the table keeps without an object.
  int64_t ColourRecordCount() const { return int64_t(mColours.size() - mFreeColours.size()); }
  // For inspection: records the table has room for without allocating.
  int64_t ColourRecordCapacity() const { return int64_t(mColours.capacity()); }
  // For inspection: runs in the table's store, those of its records and those it may reuse.
  int64_t RunStoreSize() const { return int64_t(mRunsStored); }

  // Makes the spare run blocks that the next tables fill, and a spare table of line colour
  // records, their pages touched: start-up does it so that colouring the first file (by default
  // one of about 0.35 MB of code) waits for no fresh pages.
  static void ReserveRunStore(size_t blocks = 32, size_t colourRecords = 16384);

private:
  friend class TextLine;

  // 16 bytes a line. start is stored less mStepDelta for lines after mStepLine.
  struct Record {
    int64_t start;
    uint32_t length;
    uint32_t bits; // slot + 1 of the line's object or colour record (0: none), and the flags below
  };
  static constexpr uint32_t kSlotMask = (1u << 25) - 1;
  // The slot is one of mColours, not of mSlots.
  static constexpr uint32_t kColourSlot = 1u << 25;
  static constexpr uint32_t kDelimShift = 26; // 2 bits
  static constexpr uint32_t kHidden = 1u << 28;
  static constexpr uint32_t kFolded = 1u << 29;
  static constexpr uint32_t kDirty = 1u << 30;
  static constexpr uint32_t kNeedsIndent = 1u << 31;

  // The records lie in one array with a gap at the place of the last change of lines, so that
  // adding or removing lines there moves no other record. A line object keeps its record's
  // place in the array, which only changes when the gap passes it.
  size_t phys(int64_t i) const { return size_t(i < mGapStart ? i : i + (mGapEnd - mGapStart)); }
  Record &rec(int64_t i) { return mRecords[phys(i)]; }
  const Record &rec(int64_t i) const { return mRecords[phys(i)]; }
  int64_t indexOfPlace(int64_t place) const {
    return place < mGapStart ? place : place - (mGapEnd - mGapStart);
  }
  void moveRecordGap(int64_t at);
  template <class Fn> void forEachRecord(Fn &&fn) {
    for (int64_t p = 0; p < mGapStart; ++p)
      fn(mRecords[size_t(p)]);
    for (size_t p = size_t(mGapEnd); p < mRecords.size(); ++p)
      fn(mRecords[p]);
  }

  // Offsets with the lazy shift.
  int64_t start(int64_t i) const {
    const Record &r = rec(i);
    return i > mStepLine ? r.start + mStepDelta : r.start;
  }
  void setStart(int64_t i, int64_t value) {
    rec(i).start = i > mStepLine ? value - mStepDelta : value;
  }
  void shiftAfter(int64_t line, int64_t delta);
  void moveStepTo(int64_t line);
  int64_t endOf(int64_t i) const { return start(i) + int64_t(rec(i).length); }

  TextLine *objectAt(int64_t i) const;
  // The object slot + 1 that bits name; 0 for none or a colour record.
  static uint32_t objectSlot(uint32_t bits) {
    return (bits & kColourSlot) ? 0 : (bits & kSlotMask);
  }
  bool hasColour(int64_t i) const { return (rec(i).bits & kColourSlot) != 0; }
  // What the last colouring left a line, in its record or its object; false when it has neither
  // (or the index names no line).
  bool colouring(int64_t index, const std::shared_ptr<HighlightContext> *&start,
                 const std::shared_ptr<HighlightContext> *&end, bool &highlighted) const;
  // The record of the line's colouring, made when it has none (and no object).
  struct LineColour;
  LineColour &colourOf(int64_t i);
  void freeColour(int64_t i);
  TextLine &materialize(int64_t i);
  void detach(int64_t i);
  void insertRecords(int64_t at, int64_t count);
  void eraseRecords(int64_t from, int64_t to);
  void setFlag(int64_t i, uint32_t flag, bool on);
  // Visibility changed from outside the table's folding: the kept count of hidden lines goes.
  void setHidden(int64_t i, bool hidden);
  bool flag(int64_t i, uint32_t flag) const { return (rec(i).bits & flag) != 0; }
  void setLength(int64_t i, int64_t length); // marks dirty when it changes
  void setDelimiter(int64_t i, int64_t length);

  template <class Fn> void scanLineEnds(int64_t offset, int64_t length, Fn &&onLine);
  int64_t createLines(int64_t first, int64_t offset, int64_t length, int64_t indent,
                      int64_t continuedFrom, bool markChanged);
  void replaceImpl(int64_t offset, int64_t length, const char32_t *text, int64_t count,
                   bool userEdit);
  void removeLine(int64_t index);
  void RemoveLineSlice(int64_t start, int64_t end);
  int64_t findLineNumberForOffset(int64_t offset) const;
  int64_t getNumberOfAffectedLines(int64_t line, int64_t offset, int64_t length) const;
  std::vector<int64_t> linesInRange(int64_t offset, int64_t length) const;
  void RemoveLineSymbols(int64_t first, int64_t last);
  int64_t calcInvisibleLines();
  void clearRowCaches();

  void NotifyLineChangedRange(int64_t first, int64_t count);
  void NotifyLineCountChanged();
  void NotifyMaxLineLengthChanged(int64_t line);
  void send(int64_t kind, const MessageValue &a, const MessageValue &b = MessageValue(),
            bool queued = false);
  void sendNow(int64_t kind, const MessageValue &a, const MessageValue &b, bool queued);
  // Messages raised inside an operation go out when it is done, in the order raised, so that
  // receivers always see a whole table.
  struct MessageBatch;
  struct PendingMessage {
    int64_t kind;
    MessageValue a, b;
    bool queued;
  };
  void finishBatch();
  std::vector<PendingMessage> mPending;
  int mBatchDepth = 0;

  std::vector<Record> mRecords;
  int64_t mGapStart = 0; // the gap's places in mRecords: [mGapStart, mGapEnd)
  int64_t mGapEnd = 0;
  int64_t mStepLine = 0;
  int64_t mStepDelta = 0;
  std::vector<std::shared_ptr<TextLine>> mSlots;
  std::vector<uint32_t> mFreeSlots;
  // What colouring gave a line that has no object: what TextLine::Highlight would have left in
  // one, less the placeholders and symbols that only lines with objects keep.
  // The runs lie in a store shared by all records: an allocation per line showed in colouring a
  // file. The store is made of blocks that never move, below the size the allocator maps pages
  // for afresh, so that a closed file's blocks serve the next one.
  struct LineColour {
    std::shared_ptr<HighlightContext> StartContext;
    std::shared_ptr<HighlightContext> Context;
    const TextRun *runs = nullptr; // in mRunBlocks
    uint32_t runCount = 0;
    bool used = false;
    bool highlighted = false;
  };
  std::vector<LineColour> mColours;
  std::vector<uint32_t> mFreeColours;
  // Record tables of closed files, their pages touched, for the next big file: a table of that
  // size is mapped afresh by the allocator, and each of its pages is then zeroed on first use.
  static bool TakeSpareColours(std::vector<LineColour> &to, size_t records);
  // Takes the table when it is worth keeping (colours is left empty either way).
  static void KeepSpareColours(std::vector<LineColour> &colours);
  static std::vector<std::vector<LineColour>> &SpareColourTables();
  static constexpr size_t kRunBlock = 4096;
  std::vector<std::vector<TextRun>> mRunBlocks;
  // Runs in the store, and those of them that no record uses any more: the store is compacted
  // when they are many.
  size_t mRunsStored = 0;
  size_t mRunGarbage = 0;
  const TextRun *storeRuns(const TextRun *runs, size_t count);
  static bool TakeSpareRunBlock(std::vector<std::vector<TextRun>> &to);
  // Takes the blocks (blocks is left empty).
  static void KeepSpareRunBlocks(std::vector<std::vector<TextRun>> &blocks);
  void dropRuns(LineColour &c) {
    mRunGarbage += c.runCount;
    c.runCount = 0;
  }
  void compactRunStore();

  int64_t currentInvisibleLines = -1;
  int64_t longestLineIndex = 0;
  uint64_t lineCountEdits = 0;
  int64_t longestLineLength = 0;
  int64_t mFirstLineForIndentation = 0;
  int64_t mLastLineForIndentation = 0;
  int64_t mTabwidth = 0;
  std::unordered_map<int64_t, int64_t> neededCache;
  std::unordered_map<int64_t, int64_t> visibleCache;
  bool needsLongestRescan = false;
  std::shared_ptr<GapBuffer> mTextStorage;

  mutable std::mutex mSectionGuard;
  std::shared_ptr<std::recursive_mutex> mLinesLock;
};
