/*
 * Holds text as a list of runs, each a piece of UTF-8 text in one style, beside a list of
 * alignments kept by paragraph number, and converts both to and from RTF. Positions and lengths
 * count code points, not bytes. The style setters go through Restyle, which cuts runs at the
 * range's edges, and Merge, which joins equal neighbours again, so stored runs are non-empty and
 * differ from their neighbours. RTFData writes the font and colour tables, then a group for each
 * piece of a run; SetRTFData empties the text and lets RTFReader refill it through AppendStyleRun
 * and SetParagraphAlignment.
 */
#include "platform/gui/StyledText.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Text.h"

namespace platform {

// Compares everything but Text; a new style field must be added here too, or AppendRun would join
// runs that differ in it.
bool StyleRun::SameStyle(const StyleRun &o) const {
  return Bold == o.Bold && Italic == o.Italic && Underline == o.Underline && Font == o.Font &&
         Size == o.Size && TextColor == o.TextColor;
}

namespace {

// Character offsets just after each line ending ("\n", "\r\n" or "\r") of text.
std::vector<int64_t> BreakEnds(const std::string &text) {
  std::vector<int64_t> ends;
  int64_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so the offsets are in code points like
    // all positions here.
    if ((c & 0xC0) != 0x80)
      ++chars;
    // A "\r" before "\n" waits for the "\n", so the pair is one ending: "a\r\nb" gives the single
    // offset 3.
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ends.push_back(chars);
  }
  return ends;
}

} // namespace

std::string StyledText::Text() const {
  std::string all;
  for (const auto &r : runs_)
    all += r.Text;
  return all;
}

// The new text takes the first run's style, copied before the runs are cleared. Alignments are
// left alone, so they apply by number to the new paragraphs.
void StyledText::SetText(const std::string &text) {
  platform::StyleRun style = runs_.empty() ? platform::StyleRun() : runs_.front();
  style.Text = text;
  runs_.clear();
  if (!text.empty())
    runs_.push_back(style);
}

int64_t StyledText::Length() const {
  int64_t n = 0;
  for (const auto &r : runs_)
    n += static_cast<int64_t>(CodePointCount(r.Text));
  return n;
}

std::shared_ptr<StyleRun> StyledText::StyleRun(size_t index) const {
  if (index >= runs_.size())
    return nullptr;
  // The caller gets a copy: changing it does not change the text.
  return std::make_shared<platform::StyleRun>(runs_[index]);
}

std::shared_ptr<TextRange> StyledText::StyleRunRange(size_t index) const {
  if (index >= runs_.size())
    return nullptr;
  auto range = std::make_shared<TextRange>();
  for (size_t i = 0; i < index; ++i)
    range->StartPos += static_cast<int64_t>(CodePointCount(runs_[i].Text));
  range->Length = static_cast<int64_t>(CodePointCount(runs_[index].Text));
  return range;
}

namespace {
// Joins a run of the last one's style to it; empty runs are not kept.
void AppendRun(std::vector<StyleRun> &runs, const StyleRun &run) {
  if (run.Text.empty())
    return;
  if (!runs.empty() && runs.back().SameStyle(run))
    runs.back().Text += run.Text;
  else
    runs.push_back(run);
}
} // namespace

void StyledText::AppendStyleRun(const platform::StyleRun &run) {
  AppendRun(runs_, run);
}

// Text that ends in a line ending has one more, empty paragraph: "a\n" counts 2. Only text without
// runs has none.
size_t StyledText::ParagraphCount() const {
  if (runs_.empty())
    return 0;
  return BreakEnds(Text()).size() + 1;
}

std::shared_ptr<Paragraph> StyledText::Paragraph(size_t index) const {
  if (runs_.empty())
    return nullptr;
  std::vector<int64_t> ends = BreakEnds(Text());
  if (index > ends.size())
    return nullptr;
  auto p = std::make_shared<platform::Paragraph>();
  // A paragraph includes its line ending: in "ab\ncd" the first spans 0 to 3 and the second 3 to
  // 5.
  p->StartPos = index == 0 ? 0 : ends[index - 1];
  p->EndPos = index < ends.size() ? ends[index] : Length();
  // The alignment list may be shorter than the number of paragraphs; those past its end have the
  // default.
  p->Alignment = index < alignments_.size() ? alignments_[index] : Paragraph::Default;
  return p;
}

// The index is not held against the paragraph count: RTFReader sets alignments while the text of
// those paragraphs may still wait in its own buffer.
void StyledText::SetParagraphAlignment(size_t index, int alignment) {
  if (index >= alignments_.size())
    alignments_.resize(index + 1, Paragraph::Default);
  alignments_[index] = alignment;
}

// Applies a change to the characters from start up to start + length. The end is worked out before
// start is raised to 0, so a range of start -2 and length 5 covers the characters 0 to 2; a range
// past the text changes nothing.
template <class F> void StyledText::Restyle(int64_t start, int64_t length, F apply) {
  int64_t end = start + length;
  start = std::max<int64_t>(0, start);
  if (end <= start)
    return;
  std::vector<platform::StyleRun> out;
  int64_t pos = 0;
  for (auto &r : runs_) {
    int64_t n = static_cast<int64_t>(CodePointCount(r.Text));
    // The range within this run, as offsets from the run's start. With runs of 4 and 3 characters
    // and the range 2 to 5, the first run gives a = 2, b = 4 and the second a = 0, b = 1. A run
    // wholly before the range has a = b = n and is kept as head; one wholly after it has a = b = 0
    // and is kept as tail.
    int64_t a = std::clamp(start - pos, int64_t{0}, n), b = std::clamp(end - pos, int64_t{0}, n);
    if (a > 0) {
      platform::StyleRun head = r;
      head.Text = MidChars(r.Text, 0, static_cast<size_t>(a));
      out.push_back(head);
    }
    if (b > a) {
      platform::StyleRun mid = r;
      mid.Text = MidChars(r.Text, static_cast<size_t>(a), static_cast<size_t>(b - a));
      apply(mid);
      out.push_back(mid);
    }
    if (b < n) {
      platform::StyleRun tail = r;
      tail.Text = MidChars(r.Text, static_cast<size_t>(std::max(a, b)));
      out.push_back(tail);
    }
    pos += n;
  }
  runs_ = std::move(out);
  // The cuts may leave neighbours of one style, such as when bold is set on text beside bold text.
  Merge();
}

void StyledText::Merge() {
  std::vector<platform::StyleRun> out;
  for (auto &r : runs_)
    AppendRun(out, r);
  runs_ = std::move(out);
}

void StyledText::SetFont(int64_t start, int64_t length, const std::string &font) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.Font = font; });
}
void StyledText::SetSize(int64_t start, int64_t length, float size) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.Size = size; });
}
void StyledText::SetTextColor(int64_t start, int64_t length, const Color &c) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.TextColor = c; });
}
void StyledText::SetBold(int64_t start, int64_t length, bool v) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.Bold = v; });
}
void StyledText::SetItalic(int64_t start, int64_t length, bool v) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.Italic = v; });
}
void StyledText::SetUnderline(int64_t start, int64_t length, bool v) {
  Restyle(start, length, [&](platform::StyleRun &r) { r.Underline = v; });
}

// ---- RTF writer ----

namespace {

void AppendEscaped(std::string &out, const std::string &text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 1;
    char32_t c = DecodeUtf8At(text, i, &len);
    // A length of 0 would keep the loop on the same byte for ever.
    if (len == 0)
      len = 1;
    i += len;
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      // The space ends the control word and is not part of the text; without it a following letter
      // would join the word.
      out += "\\tab ";
    } else if (c == '\n' || c == '\r') {
      continue; // line endings are written as paragraph marks by the caller
    } else if (c < 0x20) {
      out += "\\u" + std::to_string(static_cast<unsigned>(c)) + "?";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      auto unit = [&](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "?";
      };
      if (c > 0xFFFF) {
        // Characters beyond 16 bits go out as a surrogate pair: U+1F600 gives v = 0xF600 and the
        // units 0xD83D and 0xDE00, written as -10179 and -8704.
        char32_t v = c - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
      } else {
        unit(static_cast<unsigned>(c));
      }
    }
  }
}

bool EndsWithLineEnding(const std::string &s) {
  return !s.empty() && (s.back() == '\n' || s.back() == '\r');
}

// Splits a run's text after each line ending.
std::vector<std::string> Pieces(const std::string &text) {
  std::vector<std::string> pieces;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    cur += text[i];
    // A "\r" with "\n" behind it does not end the piece yet, so "a\r\nb" gives "a\r\n" and "b" and
    // the pair yields one paragraph mark.
    bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!crlf && (text[i] == '\n' || text[i] == '\r')) {
      pieces.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty())
    pieces.push_back(cur);
  return pieces;
}

} // namespace

// Collects the fonts and colours in a first pass over the runs, because the tables stand before
// the text that refers to them by number. In the second pass each lookup finds its entry, so the
// written tables stay complete.
std::string StyledText::RTFData() const {
  std::vector<std::string> fonts;
  std::vector<Color> colors;
  auto fontIndex = [&](const std::string &f) {
    auto it = std::find(fonts.begin(), fonts.end(), f);
    if (it != fonts.end())
      return static_cast<int>(it - fonts.begin());
    fonts.push_back(f);
    return static_cast<int>(fonts.size()) - 1;
  };
  auto colorIndex = [&](const Color &c) {
    auto it = std::find(colors.begin(), colors.end(), c);
    // Colour numbers start at 1, since entry 0 of the written table is the empty one before the
    // first ";".
    if (it != colors.end())
      return static_cast<int>(it - colors.begin()) + 1;
    colors.push_back(c);
    return static_cast<int>(colors.size());
  };
  for (const auto &r : runs_) {
    fontIndex(r.Font);
    colorIndex(r.TextColor);
  }
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + " ";
    AppendEscaped(out, fonts[i]);
    out += ";}";
  }
  out += "}{\\colortbl;";
  for (const auto &c : colors)
    out += "\\red" + std::to_string(c.Red) + "\\green" + std::to_string(c.Green) + "\\blue" +
           std::to_string(c.Blue) + ";";
  out += "}\n";
  size_t paragraph = 0;
  bool atParagraphStart = true;
  auto startParagraph = [&] {
    int a = paragraph < alignments_.size() ? alignments_[paragraph] : Paragraph::Default;
    // \pard resets the paragraph's settings; without it an alignment would carry over into a
    // following paragraph of default alignment, for which no word is written.
    out += "\\pard";
    out += a == Paragraph::Left     ? "\\ql"
           : a == Paragraph::Center ? "\\qc"
           : a == Paragraph::Right  ? "\\qr"
                                    : "";
    out += " ";
    atParagraphStart = false;
  };
  for (const auto &r : runs_) {
    for (const std::string &piece : Pieces(r.Text)) {
      // A paragraph made of several runs gets its settings once, before its first piece.
      if (atParagraphStart)
        startParagraph();
      // \plain drops the styles set before, so only those that are on need writing. \fs counts
      // half points: size 12.5 becomes 25.
      out += "{\\plain\\f" + std::to_string(fontIndex(r.Font)) + "\\fs" +
             std::to_string(std::lround(r.Size * 2)) + "\\cf" +
             std::to_string(colorIndex(r.TextColor));
      if (r.Bold)
        out += "\\b";
      if (r.Italic)
        out += "\\i";
      if (r.Underline)
        out += "\\ul";
      // Ends the last control word. Without it, text starting with "2" after \cf1 would read as
      // \cf12.
      out += " ";
      AppendEscaped(out, piece);
      if (EndsWithLineEnding(piece)) {
        out += "\\par";
        ++paragraph;
        atParagraphStart = true;
      }
      out += "}\n";
    }
  }
  if (atParagraphStart)
    startParagraph(); // the last (empty) paragraph keeps its alignment
  out += "}";
  return out;
}

// ---- RTF reader ----

namespace {

enum class Destination { Text, FontTable, ColorTable, Skip };

// What a group can change. An opening brace pushes a copy, so inner groups inherit the settings,
// and the closing brace brings the outer ones back.
struct ReaderState {
  Destination dest = Destination::Text;
  platform::StyleRun style;
  int alignment = Paragraph::Default;
  int ucSkip = 1;
  int fontNumber = 0; // inside the font table: the entry being read
};

constexpr int64_t MaxNumber = 1000000;
constexpr size_t MaxTableEntries = 4096;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads RTF in one pass: Run handles braces and hands the rest to ControlSequence or Chars, Word
// acts on control words, and Chars sends each character to the text or the table being read. It
// keeps a reference to the source, which must outlive it, and serves one document, as Run does not
// reset the tables or the position.
class RTFReader {
public:
  explicit RTFReader(const std::string &src) : s_(src) {}

  void Run(StyledText &out) {
    out_ = &out;
    // This bottom state is never popped, so St() has a state even for text outside all groups or
    // after a surplus closing brace.
    states_.push_back(ReaderState());
    int skipped = 0; // groups opened beyond the depth bound
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '{') {
        ++i_;
        // Groups too deep to keep a state for are only counted, and their content is dropped until
        // the matching braces have closed.
        if (skipped > 0 || states_.size() >= StyledText::MaxRTFDepth) {
          ++skipped;
          continue;
        }
        states_.push_back(states_.back());
        continue;
      }
      if (c == '}') {
        ++i_;
        if (skipped > 0) {
          --skipped;
          continue;
        }
        if (states_.size() > 1)
          states_.pop_back();
        continue;
      }
      if (skipped > 0) {
        ++i_;
        continue;
      }
      if (c == '\\') {
        ControlSequence();
        continue;
      }
      // Line breaks in the source are layout, like those the writer puts after each group;
      // paragraphs come from \par.
      if (c == '\r' || c == '\n') {
        ++i_;
        continue;
      }
      Chars(NextCharacter());
    }
    // Text is handed over when the style changes, so the last run is still waiting here.
    FlushRun();
    // The document's group has closed by now: the last paragraph keeps the alignment it had.
    out.SetParagraphAlignment(paragraph_, alignment_);
  }

private:
  ReaderState &St() { return states_.back(); }

  // The character at the reading place, read past; a byte that starts no UTF-8 character reads
  // as U+FFFD, so that the text read is valid UTF-8 whatever the document holds.
  std::string NextCharacter() {
    size_t len = 1;
    DecodeUtf8At(s_, i_, &len);
    if (len == 0)
      len = 1;
    std::string c = s_.substr(i_, len);
    i_ += len;
    return IsValidUtf8(c) ? c : std::string("\xEF\xBF\xBD");
  }

  // Reads an optional signed number after a control word; clamped, at most 10 digits read.
  bool Number(int64_t &value) {
    size_t j = i_;
    bool neg = false;
    if (j < s_.size() && s_[j] == '-') {
      neg = true;
      ++j;
    }
    // The reading place has not moved yet, so a "-" without digits stays in the text.
    if (j >= s_.size() || s_[j] < '0' || s_[j] > '9')
      return false;
    int64_t v = 0;
    int digits = 0;
    while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') {
      // Ten digits fit easily in 64 bits. Further ones are read past but not added up, so they
      // neither overflow nor turn up as text.
      if (digits < 10)
        v = v * 10 + (s_[j] - '0');
      ++digits;
      ++j;
    }
    i_ = j;
    value = std::clamp(neg ? -v : v, -MaxNumber, MaxNumber);
    return true;
  }

  // Reads what follows a backslash: a symbol of one character, a \' with two hex digits, or a word
  // of letters with an optional number.
  void ControlSequence() {
    ++i_; // the backslash
    if (i_ >= s_.size())
      return;
    char c = s_[i_];
    if (static_cast<unsigned char>(c) >= 0x80) {
      Chars(NextCharacter()); // no control symbol: the character stands for itself
      return;
    }
    if (!IsLetter(c)) {
      ++i_;
      switch (c) {
      case '\\':
      case '{':
      case '}':
        Chars(std::string(1, c));
        break;
      case '~':
        Chars("\xC2\xA0");
        break;
      case '\'': {
        if (i_ + 2 <= s_.size()) {
          int hi = HexDigitValue(s_[i_]), lo = HexDigitValue(s_[i_ + 1]);
          if (hi >= 0 && lo >= 0) {
            i_ += 2;
            // The byte is taken as a Latin-1 code, which equals the code point: \'e9 becomes
            // U+00E9. Without two hex digits only the \' itself is dropped.
            const char32_t latin1 = static_cast<char32_t>(hi * 16 + lo);
            if (latin1 == '\n' || latin1 == '\r') {
              Par(); // as the writer writes a line ending
              break;
            }
            std::string u;
            AppendUtf8(u, latin1);
            Chars(u);
          }
        }
        break;
      }
      case '*':
        // Holds for the rest of this group; its closing brace restores the destination from
        // before.
        St().dest = Destination::Skip;
        break;
      case '\n':
      case '\r':
        Par();
        break;
      default:
        break;
      }
      return;
    }
    size_t start = i_;
    while (i_ < s_.size() && IsLetter(s_[i_]) && i_ - start < 32)
      ++i_;
    while (i_ < s_.size() && IsLetter(s_[i_]))
      ++i_; // an over-long word is read to its end and ignored
    std::string word = s_.substr(start, i_ - start);
    int64_t n = 0;
    bool hasNumber = Number(n);
    // One space belongs to the control word as its end; a second one is text.
    if (i_ < s_.size() && s_[i_] == ' ')
      ++i_;
    Word(word, hasNumber, n);
  }

  void Word(const std::string &w, bool hasNumber, int64_t n) {
    ReaderState &st = St();
    // A switch word without a number turns the style on, as does any number but 0: \b and \b1 set
    // bold, \b0 clears it.
    bool on = !hasNumber || n != 0;
    static const char *const skipped[] = {"stylesheet",
                                          "info",
                                          "pict",
                                          "object",
                                          "header",
                                          "footer",
                                          "headerl",
                                          "headerr",
                                          "footerl",
                                          "footerr",
                                          "footnote",
                                          "fldinst",
                                          "listtable",
                                          "rsidtbl",
                                          "themedata",
                                          "datastore",
                                          "listoverridetable",
                                          "generator",
                                          "xmlnstbl",
                                          "latentstyles",
                                          "colorschememapping",
                                          "filetbl",
                                          "revtbl"};
    for (const char *d : skipped)
      if (w == d) {
        st.dest = Destination::Skip;
        return;
      }
    if (w == "fonttbl") {
      st.dest = Destination::FontTable;
      return;
    }
    if (w == "colortbl") {
      st.dest = Destination::ColorTable;
      pendingColor_ = Color(0, 0, 0);
      pendingHasComponent_ = false;
      return;
    }
    if (st.dest == Destination::Skip)
      return;
    if (st.dest == Destination::FontTable) {
      // Starts an entry: the characters up to ";" gather in fontName_, and Chars then files them
      // under this number.
      if (w == "f" && hasNumber) {
        st.fontNumber = static_cast<int>(n);
        fontName_.clear();
      } else if (w == "uc" && hasNumber) {
        st.ucSkip = static_cast<int>(std::clamp<int64_t>(n, 0, 10));
      } else if (w == "u" && hasNumber) {
        Unicode(n); // "Médiéval"
      }
      return;
    }
    if (st.dest == Destination::ColorTable) {
      // Clamped before the narrowing to 8 bits, where 256 would wrap to 0.
      int v = static_cast<int>(std::clamp<int64_t>(n, 0, 255));
      if (w == "red")
        pendingColor_.Red = static_cast<uint8_t>(v);
      else if (w == "green")
        pendingColor_.Green = static_cast<uint8_t>(v);
      else if (w == "blue")
        pendingColor_.Blue = static_cast<uint8_t>(v);
      else
        return;
      // Tells a real colour from an empty entry. The empty first entry is not stored, so \cf1
      // means colors_[0].
      pendingHasComponent_ = true;
      return;
    }
    if (w == "par" || w == "line") {
      Par();
    } else if (w == "tab") {
      Chars("\t");
    } else if (w == "pard") {
      // Set in two places: the group's state is what a closing brace restores, while alignment_
      // outlives the group for Run to use at the end.
      st.alignment = alignment_ = Paragraph::Default;
    } else if (w == "ql") {
      st.alignment = alignment_ = Paragraph::Left;
    } else if (w == "qc") {
      st.alignment = alignment_ = Paragraph::Center;
    } else if (w == "qr") {
      st.alignment = alignment_ = Paragraph::Right;
    } else if (w == "plain") {
      std::string font = st.style.Font;
      st.style = platform::StyleRun();
      // The number given with \deff is not read: font 0 serves as the default if the table has it,
      // otherwise the font stays as it was.
      st.style.Font = fonts_.count(0) ? fonts_[0] : font;
    } else if (w == "f" && hasNumber) {
      auto it = fonts_.find(static_cast<int>(n));
      if (it != fonts_.end())
        st.style.Font = it->second;
    } else if (w == "fs" && hasNumber) {
      // Half points again: \fs25 gives 12.5, and the limit of 3276 gives 1638.
      st.style.Size = static_cast<float>(std::clamp<int64_t>(n, 0, 3276)) / 2.0f;
    } else if (w == "cf" && hasNumber) {
      if (n > 0 && static_cast<size_t>(n) <= colors_.size())
        st.style.TextColor = colors_[static_cast<size_t>(n - 1)];
      else
        st.style.TextColor = Color(0, 0, 0);
    } else if (w == "b") {
      st.style.Bold = on;
    } else if (w == "i") {
      st.style.Italic = on;
    } else if (w == "ul") {
      st.style.Underline = on;
    } else if (w == "ulnone") {
      st.style.Underline = false;
    } else if (w == "uc" && hasNumber) {
      st.ucSkip = static_cast<int>(std::clamp<int64_t>(n, 0, 10));
    } else if (w == "u" && hasNumber) {
      Unicode(n);
    }
  }

  void Unicode(int64_t n) {
    unsigned u = static_cast<unsigned>(n < 0 ? n + 65536 : n) & 0xFFFF;
    // Skip the fallback characters that follow, whole characters, not bytes.
    for (int k = 0; k < St().ucSkip && i_ < s_.size(); ++k) {
      // A fallback written as \'xx is four bytes but one character. The jump may pass the end of a
      // cut-off document, so i_ is pulled back below. Braces and other control sequences end the
      // skipping.
      if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\'')
        i_ += 4;
      else if (s_[i_] == '{' || s_[i_] == '}' || s_[i_] == '\\')
        break;
      else
        NextCharacter();
    }
    i_ = std::min(i_, s_.size());
    if (u >= 0xD800 && u < 0xDC00) {
      highSurrogate_ = u;
      return;
    }
    char32_t cp = u;
    if (u >= 0xDC00 && u < 0xE000) {
      if (!highSurrogate_)
        return;
      cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (u - 0xDC00);
    }
    highSurrogate_ = 0;
    if (cp == '\n' || cp == '\r') {
      Par(); // a line ending in the text is a paragraph mark, as the writer writes it
      return;
    }
    std::string s;
    AppendUtf8(s, cp);
    Chars(s);
  }

  // Takes one character at a time, which the comparisons with ";" rely on, and uses it as the
  // group's destination demands.
  void Chars(const std::string &text) {
    ReaderState &st = St();
    switch (st.dest) {
    case Destination::Skip:
      return;
    case Destination::FontTable:
      if (text == ";") {
        if (fonts_.size() < MaxTableEntries)
          fonts_[st.fontNumber] = fontName_;
        fontName_.clear();
      } else if (fontName_.size() < 256 && static_cast<unsigned char>(text[0]) >= 0x20) {
        fontName_ += text; // a name holds no control characters
      }
      return;
    case Destination::ColorTable:
      if (text == ";") {
        if (pendingHasComponent_ && colors_.size() < MaxTableEntries)
          colors_.push_back(pendingColor_);
        pendingColor_ = Color(0, 0, 0);
        pendingHasComponent_ = false;
      }
      return;
    case Destination::Text:
      break;
    }
    // Text of one style gathers in run_ across groups and goes out once a character of another
    // style arrives.
    if (!run_.Text.empty() && !run_.SameStyle(st.style))
      FlushRun();
    if (run_.Text.empty()) {
      run_ = st.style;
      run_.Text.clear();
    }
    run_.Text += text;
  }

  // Ends a paragraph with the alignment in force at its mark, not at its start. All line endings
  // in the text come through here as "\n", which keeps paragraph_ in step with the numbering that
  // Paragraph uses.
  void Par() {
    if (St().dest != Destination::Text)
      return;
    Chars("\n");
    out_->SetParagraphAlignment(paragraph_, St().alignment);
    ++paragraph_;
    alignment_ = St().alignment;
  }

  void FlushRun() {
    if (!run_.Text.empty())
      out_->AppendStyleRun(run_);
    run_.Text.clear();
  }

  const std::string &s_;
  size_t i_ = 0;
  StyledText *out_ = nullptr;
  std::vector<ReaderState> states_;
  std::map<int, std::string> fonts_;
  std::vector<Color> colors_;
  std::string fontName_;
  Color pendingColor_;
  bool pendingHasComponent_ = false;
  platform::StyleRun run_;
  size_t paragraph_ = 0;
  int alignment_ = Paragraph::Default; // of the paragraph being read
  unsigned highSurrogate_ = 0;
};

} // namespace

// The reader only appends, so both lists are emptied first. Malformed input raises no error here:
// what can be read becomes the text.
void StyledText::SetRTFData(const std::string &rtf) {
  runs_.clear();
  alignments_.clear();
  RTFReader(rtf).Run(*this);
}

std::shared_ptr<StyledText> StyledText::FromRTF(const std::string &rtf) {
  auto st = std::make_shared<StyledText>();
  st->SetRTFData(rtf);
  return st;
}

} // namespace platform
