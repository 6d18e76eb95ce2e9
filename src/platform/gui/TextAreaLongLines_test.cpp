// An area given a text with a line of hundreds of kilobytes: the toolkit would lay that line
// out whole (minutes for megabytes), so the area shows it in parts. What the area gives back,
// and every offset it takes or reports, are those of the text as it was set.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/TestSupport.h"

namespace platform {
namespace {

class TextAreaLongLines : public testing::WindowFixture<300, 200> {
protected:
  static int ShownLines(TextArea &area) {
    return gtk_text_buffer_get_line_count(
        gtk_text_view_get_buffer(GTK_TEXT_VIEW(area.NativeWidget())));
  }
};

TEST_F(TextAreaLongLines, ALongLineIsShownInPartsAndGivenBackWhole) {
  auto area = Add<TextArea>(0, 0, 300, 100);
  ShowWindow();
  // Characters of one, two and three bytes, so that no part ends inside one.
  std::string line;
  while (line.size() < 300000)
    line += "ab\xC3\xA9\xE2\x82\xAC ";
  const std::string text = "first\n" + line + "\r\nlast";
  area->SetText(text);
  testing::ProcessEvents();
  EXPECT_GT(ShownLines(*area), 100) << "the long line is shown parted";
  EXPECT_TRUE(area->Text() == text);
  const int characters = static_cast<int>(g_utf8_strlen(text.c_str(), -1));
  EXPECT_EQ(area->CharacterCount(), characters);

  // Offsets are those of the text: a selection deep in the line and past the parts.
  const int at = 6 + 5 * 20000 + 2; // the "é" of the 20,001st group
  area->SetSelStart(at);
  area->SetSelLength(3);
  EXPECT_EQ(area->SelStart(), at);
  EXPECT_EQ(area->SelLength(), 3);
  EXPECT_EQ(area->SelectedText(), "\xC3\xA9\xE2\x82\xAC ");
  area->SelectAll();
  EXPECT_EQ(area->SelLength(), characters);
  EXPECT_TRUE(area->SelectedText() == text);

  // Appending and trimming from the front keep it whole.
  area->AddText("\nmore");
  EXPECT_TRUE(area->Text() == text + "\nmore");
  area->RemoveLeadingCharacters(6 + 5 * 1000); // a group is 5 characters of 8 bytes
  EXPECT_TRUE(area->Text() == text.substr(6 + 8 * 1000) + "\nmore");

  // Short lines, and a text that holds the parting character itself, are shown as they are.
  area->SetText("short\nlines");
  EXPECT_EQ(ShownLines(*area), 2);
  const std::string own = std::string(9000, 'x') + "\xE2\x80\xA9" + std::string(9000, 'y');
  area->SetText(own);
  EXPECT_TRUE(area->Text() == own);
  EXPECT_EQ(ShownLines(*area), 2);
}

// Texts whose parts end where the reading back is easiest to get wrong: a line that fills its
// last part exactly, characters of two to four bytes across a part's end, marks next to real
// line ends, long lines one after another and at the text's two ends.
TEST_F(TextAreaLongLines, EveryPartedTextComesBackByteForByte) {
  auto area = Add<TextArea>(0, 0, 300, 100);
  ShowWindow();
  auto repeat = [](const std::string &piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes)
      out += piece;
    return out;
  };
  const std::string euro = "\xE2\x82\xAC", face = "\xF0\x9F\x98\x80";
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"parts that end the line exactly", std::string(8 * 1024, 'a')},
      {"one byte past the last part", std::string(8 * 1024 + 1, 'a')},
      {"a character across each part's end", std::string(1023, 'a') + repeat(euro, 9000)},
      {"four-byte characters across the ends", std::string(1022, 'b') + repeat(face, 9000)},
      {"two-byte characters after an odd start", "x" + repeat("\xC3\xA9", 9000)},
      {"real line ends around long lines", "\n" + std::string(5000, 'c') + "\r\n\r\n" +
                                               std::string(6000, 'd') + "\r" +
                                               std::string(4097, 'e') + "\n"},
      {"a long line between short ones", "short\n" + std::string(20000, 'f') + "\nshort"},
  };
  for (const auto &c : cases) {
    area->SetText(c.text);
    EXPECT_GT(ShownLines(*area), 2) << c.what << ": shown parted";
    EXPECT_TRUE(area->Text() == c.text) << c.what;
    area->SelectAll();
    EXPECT_TRUE(area->SelectedText() == c.text) << c.what;
    EXPECT_EQ(area->CharacterCount(), static_cast<int>(g_utf8_strlen(c.text.c_str(), -1)))
        << c.what;
  }
}

// A text of a megabyte goes into the view in pieces behind the window: the area gives it back
// whole from the start, a key typed at once lands where it was typed, and the pieces raise no
// change event. CR LF line ends fall on the pieces' ends, which must not split them into two.
TEST_F(TextAreaLongLines, AMegabyteTextIsWholeAtOnceAndTakesKeysWhileItGoesIn) {
  auto area = Add<TextArea>(0, 0, 300, 100);
  ShowWindow();
  std::string text;
  for (int i = 0; text.size() < 1024 * 1024; ++i)
    text += std::string(static_cast<size_t>(i % 13), 'x') + (i % 3 ? "\r\n" : "\n");
  text += std::string(300000, 'p'); // and a parted line at the end
  int changes = 0;
  area->TextChanged = [&] { ++changes; };
  area->SetText(text);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(area->Text() == text) << "whole before the loop has run";
  area->SetFocus();
  testing::PressKey(*area, "q"); // at the caret, which waits at the start
  testing::ProcessEvents();
  EXPECT_EQ(changes, 2) << "only the key changed the text";
  EXPECT_TRUE(area->Text() == "q" + text) << "at " << area->Text().find('q');
  int lineEnds = 0;
  for (size_t i = 0; i < text.size(); ++i)
    lineEnds += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
  const int parts = static_cast<int>((300000 + 1023) / 1024);
  EXPECT_EQ(ShownLines(*area), lineEnds + parts) << "every CR LF is one line end";
  // Typing at once at the end goes after the whole text.
  area->SetText(text);
  testing::PressKey(*area, "End", "ctrl");
  testing::PressKey(*area, "r");
  EXPECT_TRUE(area->Text() == text + "r") << "at " << area->Text().find('r');
  // Offsets past the first pieces, taken at once after a new text.
  area->SetText(text);
  const int deep = static_cast<int>(g_utf8_strlen(text.c_str(), -1)) - 10;
  area->SetSelStart(deep);
  area->SetSelLength(5);
  EXPECT_EQ(area->SelStart(), deep);
  EXPECT_EQ(area->SelectedText(), "ppppp");
}

TEST_F(TextAreaLongLines, AOneLineAreaIsNeverParted) {
  auto area = Add<TextArea>(0, 0, 300, 30);
  area->SetMultiline(false);
  ShowWindow();
  const std::string text(20000, 'z');
  area->SetText(text);
  EXPECT_EQ(ShownLines(*area), 1);
  EXPECT_TRUE(area->Text() == text);
}

} // namespace
} // namespace platform
