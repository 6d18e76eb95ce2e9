// The pane buttons that open tool windows: the JavaScript commander, the colour grabber, the
// web-font browser and the signing window, with what the signing window reads of the build page.
#include "mainwindow/shell/MainWindow.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "project/ProjectModel.h"
#include "signing/winGenerateSigned.h"
#include "tools/winColorGrabber.h"
#include "tools/winCommands.h"
#include "tools/winGoogleFonts.h"

namespace {

// Hooks the pane buttons to their tool windows and supplies the signing window with fields of the
// build page. FieldText tries a name as a text field, then a popup menu, then a combo box, and
// gives empty text when none matches. BindToolOpeners sets all of this up and skips buttons it
// does not find.
std::string FieldText(const platform::DesktopWindow &w, const char *name) {
  if (auto field = w.Find<platform::TextField>(name))
    return field->Text();
  if (auto popup = w.Find<platform::PopupMenu>(name))
    return popup->SelectedRowValue();
  if (auto combo = w.Find<platform::ComboBox>(name))
    return combo->Text();
  return {};
}

} // namespace

void winMain::BindToolOpeners() {
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  if (auto c = FindControl("cCommander"))
    c->MouseDown = [](int, int) {
      ShowCommands();
      return false;
    };
  if (auto c = FindControl("cColorGrabber"))
    c->MouseDown = [](int, int) {
      ShowColorGrabber();
      return false;
    };
  if (auto b = Find<platform::PushButton>("btnSignAPKAAB"))
    b->Pressed = [] { winGenerateSigned::ShowFromBuildPage(); };
  // The source is set on the class and not on one window, so it holds this window weakly. The
  // controls are read at the time of the call, and fields keep their defaults once the window is
  // gone.
  winGenerateSigned::SetNativeBuildSource([weak] {
    winGenerateSigned::NativeBuildFields fields;
    if (auto self = weak.lock()) {
      fields.BuildDirectory = FieldText(*self, "txtBuildDirectory");
      fields.AppName = FieldText(*self, "txtAppName");
      fields.Platform = FieldText(*self, "cmbPlatform");
    }
    return fields;
  });
}
