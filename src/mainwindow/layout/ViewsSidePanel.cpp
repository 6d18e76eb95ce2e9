// Batch 0: the settings binder, the work area, the views side panel and the editor column's
// toolbar strips.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextField.h"
#include "project/QRVAutoDatabaseSQLite.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

// Builds the views side panel on the window's right, the splitter beside it and the base canvases
// of the editor column. Places are given in window coordinates at the design size, even for nested
// controls: SimActBar5 starts at 1279 and its child lblViews at 1284, five columns in. The helpers
// create a control through Make and add the settings its uses here share; CreateControls0 calls
// them and keeps the results in the window's members. A parent must be made before its children,
// because its member is passed to their call, and winMainLayout_test also checks the creation
// order.
std::shared_ptr<Label> ViewsLabel(winMain &w, const char *name,
                                  const std::shared_ptr<DesktopUIControl> &parent, int page,
                                  int left, int top, int width, int height, const char *anchors,
                                  int tab, const char *text, bool holdsControls = false) {
  // holdsControls is handed on for a label that is itself a parent: lblViews sets it, as
  // cmdApplicationView and cmdServiceworker lie in it.
  auto l =
      Make<Label>(w, name, parent, page, left, top, width, height, anchors, tab, holdsControls);
  l->SetTextColor(Hex(0x000000));
  l->SetText(text);
  return l;
}

// The icon-only buttons of the bars: the kind's colours (the background one stored only), the
// picture centred, an empty caption flush left.
std::shared_ptr<BevelButton> IconButton(winMain &w, const char *name,
                                        const std::shared_ptr<DesktopUIControl> &parent, int page,
                                        int left, int top, int width, int height,
                                        const char *anchors, int tab, std::shared_ptr<Picture> icon,
                                        const char *tooltip) {
  auto b = Make<BevelButton>(w, name, parent, page, left, top, width, height, anchors, tab);
  b->SetBackgroundColor(Hex(0x000000));
  // The icon came in by value and is given away here, so it must not be used further down.
  b->SetIcon(std::move(icon));
  b->SetTextColor(Hex(0x000000));
  b->SetCaptionAlignment(BevelButton::Alignments::Left);
  b->SetTooltip(tooltip);
  return b;
}

// The inspector's page switches: toggles with a caption and no icon.
std::shared_ptr<BevelButton> PageButton(winMain &w, const char *name,
                                        const std::shared_ptr<DesktopUIControl> &parent, int page,
                                        int left, int tab, const char *caption, bool down) {
  // Top and size are fixed so that a pair fills tpInfo's width: 1280 + 119 = 1399 for the second
  // button, which ends at 1518, the panel's right edge.
  auto b = Make<BevelButton>(w, name, parent, page, left, 355, 119, 22, "LT", tab);
  b->SetBackgroundColor(Hex(0x000000));
  b->SetTextColor(Hex(0x000000));
  b->SetButtonType(BevelButton::ButtonTypes::Toggle);
  b->SetCaption(caption);
  b->SetCaptionPosition(BevelButton::CaptionPositions::RightOfIcon);
  b->SetIconAlignment(BevelButton::IconAlignments::None);
  b->SetFontName("Consolas");
  b->SetAllowFocus(true);
  b->SetValue(down);
  return b;
}

std::shared_ptr<ListBox> ViewsList(winMain &w, const char *name,
                                   const std::shared_ptr<DesktopUIControl> &parent, int page,
                                   int left, int top, int width, int height, const char *anchors,
                                   int tab, int rowHeight, const char *heading = nullptr) {
  auto l = Make<ListBox>(w, name, parent, page, left, top, width, height, anchors, tab);
  l->SetDefaultRowHeight(rowHeight);
  // Without a heading the list keeps the header settings it was made with. lstProperties goes this
  // way and then sets up its own two headed columns.
  if (heading) {
    l->SetHasHeader(true);
    l->SetHeaderAt(0, heading);
  }
  return l;
}

} // namespace

void winMain::CreateControls0() {
  QRVSettingsDB = std::make_shared<QRVAutoDatabaseSQLite>();
  QRVSettingsDB->CurrRecordIDX = "";
  QRVSettingsDB->DatabaseSQLiteEncryptionKey = "";
  QRVSettingsDB->TableName = "";

  // No parent is passed: this canvas lies straight in the window, and the side panel, the splitter
  // and the editor column lie in it.
  cMainContainer =
      Make<Canvas>(*this, "cMainContainer", nullptr, 0, 0, 61, 1518, 829, "LTRB", 1, true);
  // Without an L anchor the panel keeps its 239 columns and moves with the right edge: in a window
  // 1270 wide it starts at 1279 - 248 = 1031.
  cSidePanel =
      Make<Canvas>(*this, "cSidePanel", cMainContainer, 0, 1279, 61, 239, 829, "TRB", 2, true);
  SimActBar5 = Make<Canvas>(*this, "SimActBar5", cSidePanel, 0, 1279, 60, 239, 22, "LTR", 0, true);
  lblViews =
      ViewsLabel(*this, "lblViews", SimActBar5, 0, 1284, 61, 227, 20, "LTRB", 0, "Views", true);
  lblViews->SetTextAlignment(TextAlignments::Center);
  // Both buttons in the label are hidden by their own flag, so showing the label or its bar does
  // not bring them up.
  cmdApplicationView = IconButton(*this, "cmdApplicationView", lblViews, 0, 1285, 61, 22, 20, "LT",
                                  2, header(), "Application Designer & Editor");
  cmdApplicationView->SetVisible(false);
  cmdServiceworker = IconButton(*this, "cmdServiceworker", lblViews, 0, 1309, 61, 22, 20, "LT", 0,
                                serviceworker(), "Application Settings & Service Worker");
  cmdServiceworker->SetVisible(false);
  cmdAddNewView =
      IconButton(*this, "cmdAddNewView", SimActBar5, 0, 1495, 61, 22, 20, "TR", 3, plus14(), "");
  cmdRemoveView = IconButton(*this, "cmdRemoveView", SimActBar5, 0, 1471, 61, 22, 20, "TR", 2,
                             remove14(), "Remove View");
  lblViewName =
      ViewsLabel(*this, "lblViewName", cSidePanel, 0, 1287, 299, 100, 20, "LT", 3, "Name:");
  txtViewName = Make<TextField>(*this, "txtViewName", cSidePanel, 0, 1287, 321, 108, 22, "LTR", 4);
  txtViewName->SetBackgroundColor(Hex(0xFFFFFF));
  txtViewName->SetTextColor(Hex(0x000000));
  txtViewName->SetFontSize(11);
  txtViewName->SetEnabled(false);
  lblViewType =
      ViewsLabel(*this, "lblViewType", cSidePanel, 0, 1399, 299, 100, 20, "LT", 5, "View Type:");
  pmViewType = Make<PopupMenu>(*this, "pmViewType", cSidePanel, 0, 1399, 321, 110, 22, "LTR", 6);
  pmViewType->SetEnabled(false);
  // Pages are counted from 1 in the calls below, while SelectedPanelIndex counts from 0: page 2
  // here is index 1 there.
  tpInfo = Make<PagePanel>(*this, "tpInfo", cSidePanel, 0, 1280, 355, 238, 535, "LTRB", 2);
  tpInfo->SetPanelCount(2);
  lbObjects = ViewsList(*this, "lbObjects", tpInfo, 1, 1283, 401, 230, 239, "LTRB", 1, 24);
  SimActBar6 = Make<Canvas>(*this, "SimActBar6", tpInfo, 1, 1283, 379, 230, 22, "LTR", 0, true);
  // What lies in SimActBar6 is given page 1 as well, although its direct parent is a canvas; the
  // layout test checks the panel index of these two controls too.
  lblElements =
      ViewsLabel(*this, "lblElements", SimActBar6, 1, 1318, 380, 161, 20, "LRB", 0, "Elements");
  lblElements->SetTextAlignment(TextAlignments::Center);
  cmdRefreshPageControls = IconButton(*this, "cmdRefreshPageControls", SimActBar6, 1, 1491, 380, 20,
                                      20, "TR", 1, refresh14(), "");
  // This list lies within the rows of lstMethodsAll (393 to 534 inside 379 to 885). It starts
  // hidden, so showing it also calls for a new place for the other list.
  lstMethods = ViewsList(*this, "lstMethods", tpInfo, 2, 1283, 393, 230, 141, "LTR", 0, 25,
                         "Attached Methods");
  lstMethods->SetVisible(false);
  lstMethodsAll = ViewsList(*this, "lstMethodsAll", tpInfo, 2, 1283, 379, 230, 506, "LTRB", 1, 24,
                            "All Methods");
  // Anchored to the bottom and not the top, the grid keeps its height of 245 while lbObjects above
  // takes up the change. With 90 more rows lbObjects ends at 730 and the grid starts at 732, the
  // same gap of two as at the design size.
  lstProperties = ViewsList(*this, "lstProperties", tpInfo, 1, 1283, 642, 230, 245, "LRB", 2, 25);
  lstProperties->SetColumnCount(2);
  lstProperties->SetColumnWidths("110,245");
  lstProperties->SetHasHeader(true);
  lstProperties->SetHeaderAt(0, "Property");
  lstProperties->SetHeaderAt(1, "Value");
  // The two columns need 110 + 245 = 355 while the list is 230 wide, so the values are reached by
  // scrolling sideways.
  lstProperties->SetHasHorizontalScrollbar(true);
  // A control sits on one page, so each page has its own pair of switches at the same two places.
  // Only btpInfo3, the Methods switch of the methods page, starts down.
  btpInfo0 = PageButton(*this, "btpInfo0", tpInfo, 1, 1280, 3, "Elements", false);
  btpInfo1 = PageButton(*this, "btpInfo1", tpInfo, 1, 1399, 4, "Methods", false);
  btpInfo2 = PageButton(*this, "btpInfo2", tpInfo, 2, 1280, 2, "Elements", false);
  btpInfo3 = PageButton(*this, "btpInfo3", tpInfo, 2, 1399, 3, "Methods", true);
  lstViews = ViewsList(*this, "lstViews", cSidePanel, 0, 1279, 81, 239, 212, "LTR", 7, 24);
  lstViews->SetAllowRowReordering(true);
  // Fills the gap between the two columns exactly: the editor column ends at 1267, and 1267 + 12 =
  // 1279 is where cSidePanel starts. Changing one of these widths means changing the others.
  SideSplitter =
      Make<Canvas>(*this, "SideSplitter", cMainContainer, 0, 1267, 60, 12, 829, "TRB", 1);

  cEditorParent =
      Make<Canvas>(*this, "cEditorParent", cMainContainer, 0, 0, 60, 1267, 829, "LTRB", 0, true);
  // Takes the very place of mnuBar but is its sibling, not its parent, so it stays on screen when
  // mnuBar is hidden. Disabled, it takes no part in input.
  mnuBack = Make<Canvas>(*this, "mnuBack", cEditorParent, 0, 0, 60, 1267, 31, "LTR", 0);
  mnuBack->SetEnabled(false);
  mnuBack->SetAllowFocusRing(false);
  mnuBar = Make<Canvas>(*this, "mnuBar", cEditorParent, 0, 0, 60, 1267, 31, "LTR", 1, true);
}
