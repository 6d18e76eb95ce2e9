#pragma once
// "Help Generator": writes one keyword help entry (a word, its usage and its description) into
// the file that the code editor's hover help reads.
#include <memory>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Label;
class PushButton;
class TextArea;
class TextField;
} // namespace platform
class KQLocalization;

class winHelper : public platform::DesktopWindow {
public:
  winHelper();

  std::shared_ptr<platform::Label> Label1, Label3, Label2;
  std::shared_ptr<platform::TextField> tWord, tUsage;
  std::shared_ptr<platform::TextArea> tDescription;
  std::shared_ptr<platform::PushButton> pbSave;
  std::shared_ptr<KQLocalization> KQLocalize;
  // The keyword help file written; KeywordHelpFile() unless set.
  platform::FolderItem HelpFile;

  void Event_Opening();
  void pbSave_Pressed();

private:
  void UpdateSaveButton();
};

std::shared_ptr<winHelper> winHelperInstance();
// Shows the window without a parent and without waiting, or brings it forward while it is open.
void ShowHelper();
