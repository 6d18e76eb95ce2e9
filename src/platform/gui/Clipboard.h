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

namespace platform {

class DesktopWindow;

// The standard editing commands on the text control that has the focus in window: "undo",
// "cut", "copy", "paste", "clear" (the selection) and "selectall". False when the focus is on
// no text control or the command is unknown.
bool PerformEditCommand(DesktopWindow &window, const std::string &command);

} // namespace platform
