/*
 * Tests the gap buffer through its text and through its gap and storage sizes, then the array
 * storage below it. Many expected sizes follow from one order of steps: the gap is resized for the
 * new text, grows by the replaced length and shrinks by the inserted length. setText brings the
 * gap back to length 0, which is why several tests call it again before each case. The last test
 * compares a large buffer with a plain string that gets the same edits.
 */
#include "editor/text/GapBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/text/Utf8Cells.h"

namespace {

// Exposes the protected gap rules for inspection.
class InspectBuffer : public GapBuffer {
public:
  using GapBuffer::ensureBufferSize;
  using GapBuffer::placeGap;
};

TEST(GapBuffer, NewBufferIsEmpty) {
  GapBuffer b;
  EXPECT_EQ(b.Length(), 0);
  EXPECT_EQ(b.GapLength(), 0);
  EXPECT_EQ(b.getText(0, 10), "");
  EXPECT_EQ(b.getText(5, 1), ""); // no bounds check on an empty buffer
  EXPECT_EQ(b.getCharAt(0), "");
}

TEST(GapBuffer, FirstInsertionMakesA256CellStorage) {
  GapBuffer b;
  b.insert(0, "abc");
  // The empty gap grows to 256 cells, and the three characters then take its first places.
  EXPECT_EQ(b.StorageSize(), 256);
  EXPECT_EQ(b.GapStart(), 3);
  EXPECT_EQ(b.GapEnd(), 256);
  EXPECT_EQ(b.Length(), 3);
  EXPECT_EQ(b.GapLength(), 253);
  EXPECT_EQ(b.getText(0, 3), "abc");
}

TEST(GapBuffer, InsertOutsideTheTextFailsAndChangesNothing) {
  GapBuffer b;
  b.insert(0, "abc");
  b.insert(3, "d"); // at Length: appends
  EXPECT_EQ(b.getText(0, 4), "abcd");
  b.remove(3, 1);
  // Both sides of the valid range 0 to 3 are tried; the bounds check runs before the gap moves, so
  // the text must survive.
  for (int64_t bad : {int64_t(4), int64_t(-1)}) {
    try {
      b.insert(bad, "x");
      FAIL() << "no failure for " << bad;
    } catch (const platform::OutOfBoundsException &e) {
      EXPECT_EQ(e.Message(), "Tried to access the buffer at invalid index.\nLogic length = 3, "
                             "index = " +
                                 std::to_string(bad));
    }
    EXPECT_EQ(b.getText(0, 3), "abc");
  }
  EXPECT_THROW(b.getText(4, 1), platform::OutOfBoundsException);
}

TEST(GapBuffer, SetTextMakesAnExactStorageWithTheGapInTheMiddle) {
  GapBuffer b;
  b.setText("hello");
  // The storage size leaves out the hidden reserve, so it equals the five characters even though
  // the array behind it is larger.
  EXPECT_EQ(b.StorageSize(), 5);
  EXPECT_EQ(b.GapStart(), 2);
  EXPECT_EQ(b.GapEnd(), 2);
  EXPECT_EQ(b.getText(0, 5), "hello");
  b.setText("");
  EXPECT_EQ(b.Length(), 0);
  EXPECT_EQ(b.StorageSize(), 0);
}

TEST(GapBuffer, SetTextRefusesBytesWithoutAnEncoding) {
  GapBuffer b;
  b.setText("kept");
  EXPECT_THROW(b.setText(std::string("bad \xff\xfe bytes")), TextHasNoEncodingException);
  EXPECT_THROW(b.setText(std::string("\xed\xa0\x80")), TextHasNoEncodingException); // surrogate
  EXPECT_EQ(b.getText(0, 4), "kept");
  EXPECT_EQ(b.Length(), 4);
}

TEST(GapBuffer, RemoveRules) {
  GapBuffer empty;
  EXPECT_FALSE(empty.remove(0, 1));
  GapBuffer b;
  b.setText("0123456789");
  EXPECT_FALSE(b.remove(-1, 1));
  EXPECT_FALSE(b.remove(11, 1));
  // Offset 10 is the end of the text: the call succeeds but finds nothing to remove.
  EXPECT_TRUE(b.remove(10, 5));
  EXPECT_EQ(b.Length(), 10);
  // A negative count is refused wherever it points, and leaves the text as it was.
  for (int64_t at : {0, 3, 10}) {
    EXPECT_FALSE(b.remove(at, -1)) << at;
    EXPECT_FALSE(b.remove(at, -7)) << at;
  }
  EXPECT_EQ(b.getText(0, b.Length()), "0123456789");
  // A replacement with a negative length replaces nothing.
  b.replace(4, -3, "x");
  EXPECT_EQ(b.getText(0, b.Length()), "0123x456789");
  b.replace(4, 1, "");
  EXPECT_TRUE(b.remove(8, 50)); // past the end: up to the end
  EXPECT_EQ(b.getText(0, b.Length()), "01234567");
  EXPECT_TRUE(b.remove(0, 1000));
  EXPECT_EQ(b.Length(), 0);
}

TEST(GapBuffer, CellsThatAreNoCharacterReadAsTheReplacementCharacter) {
  // Cells come in unchecked through the u32 entry points; the text that leaves is valid UTF-8.
  const std::u32string cells = {U'a',
                                char32_t(0xD800),
                                U'b',
                                char32_t(0xDFFF),
                                char32_t(0x110000),
                                char32_t(0xFFFFFFFF),
                                char32_t(0x10FFFF)};
  GapBuffer b;
  b.setText(std::u32string_view(cells));
  EXPECT_EQ(b.Length(), 7);
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(b.getText(0, 7), "a" + fffd + "b" + fffd + fffd + fffd + "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(b.getCharAt(1), fffd);
  b.insert(1, std::u32string_view(U"\U0001F600"));
  b.insert(0, std::u32string(1, char32_t(0xDBFF)));
  // The lone surrogate put in front still counts as one cell, so three cells give the replacement
  // character, the letter and the emoji.
  EXPECT_EQ(b.getText(0, 3), fffd + "a\xF0\x9F\x98\x80");
}

TEST(GapBuffer, CharactersAreCodePoints) {
  GapBuffer b;
  b.setText("a\xC3\xA9\xF0\x9F\x98\x80z"); // a, e-acute, a 4-byte emoji, z
  // Eight bytes of UTF-8 become four cells, and the offsets below count cells.
  EXPECT_EQ(b.Length(), 4);
  EXPECT_EQ(b.getCharAt(1), "\xC3\xA9");
  EXPECT_EQ(b.getCharAt(2), "\xF0\x9F\x98\x80");
  EXPECT_EQ(b.getCharAt(4), "");
  EXPECT_THROW(b.getCharAt(-1), platform::OutOfBoundsException);
  b.insert(2, "\xE2\x82\xAC"); // euro sign
  EXPECT_EQ(b.getText(1, 3), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(b.getCells(0, 5), std::u32string(U"a\u00E9\u20AC\U0001F600z"));
}

TEST(GapBuffer, ReadsNextToTheGapTakeTheCopyingPathCorrectly) {
  GapBuffer b;
  b.setText("abcdefghij");
  b.insert(5, "XY"); // gap now starts at 7
  ASSERT_EQ(b.GapStart(), 7);
  EXPECT_EQ(b.getText(3, 4), "deXY"); // ends exactly at the gap
  EXPECT_EQ(b.getText(7, 3), "fgh");  // starts exactly at the gap
  EXPECT_EQ(b.getText(5, 4), "XYfg"); // spans it
  EXPECT_EQ(b.getText(0, 2), "ab");   // wholly before
  EXPECT_EQ(b.getText(9, 3), "hij");  // wholly after
  EXPECT_EQ(b.getText(10, 99), "ij"); // past the end reads to the end
  // Offset 12 is the text's end, so it passes the bounds check and the length is cut to 0.
  EXPECT_EQ(b.getText(12, 1), "");
}

TEST(GapBuffer, LargeDeletionShrinksTheGapOnTheNextEdit) {
  GapBuffer b;
  b.setText(std::string(2000, 'x'));
  b.remove(500, 1000);
  // The gap first grows from 0 to 256 and then swallows the 1000 removed cells.
  EXPECT_EQ(b.GapLength(), 256 + 1000);
  b.remove(0, 1); // the next edit of any kind cuts the gap back
  // A gap of 1256 is above the limit of 256 and is cut to 32 before the removed character is added
  // to it.
  EXPECT_EQ(b.GapLength(), 32 + 1);
  b.setText(std::string(2000, 'x'));
  b.remove(500, 1000);
  b.insert(0, std::string(40, 'y'));
  // Here the gap is cut to 40, the length of the new text, which then fills it completely.
  EXPECT_EQ(b.GapLength(), 0);
  EXPECT_EQ(b.Length(), 1040);
  b.setText(std::string(2000, 'x'));
  b.remove(500, 1000);
  b.insert(500, std::string(300, 'y')); // larger than 32: the gap keeps the inserted length
  EXPECT_EQ(b.GapLength(), 0);
  EXPECT_EQ(b.getText(499, 302), "x" + std::string(300, 'y') + "x");
}

TEST(GapBuffer, ShortGapIsRefilledBeforeCharactersAreDropped) {
  InspectBuffer b;
  b.setText(std::string(300, 'a'));
  b.insert(150, std::string(236, 'b')); // gap 256 - 236 = 20
  ASSERT_EQ(b.GapLength(), 20);
  // The 20 free cells cannot take 50 characters, and the 100 cells to be replaced are not counted
  // as room. The gap therefore grows to 256 first, even though the replaced cells alone would have
  // been enough.
  b.replace(150, 100, std::string(50, 'c'));
  EXPECT_EQ(b.GapLength(), 256 + 100 - 50);
  EXPECT_EQ(b.Length(), 300 + 236 - 100 + 50);
  EXPECT_EQ(b.getText(148, 54), "aa" + std::string(50, 'c') + "bb");
}

TEST(GapBuffer, TypingAtOnePlaceRefillsTheGapEvery225Insertions) {
  GapBuffer b;
  b.setText(std::string(1000, '.'));
  std::vector<int> refills;
  int64_t previous = b.GapLength();
  for (int i = 1; i <= 1000; ++i) {
    b.insert(500 + i - 1, "k");
    // An insertion without a refill shortens the gap by one, so a longer gap marks a refill.
    if (b.GapLength() > previous)
      refills.push_back(i);
    previous = b.GapLength();
  }
  // A refill to 256 leaves 255 after its own character. The gap is down to 31 after 225
  // insertions, below the minimum of 32, so the next one refills it.
  EXPECT_EQ(refills, (std::vector<int>{1, 226, 451, 676, 901}));
  EXPECT_EQ(b.getText(499, 1002), "." + std::string(1000, 'k') + ".");
}

TEST(GapBuffer, GapMovesBothWays) {
  InspectBuffer b;
  b.setText("0123456789");
  b.insert(8, "ab");
  b.insert(1, "cd");
  b.insert(12, "ef");
  b.remove(0, 1);
  // The edits at 8, 1, 12 and 0 push the gap up, down, up and down again, so both directions of
  // the move are covered with text on either side.
  EXPECT_EQ(b.getText(0, b.Length()), "cd1234567abef89");
  b.placeGap(0);
  EXPECT_EQ(b.GapStart(), 0);
  b.placeGap(b.Length());
  EXPECT_EQ(b.GapStart(), b.Length());
  EXPECT_EQ(b.getText(0, b.Length()), "cd1234567abef89");
}

TEST(ArrayStorage, CopyStopsAtEitherEndAndNeedsAnArrayStorage) {
  ArrayStorage source(4), target(3);
  source.SetStringValue(0, 4, "wxyz");
  // Source cells 1 to 3 are copied, then the source runs out although ten were asked for.
  target.Copy(&source, 1, 0, 10);
  EXPECT_EQ(target.StringValue(0, 3), "xyz");
  // Now the target ends first: cell 2 takes the "w" and the copy stops.
  target.Copy(&source, 0, 2, 10);
  EXPECT_EQ(target.StringValue(0, 3), "xyw");
  EXPECT_THROW(target.Copy(nullptr, 0, 0, 1), platform::NilObjectException);
  target.Copy(nullptr, 0, 0, 0); // count 0: nothing, not even the nil test
  EXPECT_EQ(target.StringValue(3, 1), "");
  EXPECT_EQ(target.StringValue(0, 0), "");
  EXPECT_EQ(target.StringValue(0, -1), "");
  EXPECT_EQ(target.StringValue(1, -5), "");
  // The range starts inside the three cells but ends outside, which throws, while a start at the
  // end gave an empty text above.
  EXPECT_THROW(target.StringValue(1, 5), platform::OutOfBoundsException);
  // The count of 2 limits the write to two of the three characters, so the last cell keeps its
  // "w".
  target.SetStringValue(0, 2, "\xC3\xA9\xC3\xB6!");
  EXPECT_EQ(target.StringValue(0, 3), "\xC3\xA9\xC3\xB6w");
  target.SetSize(5);
  EXPECT_EQ(target.Size(), 5);
  EXPECT_EQ(target.StringValue(0, 3), "\xC3\xA9\xC3\xB6w");
}

} // namespace

namespace {

// Large texts: the storage's reserve moves with the edits and is given back after a large
// deletion, while the text stays right.
TEST(GapBuffer, LargeTextEditsFarApartAndAHugeDeletion) {
  std::u32string reference;
  for (int i = 0; i < 200000; ++i)
    reference += char32_t(U'a' + i % 26);
  GapBuffer b;
  b.setText(std::u32string_view(reference));
  const int64_t places[] = {5, 199000, 100000, 0, 150000, 42};
  for (int round = 0; round < 3; ++round) {
    for (int64_t at : places) {
      b.insert(at, std::u32string_view(U"\u00E9\U0001F600"));
      reference.insert(size_t(at), U"\u00E9\U0001F600");
      // Takes out the emoji just inserted and the two characters after it, so each round shortens
      // the text by one and mixes wide characters into it.
      b.remove(at + 1, 3);
      reference.erase(size_t(at + 1), 3);
    }
  }
  ASSERT_EQ(b.getCells(0, b.Length()), reference);
  // This only widens the gap by 150000 cells. The insertion at 9999 cuts the gap to 32 and hands
  // the rest to the storage's reserve; that exceeds its limit of about 76000 cells, so the array
  // is copied into a smaller one.
  b.remove(10000, 150000);
  reference.erase(10000, 150000);
  b.insert(9999, "zz");
  reference.insert(9999, U"zz");
  b.insert(b.Length(), "end");
  reference += U"end";
  ASSERT_EQ(b.Length(), int64_t(reference.size()));
  // Comparing all cells after the shrink shows whether the text on both sides of the gap and the
  // reserve was carried over.
  EXPECT_EQ(b.getCells(0, b.Length()), reference);
  EXPECT_EQ(b.getText(9998, 4), utf8cells::Encode(reference.substr(9998, 4)));
}

} // namespace
