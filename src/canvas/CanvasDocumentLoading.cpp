// Reading a canvas document back: settings, objects (each announced as it joins), designer
// properties, then the link chains, which find their objects by name.
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "canvas/CanvasDocumentFormat.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"

namespace {

// The leading number of a text, truncated toward zero (0 for none).
int64_t Whole(const std::string &text) {
  // For example "12.9" gives 12, "-3.7" gives -3 and "abc" gives 0.
  double v = platform::Val(text);
  if (!std::isfinite(v))
    return 0;
  // Casting a double outside the range of int64_t is undefined. The limit sits just below 2^63,
  // about 9.22e18, and larger values become the nearest extreme, which the callers' clamps then
  // bring into range.
  if (v >= 9.2e18)
    return INT64_MAX;
  if (v <= -9.2e18)
    return INT64_MIN;
  return static_cast<int64_t>(std::trunc(v));
}

// What the control can paint and place: a document from outside may hold any number, and one
// past these overflows the arithmetic of painting.
constexpr int64_t kLargestCoordinate = 1000000;
// Text sizes are held to 0 through this value, while the other numbers may be negative and use
// kLargestCoordinate on both sides.
constexpr int64_t kLargestTextSize = 1000;
constexpr double kLargestRatio = 1e6;

// The reading counterpart of Element. pugixml gives "" for an attribute that is absent, so a
// missing one reads as empty text, 0, false, Color(0, 0, 0, 0) or a nil picture, and no caller has
// to test for presence.
class Attributes {
public:
  explicit Attributes(pugi::xml_node node) : node_(node) {}
  std::string Text(const char *name) const { return node_.attribute(name).value(); }
  // The "::" picks the free function; without it the name would find this class's own members. For
  // example "-1e300" becomes INT64_MIN there and -1000000 here.
  int64_t Whole(const char *name) const {
    return std::clamp(::Whole(Text(name)), -kLargestCoordinate, kLargestCoordinate);
  }
  int64_t Whole(const char *name, int64_t low, int64_t high) const {
    return std::clamp(::Whole(Text(name)), low, high);
  }
  // A width-to-height ratio: 0 (none) for what is no ratio.
  double Ratio(const char *name) const {
    // "-2" and "abc" give 0, and so does "1e400", which is infinite as a double; a finite 5e6 is
    // cut to 1e6.
    const double v = platform::Val(Text(name));
    return std::isfinite(v) && v > 0 ? std::min(v, kLargestRatio) : 0;
  }
  bool Flag(const char *name) const { return QRVAdvancedCanvas::strBoolean(Text(name)); }
  platform::Color Colour(const char *name) const {
    return QRVAdvancedCanvas::StringToColor(Text(name));
  }
  QRVAdvancedCanvas::PicturePtr Picture(const char *name) const {
    return QRVAdvancedCanvas::StringToPicture(Text(name));
  }

private:
  pugi::xml_node node_;
};

// Builds one object from an element's attributes without looking at the element's name, so even an
// element with none of them gives a valid object with default values. The order of the setters
// matters: DrawingDisabled before the geometry, the geometry before the locks.
std::shared_ptr<CanvasObject> ReadObject(const Attributes &a) {
  auto o = std::make_shared<CanvasObject>();
  o->Name = a.Text("name");
  // A caption that is not valid Base64 becomes empty instead of failing the load.
  o->Caption = platform::DecodeBase64(a.Text("caption")).value_or("");
  o->Font = a.Text("font");
  o->HasImage = a.Flag("hasimage");
  o->IsDrawable = a.Flag("isdrawable");
  o->PenWidth = a.Whole("penwidth");
  o->PenHeight = a.Whole("penheight");
  o->PenColor = a.Colour("pencolor");
  o->SetTextUnit(a.Whole("textunit"));
  std::string drawing = a.Text("DrawingDisabled");
  // Unlike the other flags, an absent one counts as true. It has to be set before the geometry,
  // which the object ignores while drawing is enabled: with 'false', left='5' still leaves Left()
  // at 0.
  o->DrawingDisabled = drawing.empty() || QRVAdvancedCanvas::strBoolean(drawing);
  o->MaintainAspectRatio = a.Flag("maintainaspectratio");
  o->OriginalRatio = a.Ratio("originalratio");
  o->IsShape = a.Flag("isshape");
  o->Shape = a.Whole("shape");
  std::string rtf = a.Text("styledtext");
  if (!rtf.empty()) {
    auto st = std::make_shared<platform::StyledText>();
    // Runs of paragraph marks are reduced before the text is parsed: "b\par\par\par c" ends up
    // with two line breaks, not three.
    st->SetRTFData(CanvasObject::ReduceDoubledPar(rtf));
    o->SetStyledText(st);
  }
  // The geometry before the lock: a locked object is still placed where the document says.
  o->SetHeight(a.Whole("height"));
  o->SetPic(a.Picture("icon"));
  o->SetLeft(a.Whole("left"));
  o->ObjectSuper = a.Text("objectsuper");
  o->TextColor = a.Colour("textcolor");
  o->TextSize = a.Whole("textsize", 0, kLargestTextSize);
  o->SetTop(a.Whole("top"));
  o->SetWidth(a.Whole("width"));
  // Each lock records its edge; the document's coordinate then replaces it.
  o->SetLockTop(a.Flag("locktop"));
  o->LockTopCoordinate = a.Whole("locktopcoordinate");
  o->SetLockLeft(a.Flag("lockleft"));
  o->LockLeftCoordinate = a.Whole("lockleftcoordinate");
  o->SetLockRight(a.Flag("lockright"));
  o->LockRightCoordinate = a.Whole("lockrightcoordinate");
  o->SetLockBottom(a.Flag("lockbottom"));
  o->LockBottomCoordinate = a.Whole("lockbottomcoordinate");
  o->Link = a.Text("link");
  o->Target = a.Whole("target");
  o->Locked = a.Flag("locked");
  return o;
}

// Walks the tree depth first in document order and takes Property elements at any depth. A later
// one overwrites an earlier one of the same name: a='1' and then a='2' leaves "2". It adds to the
// map, so the caller empties it first.
void CollectProperties(pugi::xml_node node, std::map<std::string, std::string> &into) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    if (std::string_view(child.name()) == "Property")
      into[child.attribute("name").value()] = child.attribute("value").value();
    CollectProperties(child, into);
  }
}

} // namespace

// Only malformed XML is ignored. A file that cannot be read still throws, and so does a
// well-formed document that ReadDocument refuses.
void QRVAdvancedCanvas::LoadDesignerXML(const platform::FolderItem &file) {
  if (file.IsEmpty())
    throw platform::NilObjectException("LoadDesignerXML: no file");
  std::string text = platform::ReadTextFile(file);
  pugi::xml_document document;
  try {
    CanvasDocumentFormat::Parse(text, document);
  } catch (const platform::XmlException &) {
    return; // not a document: the canvas stays as it is
  }
  ReadDocument(document);
}

// Here the caller gets the XmlException. The canvas is unchanged in that case, since parsing fills
// only the local document.
void QRVAdvancedCanvas::LoadDesignerXMLFromString(const std::string &text) {
  pugi::xml_document document;
  CanvasDocumentFormat::Parse(text, document);
  ReadDocument(document);
}

// Works by position, not by element name: the root's first child is the settings, and the next
// "count" siblings are the objects. All checks that can refuse the document come before the first
// change to the canvas.
void QRVAdvancedCanvas::ReadDocument(const pugi::xml_document &document) {
  pugi::xml_node root = document.document_element();
  pugi::xml_node settings = root.first_child();
  if (!settings)
    throw platform::NilObjectException("the canvas document has no settings");
  Attributes s(settings);
  // Checked before anything changes: the document holds the objects it announces.
  int64_t count = ::Whole(s.Text("objectcount"));
  // Counting stops at the announced number, so a huge count costs no more than the siblings
  // present. With two objects and a DesignerProperties element, 3 passes and 4 throws. A zero or
  // negative count passes and reads no object.
  int64_t present = 0;
  for (pugi::xml_node n = settings.next_sibling(); n && present < count; n = n.next_sibling())
    ++present;
  if (present < count)
    throw platform::NilObjectException("the canvas document announces " + std::to_string(count) +
                                       " objects and holds " + std::to_string(present));

  // The chains and the selection went with the objects they name.
  CanvasObjects.clear();
  LinkChains.clear();
  mSelectedObject = nullptr;
  SelectedIndex = 0;

  PicturePtr background = s.Picture("background");
  SetFitBGToCanvas(s.Flag("FitBGToCanvas"));
  SetBackgroundFillColor(s.Colour("backgroundfillcolor"));
  SetBackgroundColor(s.Flag("backgroundcolor"));
  SetGridVisible(s.Flag("gridvisible"));
  SetGridCubeColor(s.Colour("gridcubecolor"));
  SetGridSegmentColor(s.Colour("gridsegmentcolor"));
  SetGridSize(s.Whole("gridsize"));
  SetGridSegmentModularity(s.Whole("gridsegmentmodularity"));
  PicturePtr handleButton = s.Picture("handlebutton");
  SetHandleFillColor(s.Colour("handlefillcolor"));
  PicturePtr handleImage = s.Picture("handleimage");
  SetHandleOutlineColor(s.Colour("handleoutlinecolor"));
  SetHandlesInvisible(s.Flag("handlesinvisible"));
  PicturePtr lockImage = s.Picture("lockimage");
  SetObjectOutlineColor(s.Colour("objectoutlinecolor"));
  SetOutlineInvisible(s.Flag("outlineinvisible"));
  SetResizeColor(s.Colour("resizecolor"));
  SetShowLock(s.Flag("showlock"));
  SetShowLinkChains(s.Flag("showlinkchains"));
  // Kept as text until the objects exist, because the records name them.
  std::string chains = s.Text("linkchains");

  SetBackground(background);
  HandleButton = handleButton;
  SetHandleImage(handleImage);
  LockImage = lockImage;

  pugi::xml_node node = settings.next_sibling();
  // The count above guarantees a sibling for every turn, so node is never empty inside the loop.
  for (int64_t i = 0; i < count; ++i, node = node.next_sibling()) {
    ObjectPtr o = ReadObject(Attributes(node));
    // Joined before it is announced: a handler for the first object already finds CanvasObjects
    // holding one entry.
    CanvasObjects.push_back(o);
    if (ObjectCreated)
      ObjectCreated(o);
  }

  // Emptied even when the document brings no properties, so none survive from the previous
  // document.
  Properties.clear();
  // Only whether an element is found here matters. The collection then walks the whole document,
  // so a Property outside DesignerProperties counts as well.
  pugi::xml_node designer = settings.next_sibling();
  if (designer && std::string_view(designer.name()) != "DesignerProperties")
    designer = designer.next_sibling();
  if (designer)
    CollectProperties(document, Properties);

  // After the objects, which it looks up by name, and before LoadedXML, whose handler can count on
  // the chains being there.
  PropogateLinkChains(chains);
  Redraw();
  if (LoadedXML)
    LoadedXML();
}

// Appends to LinkChains without emptying it; ReadDocument clears the list beforehand.
void QRVAdvancedCanvas::PropogateLinkChains(const std::string &text) {
  std::vector<std::string> records = platform::Split(text, "||");
  // Each record ends in "||", so the piece after the last separator is no record and is skipped.
  // Text without a closing "||" therefore gives no chain. Adding 1 to r, instead of subtracting 1
  // from the size, keeps an empty list from wrapping around.
  for (size_t r = 0; r + 1 < records.size(); ++r) {
    std::vector<std::string> f = platform::Split(records[r], "|");
    // Short records are padded with empty fields so that f[0] to f[7] can be read; the padding
    // gives false, 0 or Color(0, 0, 0, 0). Fields past the eighth are ignored.
    f.resize(std::max<size_t>(f.size(), 8));
    auto object = [&](const std::string &name) -> ObjectPtr {
      // An end needs a name: one without would be written as an empty field, which the record
      // separator "||" swallows.
      if (name.empty())
        return nullptr;
      // The first object with the name is taken, without regard to case, so of two objects called
      // "First" and "first" the earlier one gets the chain.
      int64_t index = IndexByName(name);
      if (index < 0 || index >= ObjectCount())
        return nullptr; // a name the canvas does not hold ends the restoration
      return CanvasObjects[static_cast<size_t>(index)];
    };
    QRVLinkChain c;
    c.Arrow1 = strBoolean(f[0]);
    c.Arrow2 = strBoolean(f[1]);
    c.co1 = object(f[2]);
    // Leaves the whole function, not just this record: chains already appended stay, and later
    // records are not tried even if their names exist.
    if (!c.co1)
      return;
    c.co2 = object(f[3]);
    if (!c.co2)
      return;
    c.LineColor = StringToColor(f[4]);
    c.LineThickness = std::clamp(Whole(f[5]), -kLargestCoordinate, kLargestCoordinate);
    c.LinkPoint1 = std::clamp(Whole(f[6]), -kLargestCoordinate, kLargestCoordinate);
    c.LinkPoint2 = std::clamp(Whole(f[7]), -kLargestCoordinate, kLargestCoordinate);
    LinkChains.push_back(c);
  }
}

// Nil for empty text and for text that is not hexadecimal, such as "abc" with its odd number of
// digits. Valid digits that hold no picture give nil too.
QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::StringToPicture(const std::string &text) {
  if (text.empty())
    return nullptr;
  std::optional<std::string> bytes = platform::DecodeHex(text);
  if (!bytes)
    return nullptr;
  return platform::Picture::FromData(*bytes);
}

platform::Color QRVAdvancedCanvas::StringToColor(const std::string &text) {
  // "&h" and eight digits make exactly ten characters; a text of another length gives Color(0, 0,
  // 0, 0).
  if (text.size() != 10)
    return platform::Color(0, 0, 0, 0);
  if (platform::StartsWithCI(text, "&h")) {
    int v[8];
    for (int i = 0; i < 8; ++i)
      if ((v[i] = platform::HexDigitValue(text[2 + i])) < 0)
        return platform::Color(0, 0, 0, 0);
    // The digits run alpha, red, green, blue, while the constructor takes alpha last. "&h80102030"
    // gives red 0x10, green 0x20, blue 0x30 and alpha 0x80.
    auto pair = [&](int i) { return static_cast<uint8_t>(v[i] * 16 + v[i + 1]); };
    return platform::Color(pair(2), pair(4), pair(6), pair(0));
  }
  return platform::Color::FromHex(text);
}

// Only the word "true", in any case, counts; "1", "yes" and "" are false.
bool QRVAdvancedCanvas::strBoolean(const std::string &text) {
  return platform::EqualsCI(text, "true");
}
