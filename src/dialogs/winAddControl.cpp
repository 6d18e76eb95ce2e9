/*
 * Builds a fixed-size sheet that asks for an element name and a value for each property the
 * selected control declares, then hands both to the current DialogHost. The constructor places the
 * controls and wires their callbacks. Opening clears the host's pending name and creates the
 * localizer, while the list fills its own rows from the host's property text. Rows with choices
 * carry them in tags, which a press on the value column turns into a popup menu. The add button
 * checks the name, folds the rows into pairs and closes.
 */
#include "dialogs/winAddControl.h"

#include "app/App.h"
#include "dialogs/DialogHost.h"
#include "dialogs/model/ControlProperties.h"
#include "dialogs/model/ElementNames.h"
#include "localization/KQLocalization.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "tools/ToolControls.h"

std::shared_ptr<winAddControl> winAddControlInstance() {
  return ImplicitInstance<winAddControl>();
}

void ShowAddControl() {
  ShowModalOverMainWindow(*winAddControlInstance());
}

winAddControl::winAddControl() {
  using namespace platform;
  SetTitle("Add Element");
  SetType(Types::Sheet);
  SetWidth(415);
  SetHeight(325);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);
  SetPlacement(Placements::ParentWindow);

  Label1 = PlaceControl<Label>(*this, "Label1", 20, 20, 60, 20, true, true, false, false);
  Label1->SetText("Name:");
  Label1->SetTextColor(Color(0, 0, 0));
  txtName = PlaceControl<TextField>(*this, "txtName", 86, 19, 309, 22, true, true, true, false);
  txtName->SetBackgroundColor(Color(255, 255, 255));
  txtName->SetTextColor(Color(0, 0, 0));
  txtName->SetHasBorder(true);
  txtName->SetTabIndex(0);
  lstProperties =
      PlaceControl<ListBox>(*this, "lstProperties", 20, 53, 375, 222, true, true, true, true);
  lstProperties->SetColumnCount(2);
  lstProperties->SetHasHeader(true);
  lstProperties->SetHeaderAt(0, "Property");
  lstProperties->SetHeaderAt(1, "Value");
  lstProperties->SetColumnWidths("125,*");
  lstProperties->SetAllowResizableColumns(false);
  lstProperties->SetHasVerticalScrollbar(true);
  lstProperties->SetTabIndex(3);
  lstProperties->CellPressed = [this](int row, int column, int, int) {
    return lstProperties_CellPressed(row, column);
  };
  lstProperties->Opening = [this] { lstProperties_Opening(); };
  cmdCancel =
      PlaceControl<PushButton>(*this, "cmdCancel", 199, 285, 90, 25, false, false, true, true);
  cmdCancel->SetCaption("Cancel");
  // The cancel and default flags let Escape and Return press these two buttons from the name
  // field.
  cmdCancel->SetCancel(true);
  cmdCancel->SetTabIndex(2);
  cmdCancel->Pressed = [this] { cmdCancel_Pressed(); };
  cmdAddControl =
      PlaceControl<PushButton>(*this, "cmdAddControl", 295, 285, 100, 25, false, false, true, true);
  cmdAddControl->SetCaption("Add Element");
  cmdAddControl->SetDefault(true);
  cmdAddControl->SetTabIndex(1);
  cmdAddControl->Pressed = [this] { cmdAddControl_Pressed(); };

  Opening = [this] { Event_Opening(); };
}

void winAddControl::Event_Opening() {
  if (auto host = DialogHost::Current().lock())
    host->SetCreateControlName("");
  // shared_from_this() needs a shared_ptr that already owns the window, so this cannot move into
  // the constructor. It has to run before the add button is pressed, because that handler uses
  // KQLocalize for a refused name.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "add-control", App().Language());
}

void winAddControl::lstProperties_Opening() {
  // Clearing first keeps a repeated opening from stacking rows. Without a host the text stays
  // empty.
  lstProperties->RemoveAllRows();
  std::string text;
  if (auto host = DialogHost::Current().lock())
    text = host->ControlPropertiesText(host->SelectedControlName());
  for (const ControlProperty &p : ParseControlProperties(text)) {
    lstProperties->AddRow(p.Name, "");
    // A choice row gets two tags: "options" on the row marks it as one with a menu, and the value
    // cell holds the choices, so small and large become "small\rlarge". Other rows get no tag, and
    // lstProperties_CellPressed relies on that difference.
    if (p.IsChoice) {
      const int row = lstProperties->LastRowIndex();
      lstProperties->SetRowTagAt(row, std::string("options"));
      lstProperties->SetCellTagAt(row, 1, platform::Join(p.Values, "\r"));
    }
  }
}

// Returns false and changes nothing for the name column, a row outside the list, or while no row
// is selected, so the first press in a fresh list opens no menu. Once some row is selected,
// pressing another row's value selects that row and opens its menu in the same press.
bool winAddControl::lstProperties_CellPressed(int row, int column) {
  if (column != 1 || lstProperties->SelectedRowIndex() < 0 || row < 0 ||
      row >= lstProperties->RowCount())
    return false;
  lstProperties->SetSelectedRowIndex(row);
  // The pointer form of any_cast gives null instead of throwing when the tag is empty or of
  // another type, so rows without choices end here with just the selection moved.
  const std::string *tag = std::any_cast<std::string>(&lstProperties->RowTagAt(row));
  if (!tag || *tag != "options")
    return true;
  const std::string *values = std::any_cast<std::string>(&lstProperties->CellTagAt(row, 1));
  auto menu = std::make_shared<platform::DesktopMenuItem>();
  // Splits on the same "\r" that lstProperties_Opening joins with; the two must change together.
  if (values && !values->empty())
    for (const std::string &value : platform::Split(*values, "\r"))
      menu->AddMenu(std::make_shared<platform::DesktopMenuItem>(value));
  if (auto chosen = menu->PopUp())
    lstProperties->SetCellTextAt(row, 1, chosen->Text());
  return true;
}

void winAddControl::cmdAddControl_Pressed() {
  auto host = DialogHost::Current().lock();
  const std::string name = platform::Trim(txtName->Text());
  // Without a host the name is checked against an empty id list. A refusal returns before Close,
  // so the typed name and picked values stay for another try.
  if (!IsUsableElementName(name, host ? host->ElementIds() : std::vector<std::string>{})) {
    platform::MessageBox(KQLocalize->LocalizeString(
        "ElementNameInvalid", "Please enter an unused name of letters, digits, \"_\" and \"-\", "
                              "starting with a letter."));
    return;
  }
  std::vector<std::pair<std::string, std::string>> props;
  // Rows whose names match under EqualsCI share one entry, which keeps the first row's place and
  // spelling but takes the last row's value. With "large" in a size row and an empty value in a
  // lower size row, the result is one size pair with an empty value.
  for (int row = 0; row < lstProperties->RowCount(); ++row) {
    const std::string key = lstProperties->CellTextAt(row, 0);
    const std::string value = lstProperties->CellTextAt(row, 1);
    auto same = std::find_if(props.begin(), props.end(),
                             [&](const auto &p) { return platform::EqualsCI(p.first, key); });
    if (same != props.end())
      same->second = value;
    else
      props.emplace_back(key, value);
  }
  // Both go to the host before Close, since ShowAddControl returns once the window has closed and
  // its caller may then read them.
  if (host) {
    host->SetCreateControlProps(std::move(props));
    host->SetCreateControlName(name);
  }
  Close();
}

void winAddControl::cmdCancel_Pressed() {
  Close();
}
