/*
 * Checks the UTF-8 text helpers by calling them on literals and comparing exact results. The tests
 * share no state, so they can run in any order. Two kinds of position appear: the Find functions
 * return zero-based byte offsets and npos on failure, while InStr returns one-based code point
 * positions and 0 on failure. Much of the input is chosen for its edges: broken byte sequences,
 * empty strings, starts past the end and numbers too large for their type.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(Text, CodePointSlicing) {
  const std::string s = "aé€😀b"; // 1, 2, 3, 4 and 1 bytes
  EXPECT_EQ(CodePointCount(s), 5u);
  EXPECT_EQ(MidChars(s, 1, 2), "é€");
  EXPECT_EQ(MidChars(s, 3), "😀b");
  EXPECT_EQ(MidChars(s, 9, 2), "");
  // A count that runs past the end is cut to what is left, while a start past the end gives an
  // empty string.
  EXPECT_EQ(MidChars(s, 4, 100), "b");
  EXPECT_EQ(LeftChars(s, 2), "aé");
  EXPECT_EQ(RightChars(s, 2), "😀b");
  EXPECT_EQ(RightChars(s, 50), s);
  // The three characters before the emoji take 1 + 2 + 3 bytes, so it starts at byte 6 and covers
  // bytes 6 to 9.
  EXPECT_EQ(ByteOffsetOfChar(s, 3), 6u);
  EXPECT_EQ(CharIndexOfByte(s, 7), 3u); // inside the emoji
}

TEST(Text, InvalidBytesCountAsOneCharAndSurvive) {
  const std::string bad = "a\xC3(b\xE2\x82"; // broken 2-byte and truncated 3-byte sequences
  EXPECT_FALSE(IsValidUtf8(bad));
  // Each byte that starts no valid sequence counts alone: a, C3, (, b, E2 and 82 make six.
  EXPECT_EQ(CodePointCount(bad), 6u);
  EXPECT_EQ(MidChars(bad, 0, 6), bad);
  EXPECT_EQ(Uppercase(bad), "A\xC3(B\xE2\x82");
  // This conversion loses the original bad bytes, so only valid text can make the round trip
  // through UTF-32.
  EXPECT_EQ(ToUtf32(bad), (std::u32string{U'a', 0xFFFD, U'(', U'b', 0xFFFD, 0xFFFD}));
  // Overlong encodings and surrogates are invalid too.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  // These three bytes carry the bits of U+D800, the first surrogate.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_TRUE(IsValidUtf8("ü€😀"));
}

TEST(Text, Utf32RoundTrip) {
  const std::string s = "Grüße, мир 😀";
  EXPECT_EQ(FromUtf32(ToUtf32(s)), s);
  EXPECT_EQ(ToUtf32(s).size(), CodePointCount(s));
}

TEST(Text, CaseMapping) {
  struct Case {
    const char *in;
    const char *lower;
    const char *upper;
  };
  // Mapping ignores context: a capital sigma at the end of a word becomes σ, not ς, yet an
  // existing ς stays when lowercased and becomes Σ when uppercased.
  const Case cases[] = {
      {"Hello World", "hello world", "HELLO WORLD"},
      {"ÄÖÜ äöü ß", "äöü äöü ß", "ÄÖÜ ÄÖÜ ß"},
      {"Ÿÿ", "ÿÿ", "ŸŸ"},
      {"ŁódŹ", "łódź", "ŁÓDŹ"},
      {"ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφος", "ΣΊΣΥΦΟΣ ΣΊΣΥΦΟΣ"},
      {"Привет Ёж", "привет ёж", "ПРИВЕТ ЁЖ"},
      {"Ǎǎ Ǹǹ", "ǎǎ ǹǹ", "ǍǍ ǸǸ"},
      {"123 -_", "123 -_", "123 -_"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Lowercase(c.in), c.lower) << c.in;
    EXPECT_EQ(Uppercase(c.in), c.upper) << c.in;
  }
}

TEST(Text, CaseInsensitiveComparison) {
  EXPECT_TRUE(EqualsCI("Straße", "STRAßE"));
  // One character maps to one character: "ß" has no two-letter upper case here.
  EXPECT_FALSE(EqualsCI("Straße", "STRASSE"));
  EXPECT_NE(CompareCI("ß", "ss"), 0);
  EXPECT_TRUE(EqualsCI("Ärger", "äRGER"));
  EXPECT_FALSE(EqualsCI("abc", "abcd"));
  // Both bytes would decode to U+FFFD, so comparing only decoded text would wrongly call these
  // equal.
  EXPECT_FALSE(EqualsCI("a\xC3", "a\xC4")); // unreadable bytes stay distinct
  // Plain byte order would put "Banana" first, since B is 0x42 and a is 0x61.
  EXPECT_LT(CompareCI("apple", "Banana"), 0);
  EXPECT_GT(CompareCI("b", "A"), 0);
  EXPECT_LT(CompareCI("ab", "ABC"), 0);
  EXPECT_EQ(CompareCI("", ""), 0);
  EXPECT_TRUE(StartsWithCI("Élan vital", "éLAN"));
  EXPECT_FALSE(StartsWithCI("ab", "abc"));
  EXPECT_TRUE(EndsWithCI("index.HTML", ".html"));
  EXPECT_FALSE(EndsWithCI("html", "x.html"));
}

TEST(Text, CIMapFindsKeysWithoutCase) {
  CIMap<int> m;
  m["Main_Code"] = 1;
  m["main_code"] = 2; // same key
  m["Ölfeld"] = 3;
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.at("MAIN_CODE"), 2);
  EXPECT_EQ(m.count("öLFELD"), 1u);
  EXPECT_EQ(m.find(std::string_view("nope")), m.end());
}

TEST(Text, FindAndReplace) {
  const std::string s = "Ärger ärger ÄRGER";
  EXPECT_EQ(FindCI(s, "ärger"), 0u);
  // The start at byte 1 falls inside the first Ä; the first word takes 6 bytes and the space one,
  // so the next match is at 7.
  EXPECT_EQ(FindCI(s, "ÄRGER", 1), 7u); // byte offsets: Ä is two bytes
  EXPECT_EQ(FindCI(s, "x"), npos);
  EXPECT_EQ(FindCI(s, "", 3), 3u);
  // An empty needle matches at the start offset itself, but only if that offset lies within the
  // text.
  EXPECT_EQ(FindCI("ab", "", 5), npos);
  EXPECT_EQ(ReplaceAllCI(s, "ÄRGER", "Ok"), "Ok Ok Ok");
  EXPECT_EQ(ReplaceAll(s, "ärger", "x"), "Ärger x ÄRGER");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa"); // non-overlapping, left to right
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // İ lowercases to "i" but takes two bytes: the match must consume both.
  EXPECT_EQ(ReplaceAllCI("xİy", "i", "_"), "x_y");
  // The offset counts bytes of the original text, x being 1 and İ 2, not of its lowercased form.
  EXPECT_EQ(FindCI("xİy", "Y"), 3u);
}

TEST(Text, TrimSplitJoin) {
  EXPECT_EQ(Trim(" \t\xC2\xA0 text \r\n"), "text");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b \xC2\xA0"), "  a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
  // An empty delimiter splits between code points, so the two bytes of ä stay together.
  EXPECT_EQ(Split("äb", ""), (std::vector<std::string>{"ä", "b"}));
  EXPECT_EQ(Join({"a", "", "b"}, ", "), "a, , b");
  EXPECT_EQ(Join({}, ","), "");
  EXPECT_EQ(Join(Split("x|y|z", "|"), "|"), "x|y|z");
}

TEST(Text, Hex) {
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('C'), 12);
  EXPECT_EQ(HexDigitValue('g'), -1);
  struct Case {
    const char *text;
    uint64_t value;
    bool ok;
  };
  // Parsing stops at the first non-digit, and fails with 0 if no digit came before it. Sixteen
  // digits fill 64 bits; a seventeenth significant one overflows and also gives 0.
  const Case cases[] = {
      {"&hFF", 255, true},
      {"&H00ff0000", 0xFF0000, true},
      {"0x1A", 26, true},
      {"#abc", 0xABC, true},
      {"12zz", 0x12, true},
      {"&h", 0, false},
      {"", 0, false},
      {"zz", 0, false},
      {"FFFFFFFFFFFFFFFF", ~0ull, true},
      {"1FFFFFFFFFFFFFFFF", 0, false},
  };
  for (const auto &c : cases) {
    // Starting from the opposite of the expected flag makes the test fail if ParseHex leaves it
    // unwritten.
    bool ok = !c.ok;
    EXPECT_EQ(ParseHex(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(Text, ValReadsTheLeadingNumberOnly) {
  // An exponent without digits is dropped, so "5e+" reads as 5, and a second sign ends the number
  // before it begins.
  struct Case {
    const char *text;
    double value;
  } cases[] = {
      {"42", 42}, {"  -3.5px", -3.5}, {"+7", 7},       {"1e3", 1000}, {"2E-2x", 0.02}, {"5e", 5},
      {"5e+", 5}, {".5", 0.5},        {"-.25", -0.25}, {"+-5", 0},    {"abc", 0},      {"", 0},
      {"-", 0},   {"\t12 34", 12},    {"3.", 3},
  };
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(Text, ValSaturatesBeyondTheDoubleRange) {
  const double inf = std::numeric_limits<double>::infinity();
  // Four hundred digits exceed the largest double, about 1.8e308, without any exponent; behind
  // "0." they need e400 to do so.
  const std::string nines(400, '9');
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"1e400", inf},
      {"-1e400", -inf},
      {nines, inf},
      {"-" + nines + ".5", -inf},
      {"0." + nines + "e400", inf},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"0.0001e-320", 0},
      {"1e308", 1e308},
      {"1e99999999999999999999", inf},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Val(c.text), c.value) << c.text;
    // Negative zero equals zero, so only the sign bit shows that "-1e-400" kept its sign.
    EXPECT_EQ(std::signbit(Val(c.text)), std::signbit(c.value)) << c.text;
  }
}

TEST(Text, FrameworkFieldsInStrAndLineEndings) {
  EXPECT_EQ(ReplaceLineEndings("a\r\nb\rc\nd\r"), "a\nb\nc\nd\n");
  EXPECT_EQ(ReplaceLineEndings("a\n\r\nb", "\r\n"), "a\r\n\r\nb");
  // W is the seventh code point, though its zero-based byte offset is 8.
  EXPECT_EQ(InStr("Grüße Welt", "WELT"), 7u); // code points, without case
  EXPECT_EQ(InStr("abcabc", "c"), 3u);
  EXPECT_EQ(InStr(4, "abcabc", "C"), 6u);
  EXPECT_EQ(InStr(7, "abcabc", "c"), 0u);
  EXPECT_EQ(InStr("abc", ""), 0u);
  EXPECT_EQ(InStr("abc", "x"), 0u);
  struct Case {
    const char *text;
    size_t count;
    const char *second;
  };
  // Empty text has no fields here, whereas Split returns one empty string for it. NthField counts
  // from 1 and returns an empty string past the last field, so its result alone cannot tell a
  // missing field from an empty one.
  const Case cases[] = {
      {"", 0, ""}, {"a", 1, ""}, {"a,b", 2, "b"}, {",", 2, ""}, {"a,,c,", 4, ""}, {"x,y,z", 3, "y"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CountFields(c.text, ","), c.count) << c.text;
    EXPECT_EQ(NthField(c.text, ",", 2), c.second) << c.text;
  }
  EXPECT_EQ(NthField("a::b::c", "::", 3), "c");
  EXPECT_EQ(NthField("a::b::c", "::", 4), "");
  EXPECT_EQ(NthField("a,b", ",", 0), "");
  EXPECT_EQ(NthField("a,b", "", 1), "a,b");
}
