#pragma once
// The desktop's clipboard, as text.
#include <string>

namespace platform {

class Clipboard {
public:
  // Replaces what the clipboard holds with text.
  static void SetText(const std::string &text);
  // The text on the clipboard ("" when it holds none).
  static std::string Text();
  static bool TextAvailable();
};

} // namespace platform
