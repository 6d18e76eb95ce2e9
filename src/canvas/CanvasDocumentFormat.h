#pragma once
// How the canvas document is read from text and written as text.
#include <string>

namespace pugi {
class xml_document;
}

namespace CanvasDocumentFormat {
std::string Text(const pugi::xml_document &document);
// XmlException for text that is not well-formed XML.
void Parse(const std::string &text, pugi::xml_document &document);
} // namespace CanvasDocumentFormat
