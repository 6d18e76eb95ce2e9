#pragma once
// What the code dialogs need of the main window, as one small interface that the main window
// implements and registers in DialogHost::Current() when it opens. Until one is registered the
// dialogs reach no main window: their results go nowhere and nothing is inserted.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class DesktopWindow;
}

class DialogHost {
public:
  virtual ~DialogHost() = default;

  // The main window itself: the parent of the modal dialogs.
  virtual platform::DesktopWindow *Window() = 0;

  // The code editor txtCode. Setting the text replaces it as one undo step and runs the editor's
  // change handling, which stores it as the selected view's current part.
  virtual std::string EditorText() const = 0;
  virtual void SetEditorText(const std::string &text) = 0;
  // Which part the editor shows ("_Code", "_Scripts" or "_CSS"), and switching it as the code
  // part tabs do (the editor then shows that part of the selected view).
  virtual std::string CodeTypeFlag() const = 0;
  virtual void ShowCodePart(const std::string &flag) = 0;

  // The element list lbObjects: every row's id, the selected row's id (empty without one), and
  // setting the selected row index again to the row it has selected.
  virtual std::vector<std::string> ElementIds() const = 0;
  virtual std::string SelectedElementId() const = 0;
  virtual void ReselectElement() = 0;

  // The toolbox: the selected control's name and its ".props" text (empty when it has none).
  virtual std::string SelectedControlName() const = 0;
  virtual std::string ControlPropertiesText(const std::string &control) const = 0;
  // What the Add Element dialog hands back: CreateControlName and CreateControlProps (in the
  // order of the dialog's rows, one entry per name, names compared without regard to case).
  virtual void SetCreateControlName(const std::string &name) = 0;
  virtual void SetCreateControlProps(std::vector<std::pair<std::string, std::string>> props) = 0;

  // The native build page's lstPluginsInUse: its rows, and one more appended at the end.
  virtual std::vector<std::string> PluginsInUse() const = 0;
  virtual void AddPluginInUse(const std::string &row) = 0;

  // Rebuilds the main window's clip list from the clips folder (LoadControls).
  virtual void LoadControls() = 0;
  // The main window's WriteToFile: the text replaces the file atomically; a failure shows the
  // main window's "ErrorWriting" message and gives false.
  virtual bool WriteToFile(const platform::FolderItem &file, const std::string &text) = 0;
  // Shows the main window's "ErrorWriting" message.
  virtual void ShowErrorWriting() = 0;

  static std::weak_ptr<DialogHost> &Current() {
    static std::weak_ptr<DialogHost> host;
    return host;
  }
};

// Shows dialog modally over the registered main window (over every window without one) and
// returns when it has closed.
void ShowModalOverMainWindow(platform::DesktopWindow &dialog);
