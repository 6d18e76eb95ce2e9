/*
 * Implements a text store as a gap buffer on top of an array that has a hidden reserve of its own.
 * An edit in GapBuffer moves the gap to the edit position, sizes it, lets it swallow the replaced
 * cells and writes the new ones at its start. ArrayStorage serves these steps through logical
 * indexes and shifts its reserve to where cells are inserted or erased, so resizing the gap seldom
 * copies the whole text. Two layers of indexes result: text offsets skip the gap, and storage
 * indexes skip the reserve.
 */
#include "editor/text/GapBuffer.h"

#include <algorithm>
#include <cstring>

#include "editor/text/Utf8Cells.h"

// ---------------------------------------------------------------------------------------------
// ArrayStorage

namespace {
// memcpy of cells that allows an empty range: an empty array's data() may be null, and memcpy
// from or to null is undefined even for no bytes.
void CopyCells(char32_t *to, const char32_t *from, int64_t count) {
  if (count > 0)
    std::memcpy(to, from, size_t(count) * sizeof(char32_t));
}
} // namespace

ArrayStorage::ArrayStorage(int64_t size) {
  mCells.resize(size_t(std::max<int64_t>(size, 0)));
}

void ArrayStorage::CheckIndex(int64_t index) const {
  if (index < 0 || index >= Size())
    throw platform::OutOfBoundsException("Index " + std::to_string(index) +
                                         " is outside the storage of " + std::to_string(Size()) +
                                         " cells.");
}

// Moves just the cells between the old and the new place across the reserve; logical indexes and
// Size stay the same. With the reserve before cell 7 and at = 3, cells 3 to 6 move up by mSpare.
// The caller must pass 0 to Size.
void ArrayStorage::MoveSpareTo(int64_t at) {
  if (at == mSpareAt)
    return;
  if (mSpare > 0) {
    char32_t *d = mCells.data();
    if (at < mSpareAt)
      std::memmove(d + at + mSpare, d + at, size_t(mSpareAt - at) * sizeof(char32_t));
    else
      std::memmove(d + mSpareAt, d + mSpareAt + mSpare, size_t(at - mSpareAt) * sizeof(char32_t));
  }
  mSpareAt = at;
}

void ArrayStorage::SetSize(int64_t size) {
  if (size < 0)
    size = 0;
  // The reserve goes with a resize: move it to the end and cut it off.
  MoveSpareTo(Size());
  // Size() subtracts mSpare, so this cut has to come before mSpare is set to 0; the other way
  // round the reserve cells would count as text.
  mCells.resize(size_t(Size()));
  mSpare = 0;
  mSpareAt = 0;
  // The fill value is needed because the vector's allocator leaves new cells unset when none is
  // given.
  mCells.resize(size_t(size), U'\0');
}

void ArrayStorage::Copy(const IBufferStorage *source, int64_t sourceOffset, int64_t targetOffset,
                        int64_t count) {
  if (count == 0)
    return;
  if (!source)
    throw platform::NilObjectException("Copy was given no source storage.");
  auto src = dynamic_cast<const ArrayStorage *>(source);
  if (!src)
    throw platform::TypeMismatchException("Copy needs an ArrayStorage as its source.");
  // Ascending, one cell at a time, stopping quietly when either side runs out.
  int64_t srcSize = src->Size(), size = Size();
  // Within one storage, a target just ahead of the source reads cells already overwritten: copying
  // two cells of "abc" from 0 to 1 gives "aaa". MoveCells is the one that keeps overlapping ranges
  // intact.
  for (int64_t i = 0; i < count; ++i) {
    int64_t s = sourceOffset + i, t = targetOffset + i;
    if (s < 0 || t < 0 || s >= srcSize || t >= size)
      break;
    mCells[Phys(t)] = src->mCells[src->Phys(s)];
  }
}

std::string ArrayStorage::StringValue(int64_t offset, int64_t count) const {
  // No elements to join: a negative count names none either.
  if (count <= 0 || offset >= Size())
    return {};
  CheckIndex(offset);
  CheckIndex(offset + count - 1);
  std::string out;
  const char32_t *a, *b;
  int64_t na, nb;
  Pieces(offset, count, a, na, b, nb);
  utf8cells::Append(out, a, na);
  if (nb > 0)
    utf8cells::Append(out, b, nb);
  return out;
}

void ArrayStorage::SetStringValue(int64_t offset, int64_t count, std::string_view text) {
  if (count == 0 || text.empty())
    return;
  std::u32string cells = utf8cells::Decode(text);
  // The shorter of count and the decoded text wins, so cells beyond a short text keep their
  // content. A negative count ends at the next test.
  int64_t n = std::min<int64_t>(count, int64_t(cells.size()));
  if (n <= 0)
    return;
  CheckIndex(offset);
  CheckIndex(offset + n - 1);
  WriteCells(offset, cells.data(), n);
}

void ArrayStorage::Pieces(int64_t offset, int64_t count, const char32_t *&first,
                          int64_t &firstCount, const char32_t *&second,
                          int64_t &secondCount) const {
  const char32_t *d = mCells.data();
  second = nullptr;
  secondCount = 0;
  // One piece is enough when the range ends at or before the reserve, starts at or after it, or
  // there is no reserve. Otherwise it is split: with mSpareAt 5 and mSpare 10, offset 3 and count
  // 4 give two cells from physical 3 and two from physical 15. Nothing is checked here, so callers
  // must pass a range inside Size.
  if (offset + count <= mSpareAt || offset >= mSpareAt || mSpare == 0) {
    first = d + Phys(offset);
    firstCount = count;
    return;
  }
  first = d + offset;
  firstCount = mSpareAt - offset;
  second = d + mSpareAt + mSpare;
  secondCount = count - firstCount;
}

void ArrayStorage::ReadCells(int64_t offset, int64_t count, char32_t *out) const {
  if (count <= 0)
    return;
  CheckIndex(offset);
  CheckIndex(offset + count - 1);
  const char32_t *a, *b;
  int64_t na, nb;
  Pieces(offset, count, a, na, b, nb);
  CopyCells(out, a, na);
  if (nb > 0)
    CopyCells(out + na, b, nb);
}

void ArrayStorage::WriteCells(int64_t offset, const char32_t *cells, int64_t count) {
  if (count <= 0)
    return;
  CheckIndex(offset);
  CheckIndex(offset + count - 1);
  char32_t *d = mCells.data();
  if (offset + count <= mSpareAt || offset >= mSpareAt || mSpare == 0) {
    CopyCells(d + Phys(offset), cells, count);
    return;
  }
  int64_t na = mSpareAt - offset;
  CopyCells(d + offset, cells, na);
  CopyCells(d + mSpareAt + mSpare, cells + na, count - na);
}

void ArrayStorage::MoveCells(int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to)
    return;
  CheckIndex(from);
  CheckIndex(from + count - 1);
  CheckIndex(to);
  CheckIndex(to + count - 1);
  // A range is whole when the reserve does not cut through it; then Phys of its first cell holds
  // for all of its cells.
  auto whole = [&](int64_t s) { return mSpare == 0 || s + count <= mSpareAt || s >= mSpareAt; };
  if (!whole(from) || !whole(to)) {
    // Both ranges must be contiguous for one memmove; put the reserve past both.
    MoveSpareTo(std::max(from, to) + count);
  }
  char32_t *d = mCells.data();
  std::memmove(d + Phys(to), d + Phys(from), size_t(count) * sizeof(char32_t));
}

void ArrayStorage::InsertCells(int64_t at, int64_t count) {
  if (count <= 0)
    return;
  // New cells are taken from the front of the reserve, so once the reserve stands at the insertion
  // point nothing else has to move.
  int64_t size = Size();
  at = std::clamp<int64_t>(at, 0, size);
  MoveSpareTo(at);
  if (mSpare < count) {
    // Out of reserve: one copy into a larger array, with a fresh reserve at the same place.
    int64_t newSize = size + count;
    // The extra count is used up just below, which leaves a full ReserveFor(newSize). Inserting
    // 256 cells into an empty storage allocates 8 + 1024 + 256 = 1288 cells and keeps 1032 as
    // reserve.
    int64_t spare = ReserveFor(newSize) + count;
    CellVector cells(size_t(size + spare));
    CopyCells(cells.data(), mCells.data(), at);
    // The tail is read with the old mSpare and written with the new one, so mSpare may change only
    // after this copy.
    CopyCells(cells.data() + at + spare, mCells.data() + at + mSpare, size - at);
    mCells.swap(cells);
    mSpare = spare;
  }
  // Reserve cells can hold leftovers of erased text, so they are cleared before they become
  // visible.
  std::fill_n(mCells.data() + at, size_t(count), U'\0');
  mSpareAt = at + count;
  mSpare -= count;
}

void ArrayStorage::EraseCells(int64_t at, int64_t count) {
  int64_t size = Size();
  if (count <= 0 || at < 0 || at >= size)
    return;
  count = std::min(count, size - at);
  // With the reserve directly behind the dropped cells, erasing them is just a matter of letting
  // the reserve grow backwards over them.
  MoveSpareTo(at + count);
  mSpareAt = at;
  mSpare += count;
  // Give memory back after a large deletion.
  int64_t keep = ReserveFor(Size());
  // The wide margin keeps ordinary deletions from reallocating. With 50000 cells left, keep is
  // 2586, and the array shrinks once the reserve passes 75880 cells.
  if (mSpare > 4 * keep + 65536) {
    int64_t newSize = Size();
    CellVector cells(size_t(newSize + keep));
    CopyCells(cells.data(), mCells.data(), at);
    CopyCells(cells.data() + at + keep, mCells.data() + at + mSpare, newSize - at);
    mCells.swap(cells);
    mSpare = keep;
  }
}

// ---------------------------------------------------------------------------------------------
// GapBuffer

GapBuffer::GapBuffer() {
  // During construction the virtual call runs GapBuffer's own getBufferStorage, even when a
  // derived class overrides it.
  buffer = getBufferStorage(0);
  gapStart = 0;
  mgapEnd = 0;
}

std::unique_ptr<IBufferStorage> GapBuffer::getBufferStorage(int64_t size) const {
  return std::make_unique<ArrayStorage>(size);
}

void GapBuffer::checkBounds(int64_t offset) const {
  int64_t length = Length();
  // An offset equal to the length is valid: it is the place where text is appended.
  if (offset < 0 || offset > length)
    throw platform::OutOfBoundsException("Tried to access the buffer at invalid index.\nLogic "
                                         "length = " +
                                         std::to_string(length) +
                                         ", index = " + std::to_string(offset));
}

void GapBuffer::placeGap(int64_t position) {
  if (position == gapStart && GapLength() > 0)
    return;
  if (buffer->Size() == 0)
    return;
  // Going down, the cells between position and the gap jump over it to its far end. With the gap
  // at 5..261 and position 2, cells 2 to 4 go to 258 to 260 and the gap becomes 2..258.
  if (position < gapStart) {
    int64_t n = gapStart - position;
    buffer->MoveCells(position, position + GapLength(), n);
    gapStart -= n;
    mgapEnd -= n;
  } else {
    int64_t n = position - gapStart;
    if (n < 1)
      return;
    buffer->MoveCells(mgapEnd, gapStart, n);
    gapStart += n;
    mgapEnd += n;
  }
}

// Sets the gap length before an edit that writes needed cells. A gap too small for them or below
// 32 grows to at least 256, one of 32 to 256 that is large enough stays, and a larger one is cut
// to needed or 32, whichever is more. Cells are added or dropped at the gap's end, so gapStart
// does not change.
void GapBuffer::ensureBufferSize(int64_t needed) {
  int64_t g = GapLength();
  int64_t n;
  if (g < needed || g < 32)
    n = std::max<int64_t>(needed, 256);
  else if (g <= 256)
    return;
  else
    n = std::max<int64_t>(needed, 32);
  int64_t d = n - g;
  // Same cells and gap as a fresh storage of Size + d cells with the tail copied d further on;
  // the storage does it in place.
  if (d > 0)
    buffer->InsertCells(mgapEnd, d);
  else if (d < 0)
    buffer->EraseCells(mgapEnd + d, -d);
  mgapEnd += d;
}

void GapBuffer::replaceCells(int64_t offset, int64_t length, const char32_t *cells, int64_t count) {
  checkBounds(offset);
  // A negative length replaces nothing; one past the end replaces up to the end.
  length = std::clamp<int64_t>(length, 0, Length() - offset);
  // Comes after the bounds check and the clamp, so a refused edit leaves the summary alone and an
  // accepted one reports the length really replaced.
  mBrackets.Replaced(offset, length, count);
  placeGap(offset);
  ensureBufferSize(count);
  // The replaced cells now stand right behind the gap, and moving its end past them deletes them
  // without a copy. The gap was sized for count beforehand, so the new text fits even when length
  // is 0.
  SetgapEnd(mgapEnd + length);
  buffer->WriteCells(gapStart, cells, count);
  gapStart += count;
}

void GapBuffer::replace(int64_t offset, int64_t length, std::string_view text) {
  std::u32string cells = utf8cells::Decode(text);
  replaceCells(offset, length, cells.data(), int64_t(cells.size()));
}

void GapBuffer::replace(int64_t offset, int64_t length, std::u32string_view text) {
  replaceCells(offset, length, text.data(), int64_t(text.size()));
}

// Reports a bad range by returning false, where replace throws. An offset equal to Length is
// accepted and removes nothing, yet returns true.
bool GapBuffer::remove(int64_t offset, int64_t length) {
  // A negative count would grow the gap backwards over cells that are not text.
  if (offset < 0 || offset > Length() || Length() == 0 || length < 0)
    return false;
  replaceCells(offset, length, nullptr, 0);
  return true;
}

std::string GapBuffer::getCharAt(int64_t offset) const {
  char32_t c = getCellAt(offset);
  // getCellAt gives 0 past the end, but a cell in the text may be 0 too; this test tells the two
  // apart. A negative offset has already thrown above.
  if (offset >= Length())
    return {};
  std::string out;
  utf8cells::Append(out, c);
  return out;
}

char32_t GapBuffer::getCellAt(int64_t offset) const {
  if (offset < 0)
    throw platform::OutOfBoundsException("Tried to read the buffer at index " +
                                         std::to_string(offset));
  if (offset >= Length())
    return 0;
  int64_t index = offset < gapStart ? offset : offset + GapLength();
  char32_t c;
  buffer->ReadCells(index, 1, &c);
  return c;
}

std::u32string GapBuffer::getCells(int64_t offset, int64_t length) const {
  // This comes before the bounds check, so an empty buffer or a length below 1 gives an empty
  // result for whatever offset is passed.
  if (length < 1 || Length() == 0)
    return {};
  checkBounds(offset);
  // A range past the end reads up to the end.
  length = std::min(length, Length() - offset);
  std::u32string out;
  out.reserve(size_t(length));
  forEachPiece(offset, length, [&](const char32_t *p, int64_t n) { out.append(p, size_t(n)); });
  return out;
}

std::string GapBuffer::getText(int64_t offset, int64_t length) const {
  if (length < 1 || Length() == 0)
    return {};
  checkBounds(offset);
  length = std::min(length, Length() - offset);
  std::string out;
  out.reserve(size_t(length));
  forEachPiece(offset, length, [&](const char32_t *p, int64_t n) { utf8cells::Append(out, p, n); });
  return out;
}

void GapBuffer::setText(std::string_view text) {
  // Validation comes before the storage is touched, so a refused text leaves the old one in place.
  int64_t length = utf8cells::CountValid(text);
  if (length < 0)
    throw TextHasNoEncodingException();
  int64_t half = length / 2;
  if (auto array = dynamic_cast<ArrayStorage *>(buffer.get())) {
    // One pass: decode straight into the cells, with the reserve where the gap will be.
    array->Assign(length, half, [&](char32_t *first, char32_t *second) {
      utf8cells::DecodeLenientSplit(text, first, half, second);
    });
  } else {
    std::u32string cells = utf8cells::Decode(text);
    buffer->SetSize(length);
    buffer->WriteCells(0, cells.data(), length);
  }
  // The gap starts empty in the middle, where Assign also put the reserve. A first edit there
  // opens the gap from the reserve without moving any text.
  gapStart = half;
  mgapEnd = half;
  mBrackets.Reset();
}

void GapBuffer::setText(std::u32string_view text) {
  int64_t length = int64_t(text.size());
  int64_t half = length / 2;
  if (auto array = dynamic_cast<ArrayStorage *>(buffer.get())) {
    array->Assign(length, half, [&](char32_t *first, char32_t *second) {
      CopyCells(first, text.data(), half);
      CopyCells(second, text.data() + half, length - half);
    });
  } else {
    buffer->SetSize(length);
    buffer->WriteCells(0, text.data(), length);
  }
  gapStart = half;
  mgapEnd = half;
  mBrackets.Reset();
}
