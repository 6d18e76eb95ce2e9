/*
 * Makes a new view from a typed name and a chosen view type. CreateViewFromType checks the input,
 * reads the type's files with the name filled in, and calls the host's AddNewView last, so a
 * refused name or an unreadable file adds no view. The filled name has two forms: escaped where it
 * is shown as text, and reduced by ViewNameIdForm elsewhere.
 */
#include "wizards/QuickCreate.h"

#include "app/GlobalFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HTMLEscape.h"
#include "platform/core/Text.h"
#include "wizards/WizardHost.h"

using platform::FolderItem;

std::optional<WizardMessage>
CheckQuickCreate(int typeRow, const std::string &typed,
                 const std::function<bool(const std::string &)> &pageExists) {
  if (typeRow <= 0)
    return WizardMessage{"ViewSelectType", "Please select a View Type first.", {}};
  std::string name = platform::Trim(typed);
  if (name.empty())
    return WizardMessage{"ViewEnterName", "Please enter a name for the view.", {}};
  if (!IsValidViewName(name))
    return WizardMessage{kViewNameInvalidKey, kViewNameInvalidText, {}};
  // An empty pageExists skips this check.
  if (pageExists && pageExists(name))
    return WizardMessage{"ViewNameExists", "This view name already exists.", {}};
  return std::nullopt;
}

std::string ViewNameIdForm(const std::string &name) {
  std::string out;
  // Steps by character, not by byte, so a refused character gives one underscore however many
  // bytes it has. Two names can share one form: "a b" and "a.b" both give "a_b".
  for (size_t i = 0; i < name.size();) {
    size_t length = 1;
    char32_t c = platform::DecodeUtf8At(name, i, &length);
    // A length of 0 would keep i in place and the loop would not end.
    if (length == 0)
      length = 1;
    bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-' ||
        // Letters beyond ASCII that have a case (é, ß, я); ids and selectors take them.
        (c > 0x7F && c != 0xFFFD && platform::LowercaseChar(c) != platform::UppercaseChar(c));
    if (keep)
      out.append(name, i, length);
    else
      out += '_';
    i += length;
  }
  return out;
}

// Copies the markup in one pass and does not scan what it inserts, so a name that itself contains
// $name is not filled again. With the name a&b, an id attribute gets a_b, while the text after the
// tag gets the escaped a&amp;b.
std::string FillViewTypeMarkup(const std::string &markup, const std::string &name) {
  const std::string id = ViewNameIdForm(name), shown = platform::EscapeHTMLText(name);
  std::string out;
  out.reserve(markup.size());
  // Where the scan stands: in text, in a tag (and in which quote), in a comment, or in the
  // content of a script or style element (up to its end tag).
  enum class In { Text, Tag, Comment, Raw } in = In::Text;
  char quote = 0;
  std::string rawEnd; // "</script" or "</style"
  auto at = [&](size_t i, std::string_view what) {
    return platform::EqualsCI(std::string_view(markup).substr(i, what.size()), what);
  };
  for (size_t i = 0; i < markup.size();) {
    if (at(i, "$name")) {
      out += in == In::Text ? shown : id;
      i += 5;
      continue;
    }
    const char c = markup[i];
    switch (in) {
    case In::Text:
      // Must be tested before the plain "<", which also matches the start of a comment.
      if (at(i, "<!--"))
        in = In::Comment;
      else if (c == '<')
        in = In::Tag;
      // Just remembered here: the start tag is still scanned as a tag, and its ">" then leads to
      // Raw.
      if (at(i, "<script") || at(i, "<style"))
        rawEnd = at(i, "<script") ? "</script" : "</style";
      break;
    case In::Tag:
      // Inside quotes a ">" does not end the tag.
      if (quote)
        quote = c == quote ? 0 : quote;
      else if (c == '"' || c == '\'')
        quote = c;
      else if (c == '>')
        in = rawEnd.empty() ? In::Text : In::Raw;
      break;
    case In::Comment:
      if (at(i, "-->")) {
        out += "-->";
        i += 3;
        in = In::Text;
        continue;
      }
      break;
    case In::Raw:
      if (at(i, rawEnd)) {
        // Cleared so that the ">" of the end tag leads back to Text.
        rawEnd.clear();
        in = In::Tag;
      }
      break;
    }
    out += c;
    ++i;
  }
  return out;
}

ViewTypeParts ReadViewTypeParts(const FolderItem &viewTypes, const std::string &type,
                                const std::string &name) {
  ViewTypeParts parts;
  if (viewTypes.IsEmpty() || !IsValidViewName(type))
    return parts;
  FolderItem folder = viewTypes.Child(type);
  const std::string trimmed = platform::Trim(name), id = ViewNameIdForm(trimmed);
  auto read = [&](const char *fileName) -> std::string {
    FolderItem file = folder.Child(fileName);
    if (!file.Exists())
      return {};
    try {
      return LoadFile(file);
    } catch (const platform::IOException &) {
      // The file's name travels with the error, because CreateViewFromType returns it as the
      // message's detail.
      throw ViewTypeReadError(fileName);
    }
  };
  parts.Markup = FillViewTypeMarkup(read("view.ctl"), trimmed);
  parts.Script = platform::ReplaceAllCI(read("view.script"), "$name", id);
  parts.CSS = platform::ReplaceAllCI(read("view.css"), "$name", id);
  return parts;
}

std::optional<WizardMessage> CreateViewFromType(WizardHost &host, const FolderItem &viewTypes,
                                                int typeRow, const std::string &typeText,
                                                const std::string &typed) {
  if (auto problem = CheckQuickCreate(typeRow, typed,
                                      [&](const std::string &n) { return host.PageExists(n); }))
    return problem;
  // The text of row 1 is localised, so the fixed name serves as the folder's name and as the type
  // given to the host.
  std::string type = typeRow == 1 ? "None" : typeText;
  std::string name = platform::Trim(typed);
  ViewTypeParts parts;
  try {
    parts = ReadViewTypeParts(viewTypes, type, name);
  } catch (const ViewTypeReadError &error) {
    return WizardMessage{"ViewTypeReadFailed", "The view type could not be read:", error.FileName};
  }
  host.AddNewView(name, type, parts.Markup, parts.Script, parts.CSS, false);
  return std::nullopt;
}
