/*
 * Lets the user edit the type and text of one change note and writes both back into the
 * version-tracking window's list. SetNote fills the controls; Update copies them into the row
 * selected at the moment it is pressed, since the dialog keeps no row number of its own. The
 * selection must therefore still be on the edited note at that time. Cancel closes without
 * writing.
 */
#include "versions/winNote.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/core/Text.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "versions/MakeControl.h"
#include "versions/VersionDocument.h"
#include "versions/winVersionTracking.h"

using platform::Color;

namespace {
// The four flags lock the left, top, right and bottom edges, in that order. Locking two opposite
// edges makes the control stretch with the window.
template <class C>
std::shared_ptr<C> Place(platform::DesktopWindow &w, const char *name, int left, int top, int width,
                         int height, bool l, bool t, bool r, bool b) {
  auto c = MakeControl<C>(name, left, top, width, height, l, t, r, b);
  w.AddControl(c);
  return c;
}

void TextLook(platform::TextArea &area) {
  area.SetHasBorder(true);
  area.SetHasVerticalScrollbar(true);
  area.SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  area.SetTextColor(Color(0, 0, 0));
}
} // namespace

winNote::winNote() {
  using namespace platform;
  SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  SetHasBackgroundColor(false);
  SetTitle("Edit Note");
  SetType(Types::MovableModal);
  SetWidth(600);
  SetHeight(292);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);
  SetHasFullScreenButton(false);
  SetResizeable(true);
  SetPlacement(Placements::MainScreen);

  // Hidden, and placed below the window's 292 height; it holds the references given to SetNote
  // without showing them.
  pReferences = Place<TextArea>(*this, "pReferences", 108, 314, 481, 75, true, false, true, true);
  TextLook(*pReferences);
  pReferences->SetVisible(false);
  pReferences->SetTabIndex(1);
  // Locked on all sides, so the note takes up the window's growth: at 700 by 392 it is 580 by 280
  // instead of 480 by 180, and Update moves from 408, 250 to 508, 350.
  pNote = Place<TextArea>(*this, "pNote", 100, 58, 480, 180, true, true, true, true);
  TextLook(*pNote);
  pNote->SetTabIndex(2);
  pType = Place<PopupMenu>(*this, "pType", 100, 21, 151, 22, true, true, false, false);
  pType->AddRows(VersionDocument::ChangeTypes());
  // Stays chosen when SetNote is given a type that is not in the list.
  pType->SetSelectedRowIndex(0);
  pType->SetTabIndex(3);
  Label5 = Place<Label>(*this, "Label5", 20, 310, 76, 20, true, false, false, true);
  Label5->SetText("References:");
  Label5->SetVisible(false);
  Label4 = Place<Label>(*this, "Label4", 11, 54, 76, 20, true, true, false, false);
  Label4->SetText("Note:");
  Label3 = Place<Label>(*this, "Label3", 11, 20, 76, 20, true, true, false, false);
  Label3->SetText("Type:");
  for (auto &label : {Label5, Label4, Label3}) {
    label->SetTextAlignment(TextAlignments::Right);
    label->SetTextColor(Color(0, 0, 0));
  }
  btnUpdate = Place<PushButton>(*this, "btnUpdate", 408, 250, 80, 22, false, false, true, true);
  btnUpdate->SetCaption("Update");
  btnUpdate->SetDefault(true);
  btnUpdate->SetTabIndex(7);
  btnUpdate->Pressed = [this] { btnUpdate_Pressed(); };
  btnCancel = Place<PushButton>(*this, "btnCancel", 500, 250, 80, 22, false, false, true, true);
  btnCancel->SetCaption("Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetTabIndex(8);
  btnCancel->Pressed = [this] { btnCancel_Pressed(); };

  Opening = [this] { Event_Opening(); };
}

void winNote::Event_Opening() {
  // Needs shared_from_this(), which fails in a constructor, so it waits for the opening.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "vt-editnote", App().Language());
}

void winNote::SetNote(const std::string &type, const std::string &note,
                      const std::string &references) {
  // The menu was filled from this same list, so index i is also the row number.
  const auto &types = VersionDocument::ChangeTypes();
  for (size_t i = 0; i < types.size(); ++i)
    if (platform::EqualsCI(type, types[i]))
      pType->SetSelectedRowIndex(static_cast<int>(i));
  pNote->SetText(note);
  pReferences->SetText(references);
}

void winNote::btnUpdate_Pressed() {
  // Asked first because winVersionTracking() would make and show a new window if none were open.
  if (VersionTrackingIsOpen()) {
    auto window = winVersionTracking();
    int row = window->lstTracker->SelectedRowIndex();
    // A negative index means no row is selected; nothing is written then.
    if (row >= 0) {
      // Column 0 is the type and column 1 the note, as lstTracker's headers are set.
      window->lstTracker->SetCellTextAt(row, 0, pType->SelectedRowValue());
      window->lstTracker->SetCellTextAt(row, 1, pNote->Text());
      // Runs after both cells hold their new texts. SetDirty then marks the title and makes
      // closing ask about unsaved changes.
      window->UpdateTracker();
      window->SetDirty(true);
    }
  }
  Close();
}

void winNote::btnCancel_Pressed() {
  Close();
}
