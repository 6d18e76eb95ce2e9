// The main page panel and, on its first page, the code editor area: the logo backdrop and the
// editor holder take turns in the same place; the holder carries the code-part tab strip, the
// editor, its two scroll bars and the corner where they meet.
#include "app/Pictures.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/ScrollBar.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

// The scroll bars' own defaults, written out: the editor takes them over once it is handed them.
void ScrollDefaults(ScrollBar &bar) {
  // The range is set before the value so that 0 already lies inside it.
  bar.SetMinimum(0);
  bar.SetMaximum(100);
  bar.SetValue(0);
  bar.SetLineStep(1);
  bar.SetPageStep(20);
}

} // namespace

// Comes before the other steps that build pages, since they pass TabPanel2 as the parent;
// cMainContainer must already be assigned.
void winMain::CreateMainPagePanel() {
  TabPanel2 = Make<PagePanel>(*this, "TabPanel2", cMainContainer, 0, 0, 91, 1267, 799, "LTRB", 3);
  // Page numbers count from 1: the editor controls below go on page 1 and the application settings
  // on page 2.
  TabPanel2->SetPanelCount(4);
}

// Must run before CreateCodeEditor, which places its controls in the cEditorHolder and cCorner
// made here. Only the logo starts out visible.
void winMain::CreateCodeEditorHolderFrame() {
  clogo = Make<Canvas>(*this, "clogo", TabPanel2, 1, 380, 250, 374, 374, "LT", 13);
  clogo->SetBackdrop(slogodisabled());
  clogo->SetAllowFocusRing(false);
  // Occupies exactly the same rectangle as cEditorHolder, with the same anchors, so code that
  // shows one of them has to hide the other.
  HTMLProjectViewer =
      Make<Canvas>(*this, "HTMLProjectViewer", TabPanel2, 1, 245, 91, 669, 799, "LTRB", 4);
  HTMLProjectViewer->SetVisible(false);
  cEditorHolder =
      Make<Canvas>(*this, "cEditorHolder", TabPanel2, 1, 245, 91, 669, 799, "LTRB", 5, true);
  cEditorHolder->SetVisible(false);
  // The holder's right edge is 245 + 669 = 914, and the bar fills its last 16 px from 898. It
  // stops at 116 + 758 = 874, which leaves the bottom 16 px for the corner.
  sbVert = Make<ScrollBar>(*this, "sbVert", cEditorHolder, 0, 898, 116, 16, 758, "TRB", 3);
  ScrollDefaults(*sbVert);
  cCorner = Make<Canvas>(*this, "cCorner", cEditorHolder, 0, 898, 874, 16, 16, "RB", 4, true);
  cCorner->SetAllowFocusRing(false);
}

void winMain::CreateCodeEditor() {
  // Covers cCorner completely, with the same position and size, so the corner itself serves as its
  // container.
  cColorHoverCode = Make<Canvas>(*this, "cColorHoverCode", cCorner, 0, 898, 874, 16, 16, "RB", 0);
  cColorHoverCode->SetTooltip("Hover over a Hex color in the code view to see it's color here.");
  // The width of 653 is the holder's 669 less the 16 px of the vertical bar, so the bar ends at
  // 898, where the corner begins.
  sbHoriz = Make<ScrollBar>(*this, "sbHoriz", cEditorHolder, 0, 245, 874, 653, 16, "LRB", 2);
  ScrollDefaults(*sbHoriz);

  // Fills what the strip and the bars leave, 245 to 898 across and 116 to 874 down. Being anchored
  // on all four sides, it grows with the holder while the bars keep to their edges; changing a
  // bar's thickness means changing this box too.
  txtCode = Make<CodeEditField>(*this, "txtCode", cEditorHolder, 0, 245, 116, 653, 758, "LTRB", 1);
  CodeEditField &e = *txtCode;
  e.SetAllowFocusRing(false);
  e.SetAllowTabs(true);
  e.SetBackColor(Hex(0xE6E9EE));
  e.SetTextColor(Hex(0x000000));
  e.SetTextFont("Fira Code");
  e.SetTextSize(14);
  e.SetTextHeight(0);
  e.SetCaretColor(Hex(0x000000));
  e.SetThickInsertionPoint(false);
  e.SetTextSelectionColor(Hex(0x000000));
  e.SetBorder(true);
  e.SetBorderColor(Hex(0xC0C0C0));
  e.SetDisplayInvisibleCharacters(false);
  e.SetDisplayRightMarginMarker(false);
  e.SetRightMarginAtPixel(0);
  e.SetLeftMarginOffset(4);
  e.RightScrollMargin = 150;
  e.SetDisplayLineNumbers(true);
  e.SetLineNumbersColor(Hex(0x000000));
  e.SetLineNumbersTextFont("Segoe UI");
  e.SetLineNumbersTextSize(9);
  e.SetGutterBackgroundColor(Hex(0xC0C0C0));
  e.SetGutterSeparationLineColor(Hex(0x808080));
  e.SetDisplayDirtyLines(true);
  e.SetDirtyLinesColor(Hex(0xA6B6EC));
  e.SetEnableLineFoldings(true);
  e.enableLineFoldingSetting = false;
  e.HighlightBlocksOnMouseOverGutter = true;
  e.HighlightMatchingBrackets = true;
  e.HighlightMatchingBracketsMode = 0;
  e.SetBracketHighlightColor(Hex(0xFF8080));
  e.AutoCloseBrackets = false;
  e.SetReadOnly(false);
  e.AutoIndentNewLines = true;
  e.SetIndentVisually(true);
  e.SetKeepEntireTextIndented(true);
  e.IndentPixels = 16;
  e.SetTabWidth(5);
  e.EnableAutocomplete = true;
  e.AutocompleteAppliesStandardCase = false;
  e.AutoCompleteDone = true;
  e.ClearHighlightedRangesOnTextChange = true;
  // The text is emptied first, so the caret, selection and scroll positions of 0 that follow fit
  // the empty text.
  e.SetText("");
  e.SetCaretPos(0);
  e.SetSelStart(0);
  e.SetSelLength(0);
  e.SetScrollPosition(0);
  e.SetScrollPositionX(0);
  e.disableReset = false;
  e.SetIgnoreRepaint(false);

  // Ends at 92 + 24 = 116, where the editor and the vertical bar start. Its tab number 0 puts it
  // ahead of the editor at 1 and the bars at 2 and 3.
  CodeView =
      Make<QRVAdvancedCanvas>(*this, "CodeView", cEditorHolder, 0, 245, 92, 669, 24, "LTR", 0);
  QRVAdvancedCanvas &v = *CodeView;
  v.SetAllowAutoDeactivate(false); // stays active while the window is inactive
  v.SetAllowFocusRing(false);
  // This setter takes a switch, not a colour; the colour itself comes from SetBackgroundFillColor.
  v.SetBackgroundColor(true);
  v.SetBackgroundFillColor(Hex(0x41628D));
  v.SetFitBGToCanvas(false);
  v.SetGridVisible(false);
  v.SetGridSize(10);
  v.SetGridSegmentModularity(50);
  v.SetGridCubeColor(Hex(0x000000));
  v.SetGridSegmentColor(Hex(0x000000));
  // Worded the opposite way to the grid and alignment settings: true hides the handles here and
  // the outline below, while SetGridVisible and SetAlignmentsVisible hide with false.
  v.SetHandlesInvisible(true);
  v.SetHandleFillColor(Hex(0x8AC5C2));
  v.SetHandleOutlineColor(Hex(0x004080));
  v.SetOutlineInvisible(true);
  v.SetObjectOutlineColor(Hex(0x006FC2));
  v.SetRoundedOutline(false);
  v.SetRoundedOutlineArc(5);
  v.SetResizeColor(Hex(0x000000));
  v.SetAlignmentsVisible(false);
  v.SetAlignmentColor(Hex(0xFF0000));
  v.SetAlignmentThickness(1);
  v.SnapToAlign = false;
  v.SnapToAlignSensitivity = 3;
  v.SetShowLinkChains(false);
  v.SetShowLock(false);
  v.UseDefaultCursors = false;
  v.SelectedHandle = 0;
  v.SelectedIndex = 0;
  v.X = 0;
  v.Y = 0;
}
