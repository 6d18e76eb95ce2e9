#pragma once
// The markup re-indenter behind the "Format HTML" button. It does not parse markup: every line
// loses its indentation, then each line that holds exactly one opening tag pushes the lines below
// it one tab to the right, up to the line that closes that tag.
#include <string>
#include <string_view>

namespace HTMLIndent {

// The re-indented text, with line feeds for every kind of line end.
std::string FixIndention(std::string_view text);

} // namespace HTMLIndent
