/*
 * Builds an editor with two scroll bars, wires their events to the container and steers what Tab
 * does. The constructor creates and configures the three controls, AddedToWindow places them, and
 * Event_Opening connects the bars, builds the completion words and loads the syntax colours. From
 * then on a bar's change scrolls the editor, while the editor's key, paint and completion
 * callbacks come back into the txtCode_ methods. A Tab press and its release share TabPressed and
 * CurrentCursorPosition, so that the release can put the caret back where the press left it.
 */
#include "widgets/ctlEditor.h"

#include <set>

#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/ScrollBar.h"

namespace {

// The range of 0 to 100 is only a starting point: once the bars are handed to the editor on
// opening, it fits the vertical one to its lines.
void SetUpBar(platform::ScrollBar &bar, const std::string &name, int tabIndex) {
  bar.SetName(name);
  bar.SetMinimum(0);
  bar.SetMaximum(100);
  bar.SetValue(0);
  bar.SetLineStep(1);
  bar.SetPageStep(20);
  bar.SetTabIndex(tabIndex);
}

} // namespace

ctlEditor::ctlEditor() {
  Layout();
  CreateControls();
}

void ctlEditor::Layout() {
  SetBounds(0, 0, 490, 390);
  SetBackgroundColor(platform::Color(255, 255, 255));
  SetHasBackgroundColor(false);
  SetTabStop(false);
}

void ctlEditor::CreateControls() {
  mSbVert = std::make_shared<platform::ScrollBar>();
  SetUpBar(*mSbVert, "sbVert", 0);
  // The handlers capture a bare this, so the container must be alive whenever one of them is
  // called. They go through virtual methods, so an override in a subclass takes effect.
  mSbVert->ValueChanged = [this] { sbVert_ValueChanged(); };
  mSbHoriz = std::make_shared<platform::ScrollBar>();
  SetUpBar(*mSbHoriz, "sbHoriz", 1);
  mSbHoriz->ValueChanged = [this] { sbHoriz_ValueChanged(); };

  auto &t = *(mTxtCode = std::make_shared<CodeEditField>());
  t.SetName("txtCode");
  t.SetTabIndex(2);
  t.SetAllowFocus(true);
  t.SetAllowFocusRing(true);
  t.SetAllowTabs(true);
  t.SetAllowAutoDeactivate(true);
  t.SetBorder(true);
  t.SetBorderColor(platform::Color(0xC0, 0xC0, 0xC0));
  t.SetTextFont("System");
  t.SetTextSize(14);
  t.SetTextColor(platform::Color(0, 0, 0));
  t.SetTabWidth(5);
  t.SetReadOnly(false);
  // The editor is born with its repaint counter raised; its owner lowers it once it is set up.
  t.SetIgnoreRepaint(false);
  t.SetLeftMarginOffset(4);
  t.RightScrollMargin = 150;
  t.SetBackColor(platform::Color(0xE6, 0xE9, 0xEE));
  t.SetCaretColor(platform::Color(0, 0, 0));
  t.SetThickInsertionPoint(false);
  t.SetTextSelectionColor(platform::Color(0, 0, 0));
  t.AutoIndentNewLines = true;
  t.SetIndentVisually(true);
  t.SetKeepEntireTextIndented(true);
  t.IndentPixels = 16;
  t.AutoCloseBrackets = false;
  t.HighlightMatchingBrackets = true;
  t.HighlightMatchingBracketsMode = 0;
  t.SetBracketHighlightColor(platform::Color(0xFF, 0x80, 0x80));
  t.ClearHighlightedRangesOnTextChange = true;
  t.EnableAutocomplete = true;
  t.AutocompleteAppliesStandardCase = true;
  // txtCode_KeyDown inserts a tab only while this is true, so the first Tab in a fresh editor is a
  // plain tab and not a completion.
  t.AutoCompleteDone = true;
  t.SetDisplayLineNumbers(true);
  t.SetLineNumbersTextFont("System");
  t.SetLineNumbersTextSize(9);
  t.SetLineNumbersColor(platform::Color(0, 0, 0));
  t.SetGutterBackgroundColor(platform::Color(0xC0, 0xC0, 0xC0));
  t.SetGutterSeparationLineColor(platform::Color(0x80, 0x80, 0x80));
  t.SetEnableLineFoldings(true);
  t.HighlightBlocksOnMouseOverGutter = true;
  t.SetDisplayDirtyLines(true);
  t.SetDirtyLinesColor(platform::Color(0xA6, 0xB6, 0xEC));
  t.SetDisplayInvisibleCharacters(false);
  t.SetDisplayRightMarginMarker(false);
  t.SetRightMarginAtPixel(0);
  t.disableReset = false;
  t.enableLineFoldingSetting = false;

  // The editor's key events as the framework raises them on its canvas: KeyDown before the
  // editor's own handling, KeyUp at the release.
  t.KeyDown = [this](const std::string &key) { return txtCode_KeyDown(key); };
  t.KeyUp = [this](const std::string &key) { txtCode_KeyUp(key); };
  t.PaintBelowLine = [this](int64_t line, platform::Graphics &g, int x, int y, int w, int h) {
    txtCode_PaintBelowLine(line, g, x, y, w, h);
  };
  t.ShouldTriggerAutocomplete = [this](const std::string &key, bool hasOptions) {
    return txtCode_ShouldTriggerAutocomplete(key, hasOptions);
  };
  t.AutocompleteOptionsForPrefix = [this](const std::string &prefix) {
    return txtCode_AutocompleteOptionsForPrefix(prefix);
  };

  Opening = [this] { Event_Opening(); };
}

// The controls join the window here and not in the constructor, because shared_from_this needs a
// shared pointer that already owns the container. Their bounds share the container's coordinates,
// hence the added l and t: a container at 10, 10 of 490 by 390 gets its vertical bar at x 484 with
// height 374, and an editor of 473 by 373.
void ctlEditor::AddedToWindow(platform::DesktopWindow &window) {
  // In the size the owner gave: the editor ends one pixel short of each bar, and the square in
  // the bottom right corner stays empty.
  auto self = shared_from_this();
  int l = Left(), t = Top(), w = Width(), h = Height();
  mSbVert->SetBounds(l + w - 16, t, 16, h - 16);
  mSbVert->SetLockLeft(false);
  mSbVert->SetLockRight(true);
  mSbVert->SetLockBottom(true);
  window.AddControl(mSbVert, self);
  mSbHoriz->SetBounds(l, t + h - 16, w - 16, 16);
  mSbHoriz->SetLockTop(false);
  mSbHoriz->SetLockRight(true);
  mSbHoriz->SetLockBottom(true);
  window.AddControl(mSbHoriz, self);
  mTxtCode->SetBounds(l, t, w - 17, h - 17);
  mTxtCode->SetLockRight(true);
  mTxtCode->SetLockBottom(true);
  window.AddControl(mTxtCode, self);
}

std::vector<std::string> ctlEditor::CompletionWords(const std::string &list) {
  std::vector<std::string> words;
  std::set<std::string> seen;
  for (const auto &piece : platform::Split(list, ",")) {
    std::string word = platform::Trim(piece);
    // The piece is trimmed before this test, so "alpha " counts as a repeat of "alpha". The
    // comparison is exact: words that differ only in case are both kept. The set only detects
    // repeats, while the vector keeps the order.
    if (word.empty() || !seen.insert(word).second)
      continue;
    words.push_back(word);
  }
  return words;
}

// MyautoCompleteWords has to be set before this runs, as later changes to it do not reach the
// tree. The horizontal bar is the first argument of SetScrollbars.
void ctlEditor::Event_Opening() {
  mTxtCode->SetAllowTabs(true);
  mTxtCode->SetScrollbars(mSbHoriz, mSbVert);
  mCompletionWords = CompletionWords(MyautoCompleteWords);
  MyAutoComplete = std::make_shared<PrefixTrie>();
  for (const auto &word : mCompletionWords)
    MyAutoComplete->addKey(word, {});
  auto definition = std::make_shared<HighlightDefinition>();
  std::string text;
  try {
    text = BuiltinSyntaxText(BuiltinSyntax::XmlExtended);
  } catch (const std::exception &) {
    // Without the carried definition the editor simply shows no colours.
  }
  // text is still empty if fetching it threw, and a definition that fails to load is dropped
  // without being set.
  if (!text.empty() && definition->LoadFromXml(text))
    mTxtCode->SetSyntaxDefinition(definition);
}

void ctlEditor::sbVert_ValueChanged() {
  mTxtCode->SetScrollPosition(mSbVert->Value());
}

void ctlEditor::sbHoriz_ValueChanged() {
  mTxtCode->SetScrollPositionX(mSbHoriz->Value());
}

// Returning true tells the editor that the key is dealt with; false leaves it to the editor, which
// needs Tab itself while a completion is running. Tab is also taken when the editor is read-only
// and the text stays as it was.
bool ctlEditor::txtCode_KeyDown(const std::string &key) {
  if (key != platform::Keys::Tab || !mTxtCode->AutoCompleteDone)
    return false;
  mTxtCode->SetSelText(platform::Keys::Tab);
  // Read after the insertion, so it lies behind the tab: with "bc" selected in "abcd" the text
  // becomes "a", tab, "d" and the offset is 2. When the key repeats, each press overwrites it and
  // the last one counts.
  CurrentCursorPosition = mTxtCode->SelStart();
  TabPressed = true;
  return true;
}

void ctlEditor::txtCode_KeyUp(const std::string &key) {
  if (!TabPressed || key != platform::Keys::Tab)
    return;
  // Cleared first, so a further release without a new press leaves the caret alone.
  TabPressed = false;
  mTxtCode->SetFocus();
  mTxtCode->SetSelStart(CurrentCursorPosition);
  mTxtCode->SetCaretPos(CurrentCursorPosition);
  mTxtCode->Redraw(false);
  mTxtCode->RedrawCaret();
}

std::shared_ptr<AutocompleteOptions>
ctlEditor::txtCode_AutocompleteOptionsForPrefix(const std::string &prefix) {
  auto options = std::make_shared<AutocompleteOptions>();
  options->Prefix = prefix;
  // Asked before the container opened: no words yet.
  if (!MyAutoComplete)
    return options;
  std::string lcp;
  // wordsForPrefix returns the matches and fills lcp through its reference parameter.
  options->Options = MyAutoComplete->wordsForPrefix(prefix, lcp);
  options->LongestCommonPrefix = lcp;
  return options;
}

bool ctlEditor::txtCode_ShouldTriggerAutocomplete(const std::string &key, bool hasOptions) {
  // The Alt state is read from the keyboard at the moment of the call, not taken from the key
  // event.
  return key == platform::Keys::Tab && hasOptions && !platform::Keyboard::AltKey();
}

void ctlEditor::txtCode_PaintBelowLine(int64_t line, platform::Graphics &g, int x, int y, int w,
                                       int h) {
  // The callback names the line being painted, and only the caret's line gets a frame. The lines
  // run along the first and last pixel rows of the band: y 40 and h 20 give rows 40 and 59.
  if (line != mTxtCode->CaretLine())
    return;
  g.SetDrawingColor(CaretLineFrame);
  g.DrawPenLine(x, y + h - 1, x + w, y + h - 1);
  g.DrawPenLine(x, y, x + w, y);
}
