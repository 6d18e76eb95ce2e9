/*
 * Breaks a styled text into word-wrapped lines and paints them from the top down. DrawStyledText
 * turns the text into a model of style runs; on each pass PrepareLine takes one line off the
 * model's front, and then either DrawLine paints it or the copy made before that pass is handed
 * back as the rest. The caller's graphics settings wait in namespace variables from before the
 * first line until the return, so a second drawing started in between would overwrite them.
 */
#include "canvas/StyledTextDrawing.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/StyledText.h"

namespace StyledTextDrawing {

std::function<bool()> UserCancelled;
std::string gTextFont;
int64_t gTextSize = 0;
platform::Color gTextColor{0, 0, 0};
bool gBold = false, gItalic = false, gUnderline = false;

namespace {

bool Cancelled() {
  // Calling an empty std::function throws, so the test for a set one has to come first.
  return UserCancelled && UserCancelled();
}

// Wraps inside the front run: fields that fit with a space after each go into section, the rest
// stays at the front of the model.
void WrapInside(FormattedTextRun &run, DrawnSection &section, int64_t used, int64_t width) {
  size_t n = platform::CountFields(run.Text, " ");
  section.SectionText.clear();
  size_t i = 1;
  // The width is tested before a field is added, so the last field added is the one that overran.
  // That also holds when the fields run out, since PrepareLine passes only runs that do not fit
  // whole. With a width of 0 nothing is added and i stays 1.
  while (section.SectionWidth() + used < width && i <= n) {
    section.SectionText += platform::NthField(run.Text, " ", i) + " ";
    ++i;
  }
  if (i > 1) {
    size_t L = platform::CodePointCount(section.SectionText);
    size_t F = platform::CodePointCount(platform::NthField(run.Text, " ", i - 1));
    // Takes the overrunning field and its space off again: "abc def " has 8 code points, and 8 - 3
    // - 1 = 4 leaves "abc ".
    section.SectionText = platform::LeftChars(section.SectionText, L - F - 1);
  }
  run.Text = platform::MidChars(run.Text, platform::CodePointCount(section.SectionText));
}

} // namespace

std::shared_ptr<DrawnLine> PrepareLine(FormattedText &text, int64_t width) {
  auto line = std::make_shared<DrawnLine>();
  std::vector<std::shared_ptr<DrawnSection>> sections;
  int64_t used = 0;
  const std::string eol(platform::EndOfLine);
  while (!text.StyleRuns.empty() && !Cancelled()) {
    std::shared_ptr<FormattedTextRun> run = text.StyleRuns.front();
    line->LineAlignment = run->Alignment;
    auto section = std::make_shared<DrawnSection>();
    section->SetFrom(*run);
    section->SectionText = run->Text;
    sections.push_back(section);
    int64_t w = section->SectionWidth();
    if (w + used < width) {
      text.StyleRuns.erase(text.StyleRuns.begin());
      // The run has gone onto this line whole, so a line ending in it closes the line even if
      // there is room left.
      if (platform::InStr(section->SectionText, eol) > 0)
        break;
      used += w;
      continue;
    }
    // run is still the object at the model's front, so the text that WrapInside leaves in it
    // starts the next line.
    WrapInside(*run, *section, used, width);
    break;
  }
  line->Sections = std::move(sections);
  return line;
}

void DrawLine(const DrawnLine &line, platform::Graphics &g, int64_t x, int64_t y, int64_t width) {
  int64_t baseline = y + line.LineTextAscent();
  int64_t pos = x;
  switch (line.LineAlignment) {
  case 2:
    pos = static_cast<int64_t>(static_cast<double>(width - line.LineWidth()) * 0.5 +
                               static_cast<double>(x));
    break;
  case 3:
    pos = x + width - line.LineWidth();
    break;
  default: // 0 and 1, and codes that the model never makes: from the left
    break;
  }
  for (const auto &section : line.Sections) {
    // The style goes first because TextWidth below measures with it to find where the next section
    // starts.
    section->SetTo(g);
    g.DrawText(section->SectionText, static_cast<double>(pos), static_cast<double>(baseline));
    pos = static_cast<int64_t>(static_cast<double>(pos) + g.TextWidth(section->SectionText));
  }
}

void SaveGraphicsSettings(platform::Graphics &g) {
  gTextFont = g.FontName();
  // The fraction is dropped here, so a size of 10.7 is restored as 10.
  gTextSize = static_cast<int64_t>(g.FontSize());
  gTextColor = g.DrawingColor();
  gBold = g.Bold();
  gItalic = g.Italic();
  gUnderline = g.Underline();
}

void RestoreGraphicsSettings(platform::Graphics &g) {
  g.SetFontName(gTextFont);
  g.SetFontSize(static_cast<double>(gTextSize));
  g.SetDrawingColor(gTextColor);
  g.SetBold(gBold);
  g.SetItalic(gItalic);
  g.SetUnderline(gUnderline);
}

std::shared_ptr<platform::StyledText>
DrawStyledText(platform::Graphics &g, const std::shared_ptr<platform::StyledText> &text, int64_t x,
               int64_t y, int64_t width, int64_t height) {
  if (!text)
    throw platform::NilObjectException("DrawStyledText: no styled text");
  FormattedText model(text);
  SaveGraphicsSettings(g);
  int64_t top = y;
  for (;;) {
    if (model.StyleRuns.empty()) {
      RestoreGraphicsSettings(g);
      return nullptr;
    }
    // Copied first because PrepareLine shortens the model even when its line turns out not to fit.
    std::shared_ptr<FormattedText> before = model.MakeCopy();
    std::shared_ptr<DrawnLine> line = PrepareLine(model, width);
    int64_t lineHeight = line->LineTextHeight();
    // A line that took nothing and has no height would never end the loop (a cancel before the
    // first run): what is left is the rest.
    bool progressed = model.StyleRuns.size() != before->StyleRuns.size() ||
                      model.StyleRuns.front()->Text != before->StyleRuns.front()->Text;
    if (top + lineHeight <= y + height && (progressed || lineHeight > 0)) {
      DrawLine(*line, g, x, top, width);
      top += lineHeight;
      continue;
    }
    RestoreGraphicsSettings(g);
    return before->ToStyledText();
  }
}

} // namespace StyledTextDrawing
