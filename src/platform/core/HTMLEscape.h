#pragma once
// Text put into HTML, in element content and in quoted attributes alike.
#include <string>
#include <string_view>

namespace platform {

// & < > " and ' as character references; everything else as it stands.
std::string EscapeHTMLText(std::string_view text);

} // namespace platform
