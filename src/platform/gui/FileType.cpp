/*
 * Parses the extension texts of file types and keeps a process-wide list of registered types.
 * Register, Find and Resolve compare names without case through Find, so the first type of a name
 * stays. Resolve and All hand out copies, which later changes to the registry do not touch.
 */
#include "platform/gui/FileType.h"

#include "platform/core/Text.h"

namespace platform {

std::vector<std::string> FileType::ExtensionList() const {
  std::vector<std::string> out;
  for (auto &part : Split(Extensions, ";")) {
    std::string e = Trim(part);
    // Strips all leading dots, so "..PNG" ends up as "png".
    while (!e.empty() && e.front() == '.')
      e.erase(0, 1);
    if (!e.empty())
      out.push_back(Lowercase(e));
  }
  return out;
}

bool FileType::Matches(const std::string &fileName) const {
  auto exts = ExtensionList();
  if (exts.empty())
    return true;
  // The added dot makes "png" match "a.PNG" but not "apng".
  for (auto &e : exts)
    if (EndsWithCI(fileName, "." + e))
      return true;
  return false;
}

namespace {
std::vector<FileType> &Registry() {
  static std::vector<FileType> types;
  return types;
}
} // namespace

void FileTypeRegistry::Register(const FileType &type) {
  if (!IsRegistered(type.Name))
    Registry().push_back(type);
}

bool FileTypeRegistry::IsRegistered(const std::string &name) {
  return Find(name) != nullptr;
}

// Points into the registry's vector, so a later Register or Clear may invalidate it.
const FileType *FileTypeRegistry::Find(const std::string &name) {
  for (auto &t : Registry())
    if (EqualsCI(t.Name, name))
      return &t;
  return nullptr;
}

std::vector<FileType> FileTypeRegistry::Resolve(const std::string &filter) {
  std::vector<FileType> out;
  for (auto &part : Split(filter, ";")) {
    std::string name = Trim(part);
    if (name.empty())
      continue;
    if (const FileType *t = Find(name))
      out.push_back(*t);
  }
  return out;
}

std::vector<FileType> FileTypeRegistry::All() {
  return Registry();
}

void FileTypeRegistry::Clear() {
  Registry().clear();
}

} // namespace platform
