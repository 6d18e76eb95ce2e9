/*
 * Turns UTF-8 bytes into 32-bit cells and cells back into bytes. Counting and decoding walk the
 * text the same way: a run of 16 ASCII bytes goes through as one block, and anything else is
 * stepped over one sequence at a time. Lenient counting and lenient decoding must advance equally
 * over bad bytes, because Decode sizes its string with the first and fills it unchecked with the
 * second.
 */
#include "editor/text/Utf8Cells.h"

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace utf8cells {
namespace {

// The callers here read a result of 0 as an invalid sequence at p.
inline int SequenceLength(const unsigned char *p, const unsigned char *end, char32_t *value) {
  return platform::Utf8SequenceLength(p, end, value);
}

#if !defined(__SSE2__)
// True when the 8 bytes at p are all ASCII.
inline bool Ascii8(const unsigned char *p) {
  uint64_t w;
  // Copying with memcpy lets p have any alignment.
  std::memcpy(&w, p, 8);
  // An ASCII byte has its top bit clear, so one mask tests all eight bytes, whatever the byte
  // order.
  return (w & 0x8080808080808080ULL) == 0;
}
#endif

// True when the 16 bytes at p are all ASCII.
inline bool Ascii16(const unsigned char *p) {
#if defined(__SSE2__)
  // The move mask gathers the top bit of each byte; zero means no byte is 0x80 or above.
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))) == 0;
#else
  return Ascii8(p) && Ascii8(p + 8);
#endif
}

// Widens 16 ASCII bytes into 16 cells.
inline void Widen16(const unsigned char *p, char32_t *o) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  __m128i z = _mm_setzero_si128();
  // Interleaving with zeros doubles the width: 0x41 becomes 0x0041 here and 0x00000041 in the
  // stores below. The low half holds bytes 0 to 7, the high half bytes 8 to 15, so the cells keep
  // the text's order.
  __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi16(lo, z));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 4), _mm_unpackhi_epi16(lo, z));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpacklo_epi16(hi, z));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 12), _mm_unpackhi_epi16(hi, z));
#else
  for (int i = 0; i < 16; ++i)
    o[i] = p[i];
#endif
}

} // namespace

namespace {

// Code points in a text. An invalid sequence gives -1, or when lenient counts as one character
// per byte, as decoding it leniently makes one replacement character per byte.
inline int64_t CountCodePoints(std::string_view text, bool lenient) {
  auto p = reinterpret_cast<const unsigned char *>(text.data());
  auto end = p + text.size();
  int64_t count = 0;
  while (p < end) {
    // The length is tested first because Ascii16 reads 16 bytes unconditionally.
    if (end - p >= 16 && Ascii16(p)) {
      p += 16;
      count += 16;
      continue;
    }
    char32_t v;
    int n = SequenceLength(p, end, &v);
    if (n == 0 && !lenient)
      return -1;
    // A bad byte still moves p by one, which ends the loop and matches the step DecodeLenient
    // takes.
    p += n ? n : 1;
    ++count;
  }
  return count;
}

} // namespace

int64_t CountValid(std::string_view text) {
  return CountCodePoints(text, false);
}

int64_t CountLenient(std::string_view text) {
  return CountCodePoints(text, true);
}

int64_t DecodeLenient(std::string_view text, char32_t *out) {
  auto p = reinterpret_cast<const unsigned char *>(text.data());
  auto end = p + text.size();
  char32_t *o = out;
  while (p < end) {
    if (end - p >= 16 && Ascii16(p)) {
      Widen16(p, o);
      p += 16;
      o += 16;
      continue;
    }
    char32_t v;
    int n = SequenceLength(p, end, &v);
    if (n == 0) {
      v = 0xFFFD;
      n = 1;
    }
    *o++ = v;
    p += n;
  }
  return o - out;
}

// With firstCount 20 and 40 ASCII bytes, one block leaves room for 4, four single steps fill the
// first part, and the other 20 cells go to second. A negative firstCount would never reach the
// switch.
int64_t DecodeLenientSplit(std::string_view text, char32_t *first, int64_t firstCount,
                           char32_t *second) {
  auto p = reinterpret_cast<const unsigned char *>(text.data());
  auto end = p + text.size();
  char32_t *o = first;
  int64_t room = firstCount; // cells left in the first part
  bool inFirst = true;
  int64_t written = 0;
  while (p < end) {
    // Switching just before a write means that a firstCount of 0 leaves first untouched.
    if (inFirst && room == 0) {
      inFirst = false;
      o = second;
    }
    // A block may not straddle the two parts, so near the end of the first one cells go singly.
    if (end - p >= 16 && (!inFirst || room >= 16) && Ascii16(p)) {
      Widen16(p, o);
      p += 16;
      o += 16;
      written += 16;
      if (inFirst)
        room -= 16;
      continue;
    }
    char32_t v;
    int n = SequenceLength(p, end, &v);
    if (n == 0) {
      v = 0xFFFD;
      n = 1;
    }
    *o++ = v;
    p += n;
    ++written;
    if (inFirst)
      --room;
  }
  return written;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.resize(size_t(CountLenient(text)));
  DecodeLenient(text, out.data());
  return out;
}

void Append(std::string &out, char32_t c) {
  platform::AppendUtf8(out, c);
}

void Append(std::string &out, const char32_t *cells, int64_t count) {
  // One byte per cell is exact for ASCII; other cells make the string grow further.
  out.reserve(out.size() + size_t(count));
  for (int64_t i = 0; i < count; ++i) {
    char32_t c = cells[i];
    if (c < 0x80)
      out.push_back(char(c));
    else
      Append(out, c);
  }
}

std::string Encode(std::u32string_view cells) {
  std::string out;
  Append(out, cells.data(), int64_t(cells.size()));
  return out;
}

} // namespace utf8cells
