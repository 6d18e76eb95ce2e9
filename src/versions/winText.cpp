/*
 * Shows a text in a code editor, with a button that copies it to the clipboard. Create builds the
 * window, adds the editor and shows it; the text follows through SetData, so the window can be on
 * screen while still empty. The window keeps its own copy of the text, and that copy is what gets
 * copied.
 */
#include "versions/winText.h"

#include "app/App.h"
#include "editor/control/CodeEditField.h"
#include "localization/KQLocalization.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "versions/MakeControl.h"
#include "widgets/ctlEditor.h"

winText::winText() {
  using namespace platform;
  SetTitle("Data Export");
  SetType(Types::Document);
  SetWidth(700);
  SetHeight(600);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::MainScreen);

  // Both buttons share the row at 555 and are locked right and bottom, so they follow the window's
  // lower right corner.
  auto button = [&](const char *name, int left, int width, const char *caption, int tab) {
    auto b = MakeControl<PushButton>(name, left, 555, width, 22, false, false, true, true);
    b->SetCaption(caption);
    b->SetTabIndex(tab);
    AddControl(b);
    return b;
  };
  btnCopytoClipboard = button("btnCopytoClipboard", 430, 158, "Copy to Clipboard", 2);
  btnCopytoClipboard->Pressed = [this] { btnCopytoClipboard_Pressed(); };
  btnClose = button("btnClose", 600, 80, "Close", 1);
  btnClose->SetCancel(true);
  btnClose->Pressed = [this] { btnClose_Pressed(); };

  Opening = [this] { Event_Opening(); };
}

// The editor joins the window once the window is shared: the container hands its bars to the
// editor as it is added.
void winText::CreateEditor() {
  txtDataExport = MakeControl<ctlEditor>("txtDataExport", 20, 12, 660, 531, true, true, true, true);
  txtDataExport->MyautoCompleteWords = "";
  txtDataExport->SetTabIndex(0);
  AddControl(txtDataExport);
  // A new editor holds its drawing until its owner has set it up.
  txtDataExport->txtCode()->SetIgnoreRepaint(false);
}

// The way to make a usable window: the constructor alone leaves txtDataExport null, and SetData
// would then go through a null pointer.
std::shared_ptr<winText> winText::Create() {
  auto window = std::make_shared<winText>();
  window->CreateEditor();
  window->Show();
  return window;
}

void winText::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "vt-data-export", App().Language());
}

void winText::SetData(const std::string &text) {
  // Replaces the earlier text. Typing in the editor does not reach this copy.
  mData = text;
  txtDataExport->txtCode()->SetText(text);
  txtDataExport->txtCode()->Redraw(false);
}

void winText::btnCopytoClipboard_Pressed() {
  platform::Clipboard::SetText(mData);
  // KQLocalize is null until the window has opened; the English text serves then.
  platform::MessageBox(KQLocalize
                           ? KQLocalize->LocalizeString("DataCopied", "Data copied successfully.")
                           : std::string("Data copied successfully."));
}

void winText::btnClose_Pressed() {
  Close();
}
