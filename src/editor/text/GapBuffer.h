#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/text/BracketSummary.h"
#include "platform/core/Exceptions.h"

// setText refuses a text that is not text in any encoding: here, bytes that are not valid UTF-8.
class TextHasNoEncodingException : public platform::RuntimeException {
public:
  TextHasNoEncodingException() : RuntimeException("") {}
  std::string TypeName() const override { return "TextHasNoEncodingException"; }
};

// A row of character cells addressed from 0; one cell holds one Unicode code point.
class IBufferStorage {
public:
  virtual ~IBufferStorage() = default;

  virtual void Copy(const IBufferStorage *source, int64_t sourceOffset, int64_t targetOffset,
                    int64_t count) = 0;
  virtual int64_t Size() const = 0;
  virtual void SetSize(int64_t size) = 0;
  virtual std::string StringValue(int64_t offset, int64_t count) const = 0;
  virtual void SetStringValue(int64_t offset, int64_t count, std::string_view text) = 0;

  // Cell-level access for the text store's own paths (no UTF-8 round trip). Ranges must lie
  // inside 0..Size.
  virtual void ReadCells(int64_t offset, int64_t count, char32_t *out) const = 0;
  virtual void WriteCells(int64_t offset, const char32_t *cells, int64_t count) = 0;
  // memmove of count cells from one place to another.
  virtual void MoveCells(int64_t from, int64_t to, int64_t count) = 0;
  // Grows by count empty cells at `at` (later cells move up), or drops count cells from `at`.
  virtual void InsertCells(int64_t at, int64_t count) = 0;
  virtual void EraseCells(int64_t at, int64_t count) = 0;
  // The cells of a range as at most two contiguous pieces (second count 0 when one suffices).
  virtual void Pieces(int64_t offset, int64_t count, const char32_t *&first, int64_t &firstCount,
                      const char32_t *&second, int64_t &secondCount) const = 0;
};

// The one storage: cells in one array. It keeps a hidden reserve of spare cells at the place of
// the last growth, so that re-sizing the text store's gap near the caret costs no copy of the
// whole text; Size and every index are as if the cells were one plain array.
class ArrayStorage : public IBufferStorage {
public:
  explicit ArrayStorage(int64_t size = 0);

  void Copy(const IBufferStorage *source, int64_t sourceOffset, int64_t targetOffset,
            int64_t count) override;
  int64_t Size() const override { return int64_t(mCells.size()) - mSpare; }
  void SetSize(int64_t size) override;
  std::string StringValue(int64_t offset, int64_t count) const override;
  void SetStringValue(int64_t offset, int64_t count, std::string_view text) override;

  void ReadCells(int64_t offset, int64_t count, char32_t *out) const override;
  void WriteCells(int64_t offset, const char32_t *cells, int64_t count) override;
  void MoveCells(int64_t from, int64_t to, int64_t count) override;
  void InsertCells(int64_t at, int64_t count) override;
  void EraseCells(int64_t at, int64_t count) override;
  void Pieces(int64_t offset, int64_t count, const char32_t *&first, int64_t &firstCount,
              const char32_t *&second, int64_t &secondCount) const override;

  // Replaces every cell: size cells, the reserve placed at reserveAt, filled by fill(first part,
  // second part) which must write reserveAt and size - reserveAt cells.
  template <class Fill> void Assign(int64_t size, int64_t reserveAt, Fill &&fill) {
    int64_t spare = ReserveFor(size);
    size_t want = size_t(size + spare);
    // A load of a similar size reuses the cells it has: fresh memory costs more than the copy.
    if (mCells.capacity() < want || mCells.capacity() > 2 * want + (size_t(1) << 20))
      mCells = CellVector();
    mCells.resize(want);
    mSpareAt = reserveAt;
    mSpare = spare;
    fill(mCells.data(), mCells.data() + reserveAt + spare);
  }

  int64_t SpareCells() const { return mSpare; }

private:
  static int64_t ReserveFor(int64_t size) { return size / 32 + 1024; }
  // Physical index of logical cell i.
  size_t Phys(int64_t i) const { return size_t(i < mSpareAt ? i : i + mSpare); }
  void MoveSpareTo(int64_t at);
  void CheckIndex(int64_t index) const;

  // Cells that are written before they are read need no zeroing on growth.
  template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    using std::allocator<T>::allocator;
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... A> void construct(U *p, A &&...args) {
      ::new (static_cast<void *>(p)) U(std::forward<A>(args)...);
    }
  };
  using CellVector = std::vector<char32_t, UninitializedAllocator<char32_t>>;
  CellVector mCells;
  int64_t mSpareAt = 0; // logical index before which the reserve sits
  int64_t mSpare = 0;   // number of reserve cells
};

// The whole text of one editor as cells with a movable gap. All offsets and lengths count
// characters from 0 over the whole text.
class GapBuffer {
public:
  GapBuffer();
  virtual ~GapBuffer() = default;

  int64_t Length() const { return buffer->Size() - GapLength(); }
  int64_t GapLength() const { return gapEnd() - gapStart; }

  // The cell at offset as a one-character text; empty at Length and beyond.
  virtual std::string getCharAt(int64_t offset) const;
  // The same as a cell; 0 at Length and beyond.
  char32_t getCellAt(int64_t offset) const;
  virtual std::string getText(int64_t offset, int64_t length) const;
  std::u32string getCells(int64_t offset, int64_t length) const;
  // The text's cells from offset as at most three contiguous pieces; fn(const char32_t*, count).
  // The range must lie inside the text.
  template <class Fn> void forEachPiece(int64_t offset, int64_t length, Fn &&fn) const;

  virtual void insert(int64_t offset, std::string_view text) { replace(offset, 0, text); }
  void insert(int64_t offset, std::u32string_view text) { replace(offset, 0, text); }
  virtual bool remove(int64_t offset, int64_t length);
  virtual void replace(int64_t offset, int64_t length, std::string_view text);
  void replace(int64_t offset, int64_t length, std::u32string_view text);
  // Raises TextHasNoEncodingException (and keeps the old text) for bytes that are not UTF-8.
  virtual void setText(std::string_view text);
  void setText(std::u32string_view text);

  // The partner of the bracket of the pair at offset: the opener before offset that matches a
  // closer standing at offset, the closer after offset that matches an opener at offset. Only
  // the bracket's own kind nests. -1 when there is none or the character is no such bracket.
  int64_t MatchingOpener(char32_t close, int64_t offset) const {
    return mBrackets.FindOpener(*this, BracketSummary::CloserKind(close), offset);
  }
  int64_t MatchingCloser(char32_t open, int64_t offset) const {
    return mBrackets.FindCloser(*this, BracketSummary::OpenerKind(open), offset + 1);
  }

  // For inspection: the storage's cell count.
  int64_t StorageSize() const { return buffer->Size(); }
  int64_t GapStart() const { return gapStart; }
  int64_t GapEnd() const { return gapEnd(); }

protected:
  virtual void checkBounds(int64_t offset) const;
  virtual void ensureBufferSize(int64_t needed);
  virtual std::unique_ptr<IBufferStorage> getBufferStorage(int64_t size) const;
  virtual void placeGap(int64_t position);

  int64_t gapEnd() const { return mgapEnd; }
  void SetgapEnd(int64_t value) {
    int64_t size = buffer->Size();
    mgapEnd = value > size ? size : value;
  }

  std::unique_ptr<IBufferStorage> buffer;
  int64_t gapStart = 0;

private:
  void replaceCells(int64_t offset, int64_t length, const char32_t *cells, int64_t count);
  int64_t mgapEnd = 0;
  // Kept up to date with each edit; searches count what the edits left uncounted.
  mutable BracketSummary mBrackets;
};

template <class Fn> void GapBuffer::forEachPiece(int64_t offset, int64_t length, Fn &&fn) const {
  auto emit = [&](int64_t start, int64_t count) {
    if (count <= 0)
      return;
    const char32_t *a, *b;
    int64_t na, nb;
    buffer->Pieces(start, count, a, na, b, nb);
    if (na > 0)
      fn(a, na);
    if (nb > 0)
      fn(b, nb);
  };
  int64_t end = offset + length;
  if (end <= gapStart) {
    emit(offset, length);
  } else if (offset >= gapStart) {
    emit(offset + GapLength(), length);
  } else {
    emit(offset, gapStart - offset);
    emit(gapEnd(), end - gapStart);
  }
}
