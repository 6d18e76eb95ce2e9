// Reading syntax definitions from XML and writing them back.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "editor/highlight/HighlightDefinition.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"

namespace {

// Turns an XML syntax definition into a tree of highlight contexts, block markers and symbol
// rules, and turns that tree back into XML. Reading starts in LoadFromXml, which runs
// ReadDocument; that hands each context element to LoadFromXmlNode, which calls itself for nested
// contexts. Problems deeper down are thrown, and LoadFromXml reports them as false. Writing starts
// in ToXML, which builds a pugixml document and places the line breaks and tabs itself as text
// nodes, so each element has to be attached to its parent before it is indented. The order of
// elements matters in both directions: markers pair by position, and placeholders have to come
// before the contexts.
bool NameIs(const pugi::xml_node &node, const char *name) {
  return node.type() == pugi::node_element && platform::EqualsCI(node.name(), name);
}

// The text of an element is the value of its first child node; an element without content makes
// the whole document unreadable.
std::string TextOf(const pugi::xml_node &element) {
  // Only an element with no child at all throws. If the first child is itself an element the
  // result is an empty text, because pugixml keeps no value on elements.
  pugi::xml_node first = element.first_child();
  if (!first)
    throw platform::XmlException(std::string("The element \"") + element.name() +
                                 "\" has no content");
  return first.value();
}

// Absent and empty attributes both give an empty view, so a caller that must tell them apart has
// to ask the node itself. The view points into the document's memory and must not outlive it.
// Attribute names are matched with their case, unlike element names.
std::string_view AttributeText(const pugi::xml_node &element, const char *name) {
  pugi::xml_attribute a = element.attribute(name);
  return a ? std::string_view(a.value()) : std::string_view();
}

// "#" and hexadecimal digits: the 32-bit colour value as a number.
uint32_t ParseColor(std::string_view text) {
  // Leading blanks and one prefix, "#" or "&h", are skipped; the prefix may also be missing.
  // Reading stops at the first character that is no hex digit, so "#FFxyz" is 0xFF and an empty
  // text is 0.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  if (i < text.size() && text[i] == '#')
    ++i;
  else if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'h' || text[i + 1] == 'H'))
    i += 2;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = platform::HexDigitValue(text[i]);
    if (digit < 0)
      break;
    // The mask keeps the last eight digits of a longer text: "#123456789" becomes 0x23456789.
    value = ((value << 4) | static_cast<uint64_t>(digit)) & 0xFFFFFFFFULL;
  }
  return static_cast<uint32_t>(value);
}

// Style flags: "true" turns the style on, any other value turns it off, absent or empty leaves it.
template <class Setter>
void ApplyStyle(const pugi::xml_node &element, const char *name, Setter set) {
  std::string_view v = AttributeText(element, name);
  if (!v.empty())
    set(platform::EqualsCI(v, "true"));
}

// Only "false", in upper or lower case, disables. An absent attribute, an empty one or "no" leaves
// the context enabled.
bool EnableFlag(const pugi::xml_node &element) {
  return !platform::EqualsCI(AttributeText(element, "enabled"), "false");
}

// Six digits are written, so the top byte of the colour is not carried into the XML.
std::string ColorAttribute(uint32_t color) {
  return "#" + HighlightDefinition::ColorToText(color);
}

// The format gets whole indents only: 2.4 is written as 2 and 1.6 as 2. Halves go away from zero,
// so 2.5 becomes 3.
std::string WholeNumberText(double value) {
  return std::to_string(std::llround(value));
}

// The element gets no closing indent, since a line break inside it would become part of its text.
// An empty text leaves the element without content, which TextOf refuses on reading, so callers
// with optional texts test for empty first. The node is returned so that attributes can still be
// added.
pugi::xml_node AppendTextElement(pugi::xml_node &parent, const char *name, const std::string &text,
                                 int64_t level) {
  pugi::xml_node el = parent.append_child(name);
  if (!text.empty())
    el.append_child(pugi::node_pcdata).set_value(text.c_str());
  HighlightDefinition::IndentNode(el, level, false);
  return el;
}

// Puts a line break and tabs before the element and, with closing set, the same once more as its
// last child, so that the end tag lines up with the start tag. Level 1 gives "\n\t". Call it with
// closing only after the children are in place, or the closing indent ends up in front of them.
void IndentElement(pugi::xml_node &element, int64_t level, bool closing) {
  std::string indent = "\n";
  indent.append(static_cast<size_t>(level < 0 ? 0 : level), '\t');
  pugi::xml_node parent = element.parent();
  if (parent)
    parent.insert_child_before(pugi::node_pcdata, element).set_value(indent.c_str());
  if (closing)
    element.append_child(pugi::node_pcdata).set_value(indent.c_str());
}

// The line end and tabs that lay out an empty list are no entry of it.
bool IsLayoutOnly(const pugi::xml_node &node) {
  // An entry such as <string> </string> is an element and therefore not layout, even though its
  // text is blank.
  if (node.type() != pugi::node_pcdata)
    return false;
  const std::string_view text = node.value();
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsWhitespaceName(const std::string &name) {
  return platform::EqualsCI(name, HighlightContext::kWhitespaceName);
}

} // namespace

// --- Reading ------------------------------------------------------------------------------------

void SymbolsDefinition::loadFromXmlNode(const pugi::xml_node &element) {
  SetType(AttributeText(element, "type"));
  for (pugi::xml_node child : element.children()) {
    if (NameIs(child, "entryRegEx"))
      SetEntryRegex(TextOf(child));
  }
}

// Top-level contexts arrive with depth 0 and each nesting adds one, so depth kMaxDepth is still
// read and the next one throws. The limit bounds the recursion on a deeply nested document.
void HighlightContext::LoadFromXmlNode(const pugi::xml_node &element, int depth) {
  if (depth > kMaxDepth)
    throw platform::XmlException("Highlight contexts are nested too deeply");
  SetName(AttributeText(element, "name"));
  SetHighlightColor(ParseColor(AttributeText(element, "highlightColor")));
  // The background is set only when one is given, which keeps "no background" apart from black.
  // The highlight colour has no such distinction: without the attribute it becomes 0.
  std::string_view background = AttributeText(element, "backgroundColor");
  if (!background.empty())
    SetBackgroundColor(ParseColor(background));
  ApplyStyle(element, "bold", [this](bool on) { SetBold(on); });
  ApplyStyle(element, "italic", [this](bool on) { SetItalic(on); });
  ApplyStyle(element, "underline", [this](bool on) { SetUnderline(on); });
  SetEnabled(EnableFlag(element));

  for (pugi::xml_node child : element.children()) {
    if (NameIs(child, "startRegEx")) {
      SetStartRegEx(TextOf(child));
    } else if (NameIs(child, "endRegEx")) {
      SetEndRegEx(TextOf(child));
    } else if (NameIs(child, "entryRegEx")) {
      SetEntryRegEx(TextOf(child));
    } else if (NameIs(child, "keywords") || NameIs(child, "regExes")) {
      const bool isKeywords = NameIs(child, "keywords");
      // The names of the entries do not matter, only their texts do. An entry without content
      // throws and so refuses the whole document.
      for (pugi::xml_node entry : child.children()) {
        if (entry.type() == pugi::node_comment || IsLayoutOnly(entry))
          continue;
        if (isKeywords)
          addKeyword(TextOf(entry));
        else
          addRegEx(TextOf(entry));
      }
    } else if (NameIs(child, "highlightContext")) {
      // A nested context takes the case sensitivity of its parent at construction. It is filled
      // completely before it is added, so a failure inside it leaves no half-read context in this
      // list.
      auto sub = std::make_shared<HighlightContext>(CaseSensitive(), true);
      sub->LoadFromXmlNode(child, depth + 1);
      addSubContext(sub);
    }
  }
}

bool HighlightDefinition::LoadFromXml(std::string_view xmlText) {
  try {
    // Values go straight into this object while the document is read, and nothing is rolled back.
    // After false it may hold whatever came before the failure.
    return ReadDocument(xmlText);
  } catch (...) {
    return false;
  }
}

namespace {
// A number as the format writes one: an optional sign, digits and an optional fraction, read
// from the value's start (no exponent: "1e2" is 1); a value that does not begin so reads as 0.
double NumberOf(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  size_t digits = 0;
  auto isDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (; isDigit(); ++i)
    ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; isDigit(); ++i)
      ++digits;
  // With no digit before or after the point, as in "-", "." or "x1", the result is 0. Otherwise
  // only the part walked over is converted: "4px" passes "4" and "1.4e1" passes "1.4".
  return digits == 0 ? 0 : platform::Val(text.substr(0, i));
}
} // namespace

bool HighlightDefinition::ReadDocument(std::string_view xmlText) {
  pugi::xml_document doc;
  // A text of blanks only (a context that matches one space) is a text like any other: it is
  // kept where it is an element's whole content.
  const unsigned options =
      pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result parsed =
      doc.load_buffer(xmlText.data(), xmlText.size(), options, pugi::encoding_utf8);
  if (!parsed)
    return false;
  // The root has to be the first node. Comments and processing instructions are kept by the
  // options above, so one of them in front of the root makes the document unreadable. The XML
  // declaration does not count, as pugixml drops it under these options.
  pugi::xml_node root = doc.first_child();
  if (!root || !NameIs(root, "highlightDefinition"))
    return false;
  // Versions compare as plain numbers, so 1.41 is newer than 1.4 and refused. A missing or
  // unreadable version counts as 0 and passes.
  if (NumberOf(AttributeText(root, "version")) > 1.4)
    return false;

  // Holds the pattern of the start marker still waiting for its end; empty between pairs.
  HighlightRule pending;
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element)
      continue;
    if (NameIs(child, "name")) {
      SetName(TextOf(child));
    } else if (NameIs(child, "blockStartMarker") || NameIs(child, "blockEndMarker")) {
      const bool isStart = NameIs(child, "blockStartMarker");
      // Both wrong orders meet in this one comparison: a start while another is open (true and
      // true) and an end with none open (false and false). A last start without an end is
      // accepted, since nothing checks pending after the loop.
      if (isStart == static_cast<bool>(pending))
        return false; // markers come in pairs: a start, then the end that closes it
      BlockMarkerEntry entry;
      // Remembers whether the attribute was there at all, so that newstate="" is written back
      // instead of being lost as absent.
      entry.hasNewState = static_cast<bool>(child.attribute("newstate"));
      entry.newState = std::string(AttributeText(child, "newstate"));
      entry.pattern = std::make_shared<platform::RegEx>(TextOf(child));
      const std::string condition(AttributeText(child, "condition"));
      if (isStart) {
        entry.indent = NumberOf(AttributeText(child, "indent"));
        // Taken before the entry is moved away. The end marker receives this same pattern object
        // as its startRule, and ToXML finds the pairs again through it.
        pending = entry.pattern;
        AddBlockStartMarker(condition, std::move(entry));
      } else {
        entry.startRule = pending;
        pending.reset();
        AddBlockEndMarker(condition, std::move(entry));
      }
    } else if (NameIs(child, "lineContinuationMarker")) {
      AddLineContinuationMarker(std::make_shared<platform::RegEx>(TextOf(child)),
                                NumberOf(AttributeText(child, "indent")));
    } else if (NameIs(child, "symbols")) {
      for (pugi::xml_node s : child.children()) {
        if (!NameIs(s, "symbol"))
          continue;
        auto rule = std::make_shared<SymbolsDefinition>();
        rule->loadFromXmlNode(s);
        addSymbol(rule);
      }
    } else if (NameIs(child, "placeholders")) {
      auto placeholder = std::make_shared<HighlightContext>(false, false);
      // Kept both here and, through addContext below, in the list of contexts. The writer
      // therefore skips placeholder contexts in the list and writes this one as its own element.
      PlaceholderContextDef = placeholder;
      placeholder->SetEntryRegEx(TextOf(child));
      placeholder->isPlaceholder = true;
      placeholder->SetName("Placeholders");
      std::string_view color = AttributeText(child, "highlightColor");
      if (!color.empty())
        placeholder->SetHighlightColor(ParseColor(color));
      std::string_view background = AttributeText(child, "backgroundColor");
      if (!background.empty())
        placeholder->SetBackgroundColor(ParseColor(background));
      ApplyStyle(child, "bold", [&](bool on) { placeholder->SetBold(on); });
      ApplyStyle(child, "italic", [&](bool on) { placeholder->SetItalic(on); });
      ApplyStyle(child, "underline", [&](bool on) { placeholder->SetUnderline(on); });
      placeholder->SetEnabled(EnableFlag(child));
      addContext(placeholder);
    } else if (NameIs(child, "contexts")) {
      SetDefaultColor(ParseColor(AttributeText(child, "defaultColor")));
      // Has to be set before the loop, because each context takes the case sensitivity when it is
      // constructed.
      SetCaseSensitive(YN2Bool(AttributeText(child, "caseSensitive")));
      for (pugi::xml_node c : child.children()) {
        // Every element here is a context, whatever its name; comments give nothing.
        if (c.type() != pugi::node_element)
          continue;
        auto context = std::make_shared<HighlightContext>(CaseSensitive(), true);
        context->LoadFromXmlNode(c, 0);
        addContext(context);
      }
    }
  }
  return true;
}

bool HighlightDefinition::LoadFromXml(const platform::FolderItem *file) {
  if (!file)
    return false;
  // Reading the file happens outside the try block of the text form, so a missing file throws an
  // IOException, whereas unreadable XML gives false.
  std::string text = platform::ReadTextFile(*file);
  return LoadFromXml(std::string_view(text));
}

// --- Writing ------------------------------------------------------------------------------------

std::string HighlightDefinition::ColorToText(uint32_t color) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out(6, '0');
  // Fills the text from its last digit backwards with four bits each time. Six rounds use the low
  // 24 bits: 0xFF123456 gives "123456" and 1 gives "000001".
  for (int i = 5; i >= 0; --i) {
    out[static_cast<size_t>(i)] = digits[color & 0xF];
    color >>= 4;
  }
  return out;
}

void HighlightDefinition::IndentNode(pugi::xml_node &element, int64_t level, bool closing) {
  IndentElement(element, level, closing);
}

void HighlightContext::IndentNode(pugi::xml_node &element, int64_t level, bool closing) {
  IndentElement(element, level, closing);
}

void SymbolsDefinition::IndentNode(pugi::xml_node &element, int64_t level, bool closing) {
  IndentElement(element, level, closing);
}

void SymbolsDefinition::appendToXMLNode(pugi::xml_node &parent, int64_t level) const {
  pugi::xml_node el = parent.append_child("symbol");
  el.append_attribute("type").set_value(mType.c_str());
  if (!mRegex.empty())
    AppendTextElement(el, "entryRegEx", mRegex, level + 1);
  // Comes last so that the closing indent follows the pattern element.
  IndentNode(el, level, true);
}

void HighlightContext::appendToXMLNode(pugi::xml_node &parent, int64_t level) const {
  // ToXML starts top-level contexts at level 2, so level is the reader's depth plus 2 and both
  // limits allow the same nesting. It also ends the recursion if a context should contain itself.
  if (level > kMaxDepth + 2)
    throw platform::XmlException("Highlight contexts are nested too deeply to write");
  pugi::xml_node el = parent.append_child("highlightContext");
  el.append_attribute("name").set_value(_name.c_str());
  el.append_attribute("highlightColor").set_value(ColorAttribute(mForeColor).c_str());
  if (mHasbackgroundcolor)
    el.append_attribute("backgroundColor").set_value(ColorAttribute(mBackgroundcolor).c_str());
  // Styles are written only when they differ from the plain state, here and for enabled below.
  if (mBold)
    el.append_attribute("bold").set_value("true");
  if (mItalic)
    el.append_attribute("italic").set_value("true");
  if (mUnderline)
    el.append_attribute("underline").set_value("true");
  if (!mEnabled)
    el.append_attribute("enabled").set_value("false");

  if (!mStartRegex.empty())
    AppendTextElement(el, "startRegEx", mStartRegex, level + 1);
  const std::string end = EndRegEx();
  if (!end.empty())
    AppendTextElement(el, "endRegEx", end, level + 1);
  if (!mEntryRegex.empty())
    AppendTextElement(el, "entryRegEx", mEntryRegex, level + 1);
  // An empty list is left out altogether. Entries sit two levels below the context, one below the
  // list element.
  auto writeList = [&](const char *name, const std::vector<std::string> &items) {
    if (items.empty())
      return;
    pugi::xml_node list = el.append_child(name);
    for (const auto &item : items)
      AppendTextElement(list, "string", item, level + 2);
    IndentNode(list, level + 1, true);
  };
  writeList("keywords", keywords);
  writeList("regExes", regexes);
  for (const auto &sub : subContexts) {
    // A definition brings its own whitespace context and passes on its placeholder context, so
    // writing them here would add them a second time on reading.
    if (IsWhitespaceName(sub->Name()) || sub->isPlaceholder)
      continue;
    sub->appendToXMLNode(el, level + 1);
  }
  IndentNode(el, level, true);
}

std::string HighlightDefinition::ToXML() const {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node root = doc.append_child("highlightDefinition");
  root.append_attribute("version").set_value("1.4");

  // The name is written even when empty, and the reader refuses a name element without content. A
  // definition needs a name to be read back.
  AppendTextElement(root, "name", _name, 1);

  auto writeStart = [&](const std::string &condition, const BlockMarkerEntry &e) {
    pugi::xml_node el = AppendTextElement(root, "blockStartMarker", e.pattern->SearchPattern(), 1);
    if (!condition.empty())
      el.append_attribute("condition").set_value(condition.c_str());
    // The indent is written even when it is 0; condition only when it has a text, as an absent one
    // reads back as empty.
    el.append_attribute("indent").set_value(WholeNumberText(e.indent).c_str());
    if (e.hasNewState)
      el.append_attribute("newstate").set_value(e.newState.c_str());
  };
  auto writeEnd = [&](const std::string &condition, const BlockMarkerEntry &e) {
    pugi::xml_node el = AppendTextElement(root, "blockEndMarker", e.pattern->SearchPattern(), 1);
    if (!condition.empty())
      el.append_attribute("condition").set_value(condition.c_str());
    if (e.hasNewState)
      el.append_attribute("newstate").set_value(e.newState.c_str());
  };
  // Each end marker follows the start marker it closes, so that definitions with several pairs
  // read back with the same pairing.
  std::vector<const BlockMarkerEntry *> written;
  auto isWritten = [&](const BlockMarkerEntry *e) {
    return std::find(written.begin(), written.end(), e) != written.end();
  };
  auto writeEndOf = [&](const BlockMarkerEntry &start) {
    for (const auto &[endCondition, ends] : blockEndDef) {
      for (const auto &end : ends) {
        // Patterns are compared as objects, not by their text, so two starts with the same
        // expression each keep their own end. The search stops at the first match because a start
        // has at most one end.
        if (end.startRule == start.pattern && !isWritten(&end)) {
          writeEnd(endCondition, end);
          written.push_back(&end);
          return;
        }
      }
    }
  };
  // Writing start, end, start, end is what the reader needs: all starts in a row would be refused
  // at the second one.
  for (const auto &[condition, starts] : blockStartDef) {
    for (const auto &start : starts) {
      writeStart(condition, start);
      writeEndOf(start);
    }
  }
  // Picks up the ends that matched no start marker, so that they are not dropped silently.
  for (const auto &[endCondition, ends] : blockEndDef) {
    for (const auto &end : ends) {
      if (!isWritten(&end))
        writeEnd(endCondition, end);
    }
  }
  for (const auto &[pattern, indent] : lineContinuationDef) {
    pugi::xml_node el =
        AppendTextElement(root, "lineContinuationMarker", pattern->SearchPattern(), 1);
    el.append_attribute("indent").set_value(WholeNumberText(indent).c_str());
  }

  pugi::xml_node symbols = root.append_child("symbols");
  for (const auto &rule : Symbols)
    rule->appendToXMLNode(symbols, 2);
  IndentNode(symbols, 1, true);

  // Written before the contexts on purpose: a context read ahead of this element gets no
  // placeholder context.
  if (PlaceholderContextDef) {
    const HighlightContext &p = *PlaceholderContextDef;
    pugi::xml_node el = AppendTextElement(root, "placeholders", p.EntryRegEx(), 1);
    el.append_attribute("highlightColor").set_value(ColorAttribute(p.HighlightColor()).c_str());
    if (p.HasBackgroundColor())
      el.append_attribute("backgroundColor").set_value(ColorAttribute(p.BackgroundColor()).c_str());
    if (p.Bold())
      el.append_attribute("bold").set_value("true");
    if (p.Italic())
      el.append_attribute("italic").set_value("true");
    if (p.Underline())
      el.append_attribute("underline").set_value("true");
    if (!p.Enabled())
      el.append_attribute("enabled").set_value("false");
  }

  pugi::xml_node contexts = root.append_child("contexts");
  contexts.append_attribute("defaultColor").set_value(ColorAttribute(_defaultColor).c_str());
  contexts.append_attribute("caseSensitive").set_value(bool2YN(_caseSensitive).c_str());
  for (const auto &c : subContexts) {
    if (IsWhitespaceName(c->Name()) || c->isPlaceholder)
      continue;
    c->appendToXMLNode(contexts, 2);
  }
  IndentNode(contexts, 1, true);
  // Runs when the root is complete. Its leading line break lands between the declaration and the
  // root, its closing one before the root's end tag.
  IndentNode(root, 0, true);

  std::ostringstream out;
  // Raw output, because the layout is already in the tree. Indentation added by pugixml would come
  // on top of it.
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  // A reader turns a raw CR into a line feed; a character reference keeps it. The layout itself
  // never holds one, so every CR here is part of a text.
  return platform::ReplaceAll(out.str(), "\r", "&#13;");
}

// A null file, a nesting too deep to write and a failed write all come back as false; no exception
// leaves this method.
bool HighlightDefinition::SaveAsXml(const platform::FolderItem *file) const {
  if (!file)
    return false;
  try {
    platform::WriteTextFile(*file, ToXML());
    return true;
  } catch (...) {
    return false;
  }
}
