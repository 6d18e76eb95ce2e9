#pragma once
// The only way a path or a user's text enters a line for bash: one single-quoted word, each "'"
// written as '\'' so that nothing inside is expanded or split.
#include <string>
#include <string_view>

namespace platform {

std::string ShellQuote(std::string_view text);

} // namespace platform
