/*
 * Exercises StyledText from two sides: character positions and restyling in memory, and RTF
 * written by RTFData and read back by FromRTF. MakeRun builds styled input and ExpectSameRuns
 * compares two texts run by run and paragraph by paragraph, so a round-trip case needs little more
 * than its input. Further cases feed hand-written RTF to the reader and check the text, fonts,
 * sizes and colours that come out. The cases share no state, as each builds its own texts.
 */
#include "platform/gui/StyledText.h"

#include <gtest/gtest.h>

#include "platform/core/Text.h"

using namespace platform;

namespace {

StyleRun MakeRun(const std::string &text, const std::string &font, float size, Color c,
                 bool bold = false, bool italic = false, bool underline = false) {
  StyleRun r(text);
  r.Font = font;
  r.Size = size;
  r.TextColor = c;
  r.Bold = bold;
  r.Italic = italic;
  r.Underline = underline;
  return r;
}

// The counts are asserted before the loops because StyleRun and Paragraph give nullptr past the
// end. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectSameRuns(const StyledText &a, const StyledText &b) {
  ASSERT_EQ(a.StyleRunCount(), b.StyleRunCount());
  for (size_t i = 0; i < a.StyleRunCount(); ++i) {
    auto x = a.StyleRun(i), y = b.StyleRun(i);
    EXPECT_EQ(x->Text, y->Text) << "run " << i;
    EXPECT_TRUE(x->SameStyle(*y)) << "run " << i;
  }
  ASSERT_EQ(a.ParagraphCount(), b.ParagraphCount());
  for (size_t i = 0; i < a.ParagraphCount(); ++i)
    EXPECT_EQ(a.Paragraph(i)->Alignment, b.Paragraph(i)->Alignment) << "paragraph " << i;
}

TEST(StyledTextTest, RunsRangesAndParagraphsCountCharacters) {
  StyledText st;
  st.AppendStyleRun(MakeRun("Grüße\nA", "Serif", 12, Color(0, 0, 0)));
  st.AppendStyleRun(MakeRun("B\n", "Serif", 12, Color(0, 0, 0), true));
  st.AppendStyleRun(MakeRun("", "Serif", 12, Color(0, 0, 0))); // empty runs are not kept
  ASSERT_EQ(st.StyleRunCount(), 2u);
  // "Grüße\n" is 6 characters although ü and ß take two bytes each; with the A the first run is 7
  // long, so the second starts at 7.
  EXPECT_EQ(st.StyleRunRange(1)->StartPos, 7);
  EXPECT_EQ(st.StyleRunRange(1)->Length, 2);
  EXPECT_EQ(st.StyleRun(2), nullptr);
  ASSERT_EQ(st.ParagraphCount(), 3u);
  EXPECT_EQ(st.Paragraph(0)->StartPos, 0);
  EXPECT_EQ(st.Paragraph(0)->EndPos, 6) << "a paragraph ends after its line ending";
  EXPECT_EQ(st.Paragraph(1)->StartPos, 6);
  EXPECT_EQ(st.Paragraph(1)->EndPos, 9);
  // The text ends in a line ending, so an empty paragraph follows it, starting and ending at 9,
  // the length of the text.
  EXPECT_EQ(st.Paragraph(2)->StartPos, 9);
  EXPECT_EQ(st.Paragraph(2)->EndPos, 9);
  EXPECT_EQ(st.Paragraph(3), nullptr);
  EXPECT_EQ(StyledText().ParagraphCount(), 0u);
}

TEST(StyledTextTest, RestylingARangeSplitsAndMergesRuns) {
  StyledText st;
  st.SetText("hello world");
  st.SetBold(2, 3, true);
  ASSERT_EQ(st.StyleRunCount(), 3u);
  EXPECT_EQ(st.StyleRun(0)->Text, "he");
  EXPECT_EQ(st.StyleRun(1)->Text, "llo");
  EXPECT_TRUE(st.StyleRun(1)->Bold);
  // The length of 100 reaches past the 11 characters and is clipped. With bold gone, the three
  // runs no longer differ in style.
  st.SetBold(0, 100, false);
  EXPECT_EQ(st.StyleRunCount(), 1u) << "runs of one style merge again";
  EXPECT_EQ(st.Text(), "hello world");
}

TEST(StyledTextTest, RTFRoundTripKeepsStylesParagraphsAndAlignment) {
  StyledText st;
  // Braces and the backslash are RTF syntax, é lies outside ASCII and the emoji outside 16 bits,
  // so each has to be escaped in its own way to come back.
  st.AppendStyleRun(MakeRun("Title {x} \\ é 😀\n", "DejaVu Serif", 18, Color(200, 10, 20), true));
  st.AppendStyleRun(MakeRun("\n", "DejaVu Serif", 18, Color(200, 10, 20), true)); // empty paragraph
  // RTF counts sizes in half-points, so 10.5 is the whole number 21 and survives the trip exactly.
  st.AppendStyleRun(MakeRun("plain ", "Sans", 10.5f, Color(0, 0, 0)));
  st.AppendStyleRun(
      MakeRun("slanted\tand lined", "Sans", 10.5f, Color(0, 0, 255), false, true, true));
  st.AppendStyleRun(MakeRun("\nlast", "Mono", 9, Color(0, 128, 0)));
  // The fourth paragraph, "last", is left without an alignment to check that the Right before it
  // does not carry over.
  st.SetParagraphAlignment(0, Paragraph::Center);
  st.SetParagraphAlignment(1, Paragraph::Left);
  st.SetParagraphAlignment(2, Paragraph::Right);
  std::string rtf = st.RTFData();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // The pattern also matches "\par" directly followed by "\pard", so the writer has to put
  // something between the two.
  EXPECT_EQ(rtf.find("\\par\\par"), std::string::npos)
      << "one paragraph break is written as one \\par";
  auto back = StyledText::FromRTF(rtf);
  ExpectSameRuns(st, *back);
  EXPECT_EQ(back->RTFData(), rtf) << "a second round gives the same document";
}

TEST(StyledTextTest, RTFRoundTripIsExactForLastAlignmentFontNamesAndControlCharacters) {
  struct Case {
    const char *what;
    std::vector<StyleRun> runs;
    std::vector<int> alignments;
  } cases[] = {
      {"a centred last paragraph",
       {MakeRun("one\ncentred", "Sans", 12, Color(0, 0, 0))},
       {Paragraph::Left, Paragraph::Center}},
      {"a single right-aligned line",
       {MakeRun("right", "Sans", 12, Color(0, 0, 0))},
       {Paragraph::Right}},
      {"non-ASCII font names",
       {MakeRun("a", "M\u00e9di\u00e9val", 12, Color(0, 0, 0)),
        MakeRun("b", "\u660e\u671d \U0001F600", 14, Color(0, 0, 0), true)},
       {Paragraph::Center}},
      {"control characters in the text",
       {MakeRun("a\x01b\x1F\tc", "Sans", 12, Color(0, 0, 0))},
       {Paragraph::Default}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StyledText st;
    for (const StyleRun &r : c.runs)
      st.AppendStyleRun(r);
    // Alignments are set once all runs are in, so that index p already names a paragraph.
    for (size_t p = 0; p < c.alignments.size(); ++p)
      st.SetParagraphAlignment(p, c.alignments[p]);
    auto back = StyledText::FromRTF(st.RTFData());
    ExpectSameRuns(st, *back);
  }
}

TEST(StyledTextTest, EveryTextReadIsValidUTF8) {
  const struct {
    std::string rtf, text;
  } cases[] = {
      // The fallback after \u is one character, however many bytes it takes.
      {"{\\rtf1 caf\\u233\xC3\xA9!}", "caf\xC3\xA9!"},
      {"{\\rtf1\\uc2 \\u8364\xE2\x82\xAC\xC3\xA9x}", "\xE2\x82\xAC"
                                                     "x"},
      // A backslash before a non-ASCII character is no control symbol.
      {"{\\rtf1 caf\\\xC3\xA9}", "caf\xC3\xA9"},
      {"{\\rtf1 a\xFF\xC3(b\xE2\x82}", "a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"{\\rtf1{\\fonttbl{\\f0 M\\u233?di\\'e9val;}}\\f0 x}", "x"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rtf);
    auto st = StyledText::FromRTF(c.rtf);
    EXPECT_EQ(st->Text(), c.text);
    EXPECT_TRUE(IsValidUtf8(st->Text()));
  }
  EXPECT_EQ(StyledText::FromRTF(cases[4].rtf)->StyleRun(0)->Font, "M\xC3\xA9"
                                                                  "di\xC3\xA9"
                                                                  "val");
}

TEST(StyledTextTest, ReadsForeignRTF) {
  auto st = StyledText::FromRTF(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1 Courier;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Foo;}{\\info{\\title x}}"
      "\\pard\\qc\\f0\\fs24 Hello \\b bold\\b0  \\cf1 red\\'e9\\u8364?\\par\n"
      "\\pard\\f1\\fs20 code\\line next}");
  EXPECT_EQ(st->Text(), "Hello bold red\xC3\xA9\xE2\x82\xAC\ncode\nnext");
  ASSERT_GE(st->StyleRunCount(), 4u);
  EXPECT_EQ(st->StyleRun(0)->Font, "Helvetica");
  EXPECT_EQ(st->StyleRun(0)->Size, 12.0f);
  EXPECT_TRUE(st->StyleRun(1)->Bold);
  EXPECT_EQ(st->StyleRun(1)->Text, "bold");
  // Run 2 is the single space after "bold": the first space after \b0 only ends the control word.
  // The colour table opens with an empty entry 0, so \cf1 is red.
  EXPECT_EQ(st->StyleRun(3)->TextColor, Color(255, 0, 0));
  EXPECT_EQ(st->Paragraph(0)->Alignment, Paragraph::Center);
  EXPECT_EQ(st->Paragraph(1)->Alignment, Paragraph::Default);
  EXPECT_EQ(st->StyleRun(st->StyleRunCount() - 1)->Font, "Courier");
}

TEST(StyledTextTest, HostileRTFIsBounded) {
  // Deep nesting: text beyond the depth bound is dropped, the rest is read.
  std::string deep = "{\\rtf1 a";
  for (int i = 0; i < 100000; ++i)
    deep += "{";
  deep += "hidden";
  for (int i = 0; i < 100000; ++i)
    deep += "}";
  // The b is read only if the reader keeps counting closing braces beyond the depth bound;
  // otherwise it would still be inside a dropped group.
  deep += "b}";
  EXPECT_EQ(StyledText::FromRTF(deep)->Text(), "ab");
  // Huge numbers are clamped; unknown words, lone backslashes and cut-off input do not fail.
  auto st = StyledText::FromRTF("{\\rtf1\\fs99999999999999999999 big\\cf-5 x\\u-99999999 \\zzz\\");
  EXPECT_EQ(st->StyleRun(0)->Size, 1638.0f);
  EXPECT_NE(st->Text().find("big"), std::string::npos);
  EXPECT_EQ(StyledText::FromRTF("")->StyleRunCount(), 0u);
  // Closing braces with no open group, then a hex escape cut off before its digits.
  EXPECT_EQ(StyledText::FromRTF("}}}{\\'")->StyleRunCount(), 0u);
}

} // namespace
