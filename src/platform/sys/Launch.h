#pragma once
// Starting programs that outlive the request (the file manager, the browser).
#include <string>
#include <vector>

namespace platform {

// Starts argv detached (looked up in PATH, stdin from /dev/null). Throws IOException when it
// cannot be started.
void StartDetached(const std::vector<std::string> &argv);
// Opens a URL or a file in the desktop's default program through xdg-open.
void ShowURL(const std::string &url);

} // namespace platform
