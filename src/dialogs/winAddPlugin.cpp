/*
 * Asks for one Cordova plug-in and appends it to the host's list of plug-ins in use. The
 * constructor lays out a text field and two buttons, and opening creates the localizer that the
 * add handler needs for its error message. That handler trims the text, checks its form, skips a
 * plug-in already listed and closes; a refused row keeps the window open for correction.
 */
#include "dialogs/winAddPlugin.h"

#include "app/App.h"
#include "dialogs/DialogHost.h"
#include "dialogs/model/PluginRows.h"
#include "localization/KQLocalization.h"
#include "platform/core/Text.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "tools/ToolControls.h"

std::shared_ptr<winAddPlugin> winAddPluginInstance() {
  return ImplicitInstance<winAddPlugin>();
}

void ShowAddPlugin() {
  ShowModalOverMainWindow(*winAddPluginInstance());
}

winAddPlugin::winAddPlugin() {
  using namespace platform;
  SetTitle("Add Custom Cordova Plugin");
  SetType(Types::MovableModal);
  SetWidth(448);
  SetHeight(140);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::ParentWindowScreen);

  Label1 = PlaceControl<Label>(*this, "Label1", 64, 20, 320, 20, true, true, false, false);
  Label1->SetText("Cordova Plugin Name -or- NPM ID");
  txtPlugin =
      PlaceControl<TextField>(*this, "txtPlugin", 64, 44, 320, 24, true, true, false, false);
  txtPlugin->SetHasBorder(true);
  txtPlugin->SetTextAlignment(TextAlignments::Center);
  txtPlugin->SetTabIndex(0);
  pbAddPlugin =
      PlaceControl<PushButton>(*this, "pbAddPlugin", 248, 96, 100, 25, false, false, true, true);
  pbAddPlugin->SetCaption("Add Plugin");
  pbAddPlugin->SetDefault(true);
  pbAddPlugin->SetTabIndex(1);
  pbAddPlugin->Pressed = [this] { pbAddPlugin_Pressed(); };
  pbCancel = PlaceControl<PushButton>(*this, "pbCancel", 356, 96, 80, 25, false, false, true, true);
  pbCancel->SetCaption("Cancel");
  pbCancel->SetCancel(true);
  pbCancel->SetTabIndex(2);
  pbCancel->Pressed = [this] { pbCancel_Pressed(); };

  Opening = [this] { Event_Opening(); };
}

void winAddPlugin::Event_Opening() {
  // shared_from_this() works only once a shared_ptr owns the window, which is not yet so inside
  // the constructor.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "add-plugin", App().Language());
}

void winAddPlugin::pbAddPlugin_Pressed() {
  // Trimming comes before the check, so a field of blanks counts as empty and is refused, and the
  // stored row has no outer spaces.
  const std::string row = platform::Trim(txtPlugin->Text());
  if (!IsValidPluginRow(row)) {
    platform::MessageBox(KQLocalize->LocalizeString(
        "PluginNameInvalid", "Please enter a plug-in id or npm name, optionally with --options."));
    return;
  }
  // The comparison is by plug-in, not by whole row: with cordova-plugin-camera listed,
  // "Cordova-Plugin-Camera --save" adds nothing. A duplicate or an absent host still closes the
  // window, without a message.
  if (auto host = DialogHost::Current().lock())
    if (!PluginListed(row, host->PluginsInUse()))
      host->AddPluginInUse(row);
  Close();
}

void winAddPlugin::pbCancel_Pressed() {
  Close();
}
