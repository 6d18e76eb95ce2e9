#include "dialogs/KeywordHelp.h"

#include "app/QuendorSettings.h"
#include "platform/core/Text.h"
#include "platform/io/SpecialFolder.h"

platform::FolderItem KeywordHelpFile() {
  // The copy the build puts beside the program, not the shipped resources (which in a build tree
  // are the sources themselves, and which the help editor must not write into).
  return platform::SpecialFolder::ExecutableFolder()
      .Child("zentavo-framework")
      .Child("Help")
      .Child("Help.ini");
}

bool IsKeywordHelpWord(std::string_view word) {
  const std::string w = platform::Trim(word);
  return !w.empty() && w.find('/') == std::string::npos;
}

KeywordHelpEntry ReadKeywordHelp(const platform::FolderItem &file, std::string_view word) {
  if (!file.Exists())
    return {};
  OpenINI(file.NativePath());
  const std::string section = platform::Trim(word);
  return {ReadINI(section, "Usage"), ReadINI(section, "Description")};
}

bool WriteKeywordHelp(const platform::FolderItem &file, std::string_view word,
                      const KeywordHelpEntry &entry) {
  if (!IsKeywordHelpWord(word))
    return false;
  OpenINI(file.NativePath());
  const std::string section = platform::Trim(word);
  INI_File->Put(section, "Usage", entry.Usage);
  INI_File->Put(section, "Description", entry.Description);
  return INI_File->Save();
}
