// Random edits against a plain string: after every step the text store holds the same text and
// the line table the same lines as a fresh split, and lines after an edit keep their objects.
#include <gtest/gtest.h>

#include <random>

#include "editor/text/EditorTestDouble.h"
#include "editor/text/TextModelTestSupport.h"
#include "editor/text/Utf8Cells.h"

namespace {

std::u32string RandomText(std::mt19937 &rng, int maxLength) {
  static const std::u32string pieces[] = {U"a",      U"b",          U"z",  U" ",  U"\t",
                                          U"\u00E9", U"\U0001F600", U"\r", U"\n", U"\r\n"};
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
  std::u32string out;
  for (int n = length(rng); n > 0; --n)
    out += pieces[pick(rng)];
  return out;
}

void RunRandomEdits(unsigned seed, int steps) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  std::mt19937 rng(seed);
  std::u32string reference = RandomText(rng, 200);
  editor->SetText(utf8cells::Encode(reference));
  LineManager &lines = *editor->lines();
  ASSERT_EQ(LinesOf(lines), SplitReference(reference));

  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    int64_t length = int64_t(reference.size());
    int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    int64_t offset = std::uniform_int_distribution<int64_t>(0, length)(rng);
    int64_t count = 0;
    std::u32string text;
    if (kind < 4) { // insert: often one character, as typing does
      text = kind < 2 ? RandomText(rng, 1) : RandomText(rng, kind == 3 ? 60 : 8);
      if (text.empty())
        text = U"q";
    } else if (kind < 7) { // remove
      count =
          std::uniform_int_distribution<int64_t>(0, std::min<int64_t>(length - offset, 12))(rng);
      if (kind == 6 && length - offset > 0)
        count = 1;
    } else { // replace
      count =
          std::uniform_int_distribution<int64_t>(0, std::min<int64_t>(length - offset, 30))(rng);
      text = RandomText(rng, 10);
    }
    // Held line objects: those starting after the edited range must survive it.
    std::vector<std::pair<std::shared_ptr<TextLine>, int64_t>> after;
    for (int64_t i = 0; i < lines.Count(); ++i) {
      if (std::uniform_int_distribution<int>(0, 6)(rng) == 0 || lines.HasLineObject(i)) {
        auto line = lines.getLine(i);
        if (line->Offset() > offset + count)
          after.emplace_back(line, line->Offset());
      }
    }
    int64_t shift = int64_t(text.size()) - count;

    // Now and then a removal the store must refuse (a negative count) or cut at the text's end
    // (a count past it); neither may change anything else.
    if (kind == 5 && step % 4 == 0) {
      const int64_t wild = step % 8 == 0 ? -1 - count : length - offset + 1 + count;
      const bool taken = editor->Buffer->remove(offset, wild);
      if (wild < 0 || length == 0) {
        ASSERT_FALSE(taken);
        ASSERT_EQ(editor->Buffer->getCells(0, editor->Buffer->Length()), reference);
        continue;
      }
      ASSERT_TRUE(taken);
      count = length - offset;
      lines.replace(offset, count, std::u32string_view(), step % 3 != 0);
      reference.erase(size_t(offset));
      ASSERT_EQ(editor->Buffer->getCells(0, editor->Buffer->Length()), reference);
      ASSERT_EQ(LinesOf(lines), SplitReference(reference));
      continue;
    }
    if (count == 0 && text.empty())
      continue;
    if (text.empty())
      ASSERT_TRUE(editor->Buffer->remove(offset, count));
    else
      editor->Buffer->replace(offset, count, utf8cells::Encode(text));
    lines.replace(offset, count, std::u32string_view(text), step % 3 != 0);
    reference.replace(size_t(offset), size_t(count), text);

    ASSERT_EQ(editor->Buffer->Length(), int64_t(reference.size()));
    ASSERT_EQ(editor->Buffer->getCells(0, editor->Buffer->Length()), reference);
    ASSERT_LE(0, editor->Buffer->GapStart());
    ASSERT_LE(editor->Buffer->GapStart(), editor->Buffer->GapEnd());
    ASSERT_LE(editor->Buffer->GapEnd(), editor->Buffer->StorageSize());
    ASSERT_EQ(LinesOf(lines), SplitReference(reference));
    for (auto &[line, oldOffset] : after) {
      ASSERT_EQ(line->Manager(), &lines) << "a line after the edit was re-made";
      ASSERT_EQ(line->Offset(), oldOffset + shift);
      int64_t index = lines.getLineNumberForOffset(line->Offset(), 0);
      ASSERT_EQ(lines.getLine(index), line);
    }
    // Every line object answers with its own line's values.
    for (int64_t i = 0; i < lines.Count(); ++i) {
      if (lines.HasLineObject(i)) {
        auto line = lines.getLine(i);
        ASSERT_EQ(line->Offset(), lines.LineOffset(i)) << "line " << i;
        ASSERT_EQ(line->Length(), lines.LineLength(i)) << "line " << i;
      }
    }
    // The longest-line record follows every edit: it names a line of the greatest length.
    int64_t longest = 0;
    for (auto &t : SplitReference(reference))
      longest = std::max(longest, std::get<1>(t));
    ASSERT_EQ(lines.LineLength(lines.LongestLineIdx()), longest);
  }
  editor->Close();
  MessageCenter::ResetForTesting();
}

TEST(TextModelRandom, EditsMatchAPlainString) {
  for (unsigned seed : {1u, 2u, 3u, 4u})
    RunRandomEdits(seed, 1500);
}

TEST(TextModelRandom, LongTextWithEditsFarApart) {
  // Edits jump around a larger text, so the lazy offset shift moves both ways.
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  std::u32string reference;
  for (int i = 0; i < 3000; ++i)
    reference += U"line " + std::u32string(size_t(i % 17), U'x') + (i % 5 ? U"\n" : U"\r\n");
  editor->SetText(utf8cells::Encode(reference));
  LineManager &lines = *editor->lines();
  std::mt19937 rng(9);
  for (int step = 0; step < 400; ++step) {
    int64_t offset = std::uniform_int_distribution<int64_t>(0, int64_t(reference.size()))(rng);
    std::u32string text = step % 4 ? U"k" : U"\nnew\n";
    editor->Buffer->replace(offset, 0, std::u32string_view(text));
    lines.replace(offset, 0, std::u32string_view(text), true);
    reference.insert(size_t(offset), text);
    if (step % 7 == 0) {
      int64_t at = std::uniform_int_distribution<int64_t>(0, int64_t(reference.size()) - 1)(rng);
      editor->Buffer->remove(at, 1);
      lines.remove(at, 1);
      reference.erase(size_t(at), 1);
    }
    ASSERT_EQ(LinesOf(lines), SplitReference(reference)) << "step " << step;
  }
  editor->Close();
  MessageCenter::ResetForTesting();
}

} // namespace
