/*
 * Builds a fixed-size modal dialog that asks for a change log's format and destination, then
 * leaves the work to the version-tracking window's Export. The shared instance lives from a
 * winExport() call until its Closed handler drops it, so no choice carries over to the next
 * showing. The Export button compares the chosen row's text with ChangeLog::AllFormats(), the same
 * list that filled the menu. The log goes to a file or into a new text window, and the dialog
 * closes whatever came of it.
 */
#include "versions/winExport.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/core/Text.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/RadioGroup.h"
#include "versions/ChangeLog.h"
#include "versions/MakeControl.h"
#include "versions/winText.h"
#include "versions/winVersionTracking.h"

namespace {

std::shared_ptr<class winExport> &Instance() {
  static std::shared_ptr<class winExport> instance;
  return instance;
}

template <class C>
std::shared_ptr<C> Place(platform::DesktopWindow &w, const char *name, int left, int top, int width,
                         int height, bool r, bool b) {
  // Each direction is locked to one side: r replaces the left lock, b the top lock. The two
  // buttons pass true for both and so keep to the bottom right corner; the rest keep to the top
  // left.
  auto c = MakeControl<C>(name, left, top, width, height, !r, !b, r, b);
  w.AddControl(c);
  return c;
}

} // namespace

// The function hides the class of the same name, so the type has to be written as class winExport
// wherever both are visible.
std::shared_ptr<class winExport> winExport() {
  auto &instance = Instance();
  if (!instance)
    instance = std::make_shared<class winExport>();
  return instance;
}

winExport::winExport() {
  using namespace platform;
  SetTitle("Changelog Export");
  SetType(Types::MovableModal);
  SetWidth(380);
  SetHeight(168);
  SetMinimumWidth(380);
  SetMinimumHeight(168);
  SetMaximumWidth(380);
  SetMaximumHeight(168);
  SetResizeable(false);
  SetHasCloseButton(false);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::MainScreen);

  Label1 = Place<Label>(*this, "Label1", 20, 20, 136, 20, false, false);
  Label1->SetText("Export Changelog");
  Label1->SetBold(true);
  Label1->SetTextColor(Color(0, 0, 0));
  Label1->SetTabIndex(2);
  Label2 = Place<Label>(*this, "Label2", 20, 52, 74, 20, false, false);
  Label2->SetText("Format:");
  Label2->SetTextAlignment(TextAlignments::Right);
  Label2->SetTextColor(Color(0, 0, 0));
  Label2->SetTabIndex(3);
  pmType = Place<PopupMenu>(*this, "pmType", 106, 50, 210, 22, false, false);
  for (const auto &f : ChangeLog::AllFormats())
    pmType->AddRow(f.Name);
  // Row 1 is HTML in the order of AllFormats(); reordering that list changes the default.
  pmType->SetSelectedRowIndex(1);
  pmType->SetTabIndex(4);
  rgFormat = Place<RadioGroup>(*this, "rgFormat", 106, 84, 244, 25, false, false);
  rgFormat->SetHorizontal(true);
  rgFormat->AddItem("as file");
  rgFormat->AddItem("as text");
  rgFormat->SetSelectedIndex(0);
  rgFormat->SetTabIndex(6);
  CheckBox1 = Place<CheckBox>(*this, "CheckBox1", 106, 184, 182, 20, false, false);
  CheckBox1->SetCaption("Include reference notes");
  CheckBox1->SetValue(true);
  CheckBox1->SetVisible(false);
  CheckBox1->SetTabIndex(5);
  btnExport = Place<PushButton>(*this, "btnExport", 188, 126, 80, 22, true, true);
  btnExport->SetCaption("Export");
  btnExport->SetDefault(true);
  btnExport->SetTabIndex(1);
  btnExport->Pressed = [this] { btnExport_Pressed(); };
  btnCancel = Place<PushButton>(*this, "btnCancel", 280, 126, 80, 22, true, true);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetTabIndex(0);
  btnCancel->Pressed = [this] { btnCancel_Pressed(); };

  // Return presses Export even while Cancel, first in the tab order, has the focus.
  btnCancel->KeyDown = [this](const std::string &key) {
    if (key != platform::Keys::Return && key != platform::Keys::Enter)
      return false;
    btnExport->Press();
    return true;
  };

  // shared_from_this() works only once a shared_ptr owns the window, so the localizer is made on
  // opening and not in the constructor.
  Opening = [this] { Event_Opening(); };
  // Every showing starts again with "HTML" and "as file".
  Closed = [this] {
    if (Instance().get() == this)
      Instance().reset();
  };
}

void winExport::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "vt-changelog-export", App().Language());
}

void winExport::btnCancel_Pressed() {
  Close();
}

void winExport::btnExport_Pressed() {
  int destination = rgFormat->SelectedIndex();
  if (destination == 0 || destination == 1) {
    bool asText = destination == 1;
    std::shared_ptr<class winText> text;
    if (asText)
      text = winText::Create(); // shown at once, still empty
    // The exporter is chosen by the row's text.
    std::string chosen = pmType->SelectedRowValue();
    // The match ignores case but needs the whole name. A row with another text finds no format,
    // and a text window already made for it stays empty.
    for (const auto &f : ChangeLog::AllFormats())
      if (platform::EqualsCI(chosen, f.Name)) {
        std::string log = winVersionTracking()->Export(f.Format, asText);
        // Null when the log goes to a file.
        if (text)
          text->SetData(log);
        break;
      }
  }
  Close();
}
