/*
 * Builds the window for writing a keyword help entry and saves what is typed there. Each change of
 * the word passes through UpdateSaveButton, which allows Save only for a word that can name an
 * entry. A press hands the three texts to WriteKeywordHelp, and a failure is reported through the
 * current dialog host while the window keeps its texts.
 */
#include "dialogs/winHelper.h"

#include "app/App.h"
#include "dialogs/DialogHost.h"
#include "dialogs/KeywordHelp.h"
#include "localization/KQLocalization.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "tools/ToolControls.h"

std::shared_ptr<winHelper> winHelperInstance() {
  return ImplicitInstance<winHelper>();
}

void ShowHelper() {
  ShowInstance(winHelperInstance());
}

winHelper::winHelper() : HelpFile(KeywordHelpFile()) {
  using namespace platform;
  SetTitle("Help Generator");
  SetType(Types::Floating);
  SetWidth(292);
  SetHeight(263);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);

  // A margin of 13 on both sides of the 292 wide window leaves 266 for labels and fields.
  auto label = [&](const char *name, const char *text, int top) {
    auto l = PlaceControl<Label>(*this, name, 13, top, 266, 20, true, true, false, false);
    l->SetText(text);
    return l;
  };
  Label1 = label("Label1", "Word", 8);
  tWord = PlaceControl<TextField>(*this, "tWord", 13, 28, 266, 24, true, true, false, false);
  tWord->SetHasBorder(true);
  tWord->SetTabIndex(0);
  // UpdateSaveButton uses pbSave, which is created further down, so the constructor must not set
  // the word's text before that.
  tWord->TextChanged = [this] { UpdateSaveButton(); };
  Label3 = label("Label3", "Usage", 56);
  tUsage = PlaceControl<TextField>(*this, "tUsage", 13, 76, 266, 24, true, true, false, false);
  tUsage->SetHasBorder(true);
  // The Tab order differs from the order on screen: Word, Description, Usage, Save.
  tUsage->SetTabIndex(2);
  Label2 = label("Label2", "Description", 104);
  tDescription =
      PlaceControl<TextArea>(*this, "tDescription", 13, 124, 266, 81, true, true, false, false);
  tDescription->SetMultiline(true);
  tDescription->SetHasVerticalScrollbar(true);
  tDescription->SetAllowSpellChecking(true);
  tDescription->SetAllowStyledText(true);
  tDescription->SetTabIndex(1);
  // Tab moves on to Usage, as from the other fields.
  tDescription->SetAllowTabs(false);
  pbSave = PlaceControl<PushButton>(*this, "pbSave", 199, 220, 80, 25, true, true, false, false);
  pbSave->SetCaption("Save");
  pbSave->SetTabIndex(3);
  pbSave->Pressed = [this] { pbSave_Pressed(); };
  UpdateSaveButton();

  Opening = [this] { Event_Opening(); };
}

void winHelper::Event_Opening() {
  // shared_from_this() throws while the constructor runs, as no shared_ptr owns the window yet, so
  // this waits for Opening.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "licenserequired", App().Language());
}

void winHelper::UpdateSaveButton() {
  pbSave->SetEnabled(IsKeywordHelpWord(tWord->Text()));
}

void winHelper::pbSave_Pressed() {
  // Tested again here, so a bad word is not written whatever state the button is in.
  if (!IsKeywordHelpWord(tWord->Text()))
    return;
  if (!WriteKeywordHelp(HelpFile, tWord->Text(), {tUsage->Text(), tDescription->Text()}))
    if (auto host = DialogHost::Current().lock())
      host->ShowErrorWriting();
}
