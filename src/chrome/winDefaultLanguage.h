#pragma once
// The interface-language chooser, the first window of a run. When the data folder already names
// a language ("localization/default.txt") it takes that and goes straight on to the splash
// window; otherwise it offers the languages of "localization/languages.txt", writes the choice
// and goes on.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Label;
class ListBox;
class PushButton;
} // namespace platform

class winDefaultLanguage : public platform::DesktopWindow {
public:
  winDefaultLanguage();

  struct LanguageChoice {
    std::string Name, Code;
  };
  // The lines of languages.txt ("English|en-us"), any line ends, blank lines left out.
  static std::vector<LanguageChoice> ParseLanguages(const std::string &text);
  // The language code stored in "default.txt" of the localisation folder, when it names one of
  // that folder's language folders; empty otherwise (the chooser then asks).
  static std::string StoredChoice(const platform::FolderItem &localization);

  // Takes the language: App.Language, "default.txt", then the splash window.
  void Choose(const std::string &code);
  // The row chosen in the list (or the first one when none is).
  void ChooseSelected();
  bool HasChosen() const { return chosen_; }

  std::shared_ptr<platform::Label> lblTitle;
  std::shared_ptr<platform::ListBox> lstLanguages;
  std::shared_ptr<platform::PushButton> cmdOK;

private:
  void Window_Opening();
  bool chosen_ = false;
};

// The chooser's one instance: made and opened on first use.
std::shared_ptr<class winDefaultLanguage> winDefaultLanguage();
