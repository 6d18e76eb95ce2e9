// A syntax definition read from XML: reading never fails other than by saying so, what is written
// reads back the same, and colouring lines with it ends and covers each line.
#include "FuzzTarget.h"

#include <pugixml.hpp>

#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightRun.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Exceptions.h"

namespace {
// An empty name, marker, placeholder pattern or list entry is written as an element without
// content, which the reader refuses by design.
bool HasEmptyText(const std::string &xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str()))
    return false;
  bool empty = false;
  struct Walker : pugi::xml_tree_walker {
    bool *empty;
    bool for_each(pugi::xml_node &node) override {
      static const char *const texts[] = {"name",           "blockStartMarker",
                                          "blockEndMarker", "lineContinuationMarker",
                                          "placeholders",   "string"};
      if (node.type() == pugi::node_element && !node.first_child())
        for (const char *t : texts)
          if (std::string_view(node.name()) == t)
            *empty = true;
      return true;
    }
  } walker;
  walker.empty = &empty;
  doc.traverse(walker);
  return empty;
}
} // namespace

ZS_FUZZ_TARGET(HighlightXml) {
  const std::string_view input = fuzzing::Bytes(data, size);
  // The text after the first NUL is coloured with the definition before it.
  const size_t cut = input.find('\0');
  const std::string_view xml = input.substr(0, cut);
  const std::string_view text = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  HighlightDefinition def;
  if (!def.LoadFromXml(xml))
    return;
  const std::string written = def.ToXML();
  HighlightDefinition again;
  if (again.LoadFromXml(std::string_view(written)))
    fuzzing::Check(again.ToXML() == written, "a definition read back writes the same");
  else
    fuzzing::Check(HasEmptyText(written), "a written definition reads back unless a text is empty");

  std::shared_ptr<HighlightContext> open;
  size_t start = 0;
  try {
    for (int line = 0; line < 64 && start <= text.size(); ++line) {
      size_t end = text.find('\r', start);
      end = end == std::string_view::npos ? text.size() : end + 1;
      // As the text store hands lines over: valid UTF-8, a U+FFFD for each invalid byte.
      const std::string lineText =
          utf8cells::Encode(utf8cells::Decode(text.substr(start, end - start))) + "\r";
      HighlightRuns runs;
      open = def.Highlight(lineText, runs, open);
      int64_t at = 0;
      for (const auto &r : runs.Segments) {
        fuzzing::Check(r.Offset == at && r.Length > 0, "runs follow each other");
        at += r.Length;
      }
      start = end + 1;
      if (end >= text.size())
        break;
    }
  } catch (const platform::RegExException &) {
    // An unusable pattern is reported to the caller: that is the contract.
  }
}
