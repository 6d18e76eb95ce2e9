#pragma once
// The localisation tool: takes one window's localisation files from a source language folder,
// shows their texts in three lists (control texts, messages, menu captions), lets the user type
// a translation for each or fetch them one after another from the outside translation page
// shown in the right-hand pane, and writes the translated files into the target language's
// folder beside the source folder.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class CheckBox;
class Label;
class ListBox;
class PopupMenu;
class ProgressBar;
class PushButton;
} // namespace platform
class KQLocalization;
class QRVAutoTranslate;

class winLocalizer : public platform::DesktopWindow {
public:
  winLocalizer();
  ~winLocalizer() override;

  // The translation page's answer time (a setting): a request with no answer by then ends the
  // run with a message.
  static int &AnswerTimeoutMilliseconds();
  // The 108 target codes the translation page takes.
  static const std::vector<std::string> &TargetLanguages();

  // The source folder (empty until one is chosen), the list last selected in ("Controls",
  // "Strings", "Menu" or empty) and the window's own texts.
  const platform::FolderItem &mainPath() const { return mainPath_; }
  const std::string &CurrBox() const { return CurrBox_; }
  KQLocalization *KQLocalize() const { return KQLocalize_.get(); }
  // True while a phrase is out for translation.
  bool Waiting() const { return waiting_; }

  // The folder the target code writes into, beside the source folder: the code of the parent's
  // "languages.txt" that equals it ignoring case or whose part before "-" equals it; otherwise
  // the code itself.
  platform::FolderItem TargetFolder() const;
  static std::string TargetFolderName(const std::string &code, const std::string &languagesText);

  static std::string LoadFile(const platform::FolderItem &file);
  // create true: the file is made anew (replaced whole, never half-written); false: appended.
  static void WriteFile(const platform::FolderItem &file, const std::string &text, bool create);

  // The files' texts as saving writes them, from the lists as they stand.
  std::string ControlsFileText() const;
  std::string StringsFileText() const;
  std::string MenuFileText() const;
  // A list as the templates carry it: every row, its cells separated by tabs, each row ending
  // with a line end.
  static std::string ListText(const platform::ListBox &list);

  // Handlers.
  void Event_Opening();
  void btnBrowse_Pressed();
  void pmAvailLocFiles_SelectionChanged();
  void pmTranslationTarget_SelectionChanged();
  bool CellPressed(platform::ListBox &list, int translationColumn, int row, int column);
  void lstControls_DoublePressed();
  void pbTranslate_Pressed();
  void QRVAutoTranslate1_TranslationFound(const std::string &source, const std::string &text);
  void pbSaveLocFile_Pressed();
  void PushButton5_Pressed();

  std::shared_ptr<platform::PopupMenu> pmTranslationTarget;
  std::shared_ptr<platform::ListBox> lstControls;
  std::shared_ptr<platform::ListBox> lstStrings;
  std::shared_ptr<platform::Label> lblTarget;
  std::shared_ptr<platform::PopupMenu> pmAvailLocFiles;
  std::shared_ptr<platform::Label> lblViews;
  std::shared_ptr<platform::ProgressBar> pbTranslating;
  std::shared_ptr<platform::PushButton> btnBrowse;
  std::shared_ptr<platform::PushButton> pbTranslate;
  std::shared_ptr<platform::PushButton> pbSaveLocFile;
  std::shared_ptr<platform::PushButton> PushButton5;
  std::shared_ptr<platform::CheckBox> chkAutoTranslate;
  std::shared_ptr<QRVAutoTranslate> QRVAutoTranslate1;
  std::shared_ptr<platform::ListBox> lstMenu;

private:
  void CreateControls();
  void UpdateButtons();
  std::string Localized(const std::string &key, const std::string &defaultText);
  // The translation run.
  void Send(platform::ListBox &list, int row);
  void SendNextControl(int from);
  void SendNextRow(platform::ListBox &list, int from);
  void EndRun();
  void RunFailed(const std::string &message);
  static std::string Adjusted(const std::string &translation, const std::string &phrase);
  bool WriteTargetFiles(const std::vector<std::pair<std::string, std::string>> &files, bool create);

  platform::FolderItem mainPath_;
  std::string CurrBox_;
  std::unique_ptr<KQLocalization> KQLocalize_;
  bool waiting_ = false;
  platform::ListBox *askedList_ = nullptr;
  int askedRow_ = -1;
  unsigned answerTimer_ = 0;
};

// The tool's one instance, made on first use (a closed window is made afresh). The maintenance
// page's "Localizer" button and the Tools menu show it without a mode and without a parent.
std::shared_ptr<class winLocalizer> winLocalizer();
void ShowLocalizer();
