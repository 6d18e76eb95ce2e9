#include "versions/winText.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "versions/MakeControl.h"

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

  txtDataExport = MakeControl<TextArea>("txtDataExport", 20, 12, 660, 531, true, true, true, true);
  txtDataExport->SetMultiline(true);
  txtDataExport->SetHasVerticalScrollbar(true);
  txtDataExport->SetHasHorizontalScrollbar(true);
  txtDataExport->SetAllowTabs(true);
  txtDataExport->SetFontName("Monospace");
  txtDataExport->SetTabIndex(0);
  AddControl(txtDataExport);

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

std::shared_ptr<winText> winText::Create() {
  auto window = std::make_shared<winText>();
  window->Show();
  return window;
}

void winText::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "vt-data-export", App().Language());
}

void winText::SetData(const std::string &text) {
  mData = text;
  txtDataExport->SetText(text);
  txtDataExport->Invalidate();
}

void winText::btnCopytoClipboard_Pressed() {
  platform::Clipboard::SetText(mData);
  platform::MessageBox(KQLocalize
                           ? KQLocalize->LocalizeString("DataCopied", "Data copied successfully.")
                           : std::string("Data copied successfully."));
}

void winText::btnClose_Pressed() {
  Close();
}
