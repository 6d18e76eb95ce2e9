#include "chrome/LanguageMenuItem.h"

#include <any>

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "platform/gui/MessageDialog.h"

LanguageMenuItem::MainWindowAccess LanguageMenuItem::Main;

LanguageMenuItem::LanguageMenuItem() {
  MenuItemSelected = [this] { return Choose(); };
}

LanguageMenuItem::LanguageMenuItem(const std::string &text, const std::string &code)
    : LanguageMenuItem() {
  SetText(text);
  SetTag(code);
  SetEnabled(true);
}

std::string LanguageMenuItem::Code() const {
  const std::string *code = std::any_cast<std::string>(&Tag());
  return code ? *code : std::string();
}

bool LanguageMenuItem::IsLanguageFolderName(const std::string &code) {
  return !code.empty() && code != "." && code != ".." &&
         code.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool LanguageMenuItem::Choose() {
  const std::string code = Code();
  if (!IsLanguageFolderName(code))
    return false;
  // 1-3. The language of this run, and of the next start.
  platform::FolderItem stored = App().FrameworkPath().Child("localization").Child("default.txt");
  App().SetLanguage(code);
  // A choice that cannot be kept for the next start still holds for this run: the user has
  // been told that the file could not be written.
  if (Main.WriteToFile)
    Main.WriteToFile(stored, code);
  else if (!WriteToFile(stored, code))
    platform::MessageBox("There was an error writing to this path. Please save the file to a "
                         "writable path.");
  // 4-6. The main window in the new language, its tab strip, and the first view shown again.
  if (Main.UpdateLocalization)
    Main.UpdateLocalization(code);
  if (Main.ReDrawCodeView)
    Main.ReDrawCodeView();
  if (Main.ViewCount && Main.SelectFirstView && Main.ViewCount() > 0)
    Main.SelectFirstView();
  return false;
}
