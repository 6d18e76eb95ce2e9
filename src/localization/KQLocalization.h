#pragma once

// One window's texts in the interface language.
//
// On the first opening of a window in a language whose files are missing, the window's texts are
// written out as that language's files ("<key>.controls.loc", "<key>.strings.loc" and, for a window
// with a menu bar, "<key>.menu.loc"); on every later opening those files are applied: the menu
// captions, the control texts (the controls file runs as a script against this object) and the
// message texts that LocalizeString answers.

#include "platform/core/Text.h"
#include "platform/io/FolderItem.h"
#include "platform/script/ScriptEngine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DesktopWindow;
class DesktopUIControl;
class RuntimeException;
} // namespace platform

class KQLocalization : private platform::ScriptContext {
public:
  // Keeps the window, the localisation folder and the window key, maps the window's controls by
  // name and applies the language at once.
  KQLocalization(const std::shared_ptr<platform::DesktopWindow> &window,
                 const platform::FolderItem &localizationFolder, const std::string &windowKey,
                 const std::string &languageCode);
  ~KQLocalization() override;
  KQLocalization(const KQLocalization &) = delete;
  KQLocalization &operator=(const KQLocalization &) = delete;

  // Switches to a language: the menu file first, then the controls and strings files.
  void UpdateLocalization(const std::string &languageCode);
  // Writes the window's current control texts and messages as the files of LanguageCode.
  void SaveCurrentLocalizations();
  // The text of the key in the current language; a missing key is appended to the strings file
  // with the default, which is returned.
  std::string LocalizeString(const std::string &key, const std::string &defaultText);

  const std::string &LanguageCode() const { return mLanguageCode; }
  void SetLanguageCode(const std::string &code) { mLanguageCode = code; }
  const std::string &winName() const { return mWinName; }
  void SetwinName(const std::string &name) { mWinName = name; }

  // The folder of a language and its three files, named from the localisation folder and key.
  platform::FolderItem LanguageFolder() const;
  platform::FolderItem ControlsFile() const;
  platform::FolderItem StringsFile() const;
  platform::FolderItem MenuFile() const;

private:
  bool GatherControls(std::string &controlsText, std::string &stringsText);
  std::string LoadFile(const platform::FolderItem &file);
  void WriteToFile(const platform::FolderItem &file, const std::string &text);
  bool CompilerErrorOccurred(const platform::ScriptLocation &location,
                             platform::ScriptErrorCode code,
                             const std::map<std::string, std::string> &details);
  void RuntimeErrorOccurred(const platform::RuntimeException &error);
  void CompilerWarningMain(const platform::ScriptLocation &location,
                           platform::ScriptWarningCode code,
                           const std::map<std::string, std::string> &details);
  void Localize(const std::string &reference, const std::string &text) override;
  void ToolTip(const std::string &reference, const std::string &text) override;
  void SaveMenu();
  std::string GatherMenu();
  void LocalizeMenu();

  // The controls file text of the window as it stands.
  std::string ControlsText() const;
  std::string StringsText(const platform::CIMap<std::string> &strings) const;
  std::shared_ptr<platform::DesktopWindow> Window() const;
  void AppendToStringsFile(const std::string &line);

  platform::ScriptEngine xConnector;
  platform::FolderItem MainPath;
  std::weak_ptr<platform::DesktopWindow> ParentWindow;
  std::optional<platform::CIMap<std::string>> Strings;
  std::string mLanguageCode = "en-us";
  std::string locfile;
  platform::CIMap<std::shared_ptr<platform::DesktopUIControl>> controls;
  std::string mWinName;

  // The window's own English texts, kept so that a language switch into a language whose files
  // are missing writes English files rather than the texts of the language it leaves.
  std::string mDesignedControls;
  std::string mDesignedMenu;
  platform::CIMap<std::string> mDefaultStrings;
  bool mApplied = false;
};
