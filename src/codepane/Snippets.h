#pragma once
// What the snippet buttons of the editor toolbar put into the code editor. Each function looks at
// the part shown and the selected text and returns the text that replaces the selection and
// where the caret goes; nothing when the button does not serve the part. The window applies the
// result through the editor's selection, so the change is one undoable edit.
#include <optional>
#include <string>
#include <string_view>

namespace Snippets {

// The text that replaces the selection; caret: characters from the start of the replaced range
// to where the caret goes, or none for "just after the text".
struct Insert {
  std::string Text;
  std::optional<size_t> Caret;
  bool operator==(const Insert &) const = default;
};

// A snippet with its first "*" as the caret marker.
Insert CustomCode(std::string_view snippet);

enum class Button {
  Link,
  Image,
  HorizontalRule,
  Break,
  NBSP,
  BulletList,
  EnumeratedList,
  Paragraph,
  ScriptInsert,
  InsertCenter,
  Comments,
};

// The insert of a button for the part ("_Code", "_Scripts", "_CSS") and the selected text;
// nothing when the button does nothing there.
std::optional<Insert> ForButton(Button button, std::string_view codeTypeFlag,
                                std::string_view selected);

// The device-ready template that the script part's template button puts first (CR LF pairs).
extern const std::string_view kDeviceReadyTemplate;
// The editor's whole text after the template button, or nothing outside the script part.
std::optional<std::string> WithDeviceReadyTemplate(std::string_view codeTypeFlag,
                                                   std::string_view text);
// The template button is enabled while the text lacks the template's function.
bool DeviceReadyTemplateAllowed(std::string_view text);

} // namespace Snippets
