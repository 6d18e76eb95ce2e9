/*
 * Gives a line its position, flags, coloured runs and block state. Position and flags are read
 * from and written to the line table while the line belongs to one, and its own fields otherwise.
 * Highlight turns the cells of the text store into runs, either through ColourCells with a syntax
 * definition or through ParseLine without one; offsets in runs and placeholders count from the
 * line start, so lookups by text offset convert with Offset. Cells and UTF-8 text pass through
 * per-thread buffers that the next call overwrites. UpdateIndentationState works separately, on
 * text and a state handed in by its caller.
 */
#include "editor/text/TextLine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/text/CharSelection.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

// No table is set yet, so the setters called here write the line's own fields.
TextLine::TextLine(int64_t offset, int64_t length, int64_t delimiterLength, int64_t tabWidth,
                   int64_t indent, int64_t continuedFromLine)
    : TextSegment(offset, length) {
  mVisible = true;
  mFolded = false;
  mDelimiterLength = delimiterLength;
  SetTabWidth(tabWidth);
  Setindent(indent);
  isContinuedFromLine = continuedFromLine;
}

TextLine::~TextLine() = default;

// ---- Range and flags: in the table's record while the line is in a table.

int64_t TextLine::Index() const {
  // mIndex is a place in the record array, not a line number, so it is translated on each use. The
  // table pointer is not checked here; callers test mManager first.
  return mManager->indexOfPlace(mIndex);
}

int64_t TextLine::Offset() const {
  return mManager ? mManager->start(Index()) : moffset;
}

void TextLine::SetOffset(int64_t value) {
  if (mManager)
    mManager->setStart(Index(), value);
  else
    moffset = value;
}

int64_t TextLine::Length() const {
  return mManager ? mManager->LineLength(Index()) : mLength;
}

void TextLine::SetLength(int64_t value) {
  if (mManager)
    mManager->setLength(Index(), value);
  else
    DataRange::SetLength(value);
}

int64_t TextLine::delimiterLength() const {
  return mManager ? mManager->LineDelimiterLength(Index()) : mDelimiterLength;
}

void TextLine::SetdelimiterLength(int64_t value) {
  if (mManager)
    mManager->setDelimiter(Index(), value);
  else
    mDelimiterLength = value;
}

bool TextLine::folded() const {
  return mManager ? mManager->IsLineFolded(Index()) : mFolded;
}
void TextLine::Setfolded(bool value) {
  if (mManager)
    mManager->setFlag(Index(), LineManager::kFolded, value);
  else
    mFolded = value;
}

bool TextLine::visible() const {
  return mManager ? mManager->IsLineVisible(Index()) : mVisible;
}
void TextLine::Setvisible(bool value) {
  // The table keeps the opposite sense, so visible = false is passed on as hidden = true.
  if (mManager)
    mManager->setHidden(Index(), !value);
  else
    mVisible = value;
}

bool TextLine::isDirty() const {
  return mManager ? mManager->IsLineDirty(Index()) : mIsDirty;
}
void TextLine::SetisDirty(bool value) {
  if (mManager)
    mManager->setFlag(Index(), LineManager::kDirty, value);
  else
    mIsDirty = value;
}

bool TextLine::NeedsIndentation() const {
  return mManager ? mManager->flag(Index(), LineManager::kNeedsIndent) : mNeedsIndentation;
}
void TextLine::SetNeedsIndentation(bool value) {
  if (mManager)
    mManager->setFlag(Index(), LineManager::kNeedsIndent, value);
  else
    mNeedsIndentation = value;
}

// ---- Properties

std::shared_ptr<platform::Picture> TextLine::icon() const {
  // Attributes() makes the object on first use, so this throws only when a null was put in through
  // setAttributes or AdoptLine.
  if (!Attributes())
    throw platform::NilObjectException("The line has no attributes.");
  return mLineAttributes->Icon;
}

void TextLine::Seticon(std::shared_ptr<platform::Picture> value) {
  if (!Attributes())
    throw platform::NilObjectException("The line has no attributes.");
  mLineAttributes->Icon = std::move(value);
}

void TextLine::Setindent(int64_t value) {
  mIndent = value;
  SetNeedsIndentation(false);
}

void TextLine::SetTabWidth(int64_t n) {
  // A width of zero or less gives an empty string instead of a huge size from the cast to size_t.
  TABCHAR.assign(n > 0 ? size_t(n) : 0, ' ');
  // Compact runs carry no width; only segments made as objects were measured.
  if (words.HasObjects())
    for (auto &w : words)
      w->Width = -1;
}

// ---- Adopting

void TextLine::AdoptLine(const TextLine &old) {
  // Both lines share one attributes object afterwards, and the old line makes it now if it had
  // none. Setting the made mark keeps Attributes() from replacing it, even when it is null. The
  // indent and the table flags are not copied.
  mLineAttributes = old.Attributes();
  mAttributesMade = true;
  mIndentationStateIn = old.mIndentationStateIn;
  mIndentationStateOut = old.mIndentationStateOut;
  mChangedIndentState = old.mChangedIndentState;
  mIsBlkStart = old.mIsBlkStart;
  mIsBlkEnd = old.mIsBlkEnd;
  mBlockIndent = old.mBlockIndent;
  mBlockStartRule = old.mBlockStartRule;
  mBlockEndRule = old.mBlockEndRule;
  isContinuedFromLine = old.isContinuedFromLine;
  InvalidateWords();
}

// ---- Segments

namespace {
// The line's cells, read into a buffer that each thread reuses.
const std::u32string &LineCells(const GapBuffer &buffer, int64_t offset, int64_t length) {
  thread_local std::u32string cells;
  cells.clear();
  // The length is cut to what the store holds: with 10 cells, offset 8 and length 5 yield 2 cells.
  // An offset past the end makes the length negative, which gives an empty result, as does a
  // negative offset.
  int64_t available = buffer.Length() - offset;
  if (length > available)
    length = available;
  if (length > 0 && offset >= 0)
    buffer.forEachPiece(offset, length,
                        [&](const char32_t *p, int64_t n) { cells.append(p, size_t(n)); });
  return cells;
}
// Each cell to its low byte, and the bits of all cells together (a caller that finds bits from
// 0x80 up writes the line again from its first other character, so what lands in `out` for such
// cells does not matter).
void NarrowCells(char *__restrict out, const char32_t *__restrict cells, int64_t n,
                 char32_t &seen) {
  // k is shared by the loops below, each going on where the one before stopped: with SSE2, 37
  // cells are done as two blocks of 16 and a tail of 5.
  int64_t k = 0;
  char32_t all = 0;
#if defined(__SSE2__)
  // Sixteen cells a step, packed down with saturation, which keeps every ASCII value.
  __m128i bits = _mm_setzero_si128();
  for (; k + 16 <= n; k += 16) {
    const __m128i *from = reinterpret_cast<const __m128i *>(cells + k);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1),
                  c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
    bits = _mm_or_si128(bits, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    // The two packing steps keep the cells in order, a first and d last. Values below 0x80 fit
    // both the signed 16-bit and the unsigned 8-bit range, so they come through unchanged.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), bytes);
  }
  // The aligned store needs a 16-byte aligned target. Joining the four lanes gives the bits seen
  // in all blocks so far.
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(lanes), bits);
  all = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
  // Runs only without SSE2, since the loop above leaves fewer than 16 cells. The fixed inner count
  // gives the compiler a block it can vectorise.
  for (; k + 16 <= n; k += 16) {
    for (int j = 0; j < 16; ++j) {
      out[k + j] = char(cells[k + j]);
      all |= cells[k + j];
    }
  }
  for (; k < n; ++k) {
    out[k] = char(cells[k]);
    all |= cells[k];
  }
  seen = all;
}

// Appends the line's cells to out as UTF-8, straight from the text store's pieces: ASCII (most
// code) is written a byte per cell into room made once.
void AppendLineUtf8(std::string &out, const GapBuffer &buffer, int64_t offset, int64_t length) {
  int64_t available = buffer.Length() - offset;
  if (length > available)
    length = available;
  if (length <= 0 || offset < 0)
    return;
  buffer.forEachPiece(offset, length, [&](const char32_t *p, int64_t n) {
    size_t at = out.size();
    out.resize(at + size_t(n));
    // Taken after the resize, which may move the string's storage.
    char *w = out.data() + at;
    // One pass without an early exit (so the compiler can do it many cells at a time), then
    // the rare line with other characters is written again from its first one.
    char32_t seen = 0;
    NarrowCells(w, p, n, seen);
    if (seen >= 0x80) {
      int64_t i = 0;
      // Needs no bound: seen has a bit from 0x80 up only if some cell of this piece has one, so
      // the loop stops inside the piece.
      while (p[i] < 0x80)
        ++i;
      // For the cells a, b, é, c the fast pass wrote four bytes; the string is cut back to "ab"
      // and the rest is encoded again, giving five bytes in all.
      out.resize(at + size_t(i));
      utf8cells::Append(out, p + i, n - i);
    }
  });
}
} // namespace

void TextLine::ParseLine(const GapBuffer &buffer, platform::Color color) {
  const std::u32string &cells = LineCells(buffer, Offset(), Length());
  thread_local std::vector<TextRun> runs;
  runs.clear();
  const uint32_t textColor = color.ToInteger();
  // Empty stretches are dropped here, so the loop can add the word before a separator without
  // asking whether there is one, as between two spaces.
  auto add = [&](int64_t offset, int64_t length, int64_t type) {
    if (length == 0)
      return;
    TextRun r;
    r.Offset = static_cast<uint32_t>(offset);
    r.Length = static_cast<uint32_t>(length);
    r.Type = static_cast<uint8_t>(type);
    r.TextColor = textColor;
    runs.push_back(r);
  };
  // One pass: each space, tab, line feed, carriage return or CR LF is a run of its own, and the
  // characters between them are words.
  int64_t n = int64_t(cells.size());
  int64_t last = 0;
  for (int64_t i = 0; i < n; ++i) {
    char32_t c = cells[size_t(i)];
    int64_t type, len = 1;
    if (c == U' ')
      type = kSegmentSpace;
    else if (c == U'\t')
      type = kSegmentTab;
    else if (c == U'\n')
      type = kSegmentLineEnd;
    else if (c == U'\r') {
      type = kSegmentLineEnd;
      // The bound check comes first, so a carriage return in the last cell counts as a line end of
      // length 1.
      if (i + 1 < n && cells[size_t(i + 1)] == U'\n')
        len = 2;
    } else
      continue;
    // The word before the separator goes in first, which keeps the runs in text order. "ab c" with
    // CR LF gives text (0,2), space (2,1), text (3,1) and line end (4,2).
    add(last, i - last, kSegmentText);
    add(i, len, type);
    // Steps over the line feed of a CR LF; the loop's own increment covers the first character.
    i += len - 1;
    last = i + 1;
  }
  if (last < n)
    add(last, n - last, kSegmentText);
  words.AssignRuns(runs, {});
}

// Drops the results of the last colouring before anything can fail or return. An empty line, or
// one without a definition, returns nullptr and stays marked as not highlighted.
std::shared_ptr<HighlightContext>
TextLine::Highlight(LineSyntax *definition, const GapBuffer &buffer,
                    const std::shared_ptr<HighlightContext> &openContext,
                    platform::Color defaultColor) {
  words.clear();
  placeholders.clear();
  LineSymbols = nullptr;
  highlighted = false;
  StartContext = definition ? openContext : nullptr;
  const int64_t length = Length();
  if (length == 0)
    return nullptr;
  if (!definition) {
    ParseLine(buffer, defaultColor);
    return nullptr;
  }
  Context = ColourCells(definition, buffer, Offset(), length, words, placeholders, openContext,
                        LineSymbols);
  // Set only after ColourCells returned, so a definition that throws leaves the line marked as not
  // highlighted, with the runs made so far in words.
  highlighted = true;
  return Context;
}

// Tries the compact way first and falls back to segment objects when the definition offers none or
// the line is too long. Both ways colour the text with the added carriage return and then remove
// the last run, so the stored runs cover only the line's own characters.
std::shared_ptr<HighlightContext>
TextLine::ColourCells(LineSyntax *definition, const GapBuffer &buffer, int64_t offset,
                      int64_t length, TextSegmentList &words,
                      std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                      const std::shared_ptr<HighlightContext> &openContext,
                      std::shared_ptr<LineSymbolDictionary> &symbols) {
  // A reference to this thread's shared string, still read by ScanSymbols at the end, so nothing
  // called in between may use ColouringText on this thread.
  const std::string &text = ColouringText(buffer, offset, length);
  CompactLineSyntax *compact = definition->CompactColouring();
  // Runs count characters in 32 bits.
  if (length >= int64_t(UINT32_MAX))
    compact = nullptr;
  std::shared_ptr<HighlightContext> open;
  if (compact) {
    try {
      open = compact->HighlightCompact(text, words, placeholders, openContext);
    } catch (...) {
      // The runs made before the failure stay with the line.
      if (!placeholders.empty())
        words.SetRunObjects({placeholders.begin(), placeholders.end()});
      throw;
    }
    // The definition made a run of its own for the added carriage return.
    words.DropLastRun();
    // A run's Object is an index into placeholders, so the objects must be handed over in exactly
    // this order.
    if (!placeholders.empty())
      words.SetRunObjects({placeholders.begin(), placeholders.end()});
  } else {
    TextSegmentList::Objects made;
    try {
      open = definition->Highlight(text, made, placeholders, openContext);
    } catch (...) {
      words = std::move(made);
      throw;
    }
    // A definition may have made no segments, and pop_back must not be called on an empty list.
    if (!made.empty())
      made.pop_back();
    words = std::move(made);
  }
  // The symbols are read without the added carriage return. The text always holds at least that
  // character, so size() - 1 cannot wrap around.
  symbols = definition->ScanSymbols(std::string_view(text).substr(0, text.size() - 1));
  return open;
}

const std::string &TextLine::ColouringText(const GapBuffer &buffer, int64_t offset,
                                           int64_t length) {
  thread_local std::string text;
  text.clear();
  AppendLineUtf8(text, buffer, offset, length);
  text.push_back('\r');
  return text;
}

void TextLine::AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>> &list,
                                      int64_t lineNumber) const {
  int64_t base = Offset();
  // Compact runs are read directly when the list holds them; the loop further down serves lists of
  // objects.
  if (const auto *runs = words.Runs()) {
    for (const TextRun &r : *runs) {
      // Zero stands for no background. The colour is unpacked byte by byte: 0x80FF2010 is passed
      // on as 0xFF, 0x20, 0x10 and then 0x80 from the top byte.
      if (const uint32_t bg = r.Background())
        list.push_back(std::make_shared<CharSelection>(
            base + r.Offset, r.Length, lineNumber, lineNumber,
            platform::Color(static_cast<uint8_t>(bg >> 16), static_cast<uint8_t>(bg >> 8),
                            static_cast<uint8_t>(bg), static_cast<uint8_t>(bg >> 24))));
    }
    return;
  }
  for (const auto &w : words) {
    if (w->HasBackgroundColor)
      list.push_back(std::make_shared<CharSelection>(base + w->Offset(), w->Length(), lineNumber,
                                                     lineNumber, w->BackgroundColor));
  }
}

// ---- Placeholders

std::shared_ptr<TextPlaceholder> TextLine::PlaceholderForOffset(int64_t offset) const {
  // Placeholders count from the line start: with the line at 100, text offset 105 is looked up as
  // 5.
  int64_t local = offset - Offset();
  for (const auto &p : placeholders)
    if (p->InRange(local))
      return p;
  return nullptr;
}

std::shared_ptr<TextPlaceholder> TextLine::NextPlaceholderFromOffset(int64_t offset) const {
  if (placeholders.empty())
    return nullptr;
  int64_t base = Offset();
  // Strictly after offset, so a placeholder that starts exactly there is passed over. The first
  // match is the nearest one only while the list is in text order.
  for (const auto &p : placeholders)
    if (base + p->Offset() > offset)
      return p;
  return nullptr;
}

// ---- Blocks and indentation

bool TextLine::isBlockStart(const void *rule) const {
  return mIsBlkStart && mBlockIndent != 0 && (rule == nullptr || rule == mBlockStartRule.get());
}

bool TextLine::isBlockEnd(const void *rule) const {
  return mIsBlkEnd && (rule == nullptr || rule == mBlockEndRule.get());
}

bool TextLine::ChangedIndentStateAndReset() {
  // Reading the mark clears it, so a change is reported once. It starts out true, so a new line
  // reports a change on the first call.
  bool changed = mChangedIndentState;
  mChangedIndentState = false;
  return changed;
}

void TextLine::UpdateIndentationState(LineSyntax *definition, const std::string &stateIn,
                                      const std::string &lineText) {
  // States are compared without regard to case, so a different spelling alone neither replaces the
  // stored state nor sets the mark.
  if (!platform::EqualsCI(stateIn, mIndentationStateIn)) {
    mIndentationStateIn = stateIn;
    // The incoming state passes through as the outgoing one until the definition says otherwise,
    // which is what an empty line or a missing definition leaves in place.
    mIndentationStateOut = stateIn;
    mChangedIndentState = true;
  }
  if (Length() == 0 || !definition) {
    mBlockIndent = 0;
    mIsBlkStart = false;
    mIsBlkEnd = false;
    mBlockStartRule = nullptr;
    mBlockEndRule = nullptr;
    return;
  }
  std::string newState;
  // The block start is evaluated first, from the incoming state, and yields the indent, the rule
  // and the state that the block end check then starts from.
  mBlockIndent = definition->IsBlockStart(lineText, mIndentationStateIn, newState, mBlockStartRule);
  if (!platform::EqualsCI(newState, mIndentationStateOut)) {
    mIndentationStateOut = newState;
    mChangedIndentState = true;
  }
  // A copy, because newState is handed to the next call again to receive its result while the
  // state after the start is its input.
  std::string stateAfterStart = newState;
  mIsBlkEnd = definition->IsBlockEnd(lineText, stateAfterStart, newState, mBlockEndRule);
  if (!platform::EqualsCI(newState, mIndentationStateOut)) {
    mIndentationStateOut = newState;
    mChangedIndentState = true;
  }
  mIsBlkStart = mBlockIndent != 0;
}
