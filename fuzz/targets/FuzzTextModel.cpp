// Edits read from the input, applied to the text store and the line table and to a plain string:
// both always hold the same text and the same lines, and refused edits change nothing.
#include "FuzzTarget.h"

#include "editor/text/EditorTestDouble.h"
#include "editor/text/Utf8Cells.h"

namespace {

struct Reader {
  const uint8_t *data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  // Past the end of the input this yields 0, so a step whose bytes run out still completes.
  uint32_t Byte() { return at < size ? data[at++] : 0; }
  int64_t Number() { return int64_t(Byte() | (Byte() << 8)); }
};

// The expected line table, recomputed from the whole text. Each length includes its line end, CR
// LF counts as one end, and whatever follows the last end is a line even if empty: "a\r\nb" gives
// 3 and 1, "a\n" gives 2 and 0, empty text gives a single 0.
std::vector<int64_t> Lengths(std::u32string_view text) {
  std::vector<int64_t> out;
  int64_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
      continue;
    if (text[i] == U'\r' || text[i] == U'\n') {
      out.push_back(int64_t(i) + 1 - start);
      start = int64_t(i) + 1;
    }
  }
  out.push_back(int64_t(text.size()) - start);
  return out;
}

} // namespace

ZS_FUZZ_TARGET(TextModel) {
  // Besides line ends and multi-byte characters, the set holds a lone surrogate and a value past
  // the last code point, neither of which UTF-8 can encode.
  static const char32_t cells[] = {U'a',
                                   U' ',
                                   U'\t',
                                   U'\r',
                                   U'\n',
                                   U'\u00E9',
                                   U'\U0001F600',
                                   char32_t(0xD800),
                                   char32_t(0x110000),
                                   U'{',
                                   U'}'};
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  std::u32string reference;
  editor->SetText(""); // as every editor starts: one empty line
  Reader in{data, size};
  for (int step = 0; step < 200 && in.More(); ++step) {
    const uint32_t op = in.Byte();
    const int64_t length = int64_t(reference.size());
    // Reaches one past either end: with length 5 the remainder is 0 to 6, or -1 to 5 when the top
    // bit of op is set.
    int64_t offset = in.Number() % (length + 2) - (op & 0x80 ? 1 : 0);
    int64_t count = in.Number() % 40 - (op & 0x40 ? 20 : 0);
    std::u32string text;
    for (uint32_t n = in.Byte() % 8; n > 0; --n)
      text += cells[in.Byte() % std::size(cells)];
    if ((op & 3) == 0) {
      // An empty store refuses every removal, even of nothing. A count that runs past the end is
      // no reason to refuse.
      const bool refused = offset < 0 || offset > length || length == 0 || count < 0;
      const bool taken = editor->Buffer->remove(offset, count);
      fuzzing::Check(taken == !refused, "remove refuses exactly the bad ranges");
      if (!taken)
        continue;
      // The store got the uncut count; the line table and the reference need the real one: length
      // 5, offset 3, count 10 removes 2.
      count = std::min(count, length - offset);
      text.clear();
    } else {
      if (offset < 0 || offset > length)
        continue; // the store raises for these; nothing else is asked of it
      editor->Buffer->replace(offset, count, std::u32string_view(text));
      // A negative count must act as a pure insertion, so -3 becomes 0 here and the store has to
      // agree.
      count = std::clamp<int64_t>(count, 0, length - offset);
    }
    // The checks below expect the same lines whichever value the last argument takes.
    editor->lines()->replace(offset, count, std::u32string_view(text), (op & 4) != 0);
    reference.replace(size_t(offset), size_t(count), text);
    fuzzing::Check(editor->Buffer->getCells(0, editor->Buffer->Length()) == reference,
                   "the store holds the reference text");
    LineManager &lines = *editor->lines();
    const std::vector<int64_t> expected = Lengths(reference);
    fuzzing::Check(lines.Count() == int64_t(expected.size()), "one line per line end");
    int64_t longest = 0, pos = 0;
    for (int64_t i = 0; i < lines.Count(); ++i) {
      fuzzing::Check(lines.LineOffset(i) == pos, "line offsets follow the text");
      fuzzing::Check(lines.LineLength(i) == expected[size_t(i)], "line lengths follow the text");
      pos += expected[size_t(i)];
      longest = std::max(longest, expected[size_t(i)]);
    }
    // A negative index is accepted only while every line is empty; among equally long lines any
    // one will do.
    const int64_t record = lines.LongestLineIdx();
    fuzzing::Check(record < 0 ? longest == 0 : lines.LineLength(record) == longest,
                   "the longest-line record names a longest line");
    // Cells that are not valid characters must also come out as exactly one valid character each,
    // or the count differs.
    const std::string utf8 = editor->Buffer->getText(0, editor->Buffer->Length());
    fuzzing::Check(utf8cells::CountValid(utf8) == int64_t(reference.size()),
                   "the text leaves the store as valid UTF-8, one character per cell");
  }
  editor->Close();
  MessageCenter::ResetForTesting();
}
