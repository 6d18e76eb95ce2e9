// HTML of the canvas's contents: styled text as inline font, b, i and u elements around its
// escaped text, and an object's text or picture as an absolutely positioned element.
#include <charconv>

#include "canvas/CanvasMarkup.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HTMLEscape.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"

using platform::Color;
using platform::StyleRun;

namespace {

// The characters and their replacements, paired by position; a later pair for a character
// replaces an earlier one.
const char *const kEscapedCharacters =
    "&,√,‘,’,“,”,<,>,Ä,Å,Á,Ç,É,Ñ,Ö,Ü,á,à,â,ä,ã,å,ç,é,è,ê,ë,í,ì,î,ï,ñ,ó,ò,ô,ö,õ,ú,ù,û,ü,†,°,¢,£,§,"
    "•,¶,ß,®,©,™,´,¨,≠,Æ,Ø,±,≤,≥,¥,µ,ª,º,æ,ø,¿,¡,¬,«,»,…,\u00A0,À,Ã,Õ,Œ,œ,–,—,‘,’,÷,ÿ,Ÿ,€,ﬁ,ﬂ,·,"
    "Â,Ë,È,Ê,Í,Î,Ï,Ì,Ó,Ô,Ò,Ú,Û,Ù,ƒ,‡,‰,¯";
// An entry added to one list needs its partner at the same position in the other, or the pairs
// after it shift. The comma is the separator, so it cannot be an entry itself. The curly single
// quotes occur twice, so their later pairs win and they come out as plain apostrophes.
const char *const kReplacements =
    "&amp;,&#8730;,&#145;,&#146;,&#147;,&#148;,&lt;,&gt;,&Auml;,&Aring;,&#193;,&Ccedil;,&Eacute;,"
    "&Ntilde;,&Ouml;,&Uuml;,&aacute;,&agrave;,&acirc;,&auml;,&atilde;,&aring;,&ccedil;,&eacute;,"
    "&egrave;,&ecirc;,&euml;,&iacute;,&igrave;,&icirc;,&iuml;,&ntilde;,&oacute;,&ograve;,&ocirc;,"
    "&ouml;,&otilde;,&uacute;,&ugrave;,&ucirc;,&uuml;,&#134;,&deg;,&cent;,&pound;,&sect;,&#149;,"
    "&para;,&szlig;,&reg;,&copy;,&#153;,&acute;,&uml;,<>,&AElig;,&Oslash;,&plusmn;,&lt;=,&gt;=,"
    "&yen;,&micro;,&ordf;,&ordm;,&aelig;,&oslash;,&iquest;,&iexcl;,&not;,&laquo;,&raquo;,...,"
    "&nbsp;,&Agrave;,&Atilde;,&Otilde;,&#140;,&#156;,&#150;,&#151;,',',&divide;,&yuml;,&#159;,"
    "&euro;,fi,fl,&middot;,&Acirc;,&Euml;,&#200;,&#202;,&Iacute;,&Icirc;,&Iuml;,&Igrave;,&Oacute;,"
    "&Ocirc;,&Ograve;,&Uacute;,&Ucirc;,&Ugrave;,&#131;,&#135;,&#137;,&macr;";

// Transparency plays no part, since ColorsEqual compares only red, green and blue.
bool IsBlack(Color c) {
  return QRVAdvancedCanvas::ColorsEqual(c, Color(0, 0, 0));
}

// to_chars writes the shortest text that reads back as the same float, with a point in any locale:
// 12 stays 12 and 12.5 stays 12.5. 32 characters are ample for that form.
std::string SizeText(float size) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, size);
  return std::string(buf, r.ptr);
}

// Closes in the reverse of the order in which StyledTextToHTML opens: underline, italic, bold,
// then font. The run passed in has to be the one whose styles are open now, not the one about to
// start.
std::string ClosingTags(const StyleRun &run, bool fontOpen) {
  std::string s;
  if (run.Underline)
    s += "</u>";
  if (run.Italic)
    s += "</i>";
  if (run.Bold)
    s += "</b>";
  if (fontOpen)
    s += "</font>";
  return s;
}

// The tag is left without its closing bracket, so that PictureToHTML can add the SRC attribute and
// StringToHTML can end it at once.
std::string Position(const char *tag, int64_t top, int64_t left, int64_t width, int64_t height) {
  return std::string("<") + tag + " STYLE='position:absolute; TOP:" + std::to_string(top) +
         "px; LEFT:" + std::to_string(left) + "px; WIDTH:" + std::to_string(width) +
         "px; HEIGHT:" + std::to_string(height) + "px'";
}

// The picture's PNG, or nothing for a missing picture.
std::optional<std::string> PngData(const QRVAdvancedCanvas::PicturePtr &picture) {
  if (!picture)
    return std::nullopt;
  try {
    std::string data = picture->ToData(platform::Picture::Formats::PNG);
    // Empty data counts as no picture, so callers have one test to make and do not write a data
    // URI with nothing in it.
    if (data.empty())
      return std::nullopt;
    return data;
  } catch (const platform::NilObjectException &) {
    return std::nullopt;
  }
}

} // namespace

namespace CanvasMarkup {

// Meant for attribute values such as the font face. The text of a run goes through HTMLescape
// instead, which has its own table and also turns line endings into br elements.
std::string Escape(std::string_view text) {
  return platform::EscapeHTMLText(text);
}

// A scheme is what stands before a colon that comes ahead of any slash, question mark or hash. So
// page?x=a:b stops at the question mark and passes as relative, MAILTO: passes because case is
// ignored, and ftp: is refused. Empty text has no colon and passes.
bool SafeLinkTarget(std::string_view address) {
  size_t end = address.find_first_of(":/?#");
  if (end == std::string_view::npos || address[end] != ':')
    return true; // relative: no scheme of its own
  std::string_view scheme = address.substr(0, end);
  return platform::EqualsCI(scheme, "http") || platform::EqualsCI(scheme, "https") ||
         platform::EqualsCI(scheme, "mailto");
}

} // namespace CanvasMarkup

bool QRVAdvancedCanvas::ColorsEqual(Color a, Color b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// Expects one or two digits: A becomes 0A and FF stays. Other lengths also get one leading zero,
// so they do not come out two long.
std::string QRVAdvancedCanvas::hexPad(const std::string &text) {
  return text.size() == 2 ? text : "0" + text;
}

// Gives six upper-case digits in the order red, green, blue, without a hash sign: 255, 10, 0
// becomes FF0A00.
std::string QRVAdvancedCanvas::ColorToString(Color color) {
  auto hex = [](uint8_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    // The high digit is written only from 16 up; hexPad supplies the zero below that, so 10 gives
    // A and then 0A.
    if (v >= 16)
      s += digits[v >> 4];
    s += digits[v & 15];
    return hexPad(s);
  };
  return hex(color.Red) + hex(color.Green) + hex(color.Blue);
}

// Compares font, exact size and colour, and with ignoreStyles stops there, leaving out bold,
// italic and underline. StyledTextToHTML uses that form to decide whether an open font element can
// go on. A null run throws.
bool QRVAdvancedCanvas::StyleRunsIdentical(const std::shared_ptr<StyleRun> &first,
                                           const std::shared_ptr<StyleRun> &second,
                                           bool ignoreStyles) {
  if (!first || !second)
    throw platform::NilObjectException("StyleRunsIdentical: no style run");
  if (first->Font != second->Font || !(first->Size == second->Size) ||
      !ColorsEqual(first->TextColor, second->TextColor))
    return false;
  if (ignoreStyles)
    return true;
  return first->Bold == second->Bold && first->Italic == second->Italic &&
         first->Underline == second->Underline;
}

// The upper limits are inclusive: 12 gives 1, 13 gives 2, 38 gives 6 and 39 gives 7. Zero and
// negative sizes give 1.
int64_t QRVAdvancedCanvas::PointsToHTMLSize(int64_t points) {
  if (points <= 12)
    return 1;
  if (points <= 15)
    return 2;
  if (points <= 17)
    return 3;
  if (points <= 21)
    return 4;
  if (points <= 26)
    return 5;
  if (points <= 38)
    return 6;
  return 7;
}

std::string QRVAdvancedCanvas::HTMLescape(const std::string &text) {
  // The table is built on the first call and reused from then on. It is filled through a local
  // pointer and stored in the member only when complete.
  if (!HTMLEscapeDict) {
    auto table = std::make_shared<std::map<std::string, std::string>>();
    std::vector<std::string> from = platform::Split(kEscapedCharacters, ",");
    std::vector<std::string> to = platform::Split(kReplacements, ",");
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
      (*table)[from[i]] = to[i];
    HTMLEscapeDict = table;
  }
  const std::map<std::string, std::string> &table = *HTMLEscapeDict;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    platform::DecodeUtf8At(text, i, &length);
    // A length of 0 would keep i where it is and the loop would not end, so at least one byte is
    // taken each time.
    if (length == 0)
      length = 1;
    std::string character = text.substr(i, length);
    auto it = table.find(character);
    out += it == table.end() ? character : it->second;
    i += length;
  }
  // Line endings are replaced after the escaping; done earlier, the brackets of the br elements
  // would be escaped as well.
  return platform::ReplaceLineEndings(out, "<br>");
}

// Writes the runs in order, comparing each with the one before, so that elements change only where
// the style does. fontOpen tells whether a font element is open now, and previous tells which
// styles are.
std::string QRVAdvancedCanvas::StyledTextToHTML(const std::shared_ptr<platform::StyledText> &text) {
  if (!text)
    return "";
  auto previous = std::make_shared<StyleRun>();
  bool fontOpen = false;
  std::string out;
  for (size_t i = 0; i < text->StyleRunCount(); ++i) {
    std::shared_ptr<StyleRun> run = text->StyleRun(i);
    // With no font element open, only a named font or a colour other than black starts one; a size
    // alone does not. Once one is open, any change of font, size or colour ends it.
    bool newFont = fontOpen ? !StyleRunsIdentical(run, previous, true)
                            : (!run->Font.empty() || !IsBlack(run->TextColor));
    if (newFont) {
      // The styles of the previous run are closed before the font changes, even if the new run
      // shares them, and opened again inside the new element. Bold black text followed by bold red
      // text therefore gets two b elements, the second within the font element.
      out += ClosingTags(*previous, fontOpen);
      // Back to unnamed black text: the old font element has just been closed and no new one is
      // needed.
      if (run->Font.empty() && IsBlack(run->TextColor)) {
        fontOpen = false;
      } else {
        out += "<font";
        if (!run->Font.empty())
          out += " face='" + CanvasMarkup::Escape(run->Font) + "'";
        out += " style='font-size:" + SizeText(run->Size) + "px'";
        if (!IsBlack(run->TextColor))
          out += " color='#" + ColorToString(run->TextColor) + "'";
        out += ">";
        fontOpen = true;
      }
      if (run->Bold)
        out += "<b>";
      if (run->Italic)
        out += "<i>";
      if (run->Underline)
        out += "<u>";
    } else {
      if (!run->Underline && previous->Underline)
        out += "</u>";
      if (!run->Italic && previous->Italic)
        out += "</i>";
      if (!run->Bold && previous->Bold)
        out += "</b>";
      if (run->Bold && !previous->Bold)
        out += "<b>";
      if (run->Italic && !previous->Italic)
        out += "<i>";
      if (run->Underline && !previous->Underline)
        out += "<u>";
    }
    out += HTMLescape(run->Text);
    previous = run;
  }
  // The last run's styles, and its font element if open, are still to be closed.
  return out + ClosingTags(*previous, fontOpen);
}

// The html goes in as it stands, so the caller must have escaped any plain text in it.
std::string QRVAdvancedCanvas::StringToHTML(const std::string &html, int64_t top, int64_t left,
                                            int64_t width, int64_t height) {
  return Position("DIV", top, left, width, height) + ">" + html + "</DIV>";
}

// A null text converts to an empty string, so the result is still a positioned DIV, with nothing
// in it.
std::string QRVAdvancedCanvas::StringToHTML(const std::shared_ptr<platform::StyledText> &text,
                                            int64_t top, int64_t left, int64_t width,
                                            int64_t height) {
  std::string html = StyledTextToHTML(text);
  return StringToHTML(html, top, left, width, height);
}

// Unlike the text version, a missing picture yields an empty string and no element at all.
std::string QRVAdvancedCanvas::PictureToHTML(const PicturePtr &picture, int64_t top, int64_t left,
                                             int64_t width, int64_t height) {
  std::optional<std::string> data = PngData(picture);
  if (!data)
    return "";
  return Position("IMG", top, left, width, height) + " SRC='data:image/png;base64," +
         platform::EncodeBase64(*data, 0) + "' />";
}

// Gives the same data as the SRC of PictureToHTML, without an element around it; an empty string
// means there was no picture data.
std::string QRVAdvancedCanvas::PictureToHTMLDataURI(const PicturePtr &picture) {
  std::optional<std::string> data = PngData(picture);
  if (!data)
    return "";
  return "data:image/png;base64," + platform::EncodeBase64(*data, 0);
}
