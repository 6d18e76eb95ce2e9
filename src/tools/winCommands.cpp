/*
 * Builds the small window that sends a typed statement to the preview viewers. The constructor
 * places the controls and connects their events, and localization follows when the window opens.
 * Pressing Run reads the chosen row and the text, then calls the viewers registered in ToolHooks,
 * if they still exist.
 */
#include "tools/winCommands.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolControls.h"

std::shared_ptr<winCommands> winCommandsInstance() {
  return ImplicitInstance<winCommands>();
}

void ShowCommands() {
  ShowInstance(winCommandsInstance());
}

winCommands::winCommands() {
  using namespace platform;
  SetTitle("JavaScript Commander");
  SetType(Types::Floating);
  SetWidth(550);
  SetHeight(123);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);
  SetPlacement(Placements::ParentWindowScreen);

  cmbCommand =
      PlaceControl<ComboBox>(*this, "cmbCommand", 20, 53, 518, 25, true, true, false, false);
  cmbCommand->SetAllowAutoComplete(false);
  cmbCommand->SetTabIndex(0);
  cmbCommand->Opening = [this] { cmbCommand->SetHeight(26); };
  cmdRun = PlaceControl<PushButton>(*this, "cmdRun", 458, 85, 80, 25, true, true, false, false);
  cmdRun->SetCaption("Run");
  // As the default button it is also pressed by Return.
  cmdRun->SetDefault(true);
  cmdRun->SetTabIndex(1);
  cmdRun->Pressed = [this] { cmdRun_Pressed(); };
  pmCastLocation =
      PlaceControl<PopupMenu>(*this, "pmCastLocation", 340, 20, 198, 25, true, true, false, false);
  // cmdRun_Pressed goes by row index, so the order of these rows must match its tests for 0 and 1.
  pmCastLocation->AddRows({"IDE Emulator", "Multi-Device Emulator"});
  pmCastLocation->SetSelectedRowIndex(0);
  pmCastLocation->SetTabIndex(2);
  pmCastLocation->Opening = [this] { pmCastLocation->SetHeight(26); };
  Label1 = PlaceControl<Label>(*this, "Label1", 8, 21, 328, 25, true, true, false, false);
  Label1->SetText("Command Viewport (IDE Emulator is always True)");
  Label1->SetTextAlignment(TextAlignments::Right);
  Label1->SetTextColor(Color(0, 0, 0));
  Label1->SetTabIndex(3);

  Opening = [this] { Event_Opening(); };
}

void winCommands::Event_Opening() {
  // shared_from_this needs an owning shared_ptr, which does not exist yet in the constructor.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "commands", App().Language());
}

void winCommands::cmdRun_Pressed() {
  // With no row selected the index is neither 0 nor 1, and nothing is sent.
  int row = pmCastLocation->SelectedRowIndex();
  if (row != 0 && row != 1)
    return;
  // The main window's emulator gets every command, and first.
  if (auto viewers = ToolHooks::Current().Viewers.lock()) {
    viewers->ExecuteInAppViewer(cmbCommand->Text());
    if (row == 1)
      viewers->ExecuteInDeviceSimulator(cmbCommand->Text());
  }
  // The lock on the viewers has ended here, so this handler does not keep them alive while events
  // are processed.
  App().DoEvents();
}
