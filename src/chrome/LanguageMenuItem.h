#pragma once
// An entry of Help > Language: its text is the language's name, its tag the language code (the
// name of the language's folder under "localization"). Choosing it switches the studio's
// interface language at once and keeps the choice in "localization/default.txt" for the next
// start (when that file cannot be written, the user is told and the language holds for this run).
#include <functional>
#include <string>

#include "platform/gui/DesktopMenuItem.h"

namespace platform {
class FolderItem;
}

class LanguageMenuItem : public platform::DesktopMenuItem {
public:
  LanguageMenuItem();
  LanguageMenuItem(const std::string &text, const std::string &code);

  // The tag as a language code; empty when the tag holds no text.
  std::string Code() const;
  // A code that names one folder: not empty, no ".", "..", "/" or NUL (anything else would lead
  // the localisation files out of their folder).
  static bool IsLanguageFolderName(const std::string &code);

  // What a choice reaches in the main window; its owner sets these. Unset, the file is written
  // here (with the main window's "ErrorWriting" message on failure) and the rest is skipped.
  struct MainWindowAccess {
    // winMain.WriteToFile: writes text as the file's whole content; tells the user on failure
    // and answers false.
    std::function<bool(const platform::FolderItem &file, const std::string &text)> WriteToFile;
    // winMain.KQLocalize.UpdateLocalization.
    std::function<void(const std::string &code)> UpdateLocalization;
    // winMain.ReDrawCodeView: the tab strip's captions in the new language.
    std::function<void()> ReDrawCodeView;
    // The rows of winMain.lstViews, and selecting row 0 such that the list's selection handling
    // runs even when row 0 was selected already.
    std::function<int()> ViewCount;
    std::function<void()> SelectFirstView;
  };
  static MainWindowAccess Main;

  // The choice: App.Language, "default.txt", the main window's texts, the tab strip, the first
  // view. A tag that is no language folder name does nothing. Returns false (not handled).
  bool Choose();
};
