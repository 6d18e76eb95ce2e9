/*
 * Checks the backward scans and bracket matching on the text of a field, then the word and
 * web-address helpers, which are static and take their text as an argument. The expected offsets
 * point just after the character found, except for brackets, where they are the opener's own.
 */
#include <gtest/gtest.h>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"

using Scans = editor_testing::EditorFixture<300, 100>;

TEST_F(Scans, BackwardScansNeverLookAtTheCharacterJustBeforeThePosition) {
  field->SetText("ab cd");
  EXPECT_EQ(field->previousAlpha(4), 2);
  EXPECT_EQ(field->previousAlpha(5), 4);
  // From 0 and 1 there is no character to look at; from 2 only the blank at 0, which is no word
  // character.
  for (int64_t p : {0, 1, 2}) {
    field->SetText(" xyz");
    EXPECT_EQ(field->previousAlpha(p), 0) << p;
  }
  field->SetText("abc\rde");
  EXPECT_EQ(field->previousLineDelimiter(5), 4);
  EXPECT_EQ(field->previousLineDelimiter(6), 4);
  // From 4 the scan starts at c, index 2, so the CR at 3 is passed over and none is left.
  EXPECT_EQ(field->previousLineDelimiter(4), 0);
  field->SetText("x = obj.prop");
  EXPECT_EQ(field->previousCharInSet(13, "[^\\w\\.]"), 4);
  EXPECT_EQ(field->previousNonWhitespace(4), 3);
  EXPECT_EQ(field->previousNonAlpha(9), 8);
}

TEST_F(Scans, MatchingOpeningBracketSkipsNestedPairsOfItsKind) {
  field->SetText("f(a(b))");
  std::string open = "?";
  EXPECT_EQ(field->PreviousBlockChar(")", 6, open), 1);
  EXPECT_EQ(open, "(");
  EXPECT_EQ(field->PreviousBlockChar(")", 5, open), 3);
  EXPECT_EQ(field->PreviousBlockChar("]", 6, open), -1);
  // The opener is named even though the text has no partner for it.
  EXPECT_EQ(open, "[");
  EXPECT_EQ(field->PreviousBlockChar("x", 6, open), -1);
  EXPECT_EQ(open, "");
  field->SetText("()");
  EXPECT_EQ(field->PreviousBlockChar(")", 1, open), 0) << "the character before the offset counts";
}

TEST(EditorText, WordsAndWebAddresses) {
  struct WordCase {
    int64_t position;
    const char *text, *word;
  } words[] = {{6, "abc def", "def"}, {4, "abc def", "abc"}, {1, "abc def", "abc"},
               {1, "", ""},           {0, "abc", "abc"},     {4, "ab  cd", ""}};
  for (const auto &w : words)
    EXPECT_EQ(CodeEditField::GetWord(w.position, w.text), w.word) << w.text << " @" << w.position;
  // A comma after an address is left out of the match and does not spoil it, while an address
  // whose only character after the prefix is a dot needs brackets around it.
  struct UrlCase {
    const char *text;
    bool url;
  } urls[] = {{"see ftp://a.b/c,", true}, {"<abc://x.y>", true}, {"ABCD://Q", true},
              {"ab://x", false},          {"abc:/x", false},     {"abc://.", false},
              {"<abc://.>", true},        {"", false},           {"x http://h.io/p?q=1 y", true}};
  for (const auto &u : urls)
    EXPECT_EQ(CodeEditField::IsURL(u.text), u.url) << u.text;
}
