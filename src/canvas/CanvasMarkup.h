#pragma once
// Markup helpers shared by the page exports of the canvas.
#include <string>
#include <string_view>

namespace CanvasMarkup {
// &, <, >, " and ' as references, for text and attribute values.
std::string Escape(std::string_view text);
// True for a relative address and for http, https and mailto; a page links nothing else.
bool SafeLinkTarget(std::string_view address);
} // namespace CanvasMarkup
