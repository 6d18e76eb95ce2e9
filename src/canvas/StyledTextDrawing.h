#pragma once
// Draws a styled text into a rectangle of a graphics with word wrap, line by line from the top
// until the text or the rectangle's height runs out, and gives back what did not fit. The
// caller's text settings of the graphics are kept in module variables while it draws, so one
// drawing runs at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "canvas/DrawnLine.h"
#include "canvas/FormattedText.h"
#include "platform/core/Color.h"

namespace platform {
class Graphics;
class StyledText;
} // namespace platform

namespace StyledTextDrawing {

// Nil when all of the text was drawn, else everything from the first line that did not fit
// (character styles kept, paragraph alignment not). NilObjectException for a nil text.
std::shared_ptr<platform::StyledText>
DrawStyledText(platform::Graphics &g, const std::shared_ptr<platform::StyledText> &text, int64_t x,
               int64_t y, int64_t width, int64_t height);
// Lays out the next line; what it places is taken off the front of text.
std::shared_ptr<DrawnLine> PrepareLine(FormattedText &text, int64_t width);
// Draws a laid-out line whose top is at y, within x to x + width.
void DrawLine(const DrawnLine &line, platform::Graphics &g, int64_t x, int64_t y, int64_t width);
void SaveGraphicsSettings(platform::Graphics &g);
void RestoreGraphicsSettings(platform::Graphics &g);

// Whether the user asked to cancel a long operation; nothing asks it in this program, so it
// answers false unless a test sets it.
extern std::function<bool()> UserCancelled;

// The caller's text settings between SaveGraphicsSettings and RestoreGraphicsSettings.
extern std::string gTextFont;
extern int64_t gTextSize;
extern platform::Color gTextColor;
extern bool gBold, gItalic, gUnderline;

} // namespace StyledTextDrawing
