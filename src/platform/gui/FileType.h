#pragma once
// File types for the open and save dialogs' filters, and the registry that filter texts name
// them through ("image/png;image/jpeg": type names joined by ";").
#include <string>
#include <vector>

namespace platform {

struct FileType {
  std::string Name;
  std::string Extensions; // ".png;.jpg" (a leading "." is optional)
  std::string MacType, MacCreator, MimeType, UTI, ConformsTo;
  bool Imported = true;

  // The extensions without dots, lower-case, empty entries dropped.
  std::vector<std::string> ExtensionList() const;
  // Whether a file name matches one of the extensions (no extensions: every file).
  bool Matches(const std::string &fileName) const;
};

class FileTypeRegistry {
public:
  // Registers a type under its Name unless one of that name (case-insensitive) is registered.
  static void Register(const FileType &type);
  static bool IsRegistered(const std::string &name);
  static const FileType *Find(const std::string &name); // nullptr when unknown
  // The registered types a filter text names, in its order; unknown names are skipped.
  static std::vector<FileType> Resolve(const std::string &filter);
  static std::vector<FileType> All();
  static void Clear(); // for tests
};

} // namespace platform
