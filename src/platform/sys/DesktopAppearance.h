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
// The theme's colour for text on its selection highlight.
Color SystemSelectedTextColor();
// The text colour that reads on a background: text itself while the pair has a contrast of 4.5
// or more; else the desktop's own colour for that background, the selected-text colour on the
// selection highlight, black or white (the one of more contrast) on any other.
Color ReadableTextColor(const Color &text, const Color &background);
// The highlight as a ground for the selected text: the theme's own where the text reads on it at
// 4.5:1 or more, else deepened away from the text colour just until it does (the bright theme's
// blue under its white text falls short).
Color ReadableHighlightColor();

// The one rule by which a colour fixed for the bright appearance gets its dark counterpart, the
// code editor's for its own colours as well. InvertedModeColor: black and white swap; any other
// colour, of luminance L = (2R + 3G + B) / 6 / 255, is blended toward black by L x 0.7 when L is
// above 0.6, else toward white by (1 - L) x 0.7 (channels truncated; the result is opaque).
Color InvertedModeColor(const Color &c);
// c itself while the appearance is bright; while dark, white gives the theme's fill, black the
// theme's text colour and any other colour InvertedModeColor of it.
Color AdjustColorForAppearance(const Color &c);
// The contrast ratio of two colours by their relative luminance (the web's accessibility
// measure): 1 for the same colour, 21 for black against white.
double ContrastRatio(const Color &a, const Color &b);
// A control's fixed text colour and fixed background as they are drawn now; the other one of
// the pair is the control's own fixed colour, or nullptr for the theme's (its text colour, its
// fill). While bright, and while the pair as fixed still reads (a contrast of 3 or more: black on
// white, a red notice, a black console with white text), the colours stay as fixed. Otherwise
// each one made for the bright appearance (a text nearer the theme's fill than its text colour,
// a background nearer the text colour) goes through AdjustColorForAppearance, and one that
// already suits the dark appearance (a pale text set in code for it) stays. The alpha is kept.
Color TextColorForAppearance(const Color &text, const Color *background = nullptr);
Color BackgroundColorForAppearance(const Color &background, const Color *text = nullptr);

} // namespace platform
