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

} // namespace platform
