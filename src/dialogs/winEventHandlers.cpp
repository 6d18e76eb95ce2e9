/*
 * Offers two tabs of event handlers and writes code for the selected ones into the host's script.
 * Opening creates the localizer and fills both lists from text files in the framework folder. The
 * web tab appends stubs for the selected element, while the Cordova tab inserts code carried in
 * two zero-width columns. Both add handlers look up the host when pressed, bring up the script
 * part, and only then read and replace the editor text.
 */
#include "dialogs/winEventHandlers.h"

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "dialogs/DialogHost.h"
#include "dialogs/model/EventHandlerCode.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TabPanel.h"
#include "tools/ToolControls.h"

std::shared_ptr<winEventHandlers> winEventHandlersInstance() {
  return ImplicitInstance<winEventHandlers>();
}

void ShowEventHandlers() {
  ShowInstance(winEventHandlersInstance());
}

winEventHandlers::winEventHandlers() {
  using namespace platform;
  SetTitle("Add Event Handlers");
  SetType(Types::Sheet);
  SetWidth(1130);
  SetHeight(600);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);

  TabPanel1 = PlaceControl<TabPanel>(*this, "TabPanel1", 0, 0, 1130, 600, true, true, false, false);
  TabPanel1->SetPanelCount(2);
  TabPanel1->SetCaptionAt(0, "Web Event Handlers");
  TabPanel1->SetCaptionAt(1, "Cordova Primary Event Handlers");
  TabPanel1->SetSelectedPanelIndex(0);

  // These two lambdas build what both tabs have in common. One flag sets both button roles, so a
  // button starts as either the default or the cancel button, never both.
  auto button = [&](const char *name, const char *caption, int left, bool isDefault, int panel) {
    auto b = PlaceControl<PushButton>(*this, name, left, 566, 100, 25, true, true, false, false,
                                      TabPanel1, panel);
    b->SetCaption(caption);
    b->SetDefault(isDefault);
    b->SetCancel(!isDefault);
    return b;
  };
  auto label = [&](const char *name, int panel) {
    auto l = PlaceControl<Label>(*this, name, 20, 34, 600, 20, true, true, false, false, TabPanel1,
                                 panel);
    l->SetText("Select one or more event handlers to add.");
    l->SetTextColor(Color(0, 0, 0));
    return l;
  };

  cmdAddEvents = button("cmdAddEvents", "Add Event(s)", 1010, true, 0);
  cmdAddEvents->Pressed = [this] { cmdAddEvents_Pressed(); };
  cmdCancel = button("cmdCancel", "Cancel", 902, false, 0);
  cmdCancel->Pressed = [this] { cmdCancel_Pressed(); };
  lstEventHandlers = MakeList("lstEventHandlers", 3, "145,790,*", 0);
  lstEventHandlers->SetHeaderAt(2, "Belongs To");
  // Going through the button's Press gives a double press the same path as a click on it.
  lstEventHandlers->DoublePressed = [this](int, int) { cmdAddEvents->Press(); };
  Label1 = label("Label1", 0);
  // Columns 3 and 4 have width 0 and hold the two pieces of code that cmdAddEvents1_Pressed reads
  // by index, so reordering the columns means changing that handler too.
  lstCordovaEventHandlers = MakeList("lstCordovaEventHandlers", 5, "145,790,155,0,0", 1);
  lstCordovaEventHandlers->SetHeaderAt(2, "Belongs To");
  lstCordovaEventHandlers->SetHeaderAt(3, "code");
  lstCordovaEventHandlers->SetHeaderAt(4, "code");
  // cmdAddEvents1 is created further down. The lambda reads the member when a row is pressed, not
  // now, so this order works.
  lstCordovaEventHandlers->DoublePressed = [this](int, int) { cmdAddEvents1->Press(); };
  Label2 = label("Label2", 1);
  cmdCancel1 = button("cmdCancel1", "Cancel", 902, false, 1);
  cmdCancel1->Pressed = [this] { cmdCancel1_Pressed(); };
  cmdAddEvents1 = button("cmdAddEvents1", "Add Event(s)", 1010, true, 1);
  cmdAddEvents1->Pressed = [this] { cmdAddEvents1_Pressed(); };
  // Return and Escape press the buttons of the tab shown, never those of the hidden one.
  TabPanel1->PanelChanged = [this] {
    const bool web = TabPanel1->SelectedPanelIndex() == 0;
    cmdAddEvents->SetDefault(web);
    cmdCancel->SetCancel(web);
    cmdAddEvents1->SetDefault(!web);
    cmdCancel1->SetCancel(!web);
  };
  // The button lambda has just made this pair default and cancel as well. Panel 0 was selected
  // before PanelChanged was assigned, so the starting state has to be set by hand.
  cmdAddEvents1->SetDefault(false);
  cmdCancel1->SetCancel(false);

  Opening = [this] { Event_Opening(); };
}

std::shared_ptr<platform::ListBox> winEventHandlers::MakeList(const char *name, int columns,
                                                              const char *widths, int panel) {
  using platform::ListBox;
  auto list = PlaceControl<ListBox>(*this, name, 20, 56, 1090, 506, true, true, false, false,
                                    TabPanel1, panel);
  list->SetColumnCount(columns);
  list->SetHasHeader(true);
  list->SetHeaderAt(0, "Event Handlers");
  list->SetHeaderAt(1, "Description");
  list->SetColumnWidths(widths);
  list->SetAllowResizableColumns(true);
  list->SetRowSelectionType(ListBox::RowSelectionTypes::Multiple);
  list->SetHasVerticalScrollbar(true);
  // One-line rows: measured once, not row by row, when the lists are filled.
  list->SetFixedRowHeights(true);
  // A ctrl-click on the last chosen row would leave none chosen; that row stays chosen instead.
  std::weak_ptr<ListBox> weak = list;
  // The index is shared so that it outlives this function and stays common to copies of the
  // handler; -1 means no row has been chosen yet.
  auto last = std::make_shared<int>(-1);
  // The list stores this handler, so capturing the list by shared_ptr would form a cycle and keep
  // it alive forever.
  list->SelectionChanged = [weak, last] {
    auto l = weak.lock();
    if (!l)
      return;
    // With 4 remembered in a list of 10 rows, dropping the last selection selects row 4 again. If
    // the list has since shrunk to 3 rows, the index no longer fits and the current selection is
    // recorded instead. Should the reselection raise this event again, one row is selected and the
    // other branch just records it.
    if (l->SelectedRowCount() == 0 && *last >= 0 && *last < l->RowCount())
      l->SetRowSelectedAt(*last, true);
    else
      *last = l->SelectedRowIndex();
  };
  return list;
}

// The localizer is made here because shared_from_this() cannot be used in the constructor. Both
// lists are read again on each opening.
void winEventHandlers::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(
      shared_from_this(), App().FrameworkPath().Child("localization"), "events", App().Language());
  LoadEvents();
  LoadCordovaEvents();
}

// Replaces the rows of one list with those parsed from a file in the framework folder. The field
// counts the callers pass, 3 and 5, match the column counts given to MakeList.
void winEventHandlers::LoadList(platform::ListBox &list, const std::string &fileName,
                                size_t fields) {
  list.RemoveAllRows();
  std::string text;
  try {
    // The old rows are already gone, so a failed read leaves the list empty instead of showing
    // outdated entries. Exceptions other than IOException pass through to the caller.
    text = LoadFile(App().FrameworkPath().Child(fileName));
  } catch (const platform::IOException &) {
    // An unreadable list offers nothing; the other tab works as usual.
  }
  list.AddRows(ParseEventList(text, fields));
}

void winEventHandlers::LoadEvents() {
  LoadList(*lstEventHandlers, "event_handlers.txt", 3);
}

void winEventHandlers::LoadCordovaEvents() {
  LoadList(*lstCordovaEventHandlers, "cordova_event_handlers.txt", 5);
}

void winEventHandlers::ShowScriptPart() {
  auto host = DialogHost::Current().lock();
  if (host && host->CodeTypeFlag() != "_Scripts")
    host->ShowCodePart("_Scripts");
}

// Takes the event names from column 0 of the selected rows. Without a host, a selected row or an
// element id it returns with the window still open.
void winEventHandlers::cmdAddEvents_Pressed() {
  auto host = DialogHost::Current().lock();
  if (!host)
    return;
  std::vector<std::string> events;
  for (int row : lstEventHandlers->SelectedRows())
    events.push_back(lstEventHandlers->CellTextAt(row, 0));
  const std::string id = host->SelectedElementId();
  // Tested before ShowScriptPart, so a press that can add nothing does not switch the editor to
  // another part.
  if (events.empty() || id.empty())
    return;
  // The script part must be showing before EditorText is read; otherwise the stubs would be
  // appended to whatever other part is in the editor.
  ShowScriptPart();
  host->SetEditorText(AppendWebEventStubs(host->EditorText(), id, events));
  host->ReselectElement();
  Close();
}

// Unlike the web tab this needs no selected element, since the code comes complete from the list:
// columns 3 and 4 of each selected row form one CordovaHandler.
void winEventHandlers::cmdAddEvents1_Pressed() {
  auto host = DialogHost::Current().lock();
  if (!host)
    return;
  std::vector<CordovaHandler> handlers;
  for (int row : lstCordovaEventHandlers->SelectedRows())
    handlers.push_back(
        {lstCordovaEventHandlers->CellTextAt(row, 3), lstCordovaEventHandlers->CellTextAt(row, 4)});
  if (handlers.empty())
    return;
  ShowScriptPart();
  const auto script = AddCordovaHandlers(host->EditorText(), handlers);
  // No result means there was no place to insert the code. The editor text is then left as it was,
  // though the script part is already showing, and the dialog stays open with its selection.
  if (!script) {
    platform::MessageBox(KQLocalize->LocalizeString(
        "DeviceReadyNotFound", "No \"onDeviceReady() {\" was found; nothing was added."));
    return;
  }
  host->SetEditorText(*script);
  Close();
}

// The editor text is written only by an add handler that then closes the window, so cancelling has
// nothing to undo.
void winEventHandlers::cmdCancel_Pressed() {
  Close();
}

void winEventHandlers::cmdCancel1_Pressed() {
  Close();
}
