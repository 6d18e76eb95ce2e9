/*
 * Turns a syntax's enum value into its file name, the name into the XML text read from the
 * resources folder, and the text into a highlight definition. A failed read leaves
 * BuiltinSyntaxText as an exception, while LoadBuiltinSyntax answers it, like XML that does not
 * load, with nullptr.
 */
#include "editor/highlight/BuiltinSyntax.h"

#include "editor/highlight/HighlightDefinition.h"
#include "platform/io/SpecialFolder.h"
#include "platform/io/TextStream.h"

const char *BuiltinSyntaxFileName(BuiltinSyntax which) {
  switch (which) {
  case BuiltinSyntax::XmlExtended:
    return "xml-extended.xml";
  case BuiltinSyntax::Xml:
    return "xml.xml";
  case BuiltinSyntax::ObjectiveC:
    return "objective-c.xml";
  case BuiltinSyntax::Css:
    return "css.xml";
  }
  // Reached only by a value outside the enumerators, since each of those returns above.
  return "";
}

std::string BuiltinSyntaxText(BuiltinSyntax which) {
  platform::FolderItem file =
      platform::SpecialFolder::Resources().Child("syntax").Child(BuiltinSyntaxFileName(which));
  return platform::ReadTextFile(file);
}

std::shared_ptr<HighlightDefinition> LoadBuiltinSyntax(BuiltinSyntax which) {
  std::string text;
  try {
    text = BuiltinSyntaxText(which);
  } catch (...) {
    return nullptr;
  }
  auto definition = std::make_shared<HighlightDefinition>();
  if (!definition->LoadFromXml(std::string_view(text)))
    return nullptr;
  try {
    definition->Prepare();
  } catch (...) {
    // A carried pattern the engine refuses shows when colouring, as it would unprepared.
  }
  return definition;
}
