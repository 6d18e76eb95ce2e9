#pragma once
// "Code Snippet Manager": the user's code clips, one text file per clip in one folder per
// category inside the clips folder. A clip is chosen by category, loaded into the editor, edited,
// saved under a name, copied to the clipboard or removed; closing the window rebuilds the main
// window's clip list.
#include <memory>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class ComboBox;
class Graphics;
class Label;
class ListBox;
class PushButton;
class TextField;
} // namespace platform
class ctlEditor;
class KQLocalization;

class winAddCodeClip : public platform::DesktopWindow {
public:
  winAddCodeClip();

  // The category last chosen from the combo box's list, and the clip loaded from the list
  // (empty while no clip row is selected).
  platform::FolderItem currDir, currFile;

  std::shared_ptr<platform::Label> Label1, Label2;
  std::shared_ptr<platform::ComboBox> cbSnippet;
  std::shared_ptr<platform::TextField> txtName;
  std::shared_ptr<platform::PushButton> pbCopy, cmdRemoveSnippet, cmdSaveSnippet, cmdClose;
  std::shared_ptr<platform::ListBox> lstSnippets;
  std::shared_ptr<ctlEditor> ctlEditor1;
  std::shared_ptr<KQLocalization> KQLocalize;

  void cbSnippet_SelectionChanged();
  void cmdSaveSnippet_Pressed();
  void cmdClose_Pressed();
  void lstSnippets_SelectionChanged();
  bool lstSnippets_PaintCellBackground(platform::Graphics &g, int row, int column);
  void cmdRemoveSnippet_Pressed();
  void pbCopy_Pressed();
  bool Event_Closing();
  void Event_Opening();
  void LoadSnippets();
  void LoadSnippet();

  // The editor container needs the window made already (it adds its own parts to it); the
  // accessor calls this once, right after making the window.
  void CreateEditor();
  // The editor's whole text.
  std::string ClipText() const;

private:
  std::string Localized(const char *key, const char *english);
};

std::shared_ptr<winAddCodeClip> winAddCodeClipInstance();
// Shows the window without a mode, or brings it forward while it is open.
void ShowAddCodeClip();
