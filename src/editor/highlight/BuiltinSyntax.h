#pragma once
// The syntax definitions the studio carries, as XML files in the resources folder "syntax".
#include <memory>
#include <string>

class HighlightDefinition;

enum class BuiltinSyntax {
  XmlExtended, // "XML extended": markup in the main code editor and ctlEditor
  Xml,         // "XML": the native project's configuration file
  ObjectiveC,  // "Objective-C": the script part of a view
  Css,         // "CSS": the style part of a view
};

// File name within resources/syntax.
const char *BuiltinSyntaxFileName(BuiltinSyntax which);
// The definition's XML text; raises platform::IOException when the file cannot be read.
std::string BuiltinSyntaxText(BuiltinSyntax which);
// A new definition read from the carried text; nullptr when it cannot be read.
std::shared_ptr<HighlightDefinition> LoadBuiltinSyntax(BuiltinSyntax which);
