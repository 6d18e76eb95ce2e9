/*
 * Measures one piece of text by putting its style on a graphics context of its own and asking that
 * for metrics. The context is made at the first measurement and kept. The style is applied only
 * then, so SetFrom has to come before any measuring, while SectionText is read afresh for each
 * width.
 */
#include "canvas/DrawnSection.h"

#include "canvas/FormattedTextRun.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

// MyGraphics is a plain pointer into MyPicture, so the two are set together and the picture must
// be held while the pointer is in use.
void DrawnSection::LoadGraphics() {
  MyPicture = std::make_shared<platform::Picture>(128, 128);
  MyGraphics = &MyPicture->Graphics();
  SetTo(*MyGraphics);
}

template <class F> int64_t DrawnSection::Measure(F measure) {
  if (!MyGraphics)
    LoadGraphics();
  if (!MyGraphics)
    return 0;
  return static_cast<int64_t>(measure(*MyGraphics));
}

int64_t DrawnSection::SectionTextHeight() {
  return Measure([](platform::Graphics &g) { return g.TextHeight(); });
}

int64_t DrawnSection::SectionTextAscent() {
  return Measure([](platform::Graphics &g) { return g.TextAscent(); });
}

int64_t DrawnSection::SectionWidth() {
  return Measure([this](platform::Graphics &g) { return g.TextWidth(SectionText); });
}

void DrawnSection::SetTo(platform::Graphics &g) const {
  g.SetFontName(TextFont);
  g.SetFontSize(static_cast<double>(TextSize));
  g.SetBold(Bold);
  g.SetItalic(Italic);
  g.SetUnderline(Underline);
  g.SetDrawingColor(TextColor);
}

void DrawnSection::SetFrom(const FormattedTextRun &run) {
  Bold = run.Bold;
  Italic = run.Italic;
  Underline = run.Underline;
  TextFont = run.TextFont;
  TextSize = run.TextSize;
  TextColor = run.TextColor;
}
