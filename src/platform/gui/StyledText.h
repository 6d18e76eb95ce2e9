#pragma once
// Text with character styles (style runs) and paragraphs with an alignment, and its RTF form.
// Positions count characters (not bytes) from 0 over the whole text; a paragraph ends after its
// line ending (EndOfLine), so the position between two paragraphs belongs to the earlier one.
// The RTF reader takes documents from files: it is bounded in group depth, in the numbers it
// accepts and in the size of the tables it builds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

class StyleRun {
public:
  StyleRun() = default;
  explicit StyleRun(std::string text) : Text(std::move(text)) {}
  std::string Text;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::string Font;
  float Size = 0; // points; 0: the default size
  Color TextColor{0, 0, 0};

  // Same character style (text not compared).
  bool SameStyle(const StyleRun &o) const;
};

struct TextRange {
  int64_t StartPos = 0;
  int64_t Length = 0;
  int64_t EndPos() const { return StartPos + Length; }
};

struct Paragraph {
  enum Alignments { Default = 0, Left = 1, Center = 2, Right = 3 };
  int64_t StartPos = 0;
  int64_t EndPos = 0; // after the paragraph's line ending
  int Alignment = Default;
};

class StyledText {
public:
  StyledText() = default;

  std::string Text() const;
  // Replaces the whole text with one run in the style of the first run (or the default).
  void SetText(const std::string &text);
  int64_t Length() const; // characters

  size_t StyleRunCount() const { return runs_.size(); }
  // A copy of run i; nullptr outside the runs.
  std::shared_ptr<platform::StyleRun> StyleRun(size_t index) const;
  // nullptr outside the runs.
  std::shared_ptr<TextRange> StyleRunRange(size_t index) const;
  // Appends a run (its text joins the last paragraph; its line endings start new ones).
  void AppendStyleRun(const platform::StyleRun &run);

  size_t ParagraphCount() const;
  // nullptr outside the paragraphs.
  std::shared_ptr<platform::Paragraph> Paragraph(size_t index) const;
  void SetParagraphAlignment(size_t index, int alignment);

  // Character styles over a range of characters (clipped to the text).
  void SetFont(int64_t start, int64_t length, const std::string &font);
  void SetSize(int64_t start, int64_t length, float size);
  void SetTextColor(int64_t start, int64_t length, const Color &c);
  void SetBold(int64_t start, int64_t length, bool v);
  void SetItalic(int64_t start, int64_t length, bool v);
  void SetUnderline(int64_t start, int64_t length, bool v);

  // The RTF document of the text, and the text read from one. The writer writes one "\par" per
  // paragraph break; the reader ignores what it does not know and never fails: text beyond the
  // depth bound is dropped and numbers are clamped.
  std::string RTFData() const;
  void SetRTFData(const std::string &rtf);
  static std::shared_ptr<StyledText> FromRTF(const std::string &rtf);

  static constexpr int MaxRTFDepth = 64;

private:
  template <class F> void Restyle(int64_t start, int64_t length, F apply);
  void Merge();
  std::vector<platform::StyleRun> runs_;
  std::vector<int> alignments_; // per paragraph, grown as paragraphs appear
};

} // namespace platform
