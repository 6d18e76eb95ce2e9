// The page exports of the canvas and the HTML that they build from styled text and pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "canvas/CanvasMarkup.h"
#include "canvas/CanvasTestSupport.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::Color;
using platform::StyleRun;
using platform::testing::SolidPicture;

namespace {

// The head of both pages for the title Home with the default settings.
std::string ExpectedHead(const std::string &headerCode) {
  // Written out in full instead of being built from PageTemplate(), so that a change to the
  // template shows up as a failure here. The nullptr marks the place of the header code. The first
  // two literals have no comma between them and form one entry.
  const char *lines[] = {
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
      "<title>Home</title>",
      "<style>",
      "body{",
      "    margin-top: 0px;",
      "    margin-bottom: 0px;",
      "    padding: 0px;",
      "    width: 100%;",
      "    height: 100%;",
      "    display: table;",
      "}",
      ".container {",
      "    display: table-cell;",
      "    text-align: center;",
      "    vertical-align: middle;",
      "}",
      ".content {",
      "    background-color: #FFFFFF;",
      "    position: relative;",
      "    width: 800px;",
      "    height: 1000px;",
      "    display: inline-block;",
      "    text-align: left;",
      "}",
      ".horizontalcenter {",
      "  display: block;",
      "  margin-left: auto;",
      "  margin-right: auto;",
      "}",
      ".verticalcenter {",
      "  position: absolute;",
      "  top: 50%;",
      "  transform: translateY(-50%);",
      "}",
      ".centerall {",
      "  position: absolute;",
      "  top: 50%;",
      "  margin-left: auto;",
      "  margin-right: auto;",
      "}",
      "</style>",
      "",
      "",
      nullptr,
      "",
      "</head>",
  };
  std::string text;
  int n = 0;
  for (const char *line : lines) {
    // The separator goes before each line but the first, so the head has no trailing "\r". Empty
    // header code still takes up a line of its own.
    text += (n++ ? "\r" : "") + std::string(line ? line : headerCode);
  }
  // Guards the table itself: a forgotten comma would join two neighbouring literals and give 48
  // lines.
  EXPECT_EQ(n, 49);
  return text;
}

// The defaults (no font, size 12, opaque black, no style) describe a run that StyledTextToHTML
// writes without tags, so a test names just the attributes whose tags it wants to see.
std::shared_ptr<StyleRun> MakeRun(const std::string &text, bool b = false, bool i = false,
                                  bool u = false, const std::string &font = "", float size = 12,
                                  Color c = Color(0, 0, 0)) {
  auto r = std::make_shared<StyleRun>(text);
  r->Bold = b, r->Italic = i, r->Underline = u, r->Font = font, r->Size = size, r->TextColor = c;
  return r;
}

std::shared_ptr<platform::StyledText> Styled(const std::vector<std::shared_ptr<StyleRun>> &runs) {
  auto st = std::make_shared<platform::StyledText>();
  // The entries are dereferenced, so none may be null. An empty list gives a styled text without
  // runs.
  for (auto &r : runs)
    st->AppendStyleRun(*r);
  return st;
}

// Inherits the canvas member that the tests below work on; the layer test expects it to measure
// 300 x 200.
class CanvasPagesTest : public CanvasTest {};

TEST_F(CanvasPagesTest, EmptyCanvasPagesByteForByte) {
  // The doubled line feed and the two spaces after "<body" are part of the output: the head and
  // the body each bring their own. Without a background picture the data URI is empty, which
  // leaves background=''.
  EXPECT_EQ(canvas->GetDesignerHTML("Home"),
            ExpectedHead("") + "\n\n<body  style='background-repeat: repeat-xy;' background=''>"
                               "\n<DIV class='container'><DIV class='content' style=''>\n"
                               "\n</DIV></DIV>\n</body>\n</html>");
  // The export writes to the canvas: a missing HeaderCode key is added with an empty value. The
  // other settings fall back to defaults without being stored.
  EXPECT_EQ(canvas->Properties, (std::map<std::string, std::string>{{"HeaderCode", ""}}));
  // The compact page does not read Properties. Its head is filled from the default settings, and
  // its body tag follows "</head>" without a line break.
  std::string compact = canvas->GetDesignerHTMLCompressed("Home");
  EXPECT_EQ(compact, ExpectedHead("") + "<body style='background-repeat: no-repeat;' background=''>"
                                        "</body></html>");
  for (const char *placeholder : {"#TITLE", "#HEADERMARGIN", "#FOOTERMARGIN", "#DIVCOLOR",
                                  "#CONTENTWIDTH", "#CONTENTHEIGHT", "#HEADERCODE"})
    EXPECT_EQ(compact.find(placeholder), std::string::npos) << placeholder;
}

TEST_F(CanvasPagesTest, PageSettingsFromTheDesignerProperties) {
  // A reference to the live map: each export reads the settings again, so an assignment made
  // between two calls shows in the next page.
  auto &p = canvas->Properties;
  // The "&h00" prefix is cut and "#" put in front, which gives #FF8000.
  p["PageBackgroundColor"] = "&h00FF8000";
  p["ContentWidth"] = "";
  p["ContentHeight"] = "640";
  p["HeaderCode"] = "<link rel='stylesheet' href='a.css' />";
  // Lower case on purpose, since the value is compared without regard to case. No ShadowSize is
  // set yet, so the shadow uses its default of 8.
  p["PageShadow"] = "true";
  std::string page = canvas->GetDesignerHTML("Home");
  EXPECT_NE(page.find("background-color: #FF8000;"), std::string::npos);
  EXPECT_NE(page.find("    width: px;"), std::string::npos) << "a present key wins";
  EXPECT_NE(page.find("    height: 640px;"), std::string::npos);
  // The header code is the one setting that goes in unescaped: its quotes and angle brackets
  // arrive as written, between the "\r" separators.
  EXPECT_NE(page.find("\r<link rel='stylesheet' href='a.css' />\r"), std::string::npos);
  EXPECT_NE(page.find("style='box-shadow: 8px 8px 10px #888888;'"), std::string::npos);
  p["ShadowSize"] = "12";
  EXPECT_NE(canvas->GetDesignerHTML("Home").find("style='box-shadow: 12px 12px 10px #888888;'"),
            std::string::npos);
  p["PageShadow"] = "False";
  EXPECT_NE(canvas->GetDesignerHTML("Home").find("<DIV class='content' style=''>"),
            std::string::npos);

  canvas->SetBackground(SolidPicture(4, 4, Color(1, 2, 3)));
  canvas->SetFitBGToCanvas(true);
  // The page escapes this URI, yet the plain form is expected below, because base64 and the data
  // prefix hold no character that escaping changes.
  std::string uri = canvas->PictureToHTMLDataURI(canvas->Background());
  EXPECT_EQ(uri.rfind("data:image/png;base64,", 0), 0u);
  EXPECT_NE(canvas->GetDesignerHTML("Home").find(
                "<body  style='background-repeat: no-repeat; background-size:cover;' "
                "background='" +
                uri + "'>"),
            std::string::npos);
  // The background picture and its fit are members of the canvas and not Properties, so the
  // compact page shows them too.
  EXPECT_NE(canvas->GetDesignerHTMLCompressed("Home").find(
                "<body style='background-repeat: no-repeat; background-size:cover;' "
                "background='" +
                uri + "'>"),
            std::string::npos);
}

TEST_F(CanvasPagesTest, ObjectFragmentsAndLinks) {
  // The three objects take the three ways to build an element: a caption uses the composed
  // Image(), styled text becomes a DIV, and a plain picture uses Pic(). Each new object becomes
  // the selected one, which is how the test gets hold of it.
  canvas->AddObject(5, 6, SolidPicture(30, 20, Color(0, 255, 0)), "Go", "", 12, Color(0, 0, 0));
  auto captioned = canvas->SelectedObject();
  captioned->Target = 1;
  captioned->Link = "https://example.org/?a=1&b=2";
  auto st = Styled({MakeRun("a<b")});
  canvas->AddStyledTextObject(st, 40, 50, 100, 30);
  auto text = canvas->SelectedObject();
  text->Link = "https://ignored.example";
  canvas->AddObject(-5, 0, SolidPicture(8, 8, Color(0, 0, 255)), "", "", 0, Color(0, 0, 0));
  auto picture = canvas->SelectedObject();
  picture->Target = 2;

  std::string page = canvas->GetDesignerHTML("Home");
  // AddObject takes left before top, but the HTML helpers take top before left, so 5, 6 turns into
  // 6, 5. The comparison also needs Image() to give the same pixels on each call.
  std::string image = QRVAdvancedCanvas::PictureToHTML(captioned->Image(), 6, 5, 30, 20);
  std::string div = "<DIV STYLE='position:absolute; TOP:50px; LEFT:40px; WIDTH:100px; "
                    "HEIGHT:30px'>a&lt;b</DIV>";
  std::string own = QRVAdvancedCanvas::PictureToHTML(picture->Pic(), 0, -5, 8, 8);
  // A nonzero Target asks for a link even when Link is empty, hence href="" around the last
  // picture. The ampersand in the address is escaped, and each element starts on a new line.
  std::string objects = "\n<a href=\"https://example.org/?a=1&amp;b=2\">" + image + "</a>\n" + div +
                        "\n<a href=\"\">" + own + "</a>";
  EXPECT_NE(page.find("style=''>\n" + objects + "\n</DIV></DIV>"), std::string::npos) << page;
  EXPECT_EQ(page.find("ignored"), std::string::npos) << "no link while Target is 0";
  // The compact page uses the same three elements, but without links and without line breaks
  // between them.
  EXPECT_EQ(canvas->GetDesignerHTMLCompressed("Home"),
            ExpectedHead("") + "<body style='background-repeat: no-repeat;' background=''>" +
                image + div + own + "</body></html>");
}

TEST_F(CanvasPagesTest, OutsideTextCannotAddMarkupOrScript) {
  canvas->AddObject(0, 0, SolidPicture(8, 8, Color(0, 0, 255)), "", "", 0, Color(0, 0, 0));
  auto o = canvas->SelectedObject();
  o->Target = 1;
  // There is no scheme in this text, so it passes as a relative address. Escaping its quotes keeps
  // it whole inside the href attribute.
  o->Link = "\" onmouseover=\"x";
  canvas->AddObject(10, 0, SolidPicture(8, 8, Color(0, 0, 255)), "", "", 0, Color(0, 0, 0));
  auto script = canvas->SelectedObject();
  script->Target = 1;
  script->Link = "javascript:x";
  canvas->Properties["ContentWidth"] = "1px;}</style><script>x()</script>";
  std::string page = canvas->GetDesignerHTML("</title><script>");
  EXPECT_NE(page.find("<title>&lt;/title&gt;&lt;script&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"&quot; onmouseover=&quot;x\">"), std::string::npos);
  // An address that is refused leaves no trace: the object is still shown, but without an anchor
  // around it, so the word appears nowhere in the page.
  EXPECT_EQ(page.find("javascript"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // The scheme is matched without regard to case. In "a/b:c" and "?q=a:b" the colon comes after a
  // slash or a question mark, so it does not end a scheme and the address counts as relative.
  for (const char *address :
       {"http://a", "HTTPS://a", "mailto:a@b", "page.html", "/x", "#top", "a/b:c", "?q=a:b"})
    EXPECT_TRUE(CanvasMarkup::SafeLinkTarget(address)) << address;
  // Browsers drop leading spaces and embedded tabs before they read the scheme, so the second and
  // the fifth address would still run as script if the check took them literally.
  for (const char *address : {"javascript:x", " javascript:x", "data:text/html,x", "vbscript:x",
                              "java\tscript:x", "file:///etc"})
    EXPECT_FALSE(CanvasMarkup::SafeLinkTarget(address)) << address;
  // The face attribute stands in single quotes, so an apostrophe in a font name has to be written
  // as &#39; to stay inside it.
  EXPECT_EQ(canvas->StyledTextToHTML(Styled({MakeRun("x", false, false, false, "a'b")})),
            "<font face='a&#39;b' style='font-size:12px'>x</font>");
}

TEST_F(CanvasPagesTest, StyledRunsGiveTheirTagSequences) {
  struct Case {
    std::vector<std::shared_ptr<StyleRun>> runs;
    std::string html;
  };
  // These two differ in alpha only. The runs that use them have to share one font element, since
  // HTML colours are written here without transparency.
  const Color red(255, 0, 0), redClear(255, 0, 0, 200);
  // A tag stays open across runs until its attribute ends, so bold can close while italic goes on,
  // as in <b><i>x</b>y</i>. A font element needs a font name or a colour other than black; a size
  // alone opens none, so sizes 10 and 20 give plain "ab". When the font changes, the open tags are
  // closed in reverse order and started again. "\r\n" counts as one break.
  const Case cases[] = {
      {{}, ""},
      {{MakeRun("a<b&c")}, "a&lt;b&amp;c"},
      {{MakeRun("x", true, true), MakeRun("y", false, true)}, "<b><i>x</b>y</i>"},
      {{MakeRun("t", true, false, false, "Serif", 14)},
       "<font face='Serif' style='font-size:14px'><b>t</b></font>"},
      {{MakeRun("t", false, false, false, "", 10.5f, red)},
       "<font style='font-size:10.5px' color='#FF0000'>t</font>"},
      {{MakeRun("a", false, false, false, "Serif"), MakeRun("b", true, false, false, "Serif")},
       "<font face='Serif' style='font-size:12px'>a<b>b</b></font>"},
      {{MakeRun("a", false, false, false, "", 10), MakeRun("b", false, false, false, "", 20)},
       "ab"},
      {{MakeRun("a", false, false, false, "", 12, red),
        MakeRun("b", false, false, false, "", 12, redClear)},
       "<font style='font-size:12px' color='#FF0000'>ab</font>"},
      {{MakeRun("a", true, false, true, "Serif"), MakeRun("b", false, true, false, "Mono")},
       "<font face='Serif' style='font-size:12px'><b><u>a</u></b></font>"
       "<font face='Mono' style='font-size:12px'><i>b</i></font>"},
      {{MakeRun("a", false, false, false, "Serif"), MakeRun("b")},
       "<font face='Serif' style='font-size:12px'>a</font>b"},
      {{MakeRun("one\r\ntwo\nthree\rfour")}, "one<br>two<br>three<br>four"},
  };
  for (const Case &c : cases) {
    // The runs as given, without the styled text's merging of like runs.
    auto st = std::make_shared<platform::StyledText>();
    for (auto &r : c.runs)
      st->AppendStyleRun(*r);
    // If appending had merged two runs, the tag sequence would be tested on other input than the
    // table shows. This assertion stops the test before that can mislead.
    ASSERT_EQ(st->StyleRunCount(), c.runs.size()) << c.html;
    EXPECT_EQ(canvas->StyledTextToHTML(st), c.html) << c.html;
  }
  EXPECT_EQ(canvas->StyledTextToHTML(nullptr), "");
}

TEST_F(CanvasPagesTest, EscapeTableOfEveryCharacter) {
  // Three kinds of replacement occur: named entities, numeric references and plain text such as
  // "..." or "fi". The references from 131 to 159 are Windows-1252 positions, which HTML parsers
  // turn into the matching characters; &#147; gives the opening double quote.
  const std::pair<const char *, const char *> table[] = {
      {"&", "&amp;"},    {"<", "&lt;"},     {">", "&gt;"},     {"Ä", "&Auml;"},
      {"Å", "&Aring;"},  {"Ç", "&Ccedil;"}, {"É", "&Eacute;"}, {"Ñ", "&Ntilde;"},
      {"Ö", "&Ouml;"},   {"Ü", "&Uuml;"},   {"á", "&aacute;"}, {"à", "&agrave;"},
      {"â", "&acirc;"},  {"ä", "&auml;"},   {"ã", "&atilde;"}, {"å", "&aring;"},
      {"ç", "&ccedil;"}, {"é", "&eacute;"}, {"è", "&egrave;"}, {"ê", "&ecirc;"},
      {"ë", "&euml;"},   {"í", "&iacute;"}, {"ì", "&igrave;"}, {"î", "&icirc;"},
      {"ï", "&iuml;"},   {"ñ", "&ntilde;"}, {"ó", "&oacute;"}, {"ò", "&ograve;"},
      {"ô", "&ocirc;"},  {"ö", "&ouml;"},   {"õ", "&otilde;"}, {"ú", "&uacute;"},
      {"ù", "&ugrave;"}, {"û", "&ucirc;"},  {"ü", "&uuml;"},   {"°", "&deg;"},
      {"¢", "&cent;"},   {"£", "&pound;"},  {"§", "&sect;"},   {"¶", "&para;"},
      {"ß", "&szlig;"},  {"®", "&reg;"},    {"©", "&copy;"},   {"´", "&acute;"},
      {"¨", "&uml;"},    {"Æ", "&AElig;"},  {"Ø", "&Oslash;"}, {"±", "&plusmn;"},
      {"¥", "&yen;"},    {"µ", "&micro;"},  {"ª", "&ordf;"},   {"º", "&ordm;"},
      {"æ", "&aelig;"},  {"ø", "&oslash;"}, {"¿", "&iquest;"}, {"¡", "&iexcl;"},
      {"¬", "&not;"},    {"«", "&laquo;"},  {"»", "&raquo;"},  {"\u00A0", "&nbsp;"},
      {"À", "&Agrave;"}, {"Ã", "&Atilde;"}, {"Õ", "&Otilde;"}, {"÷", "&divide;"},
      {"ÿ", "&yuml;"},   {"·", "&middot;"}, {"Â", "&Acirc;"},  {"Ë", "&Euml;"},
      {"Í", "&Iacute;"}, {"Î", "&Icirc;"},  {"Ï", "&Iuml;"},   {"Ì", "&Igrave;"},
      {"Ó", "&Oacute;"}, {"Ô", "&Ocirc;"},  {"Ò", "&Ograve;"}, {"Ú", "&Uacute;"},
      {"Û", "&Ucirc;"},  {"Ù", "&Ugrave;"}, {"¯", "&macr;"},   {"√", "&#8730;"},
      {"Á", "&#193;"},   {"È", "&#200;"},   {"Ê", "&#202;"},   {"“", "&#147;"},
      {"”", "&#148;"},   {"†", "&#134;"},   {"•", "&#149;"},   {"™", "&#153;"},
      {"Œ", "&#140;"},   {"œ", "&#156;"},   {"–", "&#150;"},   {"—", "&#151;"},
      {"Ÿ", "&#159;"},   {"ƒ", "&#131;"},   {"‡", "&#135;"},   {"‰", "&#137;"},
      {"‘", "'"},        {"’", "'"},        {"…", "..."},      {"ﬁ", "fi"},
      {"ﬂ", "fl"},       {"≠", "<>"},       {"≤", "&lt;="},    {"≥", "&gt;="},
      {"€", "&euro;"},
  };
  // A set, so that a row entered twice is counted once and cannot make up for a missing one.
  std::set<std::string> characters;
  for (auto &[c, replacement] : table) {
    characters.insert(c);
    EXPECT_EQ(canvas->HTMLescape(c), replacement) << c;
  }
  EXPECT_EQ(characters.size(), 105u) << "104 characters and the euro sign";
  ASSERT_TRUE(canvas->HTMLEscapeDict);
  // With the loop above, the equal count shows that the dictionary has no entry beyond this table.
  // A new character needs a row here and a higher number in both checks.
  EXPECT_EQ(canvas->HTMLEscapeDict->size(), 105u);
  // Text that is already escaped is escaped again, so callers must pass raw text. Both kinds of
  // quote pass unchanged; attribute values go through CanvasMarkup::Escape, which does replace
  // them.
  EXPECT_EQ(canvas->HTMLescape("&amp; \"a\", 'b' ää"), "&amp;amp; \"a\", 'b' &auml;&auml;");
  EXPECT_EQ(canvas->HTMLescape(""), "");
}

TEST_F(CanvasPagesTest, SmallHelpers) {
  using C = QRVAdvancedCanvas;
  EXPECT_EQ(C::hexPad("F"), "0F");
  EXPECT_EQ(C::hexPad("FF"), "FF");
  // One zero is put in front of a text shorter than two characters, so an empty one ends up as a
  // single digit and not as "00".
  EXPECT_EQ(C::hexPad(""), "0");
  EXPECT_EQ(C::ColorToString(Color(0, 0, 0)), "000000");
  // Each channel becomes two hex digits: 255 is FF, 8 is 08 and 160 is A0. The alpha of 30 is left
  // out, and ColorsEqual ignores alpha in the same way.
  EXPECT_EQ(C::ColorToString(Color(255, 8, 160, 30)), "FF08A0");
  EXPECT_TRUE(C::ColorsEqual(Color(1, 2, 3, 0), Color(1, 2, 3, 255)));
  EXPECT_FALSE(C::ColorsEqual(Color(1, 2, 3), Color(1, 2, 4)));
  // The last argument set to true leaves the underline out of the comparison. The texts "a" and
  // "b" differ in both calls, so text does not count either.
  EXPECT_FALSE(C::StyleRunsIdentical(MakeRun("a", false, false, true), MakeRun("b"), false));
  EXPECT_TRUE(C::StyleRunsIdentical(MakeRun("a", false, false, true), MakeRun("b"), true));
  // NaN is unequal to itself, so even a run compared with itself differs. A shortcut for equal
  // pointers would change this result.
  auto nan = MakeRun("a", false, false, false, "", std::nanf(""));
  EXPECT_FALSE(C::StyleRunsIdentical(nan, nan, true));
  EXPECT_THROW(C::StyleRunsIdentical(nullptr, MakeRun("b"), true), platform::NilObjectException);
  // The pairs sit at the edges of the ranges: 12 is still size 1 and 13 is size 2, 26 is 5 and 27
  // is 6, 38 is 6 and 39 is 7. Zero and negative points fall into the lowest size.
  const std::pair<int64_t, int64_t> sizes[] = {{12, 1}, {0, 1},  {-5, 1}, {13, 2}, {15, 2},
                                               {16, 3}, {17, 3}, {18, 4}, {21, 4}, {22, 5},
                                               {26, 5}, {27, 6}, {38, 6}, {39, 7}, {100, 7}};
  for (auto [points, size] : sizes)
    EXPECT_EQ(C::PointsToHTMLSize(points), size) << points;

  EXPECT_EQ(C::StringToHTML("Hello", 10, 20, 300, 40),
            "<DIV STYLE='position:absolute; TOP:10px; LEFT:20px; WIDTH:300px; HEIGHT:40px'>"
            "Hello</DIV>");
  // The text goes in as it stands, because callers hand over finished HTML; escaping it here would
  // spoil the tags made from styled text. Negative positions are kept.
  EXPECT_EQ(C::StringToHTML("<&>", -5, 0, 0, 0),
            "<DIV STYLE='position:absolute; TOP:-5px; LEFT:0px; WIDTH:0px; HEIGHT:0px'>"
            "<&></DIV>");
  EXPECT_EQ(canvas->StringToHTML(std::shared_ptr<platform::StyledText>(), 1, 2, 3, 4),
            "<DIV STYLE='position:absolute; TOP:1px; LEFT:2px; WIDTH:3px; HEIGHT:4px'></DIV>");
  auto pic = SolidPicture(64, 64, Color(9, 9, 9));
  std::string b64 = platform::EncodeBase64(pic->ToData());
  EXPECT_EQ(C::PictureToHTML(pic, 5, 0, 64, 64),
            "<IMG STYLE='position:absolute; TOP:5px; LEFT:0px; WIDTH:64px; HEIGHT:64px' "
            "SRC='data:image/png;base64," +
                b64 + "' />");
  EXPECT_EQ(canvas->PictureToHTMLDataURI(pic), "data:image/png;base64," + b64);
  // A missing picture gives an empty string and not an empty IMG element, so callers can append
  // the result without a check.
  EXPECT_EQ(C::PictureToHTML(nullptr, 1, 2, 3, 4), "");
  EXPECT_EQ(canvas->PictureToHTMLDataURI(nullptr), "");
  // Base64 encoders often wrap long output. The data has to stay on one line inside the SRC
  // attribute, and this picture gives enough of it for a wrap to show.
  std::string big = C::PictureToHTML(SolidPicture(300, 300, Color(1, 2, 3)), 0, 0, 1, 1);
  EXPECT_EQ(big.find_first_of("\r\n"), std::string::npos);
}

TEST_F(CanvasPagesTest, CompactPageShowsGridThenChainsBeforeTheObjects) {
  canvas->SetGridVisible(true);
  canvas->SetGridSize(-1);
  canvas->SetShowLinkChains(true);
  auto a = Add("a", 10, 10, 20, 20);
  auto b = Add("b", 100, 100, 20, 20);
  canvas->LinkChain(a, 4, b, 1, 2, Color(255, 0, 0), true, true);
  // The order matters on screen: positioned elements without a z-index are painted in document
  // order, so the grid lies lowest, then the chains, then the objects.
  std::string page = canvas->GetDesignerHTMLCompressed("Home");
  std::string start = "background=''>";
  size_t body = page.find(start);
  ASSERT_NE(body, std::string::npos);
  std::string grid = QRVAdvancedCanvas::PictureToHTML(canvas->GridLayer(), 0, 0, 300, 200);
  std::string chains = QRVAdvancedCanvas::PictureToHTML(canvas->LinkChainLayer(), 0, 0, 300, 200);
  // Looking directly behind the body tag proves that nothing stands before the grid or between the
  // two layers, which a plain find would not show.
  EXPECT_EQ(page.substr(body + start.size(), grid.size() + chains.size()), grid + chains);
  EXPECT_NE(page.find(chains + QRVAdvancedCanvas::PictureToHTML(a->Pic(), 10, 10, 20, 20)),
            std::string::npos);
  // A chain that has lost one end makes the export fail as a whole: the exception passes through
  // to the caller and no partial page is returned.
  canvas->LinkChains[0].co1 = nullptr;
  EXPECT_THROW(canvas->GetDesignerHTMLCompressed("Home"), platform::NilObjectException);
}

// Runs a shell command and returns what it prints to standard output; error output is included
// only if the command redirects it. A command that cannot be started gives an empty string, and
// the exit status is not looked at, so callers have to judge by the text.
std::string Output(const std::string &command) {
  std::string out;
  if (FILE *p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    pclose(p);
  }
  return out;
}

// What a browser lays out: every element of the content box as "tag left top width height".
std::string LaidOut(const std::string &page) {
  ::testing::TempFolder tmp;
  platform::WriteTextFile(tmp.Child("page.html"), page);
  // ZS_SOURCE_DIR has to be a string literal, since it is joined to its neighbours at compile
  // time. The single quotes keep a path with spaces as one argument.
  std::string command = "/usr/bin/python3 '" ZS_SOURCE_DIR "/src/canvas/page_boxes.py' '" +
                        tmp.Child("page.html").NativePath() + "' 2>/dev/null";
  // Output() reads until the command ends, so the page file is no longer needed when the temporary
  // folder goes out of scope.
  return Output(command);
}

TEST_F(CanvasPagesTest, BrowserPlacesEachObjectAtItsBox) {
  canvas->AddObject(100, 50, SolidPicture(60, 40, Color(255, 200, 0)), "", "", 0, Color(0, 0, 0));
  auto linked = canvas->SelectedObject();
  linked->Target = 1;
  linked->Link = "page2.html";
  canvas->AddObject(20, 200, SolidPicture(30, 30, Color(0, 0, 255)), "Caption", "Sans", 12,
                    Color(0, 0, 0));
  canvas->AddStyledTextObject(Styled({MakeRun("styled", true)}), 200, 100, 90, 50);
  // Partly outside the content box to the left; its negative position has to come back unchanged.
  canvas->AddObject(-10, 5, SolidPicture(8, 8, Color(0, 0, 0)), "", "", 0, Color(0, 0, 0));
  // Repeats the choice that the export makes: a caption or a picture of its own gives an IMG,
  // otherwise a DIV. The link around the first object is expected to add no line and not to shift
  // its picture.
  std::string expected;
  for (auto &o : canvas->CanvasObjects)
    expected += std::string(!o->Caption.empty() || o->HasImage ? "IMG " : "DIV ") +
                std::to_string(o->Left()) + " " + std::to_string(o->Top()) + " " +
                std::to_string(o->Width()) + " " + std::to_string(o->Height()) + "\n";
  // The expected text is never empty, so a script that cannot run fails this test and does not
  // skip it.
  EXPECT_EQ(LaidOut(canvas->GetDesignerHTML("Boxes")), expected);
}

// The checker finds nothing in either page beyond the forms the pages are made of.
TEST_F(CanvasPagesTest, CheckerFindsOnlyThePagesOwnForms) {
  // getenv returns null when HOME is not set, and building a string from null is undefined, hence
  // the check in the next statement.
  const char *home = std::getenv("HOME");
  std::string jar = std::string(home ? home : "") +
                    "/.cache/zentavo-studio/vnu/node_modules/vnu-jar/build/dist/vnu.jar";
  if (!platform::FolderItem(jar).Exists())
    GTEST_SKIP() << "the page checker is not installed (scripts/deps.sh installs it)";
  // Switches on the optional parts (background, grid, chains, link, shadow, styled text), because
  // the checker can only judge markup that the pages contain.
  canvas->SetBackground(SolidPicture(4, 4, Color(1, 2, 3)));
  canvas->SetGridVisible(true);
  canvas->SetShowLinkChains(true);
  canvas->AddObject(100, 50, SolidPicture(60, 40, Color(255, 200, 0)), "Go", "Sans", 12,
                    Color(0, 0, 0));
  auto linked = canvas->SelectedObject();
  linked->Target = 1;
  linked->Link = "https://example.org/?a=1&b=2";
  canvas->AddStyledTextObject(
      Styled({MakeRun("a<b ä\n", true, true, false, "Serif", 12, Color(200, 0, 0)),
              MakeRun("c", false, true)}),
      200, 100, 90, 50);
  canvas->LinkChain(linked, 4, canvas->SelectedObject(), 1, 2, Color(0, 0, 255), true, false);
  canvas->Properties["PageShadow"] = "True";
  ::testing::TempFolder tmp;
  // The ampersand in the title has to arrive escaped, otherwise the checker may report a form that
  // is not in the list below.
  platform::WriteTextFile(tmp.Child("page.html"), canvas->GetDesignerHTML("Check & see"));
  platform::WriteTextFile(tmp.Child("compact.html"),
                          canvas->GetDesignerHTMLCompressed("Check & see"));
  // The checker writes its report to standard error, so "2>&1" is needed to catch it. If java is
  // missing, the shell's message lands in the report and shows up in the failure text.
  std::string report =
      Output("java -jar '" + jar + "' --format text '" + tmp.Child("page.html").NativePath() +
             "' '" + tmp.Child("compact.html").NativePath() + "' 2>&1");
  // Matched as parts of a line, so the wording and the curly quotes must agree with the checker's.
  // A new kind of markup in the pages that it complains about needs an entry here.
  const char *allowed[] = {
      "Almost standards mode doctype.",
      "Trailing slash on void elements",
      "“repeat-xy” is not a “background-repeat” value",
      "The “background” attribute on the “body” element is obsolete.",
      "An “img” element must have an “alt” attribute",
      "The “font” element is obsolete.",
      "Consider adding a “lang” attribute",
  };
  int messages = 0;
  for (const std::string &line : platform::Split(report, "\n")) {
    // Comparing with rfind at position 0 tests for a prefix. Lines without one of the three
    // severities, such as the closing line, are not messages and are passed over.
    if (line.rfind("Error:", 0) != 0 && line.rfind("Warning:", 0) != 0 &&
        line.rfind("Info:", 0) != 0)
      continue;
    ++messages;
    bool known = false;
    for (const char *form : allowed)
      known = known || line.find(form) != std::string::npos;
    // An EXPECT and not an ASSERT, so that one run lists all the unknown messages.
    EXPECT_TRUE(known) << line;
  }
  EXPECT_GT(messages, 0) << report; // the checker ran and read both pages
  // A run that broke off early could hold nothing but known messages, so the checker's closing
  // line is required as well.
  EXPECT_NE(report.find("Document checking completed"), std::string::npos) << report;
}

} // namespace
