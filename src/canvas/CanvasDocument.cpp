// The canvas document: the canvas's settings, its objects in paint order, its link chains folded
// into one attribute and its designer properties, as one "QRVAdvanced" XML document.
#include <charconv>
#include <pugixml.hpp>
#include <sstream>

#include "canvas/CanvasDocumentFormat.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FolderItem.h"

namespace {

// The spelling differs from attribute to attribute and belongs to the document's text: gridvisible
// is written "True", showlock "true". strBoolean compares without regard to case, so the reader
// takes either.
const char *Capital(bool v) {
  return v ? "True" : "False";
}

const char *Lower(bool v) {
  return v ? "true" : "false";
}

// to_chars writes no terminating zero, so r.ptr is what ends the string. It also ignores the
// locale: 1.5 is "1.5" everywhere, never "1,5".
std::string Fraction(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back the same
  return std::string(buf, r.ptr);
}

// Appends attributes to one node. Attributes appear in the document in the order of the Set calls,
// and setting a name twice adds a second attribute instead of replacing the first. Each Set
// returns the element so that the calls can be chained.
class Element {
public:
  explicit Element(pugi::xml_node node) : node_(node) {}
  Element &Set(const char *name, const std::string &value) {
    node_.append_attribute(name).set_value(value.c_str());
    return *this;
  }
  Element &Set(const char *name, const char *value) {
    node_.append_attribute(name).set_value(value);
    return *this;
  }
  Element &Set(const char *name, int64_t value) { return Set(name, std::to_string(value)); }
  // Written in the ten-character form that StringToColor reads, for example "&h00FF0000" for
  // opaque red.
  Element &Set(const char *name, platform::Color value) {
    return Set(name, QRVAdvancedCanvas::ColorToTextString(value));
  }

private:
  // A handle into the document's tree, not a copy: the document must outlive the element, and
  // copies of an element write to the same node.
  pugi::xml_node node_;
};

// One chain as eight fields parted by "|" and closed by "||", for example
// "True|False|first|second|&h00FF0000|2|3|9||": arrows, object names, colour, thickness, link
// points. The ends are stored by name, so PropogateLinkChains can bind them only once the objects
// exist.
std::string ChainRecord(const QRVLinkChain &c) {
  if (!c.co1 || !c.co2)
    throw platform::NilObjectException("a link chain without its object");
  // The first piece is made a std::string because two plain character pointers cannot be joined
  // with +.
  return std::string(Capital(c.Arrow1)) + "|" + Capital(c.Arrow2) + "|" + c.co1->Name + "|" +
         c.co2->Name + "|" + QRVAdvancedCanvas::ColorToTextString(c.LineColor) + "|" +
         std::to_string(c.LineThickness) + "|" + std::to_string(c.LinkPoint1) + "|" +
         std::to_string(c.LinkPoint2) + "||";
}

// Writes 34 attributes, or 35 when the object has a DisableMenus property. Their order is part of
// the text, and the tests check it by position.
void WriteObject(Element e, CanvasObject &o) {
  using C = QRVAdvancedCanvas;
  // The caption travels as Base64, which leaves nothing in it for XML to escape; Link and the
  // other texts go in as they are and are escaped when the document is saved.
  e.Set("name", o.Name)
      .Set("caption", platform::EncodeBase64(o.Caption))
      .Set("font", o.Font)
      .Set("hasimage", Lower(o.HasImage))
      .Set("isdrawable", Lower(o.IsDrawable))
      .Set("penwidth", o.PenWidth)
      .Set("penheight", o.PenHeight)
      .Set("pencolor", o.PenColor)
      .Set("textunit", o.TextUnit())
      .Set("originalratio", Fraction(o.OriginalRatio))
      .Set("maintainaspectratio", Lower(o.MaintainAspectRatio))
      .Set("DrawingDisabled", Lower(o.DrawingDisabled))
      .Set("isshape", Lower(o.IsShape))
      .Set("shape", o.Shape)
      .Set("height", o.Height())
      .Set("icon", C::PictureToString(o.Pic()))
      .Set("left", o.Left())
      .Set("locktop", Capital(o.LockTop()))
      .Set("locktopcoordinate", o.LockTopCoordinate)
      .Set("lockleft", Capital(o.LockLeft()))
      .Set("lockleftcoordinate", o.LockLeftCoordinate)
      .Set("lockright", Capital(o.LockRight()))
      .Set("lockrightcoordinate", o.LockRightCoordinate)
      .Set("lockbottom", Capital(o.LockBottom()))
      .Set("lockbottomcoordinate", o.LockBottomCoordinate)
      .Set("link", o.Link)
      .Set("target", o.Target);
  // Left out altogether when the object has no such property, which keeps "not set" apart from an
  // empty value.
  auto menus = o.Properties.find("DisableMenus");
  if (menus != o.Properties.end())
    e.Set("disablemenus", menus->second);
  e.Set("locked", Lower(o.Locked));
  // The RTF is fetched before Set runs, so an exception leaves no half-made attribute behind.
  // ReadObject takes the missing attribute as empty text and sets no styled text.
  try {
    e.Set("styledtext", o.StyledText()->RTFData());
  } catch (const platform::OutOfBoundsException &) {
    // No RTF to be had: the attribute is left out.
  }
  e.Set("objectsuper", o.ObjectSuper)
      .Set("textcolor", o.TextColor)
      .Set("textsize", o.TextSize)
      .Set("top", o.Top())
      .Set("width", o.Width());
}

} // namespace

namespace CanvasDocumentFormat {

// GetDesignerXML and SaveDesignerXML both write through here, so a saved file and the string have
// the same layout. Line ends inside attribute values come out as references such as "&#10;".
std::string Text(const pugi::xml_document &document) {
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void Parse(const std::string &text, pugi::xml_document &document) {
  // No entity of a DTD is expanded and none is loaded; only the XML escapes are read.
  pugi::xml_parse_result r = document.load_buffer(
      text.data(), text.size(), pugi::parse_minimal | pugi::parse_escapes, pugi::encoding_utf8);
  // pugixml may leave a partly filled tree after an error, so callers parse into a document of
  // their own and drop it when this throws.
  if (!r)
    throw platform::XmlException(std::string("the canvas document is no well-formed XML: ") +
                                 r.description() + " at byte " + std::to_string(r.offset));
}

} // namespace CanvasDocumentFormat

// PNG bytes as hexadecimal digits. A nil picture, or one that has no data to give, becomes "",
// which StringToPicture turns back into nil.
std::string QRVAdvancedCanvas::PictureToString(const PicturePtr &picture) {
  if (!picture)
    return "";
  try {
    return platform::EncodeHex(picture->ToData(platform::Picture::Formats::PNG));
  } catch (const platform::NilObjectException &) {
    return "";
  }
}

std::string QRVAdvancedCanvas::ColorToTextString(platform::Color color) {
  return color.ToHex();
}

// The order of the elements matters, because ReadDocument goes by position: settings first, the
// objects directly after them, the designer properties last. Everything is built in a local
// document, so an exception yields no partial text.
std::string QRVAdvancedCanvas::GetDesignerXML() {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("QRVAdvanced");
  Element main(root.append_child("MainProperties"));
  main.Set("background", PictureToString(mBackground))
      .Set("FitBGToCanvas", Capital(mFitBGToCanvas))
      .Set("backgroundcolor", Capital(mBackgroundColor))
      .Set("backgroundfillcolor", mBackgroundFillColor)
      .Set("handlebutton", PictureToString(HandleButton))
      .Set("handlefillcolor", mHandleFillColor)
      .Set("handleimage", PictureToString(mHandleImage))
      .Set("handleoutlinecolor", mHandleOutlineColor)
      .Set("handlesinvisible", Lower(mHandlesInvisible))
      .Set("lockimage", PictureToString(LockImage))
      .Set("objectoutlinecolor", mObjectOutlineColor)
      .Set("outlineinvisible", Lower(mOutlineInvisible))
      .Set("resizecolor", mResizeColor)
      .Set("showlock", Lower(mShowLock))
      .Set("version", "1.5");
  // Each record brings its own closing "||", so plain joining is enough and no chains give "".
  std::string chains;
  for (const QRVLinkChain &c : LinkChains)
    chains += ChainRecord(c);
  // objectcount has to match the number of CanvasObject elements written below, since the reader
  // takes exactly that many siblings as objects.
  main.Set("gridvisible", Capital(mGridVisible))
      .Set("gridsize", mGridSize)
      .Set("gridsegmentmodularity", mGridSegmentModularity)
      .Set("gridcubecolor", mGridCubeColor)
      .Set("gridsegmentcolor", mGridSegmentColor)
      .Set("showlinkchains", Capital(mShowLinkChains))
      .Set("linkchains", chains)
      .Set("objectcount", ObjectCount());
  for (const ObjectPtr &o : CanvasObjects) {
    // An empty entry cannot be skipped: the count is already written and would then be one too
    // high.
    if (!o)
      throw platform::NilObjectException("an empty entry among the canvas objects");
    WriteObject(Element(root.append_child("CanvasObject")), *o);
  }
  // Written even when there are no properties.
  pugi::xml_node designer = root.append_child("DesignerProperties");
  for (const auto &[name, value] : Properties)
    Element(designer.append_child("Property")).Set("name", name).Set("value", value);
  return CanvasDocumentFormat::Text(document);
}

// The text is parsed again before the file is touched: a document that could not be read back
// throws XmlException here and the file on disk keeps its old content.
void QRVAdvancedCanvas::SaveDesignerXML(const platform::FolderItem &file) {
  std::string text = GetDesignerXML();
  pugi::xml_document document;
  CanvasDocumentFormat::Parse(text, document);
  if (file.IsEmpty())
    throw platform::NilObjectException("SaveDesignerXML: no file");
  platform::WriteFileAtomically(file, CanvasDocumentFormat::Text(document));
}
