#pragma once
// The desktop's appearance as the toolkit's theme shows it, asked afresh on every call so that
// a change of theme while the program runs is seen at once.
#include "platform/core/Color.h"

namespace platform {

// True while the theme is a dark one: its window fill is darker than its text.
bool IsDarkAppearance();
// The theme's window background, its text colour and its text-selection highlight. Without a
// display (the toolkit not started) they are those of a bright desktop: white, black and a blue.
Color SystemFillColor();
Color SystemTextColor();
Color SystemHighlightColor();

// The one rule by which a colour fixed for the bright appearance gets its dark counterpart, the
// code editor's for its own colours as well. InvertedModeColor: black and white swap; any other
// colour, of luminance L = (2R + 3G + B) / 6 / 255, is blended toward black by L x 0.7 when L is
// above 0.6, else toward white by (1 - L) x 0.7 (channels truncated; the result is opaque).
Color InvertedModeColor(const Color &c);
// c itself while the appearance is bright; while dark, white gives the theme's fill, black the
// theme's text colour and any other colour InvertedModeColor of it.
Color AdjustColorForAppearance(const Color &c);
// A control's fixed text colour and fixed background as they are drawn now. While dark, a colour
// that already suits the dark appearance stays (set in code for it, as a pale text or a black
// console); one made for the bright appearance (a text nearer the theme's fill than its text
// colour, a background nearer the text colour) goes through AdjustColorForAppearance. The alpha
// of c is kept.
Color TextColorForAppearance(const Color &c);
Color BackgroundColorForAppearance(const Color &c);

} // namespace platform
