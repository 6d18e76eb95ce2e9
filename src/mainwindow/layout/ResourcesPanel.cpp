// Page 1 of the main page panel, lower left: the resources pane, a four-page panel (project
// assets, colours, code clips, libraries) under the segmented switch that picks its page.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextField.h"
#include "platform/web/HTMLViewer.h"
#include "widgets/QRVLibraryListbox.h"
#include "widgets/SimColorSlider.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

// Builds the resources pane and the switch above it, keeping each control in a member of the
// window. The helpers put a control on one page of w.tpanResources and give it the look its kind
// shares, so CreateResourcesPanel has to assign that panel before it calls them, and has to run
// before CreateColorCopyButtons. CreateResourcesSwitch reads the panel only when a segment is
// pressed. These page constants count from 1, as Make expects, while SetSelectedPanelIndex counts
// from 0: kColours is 2 here and index 1 there.
constexpr int kAssets = 1, kColours = 2, kClips = 3, kLibraries = 4;

// Takes the icon by value and moves it into the button, so a caller can pass a freshly made
// picture directly. Place, anchors and tab order stay with the caller because the buttons sit on
// three different pages.
std::shared_ptr<BevelButton> IconButton(winMain &w, const char *name, int page, int left, int top,
                                        int width, int height, const char *anchors, int tab,
                                        std::shared_ptr<Picture> icon, const char *tooltip) {
  auto b =
      Make<BevelButton>(w, name, w.tpanResources, page, left, top, width, height, anchors, tab);
  b->SetBackgroundColor(Hex(0x000000));
  b->SetTextColor(Hex(0x000000));
  b->SetIcon(std::move(icon));
  b->SetTooltip(tooltip);
  b->SetCaptionAlignment(BevelButton::Alignments::Left);
  return b;
}

// Makes one channel's slider on the colour page. Only the name, row, tab order and right-hand
// colour differ between channels: the track runs from black to that colour, 0xFF0000 for red, and
// starts at 0.
std::shared_ptr<SimColorSlider> Slider(winMain &w, const char *name, int top, int tab,
                                       unsigned right) {
  auto s = Make<SimColorSlider>(w, name, w.tpanResources, kColours, 14, top, 155, 19, "LT", tab);
  s->SetColorLeft(Hex(0x000000));
  s->SetColorRight(Hex(right));
  s->SetSliderColor(Hex(0x000000));
  s->SetValue(0);
  s->SetAlignmentColor(Hex(0xFF0000));
  s->SetAlignmentsVisible(false);
  s->SetAlignmentThickness(1);
  // This call is given a flag, not a colour as on the other controls; the colour goes to
  // SetBackgroundFillColor.
  s->SetBackgroundColor(false);
  s->SetBackgroundFillColor(Hex(0x000000));
  s->SetFitBGToCanvas(false);
  s->SetGridCubeColor(Hex(0x000000));
  s->SetGridSegmentColor(Hex(0x000000));
  s->SetGridSegmentModularity(50);
  s->SetGridSize(10);
  s->SetGridVisible(false);
  s->SetHandleFillColor(Hex(0x8AC5C2));
  s->SetHandleOutlineColor(Hex(0x004080));
  s->SetHandlesInvisible(false);
  s->SetObjectOutlineColor(Hex(0x006FC2));
  s->SetOutlineInvisible(false);
  s->SetResizeColor(Hex(0x000000));
  s->SetRoundedOutline(false);
  s->SetRoundedOutlineArc(5);
  s->SelectedHandle = 0;
  s->SelectedIndex = 0;
  s->SetShowLinkChains(false);
  s->SetShowLock(false);
  s->SnapToAlign = false;
  s->SnapToAlignSensitivity = 3;
  s->UseDefaultCursors = true;
  s->X = 0;
  s->Y = 0;
  return s;
}

// Fixes the height at 22 and sets black on white; ChannelField builds on it and adds the digit
// limits.
std::shared_ptr<TextField> Field(winMain &w, const char *name, int page, int left, int top,
                                 int width, const char *anchors, int tab) {
  auto f = Make<TextField>(w, name, w.tpanResources, page, left, top, width, 22, anchors, tab);
  f->SetBackgroundColor(Hex(0xFFFFFF));
  f->SetTextColor(Hex(0x000000));
  return f;
}

// A channel's number: three digits at most, the hint standing for an empty field.
std::shared_ptr<TextField> ChannelField(winMain &w, const char *name, int top, int tab) {
  auto f = Field(w, name, kColours, 175, top, 47, "LT", tab);
  f->SetHint("255");
  f->SetMask("###");
  f->SetMaximumCharactersAllowed(3);
  f->SetTextAlignment(TextAlignments::Center);
  return f;
}

// Makes a square picture on the colour page. The backdrop is set as it comes, without the
// Pictures::Fitted step that PictureButton uses, so pass a picture that suits the size, as
// Target24() goes with 24 and copy20() with 20.
std::shared_ptr<Canvas> Tool(winMain &w, const char *name, int left, int top, int size,
                             const char *anchors, int tab, std::shared_ptr<Picture> backdrop,
                             const char *tooltip) {
  auto c = Make<Canvas>(w, name, w.tpanResources, kColours, left, top, size, size, anchors, tab);
  c->SetBackdrop(std::move(backdrop));
  c->SetTooltip(tooltip);
  return c;
}

// Each title starts at 13, 517; the width is the caller's, to stop short of the icons at the
// right. On the assets page 13 + 164 = 177, just before cmdRemoveAsset at 181; on the libraries
// page 13 + 188 = 201, before the refresh button at 207.
std::shared_ptr<Label> PaneTitle(winMain &w, const char *name, int page, int width, int tab,
                                 const char *text) {
  auto l = Make<Label>(w, name, w.tpanResources, page, 13, 517, width, 20, "LT", tab);
  l->SetTextColor(Hex(0x000000));
  l->SetText(text);
  l->SetBold(true);
  l->SetFontSize(14);
  return l;
}

} // namespace

void winMain::CreateResourcesPanel() {
  // Must come first, since the helpers use this member as the parent. Children are placed in the
  // same coordinates as the panel, not relative to its corner. With "LB" it keeps its size and
  // follows the bottom edge.
  tpanResources = Make<PagePanel>(*this, "tpanResources", TabPanel2, 1, 3, 513, 230, 377, "LB", 2);
  tpanResources->SetPanelCount(4);
  // Index 0 is the assets page and has to agree with the segment that CreateResourcesSwitch marks
  // as selected.
  tpanResources->SetSelectedPanelIndex(0);

  cmdLoadControls =
      IconButton(*this, "cmdLoadControls", kClips, 207, 522, 20, 20, "TR", 2, refresh14(), "");
  cmdAddTool = IconButton(*this, "cmdAddTool", kClips, 7, 522, 22, 20, "LT", 0, editor16(),
                          "Code Snippet Manager");
  lstLibraries =
      Make<ListBox>(*this, "lstLibraries", tpanResources, kLibraries, 6, 542, 222, 341, "LTRB", 0);
  // The heading line " \tLibrary": a blank over the 30-pixel check-box column.
  lstLibraries->SetColumnCount(2);
  // Gives a width for the first column only, the one with the check boxes.
  lstLibraries->SetColumnWidths("30");
  lstLibraries->SetHasHeader(true);
  lstLibraries->SetHeaderAt(0, " ");
  lstLibraries->SetHeaderAt(1, "Library");
  lstLibraries->SetFontSize(11);
  cmdRefreshLibraries = IconButton(*this, "cmdRefreshLibraries", kLibraries, 207, 521, 20, 20, "TR",
                                   1, refresh14(), "");

  txtColor = Field(*this, "txtColor", kColours, 101, 593, 75, "LT", 6);
  txtColor->SetText("#FFFFFF");
  // A fixed "#" and eight places: the colour handlers write six digits, which it keeps as they
  // are.
  txtColor->SetMask("\\#AAAAAAAA");
  // The sliders are made from blue up to red, but their tab numbers follow the rows from the top:
  // red 0 at 523, green 1 at 546, blue 2 at 569.
  simBlue = Slider(*this, "simBlue", 569, 2, 0x0000FF);
  simGreen = Slider(*this, "simGreen", 546, 1, 0x00FF00);
  simRed = Slider(*this, "simRed", 523, 0, 0xFF0000);
  cPicker = Make<Canvas>(*this, "cPicker", tpanResources, kColours, 14, 593, 83, 50, "LT", 3);
  cmdAddColorToUserProfile = IconButton(*this, "cmdAddColorToUserProfile", kColours, 198, 619, 24,
                                        24, "TR", 7, plus14(), "Save Current Color to Favorites");
  lstUserColors =
      Make<ListBox>(*this, "lstUserColors", tpanResources, kColours, 14, 653, 208, 228, "LTRB", 8);
  cColorGrabber =
      Tool(*this, "cColorGrabber", 134, 619, 24, "TR", 10, Target24(), "Screen Color Grabber");

  QRVLibraryListbox1 = Make<QRVLibraryListbox>(*this, "QRVLibraryListbox1", tpanResources, kClips,
                                               6, 545, 222, 341, "LTRB", 1);
  QRVLibraryListbox1->SetFontSize(11);
  // Rows count from 0, so -1 means that no clip is selected at the start.
  QRVLibraryListbox1->SelectedIndex = -1;

  lblProjectAssets = PaneTitle(*this, "lblProjectAssets", kAssets, 164, 2, "Project Assets");
  lblAvailableLibraries =
      PaneTitle(*this, "lblAvailableLibraries", kLibraries, 188, 2, "Available Libraries");
  cmdRemoveAsset = IconButton(*this, "cmdRemoveAsset", kAssets, 181, 521, 22, 20, "TR", 4,
                              remove14(), "Remove Asset");
  txtAssetName = Field(*this, "txtAssetName", kAssets, 6, 545, 222, "LTR", 5);
  txtAssetName->SetHint("Asset_Name.ext");
  // Named only once an asset row is selected.
  txtAssetName->SetEnabled(false);
  cmdBrowseforAsset = IconButton(*this, "cmdBrowseforAsset", kAssets, 206, 521, 22, 20, "TR", 3,
                                 plus14(), "Browse for Asset");
  // Shares space with the asset list: the well spans 736 to 886 and tvAssets 570 to 887. While the
  // well is hidden, the list has its full height to itself.
  hImageWell =
      Make<HTMLViewer>(*this, "hImageWell", tpanResources, kAssets, 6, 736, 222, 150, "LRB", 6);
  hImageWell->SetVisible(false);
  hImageWell->AddEditMenuHandlers();
  tvAssets = Make<ListBox>(*this, "tvAssets", tpanResources, kAssets, 6, 570, 222, 317, "LTRB", 0);
  tvAssets->SetAllowRowReordering(true);
  tvAssets->SetFontSize(11);

  cColorWheel1 =
      Tool(*this, "cColorWheel1", 101, 619, 24, "TR", 11, colorpicker24(), "Color Picker");
  // Each number field sits 3 pixels above the top of its slider, which lines up the middles of a
  // 22-pixel field and a 19-pixel slider: green is 543 against 546.
  txtG = ChannelField(*this, "txtG", 543, 12);
  txtB = ChannelField(*this, "txtB", 566, 13);
  txtR = ChannelField(*this, "txtR", 520, 14);
}

// Needs tpanResources, so it runs after CreateResourcesPanel. The two buttons continue the row of
// txtColor, which ends at 176: RGB from 178 to 198, HEX from 200 to 220.
void winMain::CreateColorCopyButtons() {
  cCopyColorCode =
      Tool(*this, "cCopyColorCode", 200, 594, 20, "TR", 15, copy20(), "Copy HEX Color Code");
  cCopyColorCode1 =
      Tool(*this, "cCopyColorCode1", 178, 594, 20, "TR", 16, rgb20(), "Copy RGB Color Code");
}

void winMain::CreateResourcesSwitch() {
  // The switch ends at 488 + 24 = 512, one pixel above the panel. Both are anchored "LB", so they
  // move together when the window's height changes.
  segToolsPanel =
      Make<SegmentedButton>(*this, "segToolsPanel", TabPanel2, 1, 2, 488, 233, 24, "LB", 14);
  segToolsPanel->SetSelectionStyle(SegmentedButton::SelectionStyles::SelectOne);
  segToolsPanel->SetMacControlStyle(0);
  // The icon order is the page order: assets, colours, clips, libraries. Moving an icon without
  // renumbering the page constants would make its segment open the wrong page.
  for (auto icon : {asset22(), color22(), snippet22(), libraries22()}) {
    auto s = std::make_shared<Segment>();
    // The loop variable is a copy of the list's element, so moving from it is allowed and leaves
    // the list untouched.
    s->SetIcon(std::move(icon));
    // Has to be read before AddSegment below: the count is 0 only for the first segment, so
    // exactly one starts selected.
    s->SetSelected(segToolsPanel->SegmentCount() == 0);
    s->SetWidth(54);
    segToolsPanel->AddSegment(s);
  }
  segToolsPanel->ResizeSegmentsToFit();
  // Segment n shows page n: the switch is the panel's only way between its pages.
  segToolsPanel->Pressed = [this](int index) { tpanResources->SetSelectedPanelIndex(index); };
}
