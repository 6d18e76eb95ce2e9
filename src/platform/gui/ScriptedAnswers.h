#pragma once
// Answers for the questions the program asks the user (message boxes and dialogs, file dialogs,
// contextual menus), queued by a test. While an answer is queued, the next question takes it
// and no real dialog appears; every question asked is recorded with the texts it showed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/io/FolderItem.h"

namespace platform {

struct AskedQuestion {
  enum class Kinds {
    MessageBox,
    MessageDialog,
    OpenFile,
    SaveFile,
    SelectFolder,
    PopUpMenu,
    ColorChooser,
  };
  Kinds Kind = Kinds::MessageBox;
  std::string Title;
  std::string Message;
  std::string Explanation;
  // Message dialogs: the captions of the visible buttons, action first, then alternate, cancel.
  // Menus: the texts of the items offered.
  std::vector<std::string> Buttons;
  // File dialogs.
  std::string SuggestedFileName;
  FolderItem InitialFolder;
  std::string Filter;                      // type names joined by ";"
  std::vector<std::string> FilterCaptions; // the type list as the user reads it
  // Colour choosers: the colour offered at the start and whether opacity can be chosen.
  Color StartColor;
  bool HasAlpha = false;
};

class ScriptedAnswers {
public:
  enum class Buttons { Action, Cancel, Alternate };

  struct Answer {
    enum class Kinds { Button, ButtonCaption, Files, Cancel, MenuItem, Color };
    Kinds Kind = Kinds::Cancel;
    Buttons Button = Buttons::Action;
    std::string Text; // a button caption or a menu item's Name (or Text)
    std::vector<FolderItem> Files;
    platform::Color Chosen; // a colour chooser's choice
  };

  static void QueueButton(Buttons button);
  static void QueueButton(const std::string &caption); // the visible button with this caption
  static void QueueFile(const FolderItem &file);
  static void QueueFiles(const std::vector<FolderItem> &files);
  static void QueueCancel(); // cancels a dialog or a menu
  static void QueueMenuItem(const std::string &nameOrText);
  // A colour chooser takes this colour (QueueCancel closes it without a choice; a button answer
  // Action takes the colour it started with).
  static void QueueColor(const Color &color);
  static void Queue(const Answer &answer);

  static size_t PendingCount();
  static const std::vector<AskedQuestion> &Asked();
  static std::optional<AskedQuestion> LastAsked();
  // Drops queued answers, the record and the responder, and leaves strict mode.
  static void Reset();

  // Answers what nothing queued answers (called with each such question); nullopt leaves the
  // question to the real dialog (or to strict mode).
  static void SetResponder(std::function<std::optional<Answer>(const AskedQuestion &)> responder);
  // Strict: a question with no answer throws UnsupportedOperationException instead of showing a
  // real dialog, so a test that forgot an answer fails instead of waiting.
  static void SetStrict(bool strict);
  static bool Strict();

  // Internal: records q and gives the answer to use; nullopt: show the real dialog. A question
  // that does not wait for its answer (modal false: the colour chooser) shows the real dialog
  // even in strict mode, as nothing blocks on it.
  static std::optional<Answer> Take(const AskedQuestion &q, bool modal = true);
};

} // namespace platform
