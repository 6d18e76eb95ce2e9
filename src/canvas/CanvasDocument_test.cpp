// The canvas document: what it holds, how it reads back, and what a broken one leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "canvas/CanvasTestSupport.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::Color;
using platform::testing::SolidPicture;

namespace {

// Parses with the same pugixml flags as the canvas reader. The nodes it hands out point into doc,
// so they are valid only while this object lives; the tests keep it in a local variable.
struct Parsed {
  explicit Parsed(const std::string &xml) {
    ok = static_cast<bool>(doc.load_string(xml.c_str(), pugi::parse_minimal | pugi::parse_escapes));
  }
  pugi::xml_node Root() const { return doc.document_element(); }
  // The settings element is recognised by its place as the first child, just as ReadDocument does
  // it.
  pugi::xml_node Main() const { return Root().first_child(); }
  // Index 0 is the settings element, so the first canvas object is at index 1.
  std::vector<pugi::xml_node> Children() const {
    std::vector<pugi::xml_node> out;
    for (auto n : Root().children())
      out.push_back(n);
    return out;
  }
  pugi::xml_document doc;
  bool ok = false;
};

// Keeps the document's order, so comparing the result checks the sequence of the attributes as
// well as their presence.
std::vector<std::string> AttributeNames(pugi::xml_node n) {
  std::vector<std::string> names;
  for (auto a : n.attributes())
    names.push_back(a.name());
  return names;
}

// A canvas document of one settings element and the given object elements, for the reader.
std::string Document(const std::string &settings, const std::vector<std::string> &objects,
                     const std::string &tail = "<DesignerProperties/>") {
  // The arguments are raw attribute text and are not escaped here: a value with "&" has to be
  // passed as "&amp;".
  std::string xml = "<QRVAdvanced><MainProperties " + settings + "/>";
  for (const auto &o : objects)
    xml += "<CanvasObject " + o + "/>";
  return xml + tail + "</QRVAdvanced>";
}

// Adds the LoadedXML event to the canvas's log, so that the tests can see the order in which a
// load announces things and that a refused load announces nothing.
class CanvasDocumentTest : public CanvasTest {
protected:
  // Events of the load only: the objects joining and the end.
  std::vector<std::string> LoadEvents() {
    // Take also empties the log, so each call reports only what happened since the previous one.
    std::vector<std::string> out;
    for (const auto &e : canvas->Take())
      if (e.rfind("ObjectCreated", 0) == 0 || e == "LoadedXML")
        out.push_back(e);
    return out;
  }
  void SetUp() override {
    // The base class has to run first, since the next line uses its canvas.
    CanvasTest::SetUp();
    canvas->LoadedXML = [this] { canvas->Log("LoadedXML"); };
  }
};

TEST_F(CanvasDocumentTest, EmptyCanvasGivesSettingsAndEmptyDesignerProperties) {
  std::string xml = canvas->GetDesignerXML();
  Parsed p(xml);
  ASSERT_TRUE(p.ok) << xml;
  EXPECT_STREQ(p.Root().name(), "QRVAdvanced");
  auto children = p.Children();
  // The designer properties element is there even without a property in it.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_STREQ(children[0].name(), "MainProperties");
  EXPECT_STREQ(children[1].name(), "DesignerProperties");
  EXPECT_FALSE(children[1].first_child());
  // All 23 settings in their exact order; an attribute added to or moved within GetDesignerXML has
  // to be changed here too.
  EXPECT_EQ(AttributeNames(children[0]),
            (std::vector<std::string>{
                "background",          "FitBGToCanvas",      "backgroundcolor",
                "backgroundfillcolor", "handlebutton",       "handlefillcolor",
                "handleimage",         "handleoutlinecolor", "handlesinvisible",
                "lockimage",           "objectoutlinecolor", "outlineinvisible",
                "resizecolor",         "showlock",           "version",
                "gridvisible",         "gridsize",           "gridsegmentmodularity",
                "gridcubecolor",       "gridsegmentcolor",   "showlinkchains",
                "linkchains",          "objectcount"}));
  auto m = children[0];
  EXPECT_STREQ(m.attribute("linkchains").value(), "");
  EXPECT_STREQ(m.attribute("objectcount").value(), "0");
  EXPECT_STREQ(m.attribute("version").value(), "1.5");
  EXPECT_STREQ(m.attribute("background").value(), "");
  EXPECT_STREQ(m.attribute("handlefillcolor").value(), "&h008AC5C2");
  EXPECT_STREQ(m.attribute("gridsize").value(), "10");

  ::testing::TempFolder tmp;
  canvas->SaveDesignerXML(tmp.Child("empty.xml"));
  // A second parser, independent of pugixml, has to accept the saved file. The test needs xmllint
  // on the machine, and the quotes allow for spaces in the path.
  std::string cmd = "xmllint --noout '" + tmp.Child("empty.xml").NativePath() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(CanvasDocumentTest, BooleanWordsPlaceholderPictureAndChainRecords) {
  // Both values are tried because the spelling belongs to each attribute: three of these four are
  // capitalised and showlock is not.
  for (bool on : {true, false}) {
    canvas->SetFitBGToCanvas(on);
    canvas->SetGridVisible(on);
    canvas->SetShowLinkChains(on);
    canvas->SetShowLock(on);
    Parsed p(canvas->GetDesignerXML());
    auto m = p.Main();
    const char *capital = on ? "True" : "False", *lower = on ? "true" : "false";
    EXPECT_STREQ(m.attribute("FitBGToCanvas").value(), capital);
    EXPECT_STREQ(m.attribute("gridvisible").value(), capital);
    EXPECT_STREQ(m.attribute("showlinkchains").value(), capital);
    EXPECT_STREQ(m.attribute("showlock").value(), lower);
  }

  // Put into the list directly and given no size or picture, so the checks below see the defaults:
  // 24 by 24 and a red placeholder as its icon.
  auto bare = std::make_shared<CanvasObject>();
  bare->Name = "first";
  canvas->CanvasObjects.push_back(bare);
  auto second = Add("second", 50, 60, 10, 10);
  // Only the second object gets the property, so the two elements show the document with and
  // without the optional attribute.
  second->Properties["DisableMenus"] = "True";
  // The same chain twice, which has to give two records: duplicates are not merged. The call gives
  // the points 3 and 9 before the thickness 2, while the record puts the thickness first: "2|3|9".
  canvas->LinkChain(bare, 3, second, 9, 2, Color(255, 0, 0), true, false);
  canvas->LinkChain(bare, 3, second, 9, 2, Color(255, 0, 0), true, false);
  Parsed p(canvas->GetDesignerXML());
  EXPECT_STREQ(
      p.Main().attribute("linkchains").value(),
      "True|False|first|second|&h00FF0000|2|3|9||True|False|first|second|&h00FF0000|2|3|9||");
  EXPECT_STREQ(p.Main().attribute("objectcount").value(), "2");
  auto o = p.Children()[1];
  EXPECT_STREQ(o.attribute("width").value(), "24");
  EXPECT_STREQ(o.attribute("height").value(), "24");
  // Decoded through the reader's own function, so this also checks that the hexadecimal text holds
  // a real picture.
  auto icon = QRVAdvancedCanvas::StringToPicture(o.attribute("icon").value());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 24);
  EXPECT_EQ(icon->Height(), 24);
  EXPECT_EQ(icon->PixelAt(0, 0), Color(255, 0, 0));
  EXPECT_EQ(icon->PixelAt(23, 23), Color(255, 0, 0));
  // 34 attributes without disablemenus, 35 with it. The positions below pin it between target and
  // locked.
  EXPECT_EQ(AttributeNames(o).size(), 34u);
  auto names = AttributeNames(p.Children()[2]);
  ASSERT_EQ(names.size(), 35u);
  EXPECT_EQ(names[26], "target");
  EXPECT_EQ(names[27], "disablemenus");
  EXPECT_EQ(names[28], "locked");
  EXPECT_STREQ(p.Children()[2].attribute("disablemenus").value(), "True");

  // A chain that lost an end gives no document at all.
  canvas->LinkChains[1].co2 = nullptr;
  // ChainRecord throws while the settings are being written, so the caller gets an exception and
  // no partial text.
  EXPECT_THROW(canvas->GetDesignerXML(), platform::NilObjectException);
}

// A canvas with every kind of value the document holds.
void Furnish(QRVAdvancedCanvas &c) {
  c.SetBackground(SolidPicture(30, 20, Color(0, 128, 255)));
  c.SetHandleImage(SolidPicture(6, 6, Color(10, 20, 30)));
  c.LockImage = SolidPicture(8, 8, Color(200, 0, 0));
  c.SetGridVisible(true);
  c.SetGridSize(12);
  c.SetGridCubeColor(Color(1, 2, 3, 4));
  c.SetShowLinkChains(true);
  c.AddObject(10, 20, SolidPicture(40, 30, Color(0, 255, 0)), "Ä€", "Serif", 14, Color(5, 6, 7));
  // AddObject leaves the new object selected, which is how the test gets hold of it.
  auto a = c.SelectedObject();
  a->Name = "alpha";
  a->SetLockLeft(true);
  // Top 20 plus height 30 puts the bottom edge at 50, the coordinate checked after the reload.
  a->SetLockBottom(true);
  a->Locked = true;
  // The "&" has to be escaped in the attribute and come back as a single character.
  a->Link = "https://example.org/?a=1&b=2";
  a->Target = 1;
  c.AddObject(100, 50, SolidPicture(20, 20, Color(0, 0, 255)), "", "", 0, Color(0, 0, 0));
  auto b = c.SelectedObject();
  b->Name = "beta";
  // Quotes, angle brackets, a line end and a tab: characters that an attribute would lose or alter
  // if they were written raw.
  b->ObjectSuper = "owner's \"data\" <x>\r\n\tend";
  auto st = std::make_shared<platform::StyledText>();
  // The line end of two characters comes back from the RTF as a single "\n".
  st->SetText("one\r\ntwo\tthree");
  st->SetBold(0, 3, true);
  st->SetTextColor(5, 3, Color(255, 0, 0));
  c.AddStyledTextObject(st, 150, 120, 100, 40);
  auto t = c.SelectedObject();
  t->Name = "text";
  // The colour carries an alpha of 10, so the round trip covers all four parts of a colour.
  c.LinkChain(a, 4, b, 1, 3, Color(0, 0, 255, 10), true, true);
  c.LinkChain(b, 16, t, 5, 1, Color(9, 9, 9), false, true);
  c.Properties["ContentWidth"] = "640";
  c.Properties["PageShadow"] = "true";
}

// Equality of the whole text is the main check; the single values after it show that the content
// is right and not merely written the same way twice.
TEST_F(CanvasDocumentTest, RoundTripGivesTheSameDocumentAndAnnouncesEachObject) {
  Furnish(*canvas);
  std::string first = canvas->GetDesignerXML();
  EXPECT_NE(first.find("&#10;"), std::string::npos) << "line ends kept as references";

  RecordingCanvas other;
  other.SetBounds(0, 0, 300, 200);
  std::vector<std::string> events;
  // Records the size of the list at the moment of the event: "alpha 1" proves that the object has
  // joined before it is announced.
  other.ObjectCreated = [&](const QRVAdvancedCanvas::ObjectPtr &o) {
    events.push_back("ObjectCreated " + o->Name + " " + std::to_string(other.CanvasObjects.size()));
  };
  // The number of chains at this moment shows that they are restored before LoadedXML.
  other.LoadedXML = [&] {
    events.push_back("LoadedXML " + std::to_string(other.LinkChains.size()));
  };
  other.LoadDesignerXMLFromString(first);
  EXPECT_EQ(events, (std::vector<std::string>{"ObjectCreated alpha 1", "ObjectCreated beta 2",
                                              "ObjectCreated text 3", "LoadedXML 2"}));
  // Compares names, numbers, pictures, RTF and chains at once, since all of them are part of this
  // text.
  EXPECT_EQ(other.GetDesignerXML(), first);

  ASSERT_EQ(other.ObjectCount(), 3);
  auto a = other.CanvasObjects[0];
  EXPECT_EQ(a->Caption, "Ä€");
  EXPECT_TRUE(a->Locked);
  EXPECT_EQ(a->Left(), 10);
  EXPECT_EQ(a->LockBottomCoordinate, 50);
  EXPECT_EQ(other.CanvasObjects[1]->ObjectSuper, "owner's \"data\" <x>\r\n\tend");
  EXPECT_EQ(other.CanvasObjects[2]->StyledText()->Text(), "one\ntwo\tthree");
  // The same pointer, not just an equal name: the chain has to be bound to the object that is in
  // the list.
  EXPECT_EQ(other.LinkChains[0].co1, a);
  EXPECT_EQ(other.LinkChains[0].LineColor, Color(0, 0, 255, 10));
  EXPECT_EQ(other.Properties.at("ContentWidth"), "640");
  EXPECT_EQ(other.GridCubeColor(), Color(1, 2, 3, 4));
  ASSERT_TRUE(other.HandleImage());
  EXPECT_EQ(other.HandleImage()->PixelAt(2, 2), Color(10, 20, 30));
  Parsed p(other.GetDesignerXML());
  // Furnish sets only the handle image, yet the document carries the same picture under both
  // names.
  EXPECT_STREQ(p.Main().attribute("handlebutton").value(),
               p.Main().attribute("handleimage").value());

  // The same through a file.
  ::testing::TempFolder tmp;
  canvas->SaveDesignerXML(tmp.Child("c.xml"));
  RecordingCanvas third;
  third.SetBounds(0, 0, 300, 200);
  // The file is parsed and written once more while saving, and the content still has to match the
  // string exactly.
  third.LoadDesignerXML(tmp.Child("c.xml"));
  EXPECT_EQ(third.GetDesignerXML(), first);
}

TEST_F(CanvasDocumentTest, ParagraphMarksSurviveEveryRead) {
  // Holds the two cases that matter: "\par" directly before "\pard", which contains the same
  // letters, and three marks in a row.
  std::string rtf = "{\\rtf1\\ansi a\\par\\pard b\\par\\par\\par c}";
  std::string xml = Document("objectcount='1'", {"name='t' styledtext='" + rtf + "'"});
  canvas->LoadDesignerXMLFromString(xml);
  ASSERT_EQ(canvas->ObjectCount(), 1);
  // "\par\pard" keeps its break; three marks in a row become two.
  EXPECT_EQ(canvas->CanvasObjects[0]->StyledText()->Text(), "a\nb\n\nc");
  std::string saved = canvas->GetDesignerXML();
  // The second canvas reads text the first one wrote. Marks are reduced on every read, so a break
  // lost each time would show here.
  RecordingCanvas again;
  again.LoadDesignerXMLFromString(saved);
  EXPECT_EQ(again.CanvasObjects[0]->StyledText()->Text(), "a\nb\n\nc");
}

TEST_F(CanvasDocumentTest, ObjectCountAgainstTheElementsPresent) {
  std::vector<std::string> two = {"name='a' left='1'", "name='b' left='2'"};
  // One above: the designer properties element is read as an empty object.
  canvas->LoadDesignerXMLFromString(Document("objectcount='3'", two));
  ASSERT_EQ(canvas->ObjectCount(), 3);
  auto extra = canvas->CanvasObjects[2];
  // The element taken as the third object has no attributes, so it shows what ReadObject gives for
  // absent ones: an empty name, position 0 and drawing disabled.
  EXPECT_EQ(extra->Name, "");
  EXPECT_TRUE(extra->DrawingDisabled);
  EXPECT_EQ(extra->Left(), 0);
  // The log writes "?" for an object without a name.
  EXPECT_EQ(LoadEvents(),
            (Events{"ObjectCreated a", "ObjectCreated b", "ObjectCreated ?", "LoadedXML"}));

  // Two above: refused before anything changes.
  std::string before = canvas->GetDesignerXML();
  EXPECT_THROW(canvas->LoadDesignerXMLFromString(Document("objectcount='4'", two)),
               platform::NilObjectException);
  // The same text as before the call shows that the count is checked before the old objects are
  // cleared.
  EXPECT_EQ(canvas->GetDesignerXML(), before);
  EXPECT_EQ(LoadEvents(), Events{});

  // Absent, 0 or negative: no object, the designer properties still read.
  for (const char *count : {"", "objectcount='0'", "objectcount='-2'"}) {
    // Two objects are present each time, yet none is read: the count decides, not the elements.
    canvas->LoadDesignerXMLFromString(Document(
        count, two, "<DesignerProperties><Property name='k' value='v'/></DesignerProperties>"));
    EXPECT_EQ(canvas->ObjectCount(), 0) << count;
    EXPECT_EQ(canvas->Properties, (std::map<std::string, std::string>{{"k", "v"}}));
  }
  // A root without a child has no settings element to read.
  EXPECT_THROW(canvas->LoadDesignerXMLFromString("<QRVAdvanced/>"), platform::NilObjectException);
}

TEST_F(CanvasDocumentTest, AttributeValuesAsTheReaderTakesThem) {
  // One object for each rule: no DrawingDisabled, DrawingDisabled off, a locked object, and texts
  // that are odd as numbers, flags or colours.
  canvas->LoadDesignerXMLFromString(
      Document("objectcount='4' gridsize='12.9' gridsegmentmodularity='-3.7'",
               {"name='absent' left='5' top='6' width='70' height='80'",
                "name='off' DrawingDisabled='false' left='5' top='6' width='70' height='80'",
                "name='locked' locked='true' left='40' locktop='True' locktopcoordinate='25'",
                "name='numbers' penwidth='12.9' penheight='-3.7' textsize='abc' hasimage='TRUE' "
                "isdrawable='yes' pencolor='&amp;H00ff0000' caption='" +
                    platform::EncodeBase64("Grüße") + "'"}));
  // Truncated toward zero, so 12.9 gives 12 and -3.7 gives -3, not -4.
  EXPECT_EQ(canvas->GridSize(), 12);
  EXPECT_EQ(canvas->GridSegmentModularity(), -3);
  auto &o = canvas->CanvasObjects;
  EXPECT_TRUE(o[0]->DrawingDisabled);
  EXPECT_EQ(o[0]->Left(), 5);
  EXPECT_EQ(o[0]->Top(), 6);
  EXPECT_EQ(o[0]->Width(), 70);
  EXPECT_FALSE(o[1]->DrawingDisabled);
  EXPECT_EQ(o[1]->Left(), 0) << "geometry ignored while drawing is enabled";
  // The default width of 24 stays, although the element says 70.
  EXPECT_EQ(o[1]->Width(), 24);
  EXPECT_TRUE(o[2]->Locked);
  // Locked is set after the geometry, so the lock does not keep the object from its place.
  EXPECT_EQ(o[2]->Left(), 40);
  EXPECT_TRUE(o[2]->LockTop());
  // The element has no top, so the lock itself would record an edge at 0; the 25 is the document's
  // own coordinate, set afterwards.
  EXPECT_EQ(o[2]->LockTopCoordinate, 25);
  EXPECT_EQ(o[3]->PenWidth, 12);
  EXPECT_EQ(o[3]->PenHeight, -3);
  // "abc" holds no leading number and reads as 0.
  EXPECT_EQ(o[3]->TextSize, 0);
  EXPECT_TRUE(o[3]->HasImage);
  // Only "true" counts, so "yes" is false while "TRUE" above is accepted.
  EXPECT_FALSE(o[3]->IsDrawable);
  // The "&amp;" in the element is unescaped to "&" before the colour is read, and the capital H is
  // accepted.
  EXPECT_EQ(o[3]->PenColor, Color(255, 0, 0));
  EXPECT_EQ(o[3]->Caption, "Grüße");
}

// Numbers past what the control can paint are brought into its ranges, and come back as read.
TEST_F(CanvasDocumentTest, NumbersAreClampedToWhatTheControlCanUse) {
  canvas->LoadDesignerXMLFromString(
      Document("objectcount='2' gridsize='1e300'",
               {"name='huge' DrawingDisabled='true' textsize='100000000000' originalratio='1e400' "
                "left='-1e300' top='99999999999999999999' width='1e18' height='5' penwidth='1e40' "
                "caption='" +
                    platform::EncodeBase64("x") + "'",
                "name='odd' textsize='-7' originalratio='-2' maintainaspectratio='true'"}));
  auto &o = canvas->CanvasObjects;
  ASSERT_EQ(o.size(), 2u);
  // 1e300 does not fit a 64-bit integer: it is first cut to INT64_MAX and then to the largest
  // coordinate, 1000000.
  EXPECT_EQ(canvas->GridSize(), 1000000);
  EXPECT_EQ(o[0]->TextSize, 1000);
  // 1e400 is infinite as a double, which counts as no ratio, so it gives 0 and not the largest
  // ratio.
  EXPECT_EQ(o[0]->OriginalRatio, 0);
  EXPECT_EQ(o[0]->Left(), -1000000);
  EXPECT_EQ(o[0]->Top(), 1000000);
  EXPECT_EQ(o[0]->Width(), 1000000);
  EXPECT_EQ(o[0]->PenWidth, 1000000);
  // Sizes have a lower limit of 0, so -7 is raised to it, while coordinates may be negative.
  EXPECT_EQ(o[1]->TextSize, 0);
  EXPECT_EQ(o[1]->OriginalRatio, 0);
  // Painted (the sanitizers' build sees any overflow) and written back as read.
  EXPECT_TRUE(Paint());
  const std::string saved = canvas->GetDesignerXML();
  // An infinite ratio would be written as the word "inf".
  EXPECT_EQ(saved.find("inf"), std::string::npos);
  RecordingCanvas again;
  again.LoadDesignerXMLFromString(saved);
  // Clamping a value that is already in range changes nothing, so a second pass has to give the
  // same text.
  EXPECT_EQ(again.GetDesignerXML(), saved);
}

TEST_F(CanvasDocumentTest, StyledTextKeepsItsAlignmentAndFontAcrossSaveAndReopen) {
  canvas->LoadDesignerXMLFromString(Document("objectcount='1'", {"name='t'"}));
  auto st = std::make_shared<platform::StyledText>();
  // The "\n" makes two paragraphs, and only the second, index 1, is centred: an alignment applied
  // to the whole text would not pass for a correct one.
  platform::StyleRun run("first\ncentred");
  // Accented letters, so the font name also has to survive the RTF's own way of writing characters
  // outside ASCII.
  run.Font = "M\u00e9di\u00e9val";
  run.Size = 14;
  st->AppendStyleRun(run);
  st->SetParagraphAlignment(1, platform::Paragraph::Center);
  canvas->CanvasObjects[0]->SetStyledText(st);
  RecordingCanvas again;
  again.LoadDesignerXMLFromString(canvas->GetDesignerXML());
  auto back = again.CanvasObjects.at(0)->StyledText();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), "first\ncentred");
  ASSERT_EQ(back->ParagraphCount(), 2u);
  EXPECT_EQ(back->Paragraph(1)->Alignment, platform::Paragraph::Center);
  EXPECT_EQ(back->StyleRun(0)->Font, "M\u00e9di\u00e9val");
}

TEST_F(CanvasDocumentTest, ReloadingKeepsOneSetOfChainsAndNoSelection) {
  Furnish(*canvas);
  std::string xml = canvas->GetDesignerXML();
  // There has to be a selection before the reload, or its absence afterwards would prove nothing.
  ASSERT_TRUE(canvas->SelectedObject());
  canvas->LoadDesignerXMLFromString(xml);
  canvas->SelectObject(1);
  canvas->LoadDesignerXMLFromString(xml);
  // Two and not four or six: restoring chains only appends, so the old ones must have been cleared
  // by each load.
  EXPECT_EQ(canvas->LinkChains.size(), 2u);
  EXPECT_EQ(canvas->SelectedObject(), nullptr);
  // The reloaded objects are new ones and none of them may carry the mark of the earlier
  // selection.
  for (auto &o : canvas->CanvasObjects)
    EXPECT_FALSE(o->Selected);
  EXPECT_EQ(canvas->GetDesignerXML(), xml);
}

TEST_F(CanvasDocumentTest, DesignerPropertiesFromEveryPropertyElementLaterWins) {
  // Not in the document, so it has to be gone after the load.
  canvas->Properties["old"] = "gone";
  // The three values of "a" are met in document order, 'outside', '1' and '2', and the last one
  // stays. The first lies outside the designer properties and is read all the same.
  canvas->LoadDesignerXMLFromString(
      "<QRVAdvanced><MainProperties/><X><Property name='a' value='outside'/></X>"
      "<DesignerProperties><Property name='a' value='1'/><Property name='a' value='2'/>"
      "<Property name='b' value='&lt;3&gt;'/></DesignerProperties></QRVAdvanced>");
  EXPECT_EQ(canvas->Properties, (std::map<std::string, std::string>{{"a", "2"}, {"b", "<3>"}}));
  // Without a properties element they stay empty.
  canvas->LoadDesignerXMLFromString("<QRVAdvanced><MainProperties/></QRVAdvanced>");
  EXPECT_TRUE(canvas->Properties.empty());
}

TEST_F(CanvasDocumentTest, TextThatIsNotXmlLeavesTheCanvasAlone) {
  Furnish(*canvas);
  std::string before = canvas->GetDesignerXML();
  // Drops the events of Furnish, so that the later check sees only those of the failed loads.
  canvas->Take();
  // Half the text leaves elements unclosed, which is an XML error wherever the cut falls.
  std::string broken = before.substr(0, before.size() / 2);
  EXPECT_THROW(canvas->LoadDesignerXMLFromString(broken), platform::XmlException);
  ::testing::TempFolder tmp;
  platform::WriteTextFile(tmp.Child("broken.xml"), broken);
  // The same broken text from a file is ignored without an exception, unlike the string version
  // above.
  canvas->LoadDesignerXML(tmp.Child("broken.xml"));
  EXPECT_EQ(canvas->GetDesignerXML(), before);
  EXPECT_EQ(LoadEvents(), Events{});
  // A file that cannot be read is reported, since only the parsing is guarded.
  EXPECT_THROW(canvas->LoadDesignerXML(tmp.Child("missing.xml")), platform::IOException);
  // A DTD's entities are neither loaded nor expanded.
  canvas->LoadDesignerXMLFromString(
      "<!DOCTYPE q [<!ENTITY big 'xxxxxxxx'>]><QRVAdvanced><MainProperties objectcount='1'/>"
      "<CanvasObject name='&big;'/></QRVAdvanced>");
  // The document type does not keep the rest from loading: the object is there, only without the
  // entity's text in its name.
  ASSERT_EQ(canvas->ObjectCount(), 1);
  EXPECT_EQ(canvas->CanvasObjects[0]->Name.find("xxxxxxxx"), std::string::npos);
}

TEST_F(CanvasDocumentTest, ColourPictureAndFlagTexts) {
  using C = QRVAdvancedCanvas;
  // Alpha comes first in the text and last in the constructor.
  EXPECT_EQ(C::StringToColor("&h80102030"), Color(0x10, 0x20, 0x30, 0x80));
  EXPECT_EQ(C::StringToColor("&H00ff0000"), Color(255, 0, 0, 0));
  // Empty, one digit short, one digit too many, and the right length with characters that are no
  // digits.
  for (const char *t : {"", "&h8010203", "&h801020304", "&hzz102030"})
    EXPECT_EQ(C::StringToColor(t), Color(0, 0, 0, 0)) << t;
  EXPECT_EQ(C::ColorToTextString(Color(255, 0, 0)), "&h00FF0000");
  for (Color c : {Color(1, 2, 3, 4), Color(255, 255, 255, 255), Color(0, 0, 0)})
    EXPECT_EQ(C::StringToColor(C::ColorToTextString(c)), c);

  EXPECT_EQ(C::StringToPicture(""), nullptr);
  // Three digits make no whole number of bytes.
  EXPECT_EQ(C::StringToPicture("abc"), nullptr);
  // Good hexadecimal, but its four bytes are no picture.
  EXPECT_EQ(C::StringToPicture("00112233"), nullptr);
  EXPECT_EQ(C::PictureToString(nullptr), "");
  std::string text = C::PictureToString(SolidPicture(24, 24, Color(1, 2, 3)));
  EXPECT_EQ(text.substr(0, 16), "89504E470D0A1A0A") << "PNG in hexadecimal";
  // The writer uses capitals; digits in small letters have to be read as well.
  auto back = C::StringToPicture(platform::Lowercase(text));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 24);
  EXPECT_EQ(back->PixelAt(5, 5), Color(1, 2, 3));

  for (const char *t : {"true", "True", "TRUE"})
    EXPECT_TRUE(C::strBoolean(t)) << t;
  // Besides "false", words that look like a yes, "1" and "yes", and one that merely begins like
  // "true".
  for (const char *t : {"", "1", "yes", "false", "truth"})
    EXPECT_FALSE(C::strBoolean(t)) << t;
}

TEST_F(CanvasDocumentTest, LinkChainTextFindsObjectsByName) {
  auto first = Add("First", 0, 0, 10, 10);
  // Differs from the other name only in case, so the lookup has two candidates and has to take the
  // earlier one.
  auto twin = Add("first", 50, 0, 10, 10);
  auto second = Add("second", 100, 100, 10, 10);
  // A chain that is already there, to show that the restored ones are added behind it.
  canvas->LinkChain(second, 1, second, 1, 1, Color(0, 0, 0), false, false);
  // The second record is full of values that do not read cleanly: "yes" is no flag, "x" no colour
  // and "abc" no number. They fall back to false, Color(0, 0, 0, 0) and 0, and the record is still
  // kept. The extra "|" at the end starts no further record.
  canvas->PropogateLinkChains("True|False|FIRST|second|&h00FF0000|3.9|2|9||"
                              "tRUE|yes|second|first|x|-1.5|abc|17|||");
  ASSERT_EQ(canvas->LinkChains.size(), 3u) << "kept, then the records in order";
  const QRVLinkChain &c = canvas->LinkChains[1];
  EXPECT_TRUE(c.Arrow1);
  EXPECT_FALSE(c.Arrow2);
  EXPECT_EQ(c.co1, first) << "the first of the names, without regard to case";
  EXPECT_EQ(c.co2, second);
  EXPECT_EQ(c.LineColor, Color(255, 0, 0));
  EXPECT_EQ(c.LineThickness, 3);
  EXPECT_EQ(c.LinkPoint1, 2);
  EXPECT_EQ(c.LinkPoint2, 9);
  const QRVLinkChain &d = canvas->LinkChains[2];
  EXPECT_TRUE(d.Arrow1);
  EXPECT_FALSE(d.Arrow2);
  EXPECT_EQ(d.LineColor, Color(0, 0, 0, 0));
  // Negative numbers pass and are truncated toward zero: -1.5 gives -1.
  EXPECT_EQ(d.LineThickness, -1);
  EXPECT_EQ(d.LinkPoint1, 0);
  EXPECT_EQ(d.LinkPoint2, 17);

  // A missing name ends the restoration quietly after the chains before it.
  canvas->LinkChains.clear();
  // The third record is valid, but the unknown name in the second has already ended the run, so
  // one chain is left.
  canvas->PropogateLinkChains("False|False|first|second|&h00000000|1|1|1||"
                              "False|False|first|nobody|&h00000000|1|1|1||"
                              "False|False|first|second|&h00000000|1|1|1||");
  EXPECT_EQ(canvas->LinkChains.size(), 1u);
  // The second text is a complete record except for its closing "||"; without that it counts as
  // the rest after the last separator and is skipped.
  for (const char *none : {"", "True|False|first|second|&h00FF0000|3|2|9"}) {
    canvas->LinkChains.clear();
    canvas->PropogateLinkChains(none);
    EXPECT_TRUE(canvas->LinkChains.empty()) << none;
  }
  (void)twin;
}

} // namespace
