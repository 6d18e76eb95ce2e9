/*
 * Keeps the table of lines that belongs to a text held in a GapBuffer: where each line starts, how
 * long it is, how it ends, whether it is folded or hidden, and its colouring. Records lie in an
 * array with a movable gap, and one pending shift of offsets stands for the lines below the last
 * edit, so typing does not touch the whole table. A line owns no object until one is asked for;
 * colouring alone goes into a smaller colour record, which moves into the object when that is
 * made. An edit changes the buffer first and then comes here through replace, which corrects one
 * record or scans the touched region again. Messages raised meanwhile are held in a batch and go
 * out when the table is consistent again.
 */
#include "editor/text/LineManager.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/text/GapBuffer.h"
#include "editor/text/MessageCenter.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Exceptions.h"

namespace {
// Whether any of the 16 cells at p is a CR or an LF.
inline bool AnyLineEnd16(const char32_t *p) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi32(0x0A), cr = _mm_set1_epi32(0x0D);
  // The hits of the four loads are ORed together, so the result tells that a line end is among the
  // 16 cells but not where. The scan then walks that block cell by cell.
  __m128i hit = _mm_setzero_si128();
  for (int j = 0; j < 16; j += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + j));
    hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi32(v, lf), _mm_cmpeq_epi32(v, cr)));
  }
  return _mm_movemask_epi8(hit) != 0;
#else
  bool hit = false;
  for (int j = 0; j < 16; ++j)
    hit |= (p[j] == U'\n') | (p[j] == U'\r');
  return hit;
#endif
}

// Kinds of line end met by the scan.
enum EndKind { kEndNone = 0, kEndLF = 1, kEndCR = 2, kEndCRLF = 3 };

// createLines calls this only with a kind other than kEndNone, so the default case stands for
// kEndCRLF.
const char *EndText(int kind) {
  switch (kind) {
  case kEndLF:
    return "\n";
  case kEndCR:
    return "\r";
  default:
    return "\r\n";
  }
}

} // namespace

// Run blocks of closed tables, for the next table to fill: a freed block of this size goes back to
// the system, and its pages come back zeroed one by one, which cost a fifth of the time that
// colouring a big file takes. Up to 32 MB is kept, the runs of a file of about 4 MB.
namespace {
struct SpareRunBlocks {
  std::mutex lock;
  std::vector<std::vector<TextRun>> blocks;
};
// The first call makes the store; a local static is initialised under the language's own guard, so
// two threads calling at once get the same one.
SpareRunBlocks &Spares() {
  static auto *spares = new SpareRunBlocks; // never destroyed: tables may close at exit
  return *spares;
}
constexpr size_t kMaxSpareRunBlocks = 400; // of 80 KB
} // namespace

// Moves one spare to the end of the caller's list. On false the list is unchanged and the caller
// has to allocate a block itself. A block taken here is empty but has room for kRunBlock runs,
// because KeepSpareRunBlocks accepts no other size.
bool LineManager::TakeSpareRunBlock(std::vector<std::vector<TextRun>> &to) {
  SpareRunBlocks &spares = Spares();
  std::lock_guard<std::mutex> guard(spares.lock);
  if (spares.blocks.empty())
    return false;
  to.push_back(std::move(spares.blocks.back()));
  spares.blocks.pop_back();
  return true;
}

// Fills the spare stores ahead of use, so that the cost of fresh pages is paid here and not while
// a text is coloured. The limits of the two Keep functions still apply: what exceeds them is
// simply freed again.
void LineManager::ReserveRunStore(size_t count, size_t colourRecords) {
  std::vector<std::vector<TextRun>> blocks(count);
  for (auto &b : blocks) {
    // Reserving before resizing asks for the exact capacity that KeepSpareRunBlocks checks for;
    // clear then empties the block without giving up its memory.
    b.reserve(kRunBlock);
    b.resize(kRunBlock); // writes every page
    b.clear();
  }
  KeepSpareRunBlocks(blocks);
  if (colourRecords > 0) {
    std::vector<LineColour> colours;
    colours.reserve(colourRecords);
    colours.resize(colourRecords);
    colours.clear();
    KeepSpareColours(colours);
  }
}

namespace {
// Tables smaller than this come from the allocator's free memory anyway; no spare is spent on
// them. The largest kept one, a file of about 5 MB, bounds what spares hold.
constexpr size_t kLeastSpareColourBytes = 64 * 1024;
constexpr size_t kMostSpareColourBytes = 8 * 1024 * 1024;
// Two tables of at most 8 MB bound the memory held here to 16 MB.
constexpr size_t kMostSpareColourTables = 2;
// Guards the list that SpareColourTables returns.
std::mutex spareColoursLock;
} // namespace

// With kept tables of 20000 and 90000 records, a request for 15000 gets the smaller and one for
// 50000 the larger. On false the caller's vector is left as it was.
bool LineManager::TakeSpareColours(std::vector<LineColour> &to, size_t records) {
  if (records * sizeof(LineColour) < kLeastSpareColourBytes)
    return false;
  std::lock_guard<std::mutex> guard(spareColoursLock);
  auto &kept = SpareColourTables();
  // The smallest that holds them, so that a bigger one stays for a bigger file.
  auto best = kept.end();
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->capacity() >= records && (best == kept.end() || it->capacity() < best->capacity()))
      best = it;
  if (best == kept.end())
    return false;
  // The caller's former vector lands in the list by the swap and is destroyed by the erase.
  to.swap(*best);
  kept.erase(best);
  return true;
}

// Leaves the caller's vector empty in each case, its memory either kept as a spare or freed. The
// records are cleared before the lock is taken, so contexts they release are destroyed outside it.
void LineManager::KeepSpareColours(std::vector<LineColour> &colours) {
  const size_t bytes = colours.capacity() * sizeof(LineColour);
  colours.clear();
  if (bytes >= kLeastSpareColourBytes && bytes <= kMostSpareColourBytes) {
    std::lock_guard<std::mutex> guard(spareColoursLock);
    auto &kept = SpareColourTables();
    if (kept.size() < kMostSpareColourTables) {
      kept.push_back(std::move(colours));
      colours = {};
      return;
    }
  }
  // Swapping with a temporary gives the memory back; clear alone would keep the capacity.
  std::vector<LineColour>().swap(colours);
}

// Callers must hold spareColoursLock for as long as they use the returned list.
std::vector<std::vector<LineManager::LineColour>> &LineManager::SpareColourTables() {
  static auto *kept = new std::vector<std::vector<LineColour>>; // tables may close at exit
  return *kept;
}

// Pointers into these blocks are void afterwards, since the blocks may be refilled by another
// table or freed. Callers therefore drop or copy the runs first.
void LineManager::KeepSpareRunBlocks(std::vector<std::vector<TextRun>> &blocks) {
  {
    SpareRunBlocks &spares = Spares();
    std::lock_guard<std::mutex> guard(spares.lock);
    for (auto &block : blocks) {
      if (spares.blocks.size() >= kMaxSpareRunBlocks)
        break;
      // A block made for one very long line has another capacity. It is left in the list and freed
      // by the clear at the end, which runs after the lock is released.
      if (block.capacity() != kRunBlock)
        continue;
      block.clear();
      spares.blocks.push_back(std::move(block));
    }
  }
  blocks.clear();
}

// Holds back messages for the length of an operation. Batches nest: setText opens one and clear
// opens another inside it, and the messages go out when the outermost finishes. An operation that
// leaves by an exception skips finish, and the destructor then lowers the depth instead.
struct LineManager::MessageBatch {
  explicit MessageBatch(LineManager &m) : mgr(m) { ++mgr.mBatchDepth; }
  void finish() {
    // Set before sending, so that an exception thrown by a receiver does not make the destructor
    // lower the depth a second time.
    done = true;
    mgr.finishBatch();
  }
  ~MessageBatch() {
    if (!done && --mgr.mBatchDepth == 0)
      mgr.mPending.clear(); // an operation that failed reports nothing
  }
  LineManager &mgr;
  bool done = false;
};

LineManager::LineManager(std::shared_ptr<GapBuffer> buffer, int64_t tabWidth)
    : mTextStorage(std::move(buffer)) {
  needsLongestRescan = false;
  // Stands until createLines meets a first line end; clear goes back to the same value.
  lineEnding = "\r";
  SetTabWidth(tabWidth);
}

LineManager::~LineManager() {
  // Lines that outlive the table keep their last values.
  for (int64_t i = 0; i < Count(); ++i)
    if (objectAt(i))
      detach(i);
  KeepSpareRunBlocks(mRunBlocks);
  KeepSpareColours(mColours);
}

// A table without a text store counts as having an empty text.
int64_t LineManager::TextLength() const {
  return mTextStorage ? mTextStorage->Length() : 0;
}

// ---------------------------------------------------------------------------------------------
// Records, objects and the lazy offset shift

int64_t LineManager::LineDelimiterLength(int64_t index) const {
  // Two bits hold the length of the line end: 0 for none, 1 for a lone CR or LF, 2 for CRLF.
  return int64_t((rec(index).bits >> kDelimShift) & 3u);
}
bool LineManager::IsLineVisible(int64_t index) const {
  return !flag(index, kHidden);
}
bool LineManager::IsLineFolded(int64_t index) const {
  return flag(index, kFolded);
}
bool LineManager::IsLineDirty(int64_t index) const {
  return flag(index, kDirty);
}
bool LineManager::HasLineObject(int64_t index) const {
  // A line that has only a colour record counts as having no object.
  return index >= 0 && index < Count() && objectAt(index) != nullptr;
}

void LineManager::setFlag(int64_t i, uint32_t f, bool on) {
  uint32_t &bits = rec(i).bits;
  bits = on ? (bits | f) : (bits & ~f);
}

void LineManager::setHidden(int64_t i, bool hidden) {
  if (flag(i, kHidden) == hidden)
    return;
  setFlag(i, kHidden, hidden);
  // A count of -1 means unknown and is worked out again by invisibleLines. The early return above
  // spares that work when the flag already had the wanted value.
  currentInvisibleLines = -1;
  clearRowCaches();
}

// The length includes the line end and must fit in 32 bits. Later starts and the longest line are
// not adjusted here; the caller does that with shiftAfter and the longest-line fields.
void LineManager::setLength(int64_t i, int64_t length) {
  if (length < 0 || length > int64_t(std::numeric_limits<uint32_t>::max()))
    throw platform::OutOfBoundsException("A line length of " + std::to_string(length) +
                                         " characters cannot be kept.");
  Record &r = rec(i);
  if (int64_t(r.length) == length)
    return;
  r.length = uint32_t(length);
  // A call that changes nothing returns earlier, so it does not mark the line as changed.
  r.bits |= kDirty;
}

void LineManager::setDelimiter(int64_t i, int64_t length) {
  uint32_t &bits = rec(i).bits;
  bits = (bits & ~(3u << kDelimShift)) | (uint32_t(length & 3) << kDelimShift);
}

TextLine *LineManager::objectAt(int64_t i) const {
  // Slots are stored one higher than their place in mSlots, so that 0 can mean no object.
  uint32_t slot = objectSlot(rec(i).bits);
  return slot ? mSlots[slot - 1].get() : nullptr;
}

// Gives the line's colour record, making one if needed. The line must not have an object, because
// the slot bits are overwritten; HighlightLine checks that first. The reference holds only until
// mColours grows.
LineManager::LineColour &LineManager::colourOf(int64_t i) {
  Record &r = rec(i);
  if (r.bits & kColourSlot)
    return mColours[(r.bits & kSlotMask) - 1];
  // A freed slot can be reused even when the table has reached the limit, so the limit counts only
  // when there is none.
  if (mFreeColours.empty() && mColours.size() >= kSlotMask)
    throw platform::OutOfMemoryException("Too many coloured lines.");
  uint32_t slot;
  if (!mFreeColours.empty()) {
    slot = mFreeColours.back();
    mFreeColours.pop_back();
  } else {
    slot = uint32_t(mColours.size());
    // Colouring a file gives most of its lines a record: room for all of them at once.
    if (mColours.size() == mColours.capacity()) {
      // The first coloured line of a text of 100000 lines makes room for 100000 records. If the
      // table fills up after more lines were added, it at least doubles.
      const size_t wanted = std::max(mColours.size() * 2, size_t(Count()));
      std::vector<LineColour> spare;
      // A spare replaces the whole vector, so it may be taken only while there are no records to
      // lose.
      if (mColours.empty() && TakeSpareColours(spare, wanted))
        mColours.swap(spare);
      else
        mColours.reserve(wanted);
    }
    mColours.emplace_back();
  }
  // The same slot bits serve both tables: with kColourSlot set they point into mColours, otherwise
  // into mSlots.
  r.bits = (r.bits & ~kSlotMask) | kColourSlot | (slot + 1);
  mColours[slot].used = true;
  return mColours[slot];
}

// Gives the record back for reuse and leaves the line uncoloured. Clearing used makes
// compactRunStore pass the record by, and the contexts are released now rather than when the slot
// is next filled.
void LineManager::freeColour(int64_t i) {
  Record &r = rec(i);
  if (!(r.bits & kColourSlot))
    return;
  const uint32_t slot = (r.bits & kSlotMask) - 1;
  LineColour &c = mColours[slot];
  c.StartContext.reset();
  c.Context.reset();
  dropRuns(c);
  c.used = false;
  c.highlighted = false;
  mFreeColours.push_back(slot);
  r.bits &= ~(kSlotMask | kColourSlot);
}

// Returns the line's object, making it on first need. The limit is checked before anything is
// moved, so a line that gets no object keeps its colouring.
TextLine &LineManager::materialize(int64_t i) {
  if (TextLine *line = objectAt(i))
    return *line;
  const bool coloured = hasColour(i);
  if (mFreeSlots.empty() && mSlots.size() >= kSlotMask)
    throw platform::OutOfMemoryException("Too many line objects.");
  auto line =
      std::make_shared<TextLine>(start(i), LineLength(i), LineDelimiterLength(i), mTabwidth, 0, -1);
  TextLine &made = *line;
  made.mManager = this;
  // The object remembers its place in the array, gap included, not its line number. Inserting
  // lines at the gap therefore leaves the objects behind it correct, and only records that are
  // moved need their mIndex rewritten.
  made.mIndex = int64_t(phys(i));
  if (coloured) {
    // The object takes over the line's colouring.
    LineColour &c = mColours[(rec(i).bits & kSlotMask) - 1];
    // The contexts and runs have to be taken over before freeColour, which empties the record.
    made.StartContext = std::move(c.StartContext);
    made.Context = std::move(c.Context);
    made.words.AssignRuns(c.runs, c.runCount, {});
    made.highlighted = c.highlighted;
    freeColour(i);
  }
  // Moved, not copied, into its slot: a copy and the local's end cost two atomic counts a line.
  uint32_t slot;
  if (!mFreeSlots.empty()) {
    slot = mFreeSlots.back();
    mFreeSlots.pop_back();
    mSlots[slot] = std::move(line);
  } else {
    slot = uint32_t(mSlots.size());
    mSlots.push_back(std::move(line));
  }
  rec(i).bits = (rec(i).bits & ~kSlotMask) | (slot + 1);
  return made;
}

// Parts a line from its object. What the record knew is written into the object, which others may
// still hold, and it no longer refers to the table. The record must still be in place, because its
// start is read from it. A line with only a colour record just frees that.
void LineManager::detach(int64_t i) {
  Record &r = rec(i);
  if (r.bits & kColourSlot) {
    freeColour(i);
    return;
  }
  uint32_t slot = r.bits & kSlotMask;
  if (!slot)
    return;
  TextLine &line = *mSlots[slot - 1];
  line.moffset = start(i);
  line.mLength = int64_t(r.length);
  line.mDelimiterLength = LineDelimiterLength(i);
  line.mFolded = (r.bits & kFolded) != 0;
  line.mVisible = (r.bits & kHidden) == 0;
  line.mIsDirty = (r.bits & kDirty) != 0;
  line.mNeedsIndentation = (r.bits & kNeedsIndent) != 0;
  line.mManager = nullptr;
  line.mIndex = -1;
  // This may destroy the object, so the reference to it must not be used from here on.
  mSlots[slot - 1].reset();
  mFreeSlots.push_back(slot - 1);
  r.bits &= ~kSlotMask;
}

// Moves the gap so that it begins before line at. With the gap at 3 to 8, moving it to 1 copies
// records 1 and 2 to places 6 and 7, and the gap becomes 1 to 6. The cost grows with the distance,
// so edits close together are cheap.
void LineManager::moveRecordGap(int64_t at) {
  int64_t gap = mGapEnd - mGapStart;
  Record *d = mRecords.data();
  if (at < mGapStart) {
    int64_t n = mGapStart - at;
    // Source and target overlap when more records move than the gap is wide, hence memmove.
    std::memmove(d + at + gap, d + at, size_t(n) * sizeof(Record));
    for (int64_t p = at + gap; p < mGapStart + gap; ++p)
      if (uint32_t slot = objectSlot(d[p].bits))
        mSlots[slot - 1]->mIndex = p;
  } else if (at > mGapStart) {
    int64_t n = at - mGapStart;
    std::memmove(d + mGapStart, d + mGapEnd, size_t(n) * sizeof(Record));
    for (int64_t p = mGapStart; p < mGapStart + n; ++p)
      if (uint32_t slot = objectSlot(d[p].bits))
        mSlots[slot - 1]->mIndex = p;
  }
  mGapStart = at;
  mGapEnd = at + gap;
}

// Opens count empty records before line at; the caller fills in lengths and starts. The pending
// step and the longest line move along when they stood at or after that place.
void LineManager::insertRecords(int64_t at, int64_t count) {
  if (count <= 0)
    return;
  moveRecordGap(at);
  if (mGapEnd - mGapStart < count) {
    // A larger array with room for many more lines at this place.
    int64_t n = Count();
    int64_t gap = count + n / 16 + 64;
    if (n == 0) {
      // A new text: the array it had is reused.
      mRecords.resize(size_t(gap));
      mGapStart = 0;
      mGapEnd = gap;
    }
  }
  if (mGapEnd - mGapStart < count) {
    int64_t n = Count();
    // The spare room grows with the table: adding one line to 1600 asks for 1 + 100 + 64 = 165
    // places, so the next insertions need no new array.
    int64_t gap = count + n / 16 + 64;
    std::vector<Record> records(size_t(n + gap));
    std::memcpy(records.data(), mRecords.data(), size_t(mGapStart) * sizeof(Record));
    std::memcpy(records.data() + mGapStart + gap, mRecords.data() + mGapEnd,
                size_t(n - mGapStart) * sizeof(Record));
    mRecords.swap(records);
    mGapEnd = mGapStart + gap;
    // Records before the gap kept their places; only those after it stand elsewhere in the new
    // array.
    for (int64_t p = mGapEnd; p < int64_t(mRecords.size()); ++p)
      if (uint32_t slot = objectSlot(mRecords[size_t(p)].bits))
        mSlots[slot - 1]->mIndex = p;
  }
  // The gap still holds old records from earlier moves. Their bits could name a slot that now
  // belongs to another line, so they are overwritten with zeros.
  for (int64_t p = mGapStart; p < mGapStart + count; ++p)
    mRecords[size_t(p)] = Record{0, 0, 0};
  mGapStart += count;
  if (mStepLine >= at)
    mStepLine += count;
  // The longest line's record follows lines inserted before it.
  if (longestLineIndex >= at)
    longestLineIndex += count;
}

void LineManager::eraseRecords(int64_t from, int64_t to) {
  if (to <= from)
    return;
  // Objects are detached while their records can still be read, before the gap swallows them.
  for (int64_t i = from; i < to; ++i)
    detach(i);
  moveRecordGap(from);
  mGapEnd += to - from;
  if (mStepLine >= to)
    mStepLine -= to - from;
  else if (mStepLine >= from)
    mStepLine = from - 1;
  if (longestLineIndex >= to)
    longestLineIndex -= to - from;
  else if (longestLineIndex >= from)
    needsLongestRescan = true;
}

void LineManager::moveStepTo(int64_t line) {
  if (line == mStepLine)
    return;
  if (mStepDelta != 0) {
    int64_t n = Count();
    if (line > mStepLine) {
      for (int64_t i = std::max<int64_t>(mStepLine + 1, 0); i <= line && i < n; ++i)
        rec(i).start += mStepDelta;
    } else {
      for (int64_t i = std::max<int64_t>(line + 1, 0); i <= mStepLine && i < n; ++i)
        rec(i).start -= mStepDelta;
    }
  }
  mStepLine = line;
}

// Shifts the starts of the lines after the given one. Repeated typing in one line only changes
// mStepDelta. An edit elsewhere first pays for the lines between the two places, after which one
// step covers both shifts.
void LineManager::shiftAfter(int64_t line, int64_t delta) {
  if (delta == 0 || line + 1 >= Count())
    return;
  // With no shift pending the step can be placed anywhere without touching a record.
  if (mStepDelta == 0) {
    mStepLine = line;
    mStepDelta = delta;
    return;
  }
  moveStepTo(line);
  mStepDelta += delta;
}

// ---------------------------------------------------------------------------------------------
// Messages

void LineManager::send(int64_t kind, const MessageValue &a, const MessageValue &b, bool queued) {
  // A queued message is passed on even when nobody is registered at this moment; others are
  // dropped before they are built or stored.
  if (!queued && !MessageCenter::HasReceivers(this))
    return;
  if (mBatchDepth > 0) {
    mPending.push_back(PendingMessage{kind, a, b, queued});
    return;
  }
  sendNow(kind, a, b, queued);
}

void LineManager::sendNow(int64_t kind, const MessageValue &a, const MessageValue &b, bool queued) {
  // The strong reference keeps the table alive while receivers run, even if one of them lets go of
  // it.
  std::shared_ptr<LineManager> self = weak_from_this().lock();
  if (!self)
    return; // not shared: nobody can have registered with it
  auto message = std::make_shared<Message>(self, self);
  message->AddInfo(1, kind);
  message->AddInfo(2, a);
  if (!b.IsEmpty())
    message->AddInfo(3, b);
  MessageCenter::deliver(message, queued);
}

void LineManager::finishBatch() {
  if (--mBatchDepth > 0)
    return;
  // The list is emptied before sending, because a receiver may edit the table and start a batch of
  // its own. The messages go out in the order in which they arose.
  std::vector<PendingMessage> out;
  out.swap(mPending);
  for (auto &m : out)
    sendNow(m.kind, m.a, m.b, m.queued);
}

void LineManager::NotifyLineChangedRange(int64_t first, int64_t count) {
  if (count <= 0)
    return;
  send(LinesChangedMessage, first, count);
}

void LineManager::NotifyLineCountChanged() {
  send(LineCountChangedMessage, Count());
}

void LineManager::NotifyMaxLineLengthChanged(int64_t line) {
  send(MaxLineLengthChangedMessage, line);
}

// ---------------------------------------------------------------------------------------------
// Splitting into lines

template <class Fn> void LineManager::scanLineEnds(int64_t offset, int64_t length, Fn &&onLine) {
  // onLine gets each line's length, line end included, and the kind of end. A last call with
  // kEndNone gives the rest, even when that is empty, so there is one call more than there are
  // line ends: "ab", CRLF, "c" gives 4 with kEndCRLF and 1 with kEndNone.
  int64_t cur = 0; // characters of the current line before this piece's line start
  bool pendingCR = false;
  auto piece = [&](const char32_t *p, int64_t n) {
    int64_t k = 0;
    // If "ab" and a CR end one piece and the next starts with an LF, cur is 2 here and the line is
    // reported with length 4. The LF is then skipped, so it does not make a line of its own.
    if (pendingCR) {
      pendingCR = false;
      if (n > 0 && p[0] == U'\n') {
        onLine(cur + 2, kEndCRLF);
        k = 1;
      } else {
        onLine(cur + 1, kEndCR);
      }
      cur = 0;
    }
    int64_t lineStart = k;
    while (k < n) {
      // Blocks without a line end are skipped in one go.
      while (k + 16 <= n && !AnyLineEnd16(p + k))
        k += 16;
      while (k < n && p[k] != U'\n' && p[k] != U'\r')
        ++k;
      if (k >= n)
        break;
      if (p[k] == U'\n') {
        onLine(cur + (k - lineStart) + 1, kEndLF);
        ++k;
      } else if (k + 1 < n) {
        if (p[k + 1] == U'\n') {
          onLine(cur + (k - lineStart) + 2, kEndCRLF);
          k += 2;
        } else {
          onLine(cur + (k - lineStart) + 1, kEndCR);
          ++k;
        }
      } else {
        // A CR at the end of a piece: the next piece tells whether an LF follows.
        cur += k - lineStart;
        pendingCR = true;
        lineStart = k = n;
        break;
      }
      cur = 0;
      lineStart = k;
    }
    // The tail of this piece belongs to a line that goes on in the next one.
    cur += n - lineStart;
  };
  if (length > 0)
    mTextStorage->forEachPiece(offset, length, piece);
  // A CR as the very last cell of the scanned range counts as a lone one.
  if (pendingCR) {
    onLine(cur + 1, kEndCR);
    cur = 0;
  }
  onLine(cur, kEndNone);
}

int64_t LineManager::createLines(int64_t first, int64_t offset, int64_t length, int64_t indent,
                                 int64_t continuedFrom, bool markChanged) {
  // One scan of the cells gives every line's length and line end.
  thread_local std::vector<std::pair<int64_t, int>> found;
  found.clear();
  int firstEnd = kEndNone;
  // The scan must not run past the buffer, so a length that is too long is cut down to what is
  // there.
  int64_t available = TextLength() - offset;
  if (length > available)
    length = std::max<int64_t>(available, 0);
  scanLineEnds(offset, length, [&](int64_t len, int kind) {
    if (kind != kEndNone && firstEnd == kEndNone)
      firstEnd = kind;
    found.emplace_back(len, kind);
  });
  // The first line end of the scanned stretch sets lineEnding, whatever the rest of the text uses.
  // A stretch without one leaves it as it was.
  if (firstEnd != kEndNone)
    lineEnding = EndText(firstEnd);
  else if (lineEnding.empty())
    lineEnding = "\n";

  // The rest after the last line end becomes a line only at the end of the table.
  int64_t withEnds = int64_t(found.size()) - 1;
  // Has to be asked before insertRecords changes Count(). At the end of the table "a", LF, "b"
  // makes two lines; before other lines, "a", LF makes one, and its empty rest is dropped because
  // the following line already stands for it.
  bool makeRest = first >= Count(); // nothing follows the region
  int64_t made = withEnds + (makeRest ? 1 : 0);
  insertRecords(first, made);
  int64_t pos = offset;
  // setText and replaceImpl both hold a batch during this call, so no receiver can edit the table
  // and come back here while the two shared lists are in use.
  thread_local std::vector<int64_t> longer;
  longer.clear();
  for (int64_t k = 0; k < made; ++k) {
    int64_t index = first + k;
    auto [len, kind] = found[size_t(k)];
    if (len > int64_t(std::numeric_limits<uint32_t>::max()))
      throw platform::OutOfBoundsException("A line of " + std::to_string(len) +
                                           " characters cannot be kept.");
    Record &r = rec(index);
    r.length = uint32_t(len);
    // This sets the whole field, so a new line starts out visible, unfolded, unchanged and without
    // a slot.
    r.bits = uint32_t(kind == kEndCRLF ? 2 : kind == kEndNone ? 0 : 1) << kDelimShift;
    // Every made line but the last is marked changed.
    if (markChanged && k + 1 < made)
      r.bits |= kDirty;
    setStart(index, pos);
    pos += len;
    // Each new maximum is noted here and reported after the loop, when the records of the whole
    // stretch are filled in.
    if (len > longestLineLength) {
      longestLineIndex = index;
      longestLineLength = len;
      longer.push_back(index);
    }
    // Only a line with an indent or a continuation needs an object; plain lines stay records,
    // which keeps loading a big text cheap.
    if (indent != 0 || continuedFrom != -1) {
      TextLine &line = materialize(index);
      line.mIndent = indent;
      line.isContinuedFromLine = continuedFrom;
    }
  }
  for (int64_t index : longer)
    NotifyMaxLineLengthChanged(index);
  NotifyLineChangedRange(first, made);
  return made;
}

// ---------------------------------------------------------------------------------------------
// Whole text

void LineManager::clear() {
  MessageBatch batch(*this);
  // Lines with symbols are reported first, since the message carries their objects and detaching
  // empties the slots.
  if (Count() > 0)
    RemoveLineSymbols(0, Count() - 1);
  for (int64_t i = 0; i < Count(); ++i)
    detach(i);
  // clear keeps the memory, and insertRecords uses the array again for the next text.
  mRecords.clear();
  mGapStart = 0;
  mGapEnd = 0;
  mSlots.clear();
  mFreeSlots.clear();
  mColours.clear();
  mFreeColours.clear();
  KeepSpareRunBlocks(mRunBlocks);
  mRunsStored = 0;
  mRunGarbage = 0;
  mStepLine = 0;
  mStepDelta = 0;
  longestLineIndex = -1;
  longestLineLength = 0;
  lineEnding = "\r";
  currentInvisibleLines = -1;
  mFirstLineForIndentation = 0;
  mLastLineForIndentation = -1;
  batch.finish();
}

// The buffer must hold the new text already. Since the batch of clear lies within this one,
// receivers hear nothing until the new lines are in place.
void LineManager::setText(int64_t textLength) {
  MessageBatch batch(*this);
  clear();
  createLines(0, 0, textLength, 0, -1, false);
  NotifyLineCountChanged();
  // In an empty text no line exceeds the length 0 set by clear, so the index sent is -1.
  NotifyMaxLineLengthChanged(longestLineIndex);
  batch.finish();
}

// ---------------------------------------------------------------------------------------------
// Longest line

void LineManager::rescanLengths() {
  // Edits that shorten the longest line one after another (a Replace All down the text) would
  // scan the whole table each time: the scan starts where the old longest line stood, and stops
  // looking further once a line as long as it was turns up there.
  int64_t n = Count(), was = longestLineLength;
  // The old index may lie past the end after lines were removed, or be -1, so it is brought into
  // the table first.
  int64_t from = std::clamp<int64_t>(longestLineIndex, 0, std::max<int64_t>(n - 1, 0));
  longestLineIndex = -1;
  longestLineLength = -1;
  // No line is longer than the old longest one was: the first that is as long is the answer.
  auto scan = [&](int64_t begin, int64_t end) {
    for (int64_t i = begin; i < end; ++i) {
      int64_t len = int64_t(rec(i).length);
      if (len > longestLineLength) {
        longestLineIndex = i;
        longestLineLength = len;
        if (was >= 0 && len >= was)
          return;
      }
    }
  };
  scan(from, n);
  if (longestLineLength < was || was < 0) {
    int64_t index = longestLineIndex, length = longestLineLength;
    longestLineIndex = -1;
    longestLineLength = -1;
    scan(0, from);
    // On a tie the line found in the earlier part of the table wins.
    if (length > longestLineLength) {
      longestLineIndex = index;
      longestLineLength = length;
    }
  }
  needsLongestRescan = false;
  if (longestLineIndex >= 0)
    NotifyMaxLineLengthChanged(longestLineIndex);
}

// Makes an object for the line if it has none; a table in which no line has a length above 0 after
// loading gives null.
std::shared_ptr<TextLine> LineManager::getLongestLine() {
  if (longestLineIndex < 0)
    return nullptr;
  return getLine(longestLineIndex);
}

// ---------------------------------------------------------------------------------------------
// Removing lines

void LineManager::removeLine(int64_t index) {
  // Has to come before the erase, which empties the slots that the message reads.
  RemoveLineSymbols(index, index);
  eraseRecords(index, index + 1);
  if (index == longestLineIndex)
    needsLongestRescan = true;
}

void LineManager::RemoveLineSlice(int64_t startIndex, int64_t endIndex) {
  int64_t n = Count();
  if (startIndex < 0)
    startIndex += n;
  if (endIndex < 1)
    endIndex += n;
  if (startIndex >= endIndex)
    return;
  RemoveLineSymbols(startIndex, endIndex - 1);
  if (longestLineIndex >= startIndex && longestLineIndex <= endIndex)
    needsLongestRescan = true;
  eraseRecords(startIndex, std::min(endIndex, n));
}

// Gathers the objects of lines with symbols into one message. The set shares ownership, so
// receivers can still read the lines after they have left the table. A span of four lines or more
// is sent queued.
void LineManager::RemoveLineSymbols(int64_t first, int64_t last) {
  std::shared_ptr<LineSet> set;
  for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < Count(); ++i) {
    TextLine *line = objectAt(i);
    if (line && line->LineSymbols && !line->LineSymbols->empty()) {
      if (!set)
        set = std::make_shared<LineSet>();
      set->push_back(mSlots[objectSlot(rec(i).bits) - 1]);
    }
  }
  if (set)
    send(LineSymbolsRemovedMessage, MessageValue(set), MessageValue(), last - first >= 3);
}

// ---------------------------------------------------------------------------------------------
// Offsets

int64_t LineManager::findLineNumberForOffset(int64_t offset) const {
  if (Count() == 0)
    return -1;
  int64_t low = 0, high = Count() - 1;
  while (low < high) {
    int64_t mid = (low + high) / 2;
    int64_t s = start(mid);
    if (offset < s) {
      high = mid - 1;
    } else if (s == offset) {
      low = mid;
      break;
    } else {
      low = mid + 1;
    }
  }
  return offset < start(low) ? low - 1 : low;
}

int64_t LineManager::getLineNumberForOffset(int64_t offset, int64_t adjustment) const {
  if (offset == 0)
    return 0;
  // At the end of the text the answer is the last line, or Count() if that line has a line end.
  // Count() is no valid index, so linesInRange and replaceImpl test the result before using it.
  if (offset == adjustment + TextLength()) {
    if (Count() == 0)
      return 0;
    return LineDelimiterLength(Count() - 1) < 1 ? Count() - 1 : Count();
  }
  return findLineNumberForOffset(offset);
}

// Counts the lines a deletion touches, including the one joined on when a line end goes. With
// lines starting at 0, 4 and 8, deleting from offset 1 up to 3 touches one line, up to 4 two, and
// up to 9 three.
int64_t LineManager::getNumberOfAffectedLines(int64_t line, int64_t offset, int64_t length) const {
  if (length == 0)
    return 1;
  if (LineDelimiterLength(line) == 0)
    return 1;
  int64_t end = offset + length;
  int64_t lineEnd = endOf(line);
  if (end < lineEnd)
    return 1;
  if (end == lineEnd)
    return 2;
  // The table still holds the offsets from before the edit: look the end up there, not against
  // the new text length, so that an edit never takes in the lines after it.
  return findLineNumberForOffset(end) - line + 1;
}

std::vector<int64_t> LineManager::linesInRange(int64_t offset, int64_t length) const {
  std::vector<int64_t> result;
  int64_t first = getLineNumberForOffset(offset, length);
  if (first < 0 || first > Count() - 1)
    return result;
  // What is left of the range, measured from the start of the first line. A range that ends
  // exactly where a line ends takes in the next line as well, since only a negative remainder
  // stops the loop.
  int64_t remaining = length + offset - start(first);
  for (int64_t i = first;; ++i) {
    result.push_back(i);
    if (i + 1 >= Count())
      break;
    remaining -= LineLength(i);
    if (remaining < 0)
      break;
  }
  return result;
}

std::shared_ptr<TextLine> LineManager::getLine(int64_t index) {
  if (index < 0 || index >= Count())
    return nullptr;
  materialize(index);
  return mSlots[objectSlot(rec(index).bits) - 1];
}

std::vector<std::shared_ptr<TextLineAttributes>>
LineManager::getAttributesOfLinesInRange(int64_t offset, int64_t length) {
  std::vector<std::shared_ptr<TextLineAttributes>> result;
  for (int64_t i : linesInRange(offset, length))
    result.push_back(getLine(i)->getAttributes());
  return result;
}

void LineManager::setAttributesOfLinesInRange(
    int64_t offset, int64_t length,
    const std::vector<std::shared_ptr<TextLineAttributes>> &attributes) {
  size_t k = 0;
  for (int64_t i : linesInRange(offset, length)) {
    // Lines before this point have their attributes already when this throws. Attributes left over
    // after the last line are ignored.
    if (k >= attributes.size())
      throw platform::OutOfBoundsException("Fewer line attributes than lines in the range.");
    getLine(i)->setAttributes(attributes[k++]);
  }
}

// ---------------------------------------------------------------------------------------------
// Editing

void LineManager::replace(int64_t offset, int64_t length, std::string_view text, bool userEdit) {
  // Offsets and lengths count decoded cells, not the bytes of the UTF-8 text.
  std::u32string cells = utf8cells::Decode(text);
  replaceImpl(offset, length, cells.data(), int64_t(cells.size()), userEdit);
}

void LineManager::replace(int64_t offset, int64_t length, std::u32string_view text, bool userEdit) {
  replaceImpl(offset, length, text.data(), int64_t(text.size()), userEdit);
}

namespace {
inline bool IsLineEndCell(char32_t c) {
  return c == U'\r' || c == U'\n';
}
} // namespace

// Brings the table in line with an edit that the buffer has already taken: length cells at offset
// were replaced by count cells of text. The records still describe the old text at this point, so
// positions of lines come from the table and cells from the new buffer. One plain cell typed or
// deleted corrects the record in place; anything else removes the line, joined with the lines the
// deletion reached, and creates it again from the buffer.
void LineManager::replaceImpl(int64_t offset, int64_t length, const char32_t *text, int64_t count,
                              bool userEdit) {
  MessageBatch batch(*this);
  // The text store drops a length that runs past the end of the text only up to the end; the
  // lines (still at their old offsets) tell where that end was.
  if (int64_t n = Count(); n > 0 && length > 0)
    length = std::min(length, std::max<int64_t>(endOf(n - 1) - offset, 0));
  int64_t ln = getLineNumberForOffset(offset, length);
  if (userEdit)
    LineNeedsIndentation(ln);
  int64_t oldCount = Count();
  if (ln >= 0 && ln < Count()) {
    // The line's own end and line end, before any join.
    const int64_t ownEnd = endOf(ln);
    const int64_t ownDelim = LineDelimiterLength(ln);
    int64_t last = ln;
    if (length >= 1) {
      int64_t n = getNumberOfAffectedLines(ln, offset, length);
      last = std::min(ln + n - 1, Count() - 1);
      // A known count of 0 stays right, because joining visible lines hides none.
      if (n >= 2 && currentInvisibleLines != 0)
        currentInvisibleLines = -1;
    }
    // The lines an edit re-makes or joins keep their colouring in objects, whose handing on of
    // contexts and attributes below then holds for every line.
    for (int64_t j = std::max<int64_t>(ln - 1, 0); j <= last; ++j)
      if (hasColour(j))
        materialize(j);
    // The context open at the end of the replaced lines; it goes onto the last re-made line.
    std::shared_ptr<HighlightContext> carried;
    if (TextLine *o = objectAt(last))
      carried = o->Context;
    if (length >= 1) {
      if (last > ln) {
        // The first line takes over the old length of all the joined lines and the last one's line
        // end; the deletion itself is subtracted later. Deleting 4 cells at offset 2 of "abc", LF,
        // "def", LF gives 8 here and 4 afterwards, for "abf", LF.
        setLength(ln, endOf(last) - start(ln));
        setDelimiter(ln, LineDelimiterLength(last));
        RemoveLineSlice(ln + 1, last + 1);
      }
      if (TextLine *o = objectAt(ln))
        o->InvalidateWords();
    }

    auto cell = [&](int64_t at) { return mTextStorage->getCellAt(at); };
    // The quick paths keep the line object; they apply only when no line end is made, lost or
    // paired anew (a CR and an LF that come to stand side by side).
    bool quickInsert =
        length == 0 && count == 1 && !IsLineEndCell(text[0]) && offset <= ownEnd - ownDelim;
    // A single cell may go this way if it is content or a line end of one cell. Deleting half of a
    // CRLF changes the kind of line end, so the line is scanned again.
    bool quickDelete =
        length == 1 && count == 0 &&
        (offset + 1 <= ownEnd - ownDelim || (ownDelim == 1 && offset == ownEnd - 1)) &&
        !(offset > 0 && cell(offset - 1) == U'\r' && cell(offset) == U'\n');
    if (quickInsert || quickDelete) {
      int64_t delta = quickInsert ? 1 : -1;
      // Deleting a line end keeps the line object, which now ends where the joined line ended:
      // it takes that line's open context, so that the highlighter compares its new context
      // with the one the lines below were coloured from.
      if (last > ln && (carried || objectAt(ln)))
        materialize(ln).Context = carried;
      RemoveLineSymbols(ln, ln);
      setLength(ln, LineLength(ln) + delta);
      // Later lines move by one cell through the pending step, without their records being
      // rewritten.
      shiftAfter(ln, delta);
      if (TextLine *o = objectAt(ln))
        o->InvalidateWords();
      NotifyLineChangedRange(ln, 1);
      // A deleted line end joins two lines, which can make the longest line too.
      if (LineLength(ln) > longestLineLength) {
        longestLineIndex = ln;
        longestLineLength = LineLength(ln);
        NotifyMaxLineLengthChanged(ln);
      }
      // The longest line has become shorter, so another may now be longer. The scan is put off to
      // the end of the edit.
      if (quickDelete && ln == longestLineIndex)
        needsLongestRescan = true;
    } else {
      // Re-make the line (and what was joined to it) from the buffer.
      if (IsLineFolded(ln) && offset == endOf(ln) - LineDelimiterLength(ln))
        toggleLineFolding(ln);
      int64_t lineStart = start(ln);
      int64_t newLength = LineLength(ln) - length + count;
      if (ln > 0 && newLength > 0 && LineDelimiterLength(ln - 1) == 1 &&
          cell(lineStart - 1) == U'\r' && cell(lineStart) == U'\n') {
        // The new text starts with an LF right after the previous line's lone CR: the two are
        // one line end now, so the previous line is re-made too.
        int64_t prev = ln - 1;
        newLength += LineLength(prev);
        lineStart = start(prev);
        setLength(prev, LineLength(prev) + LineLength(ln));
        setDelimiter(prev, LineDelimiterLength(ln));
        RemoveLineSlice(ln, ln + 1);
        ln = prev;
      }
      // Holds the object past removeLine, which empties its slot, so that the first re-made line
      // can take over its state.
      std::shared_ptr<TextLine> old;
      if (uint32_t slot = objectSlot(rec(ln).bits))
        old = mSlots[slot - 1];
      int64_t indent = old ? old->indent() : 0;
      int64_t continued = old ? old->isContinuedFromLine : -1;
      removeLine(ln);
      int64_t made = createLines(ln, lineStart, newLength, indent, continued, userEdit);
      if (old && made > 0)
        materialize(ln).AdoptLine(*old);
      // The line after the re-made ones must start where they end. If its old start was 8 and they
      // now end at 4, it and the lines below move by -4.
      if (ln + made < Count())
        shiftAfter(ln + made - 1, lineStart + newLength - start(ln + made));
      if (carried && made > 0) {
        int64_t lastMade = ln + made - 1;
        materialize(lastMade).Context = carried;
        NotifyLineChangedRange(lastMade, 1);
      }
      // Re-made lines are visible: a kept count of hidden lines may be off now.
      if (currentInvisibleLines > 0)
        currentInvisibleLines = -1;
    }
  }
  // Done once, after the records and their starts are final, however many steps of the edit asked
  // for it.
  if (needsLongestRescan)
    rescanLengths();
  if (Count() != oldCount) {
    ++lineCountEdits;
    // Rows move with the line count: the row caches are stale.
    clearRowCaches();
    NotifyLineCountChanged();
  }
  batch.finish();
}

// ---------------------------------------------------------------------------------------------
// Other operations

void LineManager::SetTabWidth(int64_t value) {
  // Existing objects get the width now; those made later receive it from mTabwidth in materialize.
  mTabwidth = value;
  for (auto &line : mSlots)
    if (line)
      line->SetTabWidth(value);
}

void LineManager::clearDirtyLines() {
  forEachRecord([](Record &r) { r.bits &= ~kDirty; });
}

void LineManager::MarkAllLinesAsChanged() {
  NotifyLineChangedRange(0, Count());
}

std::shared_ptr<std::recursive_mutex> LineManager::linesLock() const {
  // mSectionGuard covers the pointer alone. The returned reference keeps the mutex alive even if
  // another one is set meanwhile.
  std::lock_guard<std::mutex> guard(mSectionGuard);
  return mLinesLock;
}

void LineManager::SetlinesLock(std::shared_ptr<std::recursive_mutex> section) {
  std::lock_guard<std::mutex> guard(mSectionGuard);
  mLinesLock = std::move(section);
}

std::shared_ptr<std::recursive_mutex> LineManager::EnsureLinesLock() {
  std::lock_guard<std::mutex> guard(mSectionGuard);
  // Test and creation happen under one guard, so two threads asking at the same time share one
  // mutex.
  if (!mLinesLock)
    mLinesLock = std::make_shared<std::recursive_mutex>();
  return mLinesLock;
}

// ---------------------------------------------------------------------------------------------
// Folding and visibility

namespace {
// A line without an object is neither the start nor the end of a block, so folding sees only lines
// that have objects.
struct BlockTest {
  const TextLine *line;
  bool start(const void *rule) const { return line && line->isBlockStart(rule); }
  bool end(const void *rule) const { return line && line->isBlockEnd(rule); }
};
} // namespace

// Finds the end that belongs to the block around or started by a line, counting inner blocks of
// the same rule. For lines start, start, end, end, the search from the first goes to depth 1, back
// to 0, and returns the fourth. With anyLine set it may begin on a line that starts no block. -1
// means no end was found.
int64_t LineManager::nextBlockEndLine(int64_t line, bool anyLine) {
  if (line < 0 || line >= Count())
    return -1;
  BlockTest self{objectAt(line)};
  if (!anyLine && !self.start(nullptr))
    return -1;
  const void *rule = self.start(nullptr) ? self.line->BlockStartRule().get() : nullptr;
  int64_t depth = 0;
  for (int64_t i = line + 1; i < Count(); ++i) {
    BlockTest t{objectAt(i)};
    if (!t.line)
      continue;
    bool e = t.end(rule), s = t.start(rule);
    // A line that both ends and starts a block closes the search at depth 0; deeper down it leaves
    // the depth unchanged.
    if (e && depth == 0)
      return i;
    if (s && !e)
      ++depth;
    else if (e && !s)
      --depth;
  }
  return -1;
}

// The mirror of nextBlockEndLine: it walks upwards, so ends raise the depth and starts lower it.
int64_t LineManager::previousBlockStartLine(int64_t line, bool anyLine) {
  if (line < 0 || line >= Count())
    return -1;
  BlockTest self{objectAt(line)};
  if (!anyLine && !self.end(nullptr))
    return -1;
  const void *rule = self.end(nullptr) ? self.line->BlockEndRule().get() : nullptr;
  int64_t depth = 0;
  for (int64_t i = line - 1; i >= 0; --i) {
    BlockTest t{objectAt(i)};
    if (!t.line)
      continue;
    bool s = t.start(rule), e = t.end(rule);
    if (s && depth == 0)
      return i;
    if (e && !s)
      ++depth;
    else if (s && !e)
      --depth;
  }
  return -1;
}

// Works from the first or the last line of a block, but the folded flag sits on the first, whose
// index is returned. The block's last line is hidden with the rest. Nothing changes and -1 comes
// back when the line bounds no block or its partner is missing.
int64_t LineManager::toggleLineFolding(int64_t line) {
  if (line < 0 || line >= Count())
    return -1;
  BlockTest self{objectAt(line)};
  int64_t first, end;
  const void *rule;
  if (self.start(nullptr)) {
    end = nextBlockEndLine(line, false);
    if (end == -1)
      return -1;
    rule = self.line->BlockStartRule().get();
    first = line;
  } else if (self.end(nullptr)) {
    first = previousBlockStartLine(line, false);
    if (first == -1)
      return -1;
    rule = self.line->BlockEndRule().get();
    end = line;
  } else {
    return -1;
  }
  setFlag(first, kFolded, !IsLineFolded(first));
  // Read after the flag was turned over, so a first line that is no longer folded means the block
  // is being opened.
  bool unfolding = !IsLineFolded(first);
  // Unfolding keeps the lines of folded inner blocks of the same rule hidden.
  std::vector<bool> stack{unfolding};
  for (int64_t i = first + 1; i <= end; ++i) {
    if (!unfolding) {
      setFlag(i, kHidden, true);
      continue;
    }
    setFlag(i, kHidden, !stack.back());
    BlockTest t{objectAt(i)};
    bool s = t.start(rule), e = t.end(rule);
    if (s && !e)
      stack.push_back(stack.back() && !IsLineFolded(i));
    else if (e && !s && stack.size() > 1)
      stack.pop_back();
  }
  // setFlag does not touch the row caches; they are emptied when invisibleLines counts again,
  // which both row lookups ask for first.
  currentInvisibleLines = -1;
  NotifyLineCountChanged();
  return first;
}

void LineManager::foldAll() {
  for (int64_t i = 0; i < Count(); ++i) {
    BlockTest t{objectAt(i)};
    // A block without an end stays open, since toggleLineFolding refuses it.
    if (t.start(nullptr) && !IsLineFolded(i))
      toggleLineFolding(i);
  }
}

void LineManager::unfoldAll() {
  // Taken before the flags are cleared, so that a message goes out only if the number of visible
  // lines really changes.
  int64_t shownBefore = Count() - invisibleLines();
  forEachRecord([](Record &r) { r.bits &= ~(kFolded | kHidden); });
  currentInvisibleLines = -1;
  if (Count() - invisibleLines() != shownBefore)
    NotifyLineCountChanged();
}

void LineManager::revealLine(int64_t line) {
  if (line < 0)
    return;
  if (line >= Count())
    throw platform::OutOfBoundsException("Line " + std::to_string(line) + " is not in the table.");
  // Walks up from the line and opens each folded line it meets, until it reaches one that is
  // visible. Nested folds open from the inside out, so opening an outer block finds the inner one
  // no longer folded and shows its lines. The given line's own block is opened too if it is
  // folded.
  for (int64_t i = line; i >= 0; --i) {
    if (IsLineFolded(i))
      toggleLineFolding(i);
    if (IsLineVisible(i))
      break;
  }
}

void LineManager::clearRowCaches() {
  neededCache.clear();
  visibleCache.clear();
}

int64_t LineManager::calcInvisibleLines() {
  // Cached rows depend on the hidden flags, so they are dropped together with the old count.
  clearRowCaches();
  int64_t hidden = 0;
  forEachRecord([&](Record &r) { hidden += (r.bits & kHidden) ? 1 : 0; });
  return hidden;
}

int64_t LineManager::invisibleLines() {
  if (currentInvisibleLines >= 0)
    return currentInvisibleLines;
  currentInvisibleLines = calcInvisibleLines();
  return currentInvisibleLines;
}

int64_t LineManager::getNumberOfLinesNeededToView(int64_t row) {
  if (invisibleLines() == 0)
    return row;
  auto found = neededCache.find(row);
  if (found != neededCache.end())
    return found->second;
  int64_t result = Count() - 1;
  int64_t seen = 0;
  for (int64_t i = 0; i < Count(); ++i) {
    if (!flag(i, kHidden) && ++seen > row) {
      result = i;
      break;
    }
  }
  neededCache[row] = result;
  return result;
}

namespace {
void CheckLine(int64_t line, int64_t count) {
  if (line < 0 || line >= count)
    throw platform::OutOfBoundsException("Line " + std::to_string(line) + " is not in the table.");
}
} // namespace

int64_t LineManager::getNumberOfVisibleLinesUpToLine(int64_t line) {
  if (invisibleLines() == 0)
    return line;
  auto found = visibleCache.find(line);
  if (found != visibleCache.end())
    return found->second;
  CheckLine(line, Count());
  int64_t hidden = 0;
  for (int64_t i = 0; i <= line; ++i)
    hidden += flag(i, kHidden) ? 1 : 0;
  int64_t result = line - hidden;
  visibleCache[line] = result;
  return result;
}

int64_t LineManager::nextVisibleLine(int64_t line) {
  if (invisibleLines() == 0)
    return line;
  CheckLine(line, Count());
  for (int64_t i = line; i < Count(); ++i)
    if (!flag(i, kHidden))
      return i;
  // No visible line follows, so the nearest one above is used.
  return previousVisibleLine(line);
}

int64_t LineManager::previousVisibleLine(int64_t line) {
  if (invisibleLines() == 0)
    return line;
  // Only the upper bound is checked: a negative line skips the loop and gives -1.
  if (line >= Count())
    CheckLine(line, Count());
  for (int64_t i = line; i >= 0; --i)
    if (!flag(i, kHidden))
      return i;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Pending indentation range

void LineManager::LineNeedsIndentation(int64_t line) {
  if (line < 0 || line >= Count())
    return;
  if (line < mFirstLineForIndentation)
    mFirstLineForIndentation = line;
  if (line > mLastLineForIndentation)
    mLastLineForIndentation = line;
  setFlag(line, kNeedsIndent, true);
}

void LineManager::LineIsIndented(int64_t line) {
  // The range shrinks from its front alone, so it advances when lines are reported from top to
  // bottom.
  if (line == mFirstLineForIndentation)
    mFirstLineForIndentation = line + 1;
}

void LineManager::IndentationFinished() {
  mFirstLineForIndentation = Count();
  mLastLineForIndentation = -1;
}

// ---------------------------------------------------------------------------------------------
// Colouring

std::shared_ptr<HighlightContext> LineManager::HighlightLine(int64_t index, LineSyntax *definition,
                                                             const GapBuffer &buffer,
                                                             std::shared_ptr<HighlightContext> open,
                                                             platform::Color defaultColor) {
  // Colours one line starting from the context open and returns the context open at its end, or
  // null for an index outside the table. A line with an object is coloured there. Otherwise a
  // definition that supports it writes into a colour record, and an object is made only if the
  // line turns out to need one.
  if (index < 0 || index >= Count())
    return nullptr;
  if (TextLine *line = objectAt(index))
    return line->Highlight(definition, buffer, open, defaultColor);
  const int64_t length = LineLength(index);
  CompactLineSyntax *compact = definition ? definition->CompactColouring() : nullptr;
  // Runs count characters in 32 bits.
  if (!compact || length == 0 || length >= int64_t(UINT32_MAX))
    return materialize(index).Highlight(definition, buffer, open, defaultColor);
  thread_local std::vector<std::shared_ptr<TextPlaceholder>> placeholders;
  placeholders.clear();
  LineColour &c = colourOf(index);
  dropRuns(c);
  // Set back first, so that a line whose colouring fails does not pass for highlighted.
  // IsLineColouredFrom later compares the context kept below.
  c.highlighted = false;
  c.StartContext = open;
  const std::string &text = TextLine::ColouringText(buffer, start(index), length);
  // Placeholders and symbols are kept only in objects.
  auto toObject = [&] {
    // materialize moves the colour record into the object and frees it, so c must not be used
    // after a call to this.
    TextLine &line = materialize(index);
    line.placeholders = std::move(placeholders);
    if (!line.placeholders.empty())
      line.words.SetRunObjects({line.placeholders.begin(), line.placeholders.end()});
    return &line;
  };
  const CompactLineSyntax::KeepRuns keep = [&](const TextRun *runs, size_t count) {
    c.runs = storeRuns(runs, count);
    c.runCount = uint32_t(count);
  };
  std::shared_ptr<HighlightContext> result;
  try {
    result = compact->HighlightCompact(text, keep, placeholders, open);
  } catch (...) {
    // As in an object: the runs made so far stay, with their placeholders.
    toObject();
    throw;
  }
  // The definition made a run of its own for the carriage return added to the text: it is the
  // last one stored.
  if (c.runCount > 0) {
    // storeRuns has just put this line's runs at the end of the newest block, so the last run
    // there is the one to remove.
    mRunBlocks.back().pop_back();
    --mRunsStored;
    if (--c.runCount == 0)
      c.runs = nullptr;
  }
  c.Context = result;
  c.highlighted = true;
  // The scan for symbols leaves out the carriage return that was added to the text.
  auto symbols = definition->ScanSymbols(std::string_view(text).substr(0, text.size() - 1));
  if (!placeholders.empty() || symbols)
    toObject()->LineSymbols = std::move(symbols);
  // Waiting until the dropped runs exceed both a block and half of the stored count keeps the
  // copying rare compared with the colouring itself.
  if (mRunGarbage > kRunBlock && mRunGarbage > mRunsStored / 2)
    compactRunStore();
  return result;
}

// Copies the runs to the end of the newest block and returns where they lie. That address stays
// good until the blocks are given up: a block does not grow past its reserved room, and moving the
// outer vector's elements does not move their contents.
const TextRun *LineManager::storeRuns(const TextRun *runs, size_t count) {
  if (count == 0)
    return nullptr;
  // A line's runs must lie side by side. If 5 places are left and the line has 8 runs, a new block
  // is begun and the 5 stay unused.
  if (mRunBlocks.empty() || mRunBlocks.back().capacity() - mRunBlocks.back().size() < count) {
    // A line with more runs than a block holds gets a block of its own size.
    if (count > kRunBlock || !TakeSpareRunBlock(mRunBlocks))
      mRunBlocks.emplace_back().reserve(std::max(kRunBlock, count));
  }
  std::vector<TextRun> &block = mRunBlocks.back();
  const size_t at = block.size();
  // Within the reserved room, so the block does not move.
  block.insert(block.end(), runs, runs + count);
  mRunsStored += count;
  return block.data() + at;
}

void LineManager::compactRunStore() {
  std::vector<std::vector<TextRun>> blocks;
  // The old blocks stay alive in the local list while their runs are copied into new ones, and
  // become spares afterwards. The counters restart at 0 because storeRuns counts the runs again.
  blocks.swap(mRunBlocks);
  mRunsStored = 0;
  mRunGarbage = 0;
  for (LineColour &c : mColours)
    if (c.used)
      c.runs = storeRuns(c.runs, c.runCount);
  KeepSpareRunBlocks(blocks);
}

// Finds a line's contexts in its colour record or its object, without making either. The pointers
// lead into the table's own storage, so they hold only until the table or the line changes. False
// means the line has neither.
bool LineManager::colouring(int64_t index, const std::shared_ptr<HighlightContext> *&start,
                            const std::shared_ptr<HighlightContext> *&end,
                            bool &highlighted) const {
  if (index < 0 || index >= Count())
    return false;
  const uint32_t bits = rec(index).bits;
  const uint32_t slot = bits & kSlotMask;
  if (!slot)
    return false;
  if (bits & kColourSlot) {
    const LineColour &c = mColours[slot - 1];
    start = &c.StartContext;
    end = &c.Context;
    highlighted = c.highlighted;
  } else {
    const TextLine &line = *mSlots[slot - 1];
    start = &line.StartContext;
    end = &line.Context;
    highlighted = line.highlighted;
  }
  return true;
}

const std::shared_ptr<HighlightContext> &LineManager::LineContext(int64_t index) const {
  // Gives the reference something lasting to refer to when the line has no colouring.
  static const std::shared_ptr<HighlightContext> none;
  const std::shared_ptr<HighlightContext> *start = nullptr, *end = nullptr;
  bool highlighted = false;
  return colouring(index, start, end, highlighted) ? *end : none;
}

bool LineManager::IsLineHighlighted(int64_t index) const {
  const std::shared_ptr<HighlightContext> *start = nullptr, *end = nullptr;
  bool highlighted = false;
  return colouring(index, start, end, highlighted) && highlighted;
}

// Compares the identity of the context objects, not their contents. A line coloured from another
// context object counts as not coloured from this one, even if the two would be equal.
bool LineManager::IsLineColouredFrom(int64_t index,
                                     const std::shared_ptr<HighlightContext> &context) const {
  const std::shared_ptr<HighlightContext> *start = nullptr, *end = nullptr;
  bool highlighted = false;
  return colouring(index, start, end, highlighted) && highlighted && *start == context;
}
