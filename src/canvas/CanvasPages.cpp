// The canvas as an XHTML page: one positioned element per object, either centred in a content
// box set by the designer properties, or in a compact page that also shows the grid and the
// link chains.
#include "canvas/CanvasMarkup.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/StyledText.h"

namespace {

std::string ReplaceFirst(std::string text, std::string_view placeholder, std::string_view value) {
  size_t at = text.find(placeholder);
  if (at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

struct PageSettings {
  std::string width = "800", height = "1000", topMargin = "0", footerMargin = "0",
              colour = "#FFFFFF", headerCode;
};

// The template's head with its placeholders filled. The title and the style values are
// escaped, so that no setting can close the element it stands in; the header code is the
// owner's own markup and stands as it is.
std::string Head(const std::string &title, const PageSettings &s) {
  using CanvasMarkup::Escape;
  std::string p = ReplaceFirst(QRVAdvancedCanvas::PageTemplate(), "#TITLE", Escape(title));
  p = ReplaceFirst(p, "#CONTENTWIDTH", Escape(s.width));
  p = ReplaceFirst(p, "#CONTENTHEIGHT", Escape(s.height));
  p = ReplaceFirst(p, "#HEADERMARGIN", Escape(s.topMargin));
  p = ReplaceFirst(p, "#FOOTERMARGIN", Escape(s.footerMargin));
  p = ReplaceFirst(p, "#DIVCOLOR", Escape(s.colour));
  return ReplaceFirst(p, "#HEADERCODE", s.headerCode);
}

// An object's element: the composed look when it has a caption, its styled text when it has no
// picture of its own, else its own picture.
std::string Fragment(QRVAdvancedCanvas &canvas, CanvasObject &o) {
  if (!o.Caption.empty()) {
    auto image = o.Image();
    return QRVAdvancedCanvas::PictureToHTML(image, o.Top(), o.Left(), o.Width(), o.Height());
  }
  if (!o.HasImage) {
    std::string html = canvas.StyledTextToHTML(o.StyledText());
    return QRVAdvancedCanvas::StringToHTML(html, o.Top(), o.Left(), o.Width(), o.Height());
  }
  auto pic = o.Pic();
  return QRVAdvancedCanvas::PictureToHTML(pic, o.Top(), o.Left(), o.Width(), o.Height());
}

CanvasObject &Need(const QRVAdvancedCanvas::ObjectPtr &o) {
  if (!o)
    throw platform::NilObjectException("an empty entry among the canvas objects");
  return *o;
}

} // namespace

const std::string &QRVAdvancedCanvas::PageTemplate() {
  static const std::string page = [] {
    static const char *const lines[] = {
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
        "<title>#TITLE</title>",
        "<style>",
        "body{",
        "    margin-top: #HEADERMARGINpx;",
        "    margin-bottom: #FOOTERMARGINpx;",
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
        "    background-color: #DIVCOLOR;",
        "    position: relative;",
        "    width: #CONTENTWIDTHpx;",
        "    height: #CONTENTHEIGHTpx;",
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
        "#HEADERCODE",
        "",
        "</head>",
    };
    std::string text;
    for (const char *line : lines)
      text += std::string(text.empty() ? "" : "\r") + line;
    return text;
  }();
  return page;
}

std::string QRVAdvancedCanvas::GetDesignerHTML(const std::string &title) {
  PageSettings s;
  auto read = [&](const char *key, std::string &into) {
    auto it = Properties.find(key);
    if (it != Properties.end())
      into = it->second;
  };
  read("ContentWidth", s.width);
  read("ContentHeight", s.height);
  read("TopMargin", s.topMargin);
  read("FooterHeight", s.footerMargin);
  auto colour = Properties.find("PageBackgroundColor");
  if (colour != Properties.end())
    s.colour = "#" + ReplaceFirst(colour->second, "&h00", "");
  if (!Properties.count("HeaderCode"))
    Properties["HeaderCode"] = "";
  s.headerCode = Properties["HeaderCode"];

  std::string page = Head(title, s) + "\n";
  page += "\n<body ";
  page += mFitBGToCanvas
              ? " style='background-repeat: no-repeat; background-size:cover;' background='"
              : " style='background-repeat: repeat-xy;' background='";
  page += CanvasMarkup::Escape(PictureToHTMLDataURI(mBackground)) + "'>";

  std::string shadow;
  auto pageShadow = Properties.find("PageShadow");
  if (pageShadow != Properties.end() && platform::EqualsCI(pageShadow->second, "True")) {
    auto size = Properties.find("ShadowSize");
    std::string z = CanvasMarkup::Escape(size != Properties.end() ? size->second : "8");
    shadow = "box-shadow: " + z + "px " + z + "px 10px #888888;";
  }
  page += "\n<DIV class='container'><DIV class='content' style='" + shadow + "'>\n";

  for (const ObjectPtr &object : CanvasObjects) {
    CanvasObject &o = Need(object);
    std::string f = Fragment(*this, o);
    if (o.Target != 0) {
      // Only addresses that open a page or a mail become links; a script address gets none.
      if (CanvasMarkup::SafeLinkTarget(o.Link))
        f = "<a href=\"" + CanvasMarkup::Escape(o.Link) + "\">" + f + "</a>";
    }
    page += "\n" + f;
  }
  page += "\n</DIV></DIV>\n</body>\n</html>";
  return page;
}

std::string QRVAdvancedCanvas::GetDesignerHTMLCompressed(const std::string &title) {
  // Every placeholder is filled (with the defaults of the centred page), so that none shows as
  // text in the page's head.
  std::string page = Head(title, PageSettings{});
  page += mFitBGToCanvas
              ? "<body style='background-repeat: no-repeat; background-size:cover;' background='"
              : "<body style='background-repeat: no-repeat;' background='";
  page += CanvasMarkup::Escape(PictureToHTMLDataURI(mBackground)) + "'>";
  if (mGridVisible) {
    PicturePtr grid = GridLayer();
    page += PictureToHTML(grid, 0, 0, Width(), Height());
  }
  if (mShowLinkChains) {
    PicturePtr chains = LinkChainLayer();
    page += PictureToHTML(chains, 0, 0, Width(), Height());
  }
  for (const ObjectPtr &object : CanvasObjects)
    page += Fragment(*this, Need(object));
  return page + "</body></html>";
}
