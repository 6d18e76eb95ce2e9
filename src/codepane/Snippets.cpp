/*
 * Works out what a toolbar button puts in place of the selection, without touching the editor.
 * ForButton picks by part and button, then hands over to CustomCode for fixed snippets, List for
 * lists, or WrapOrUnwrap for paired marks. A result without a value means the button does nothing,
 * while an Insert without a caret leaves the caret just after the text. The device-ready functions
 * work on the whole script text instead of a selection.
 */
#include "codepane/Snippets.h"

#include <vector>

#include "platform/core/Text.h"

namespace Snippets {

namespace {

bool IsPart(std::string_view flag, std::string_view part) {
  return platform::EqualsCI(flag, part);
}

// Selected text goes through here and not through CustomCode, so an asterisk in it stays text.
Insert Plain(std::string text) {
  return {std::move(text), std::nullopt};
}

// Each line becomes an item, empty ones included: "a\n" splits into "a" and "", which gives two
// items. A selection of blanks only gives the sample item instead.
std::optional<Insert> List(std::string_view open, std::string_view close,
                           std::string_view selected) {
  const std::string text = platform::ReplaceLineEndings(selected, "\n");
  if (platform::Trim(text).empty())
    return CustomCode(std::string(open) + "\n\t<li>List Content</li>\n" + std::string(close));
  std::string out(open);
  for (const auto &line : platform::Split(text, "\n"))
    out += "\n\t<li>" + line + "</li>";
  return Plain(out + "\n" + std::string(close));
}

// Removes the first occurrence of mark, found without regard to case.
std::string RemoveFirstCI(std::string s, std::string_view mark) {
  const size_t at = platform::FindCI(s, mark);
  if (at != std::string::npos)
    s.erase(at, mark.size());
  return s;
}

// An opening mark anywhere in the selection means unwrap, which also needs the closing mark;
// without it there is no result. With no opening mark the selection is wrapped, even if it holds a
// closing mark. An empty selection gives "empty" when the caller has one, otherwise the wrapped
// form.
std::optional<Insert> WrapOrUnwrap(std::string_view open, std::string_view close,
                                   std::string_view selected, const std::string &wrapped,
                                   const std::optional<Insert> &empty) {
  if (platform::FindCI(selected, open) != std::string::npos) {
    if (platform::FindCI(selected, close) == std::string::npos)
      return std::nullopt;
    return Plain(RemoveFirstCI(RemoveFirstCI(std::string(selected), open), close));
  }
  if (!selected.empty() || !empty)
    return Plain(wrapped);
  return empty;
}

std::optional<Insert> TagWrap(std::string_view open, std::string_view close,
                              std::string_view selected) {
  const std::string o(open), c(close);
  // For an empty selection the asterisk puts the caret on the middle line: "<p>\n" is 4
  // characters, so the caret is 4.
  return WrapOrUnwrap(open, close, selected, o + "\n" + std::string(selected) + "\n" + c,
                      CustomCode(o + "\n*\n" + c));
}

} // namespace

Insert CustomCode(std::string_view snippet) {
  const size_t marker = snippet.find('*');
  if (marker == std::string_view::npos)
    return Plain(std::string(snippet));
  std::string text(snippet);
  // Only the first asterisk goes; later ones stay in the text. "a*b*c" gives "ab*c" with the caret
  // at 1.
  text.erase(marker, 1);
  // The caret counts characters, the marker's place is a byte offset.
  return {text, platform::CodePointCount(snippet.substr(0, marker))};
}

std::optional<Insert> ForButton(Button button, std::string_view flag, std::string_view selected) {
  const bool markup = IsPart(flag, "_Code");
  // Comments come before the markup test because they also serve the script and CSS parts, with
  // other marks.
  if (button == Button::Comments) {
    if (markup)
      return WrapOrUnwrap("<!--", "-->", selected, "<!--    " + std::string(selected) + "      -->",
                          CustomCode("<!-- * -->"));
    if (IsPart(flag, "_Scripts") || IsPart(flag, "_CSS"))
      return WrapOrUnwrap("/*", "*/", selected, "/*    " + std::string(selected) + "      */",
                          std::nullopt);
    return std::nullopt;
  }
  if (!markup)
    return std::nullopt;
  switch (button) {
  case Button::Link:
    return CustomCode("<a id=\"NoName\" href=\"*\">Link Caption</a>");
  case Button::Image:
    return CustomCode("<img id=\"UnNamed\" src=\"*\"/>");
  case Button::HorizontalRule:
    return CustomCode("<hr>*");
  case Button::Break:
    return CustomCode("<br> *");
  case Button::NBSP:
    return CustomCode("&nbsp; *");
  case Button::BulletList:
    return List("<ul>", "</ul>", selected);
  case Button::EnumeratedList:
    return List("<ol>", "</ol>", selected);
  case Button::Paragraph:
    return TagWrap("<p>", "</p>", selected);
  case Button::ScriptInsert:
    return TagWrap("<script>", "</script>", selected);
  case Button::InsertCenter:
    return TagWrap("<center>", "</center>", selected);
  // Handled above; listed so that the switch names every button.
  case Button::Comments:
    break;
  }
  return std::nullopt;
}

const std::string_view kDeviceReadyTemplate =
    "\r\nvar isPWA = true;\r\nvar isCordovaApp = false;\r\n\r\n"
    "document.addEventListener(\"deviceready\", onDeviceReady, false);\r\n\r\n"
    "function onDeviceReady() {\r\n\r\n\tisPWA = false;\r\n\tisCordovaApp = true;\r\n\t\r\n"
    "\t\t\r\n\t\t\r\n}";

std::optional<std::string> WithDeviceReadyTemplate(std::string_view flag, std::string_view text) {
  if (!IsPart(flag, "_Scripts"))
    return std::nullopt;
  return std::string(kDeviceReadyTemplate) + "\n\n" + std::string(text);
}

bool DeviceReadyTemplateAllowed(std::string_view text) {
  // Looks for the template's own line, ignoring case. A function written with other blanks, such
  // as "onDeviceReady(){", does not count.
  return platform::FindCI(text, "function onDeviceReady() {") == std::string::npos;
}

} // namespace Snippets
