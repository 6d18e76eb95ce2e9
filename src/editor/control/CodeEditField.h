#pragma once
// The studio's code editor: a canvas control that keeps its text in a gap buffer split into
// lines, has the lines coloured by its highlighting task, paints them through a back buffer with
// a gutter, and changes its text only through its two edit primitives, which record grouped
// undo. One class; its methods live in several files by concern (this folder: the control, its
// properties, colours, messages, redraw and painting; src/editor/input: editing and undo).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/text/CharSelection.h"
#include "editor/text/DataRange.h"
#include "editor/text/EditFieldServices.h"
#include "editor/text/MessageCenter.h"
#include "platform/core/Color.h"
#include "platform/gui/Canvas.h"
#include "platform/io/FolderItem.h"

namespace platform {
class CachingBitmap;
class Graphics;
class Picture;
class ScrollBar;
class Timer;
} // namespace platform

struct AutocompleteOptions;
class CaretBlinker;
class CharSelectionManager;
class CodeEditFieldPrinter;
class DocumentSymbol;
class SuggestionWindow;
class TextSegment;
class GapBuffer;
class HighlightDefinition;
class LineHighlighter;
class LineManager;
class LinePainter;
struct LinePaintSettings;
class ModifiedLineRangeManager;
class TextLine;
class TextPlaceholder;
namespace platform {
class DesktopMenuItem;
}
class UndoManager;

class CodeEditField : public platform::Canvas, public EditFieldServices {
public:
  using ColorReturningProc = std::function<platform::Color()>;

  CodeEditField();
  ~CodeEditField() override;
  std::string ClassName() const override { return "CodeEditField"; }

  // ---- Events raised to the owner (no handler: nothing happens, the result is false/nil/0)
  std::function<void()> Close;
  std::function<void()> GotFocus;
  std::function<void()> HighlightingComplete;
  std::function<void()> HorizontalScrollValueChanged;
  std::function<void(int64_t count)> LineCountChangedEvent; // the event LineCountChanged
  std::function<void()> LostFocus;
  std::function<void(double width)> MaxLineLengthChangedEvent; // the event MaxLineLengthChanged
  std::function<void()> Open;
  std::function<void(int64_t line, platform::Graphics &g, int x, int y, int w, int h)>
      PaintAboveLine;
  std::function<void(int64_t line, platform::Graphics &g, int x, int y, int w, int h)>
      PaintBelowLine;
  std::function<void(platform::Graphics &g, int textLeft)> PaintOver;
  std::function<void()> ScrollValuesChanged;
  std::function<void(int64_t line, int64_t column, int64_t length)> SelChanged;
  std::function<void()> TextChanged;
  std::function<void(int64_t offset, const std::string &text)> TextInserted;
  std::function<void(int64_t offset, const std::string &text)> TextRemoved;
  std::function<bool(int64_t line, platform::Color &color)> UseBackgroundColorForLine;
  std::function<std::shared_ptr<platform::Picture>(int64_t line)> UseBookmarkIconForLine;
  std::function<void()> VerticalScrollValueChanged;
  std::function<void(const std::string &openChar, int64_t openOffset, const std::string &closeChar,
                     int64_t closeOffset)>
      BlockCharsMatched;
  std::function<bool(const std::shared_ptr<platform::DesktopMenuItem> &base, int x, int y)>
      ConstructContextualMenu;
  std::function<void()> EnableMenuItems;
  std::function<void(int64_t line, int x, int y)> GutterClicked;
  // These four hide the canvas's events of the same names, which lead to the Event_ handlers.
  std::function<bool(const std::string &key)> KeyDown;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void()> MouseExit;
  std::function<void(int x, int y)> MouseMove;
  std::function<void(int x, int y)> MouseUp;
  std::function<void(const std::string &label, int64_t line, const std::shared_ptr<TextLine> &text,
                     const std::shared_ptr<TextPlaceholder> &placeholder, bool flag)>
      PlaceholderSelected;
  std::function<void(const std::string &word)> WordUnderMouse;

  // ---- Public settings the owner assigns directly
  bool AutoCloseBrackets = false;
  bool AutocompleteAppliesStandardCase = true;
  bool AutoCompleteDone = true;
  bool AutoIndentNewLines = true;
  bool ClearHighlightedRangesOnTextChange = true;
  bool disableReset = false;
  bool EnableAutocomplete = false;
  bool enableLineFoldingSetting = false;
  bool HighlightBlocksOnMouseOverGutter = false;
  // The foldable block under the pointer (null when none): its first line and the rectangle
  // that reaches from just above its first row to just below its last.
  struct BlockHover {
    int64_t startLine = 0;
    int64_t x = 0;
    double y = 0;
    int64_t w = 0;
    double h = 0;
  };
  std::shared_ptr<BlockHover> MouseOverBlock;
  // A mouse drag is under way (placeholders then snap to their edges).
  bool Dragging = false;
  bool HighlightMatchingBrackets = true;
  int64_t HighlightMatchingBracketsMode = 0;
  int64_t IndentPixels = 16;
  int64_t RightScrollMargin = 150;

  // ---- Lifecycle (the canvas's events call these)
  void Event_Opening();
  void Event_Closing();
  void Event_FocusReceived();
  void Event_FocusLost();
  void Event_Paint(platform::Graphics &g);
  void loseFocus() { Event_FocusLost(); }

  // ---- Text, selection and companions
  std::string Text();
  void SetText(const std::string &value);
  std::string Text(int64_t offset, int64_t length);
  std::string SelText();
  void SetSelText(const std::string &value);
  int64_t SelStart() const { return mSelStart; }
  void SetSelStart(int64_t value);
  int64_t SelLength() const { return mSelLength; }
  void SetSelLength(int64_t value);
  int64_t CaretPos() const { return mCaretPos; }
  void SetCaretPos(int64_t value);
  int64_t CaretLine() const { return mCaretline; }
  int64_t TextLength();
  int64_t ScrollPosition() const { return mscrollPosition; }
  void SetScrollPosition(int64_t value);
  int64_t ScrollPositionX() const { return mScrollPositionX; }
  void SetScrollPositionX(int64_t value);
  const std::shared_ptr<HighlightDefinition> &SyntaxDefinition() const { return mSyntaxDefinition; }
  void SetSyntaxDefinition(const std::shared_ptr<HighlightDefinition> &value);
  bool ReadOnly() const { return mReadOnly; }
  void SetReadOnly(bool value);
  bool IgnoreRepaint() const { return mIgnoreRepaintCount > 0; }
  void SetIgnoreRepaint(bool value);
  std::shared_ptr<UndoManager> UndoMgr();
  void SetUndoMgr(std::shared_ptr<UndoManager> value) { mUndomgr = std::move(value); }
  std::shared_ptr<DataRange> VisibleLineRange() override;
  void SetVisibleLineRange(std::shared_ptr<DataRange> value) { mVisibleLineRange = value; }
  static CodeEditField *CurrentFocusedField() { return gCurrentFocusedField; }
  std::shared_ptr<GapBuffer> TextStorage();
  std::shared_ptr<LineManager> lines();
  void Setlines(std::shared_ptr<LineManager> value);
  std::shared_ptr<LineManager> private_lines() override { return lines(); }
  std::shared_ptr<CharSelectionManager> HighlightedRanges();
  std::shared_ptr<ModifiedLineRangeManager> modifiedLines();
  std::set<int64_t> &invalidLines() { return mInvalidlines; }
  // Lines coloured again since the last paint, which draws those whose layout changed.
  const std::set<int64_t> &recolouredLines() const { return mRecolouredLines; }
  // Bookmarked line indexes.
  std::set<int64_t> &BookmarkTable() { return mBookmarktable; }
  int64_t caretDesiredColumn();

  // ---- Display settings, metrics and colours
  int64_t TabWidth() const { return mTabwidth; }
  void SetTabWidth(int64_t value);
  const std::string &TextFont() const { return mTextFont; }
  void SetTextFont(const std::string &value);
  int64_t TextSize() const { return mTextSize; }
  void SetTextSize(int64_t value);
  double TextHeight();
  void SetTextHeight(double value) { mTextHeight = int64_t(value); }
  int64_t MaxVisibleLines() override;
  const std::string &LineNumbersTextFont() const { return mLinenumberstextfont; }
  void SetLineNumbersTextFont(const std::string &value);
  int64_t LineNumbersTextSize() const { return mLinenumberstextsize; }
  void SetLineNumbersTextSize(int64_t value);
  int64_t GutterWidth() { return LineNumOffset(); }
  bool EnableLineFoldings() const override { return mEnablelinefoldings; }
  void SetEnableLineFoldings(bool value);
  bool DisplayLineNumbers() const { return mDisplayLineNumbers; }
  void SetDisplayLineNumbers(bool value);
  bool DisplayInvisibleCharacters() const { return mDisplayInvisibleCharacters; }
  void SetDisplayInvisibleCharacters(bool value);
  bool DisplayDirtyLines() const { return mDisplaydirtylines; }
  void SetDisplayDirtyLines(bool value);
  bool DisplayRightMarginMarker() const { return mDisplayrightmarginmarker; }
  void SetDisplayRightMarginMarker(bool value);
  int64_t RightMarginAtPixel();
  void SetRightMarginAtPixel(int64_t value);
  bool Border() const { return mDrawFrame; }
  void SetBorder(bool value);
  int64_t LeftMarginOffset() const { return mLeftMarginOffset; }
  void SetLeftMarginOffset(int64_t value);
  bool IndentVisually() const override { return mIndentVisually; }
  void SetIndentVisually(bool value);
  bool KeepEntireTextIndented() const { return mKeepEntireTextIndented; }
  void SetKeepEntireTextIndented(bool value);
  bool ThickInsertionPoint() const { return mThickInsertionPoint; }
  void SetThickInsertionPoint(bool value) { mThickInsertionPoint = value; }

#define ZS_EDITOR_COLOR(NAME)                                                                      \
  platform::Color NAME() {                                                                         \
    return getCurrentModeColor("CodeEditField." #NAME ".Get");                                     \
  }                                                                                                \
  void Set##NAME(platform::Color value);
  ZS_EDITOR_COLOR(BackColor)
  ZS_EDITOR_COLOR(BorderColor)
  ZS_EDITOR_COLOR(BracketHighlightColor)
  ZS_EDITOR_COLOR(CaretColor)
  ZS_EDITOR_COLOR(DirtyLinesColor)
  ZS_EDITOR_COLOR(GutterBackgroundColor)
  ZS_EDITOR_COLOR(GutterSeparationLineColor)
  ZS_EDITOR_COLOR(LineNumbersColor)
  ZS_EDITOR_COLOR(TextColor)
  ZS_EDITOR_COLOR(TextSelectionColor)
#undef ZS_EDITOR_COLOR

  // The colour store: one table per appearance, keyed by the getter's full name.
  platform::Color getCurrentModeColor(const std::string &key);
  void setBrightModeColor(platform::Color value, const std::string &name);
  void setColorProvider(ColorReturningProc provider, const std::string &name);
  static void AppearanceChanged();

  // Shared gutter and margin pictures.
  static std::shared_ptr<platform::Picture> BlockStartImage();
  static std::shared_ptr<platform::Picture> BlockEndImage();
  static std::shared_ptr<platform::Picture> BlockFoldedImage();
  static std::shared_ptr<platform::Picture> BookmarkImage();
  static std::shared_ptr<platform::Picture> RightMarginLineImage();

  // ---- Highlighted ranges
  void HighlightCharacterRange(int64_t offset, int64_t length, platform::Color color, bool rounded);
  void ClearHighlightedCharacterRanges();

  // ---- Bus messages and the highlighting task
  void receiveMessage(const std::shared_ptr<Message> &message) override;
  std::shared_ptr<LineHighlighter> highLighterTask(bool create);
  bool HighLighterTaskBusy();
  void Highlight();
  void ReHighlight();
  void StopHighlighter();
  void LineCountChanged(int64_t count);
  void MaxLineLengthChanged(int64_t lineIndex);
  void LineHighlighted(int64_t lineIndex);
  void LineSymbolsRemoved(const std::vector<std::shared_ptr<TextLine>> &removed);
  // The lines whose colouring found document symbols.
  const std::set<std::shared_ptr<TextLine>> &CurrentDocumentSymbols() const {
    return mCurrentDocumentSymbols;
  }

  // ---- Scrolling, invalidation and redraw
  void InvalidateLine(int64_t line) override;
  void InvalidateAllLines() {
    InvalidateLine(-1);
  }
  // Every row's text, but not the gutter: the view scrolled sideways.
  void InvalidateTextColumns();
  void Redraw(bool force = false);
  void RedrawCaret();
  void ForceHonorRepaint() {
    mIgnoreRepaintCount = mHeldSinceConstruction = 0;
    FinishDeferredViewWork();
  }
  // What selection changes put off while a run of edits held IgnoreRepaint (the hold of the
  // constructor, which an owner may never lower, does not count): the longest line measured,
  // the caret brought into view and the inline suggestion, once, when the run ends.
  bool DeferringViewWork() const {
    return mIgnoreRepaintCount > mHeldSinceConstruction;
  }
  void FinishDeferredViewWork();
  // Raised around a run of many edits (Replace All): the caret's line is then coloured by the
  // highlighting task with the others, not again at every edit. Counted, like IgnoreRepaint.
  void SetBulkEditing(bool value) {
    mBulkEdits = std::max<int64_t>(0, mBulkEdits + (value ? 1 : -1));
  }
  void changeScrollValues(int64_t horizontal, int64_t vertical);
  void SetScrollbars(std::shared_ptr<platform::ScrollBar> horizontal,
                     std::shared_ptr<platform::ScrollBar> vertical);
  void CalculateMaxHorizontalSB();
  void CalculateMaxVerticalSB();
  int64_t visibleAndHiddenLines();
  bool FullRefresh() const {
    return fullRefresh;
  }

  // ---- Caret
  void enableBlinker(bool enabled);
  void PaintCaret(int64_t position, platform::Graphics &g, int64_t textLeft);
  bool CaretState = false;
  const std::shared_ptr<CaretBlinker> &Blinker() const {
    return caretBlinker;
  }

  // ---- Painting
  std::shared_ptr<platform::Picture> tmpPicture();
  // Sets g to the editor's font, plain, and returns a printer of the editor's lines onto it
  // (the method the class is named after).
  // Paints the control as it would show now into a picture of its size.
  std::shared_ptr<platform::Picture> PaintToPicture();
  // Where painting draws a line's text: the x of an offset within its line's row.
  double XposForOffset(TextLine &line, int64_t offset);
  // The offset in the whole text under x (pixels from the start of the line's text, the
  // horizontal scroll included), never beyond the line's text before its line end.
  int64_t offsetForXPos(TextLine &line, double x);
  void ViewToCharPos(int64_t offset) {
    ViewToCharPos(lines() ? LineNumAtCharPos(offset) : 0, offset);
  }
  int64_t LineNumAtCharPos(int64_t offset);
  void XYAtCharPos(int64_t offset, int64_t line, double &x, double &y);
  void XYAtCharPos(int64_t offset, double &x, double &y);
  void ViewToCharPos(int64_t line, int64_t offset);
  void updateDesiredColumn(int64_t offset);

  // ---- Automatic indentation
  // Re-indents line i from the line above (or the line that opened its block) and the state
  // carried from the line before; true when its indentation, state or text changed (and for a
  // line that does not exist).
  bool private_indentline(int64_t i, bool normalise, std::optional<std::string> &state);
  // Reads the line's block markers from its text as it stands now (and, asked, its indentation
  // from its leading tabs).
  void RefreshBlockMarkers(TextLine &line, bool takeIndent);
  void ReindentText();
  void ReindentText(int64_t first, int64_t last);
  // Works off the line table's lines waiting for re-indentation (while the whole text is kept
  // indented).
  void updateIndentation();
  int64_t OpeningBlockLineForLine(int64_t line);
  // That many tabs, at most 256.
  static std::string indentStr(int64_t levels);

  // ---- Character classes and scans. A backward scan looks at the characters at position - 2
  // down to 0 and gives the offset after the first that passes its test, 0 when none does.
  static bool IsAlpha(char32_t c);      // "\w"
  static bool IsWhitespace(char32_t c); // "\s"
  static bool matchesRegex(const std::string &pattern, const std::string &text);
  std::string LineDelimiter();
  int64_t previousAlpha(int64_t position);
  int64_t previousNonAlpha(int64_t position);
  int64_t previousNonWhitespace(int64_t position);
  int64_t previousCharInSet(int64_t position, const std::string &set);
  int64_t previousLineDelimiter(int64_t position);
  // The offset of the opening bracket that matches closeChar before offset (nested pairs of its
  // kind skipped), -1 when none; openChar gets the opening bracket, empty for no closing one.
  int64_t PreviousBlockChar(const std::string &closeChar, int64_t offset, std::string &openChar);
  // The blank-separated word that ends at the first blank at or after position (from 1).
  static std::string GetWord(int64_t position, const std::string &text);
  static bool IsURL(const std::string &text);

  // ---- Document symbols and placeholders
  // The symbol the line belongs to (its own, or that of the line naming its enclosing block);
  // nullptr when none. A new symbol whose offset counts from the start of the text.
  std::shared_ptr<DocumentSymbol> SymbolAtLine(int64_t line);
  // Lines that carry symbols.
  int64_t SymbolCount();
  // Selects the next placeholder after the caret, wrapping to the start of the text.
  void SelectNextPlaceholder();

  // ---- Bookmarks, line icons and dirty-line marks. Bookmarks are line numbers: they stay on
  // their number when lines come and go; icons belong to their lines and move with them.
  void AddBookmark(int64_t lineIndex);
  void ClearBookmark(int64_t lineIndex);
  void ClearBookmarks();
  bool LineHasBookmark(int64_t lineIndex);
  std::vector<int64_t> BookmarkList();
  std::shared_ptr<platform::Picture> LineIcon(int64_t lineIndex);
  void SetLineIcon(int64_t lineIndex, std::shared_ptr<platform::Picture> icon);
  void ClearLineIcons();

  // ---- Folding commands and document symbols
  void FoldAllLines();
  void FoldBlockAtCaretPos();
  // Every symbol with its offset from the start of the text; null before any was found.
  std::optional<std::vector<std::shared_ptr<DocumentSymbol>>> DocumentSymbols();
  std::shared_ptr<DocumentSymbol> CaretSymbol();

  // ---- Paging, line selection and folding
  void PageDown();
  void PageUp();
  void ScrollEnd();
  void ScrollHome();
  // Beeps for a line that does not exist.
  void SelectLine(int64_t line, bool redraw);
  void ToggleLineFold(int64_t line);
  void UnfoldAllLines();

  // ---- Selection and position queries
  int64_t CharPosAtLineNum(int64_t line); // -1 for no such line
  int64_t LineOffset(int64_t line);       // 0 for no such line
  std::string GetLine(int64_t line);      // with its line end
  int64_t LineCount();
  void changeSelection(int64_t start, int64_t length, bool flag);
  void SelectAll();

  // ---- Keyboard handling and caret movement
  bool Event_KeyDown(const std::string &key);
  // One key as the editor handles it; false hands the key back unhandled.
  bool HandleKeyDown(const std::string &key);
  void moveCaretLeft(bool toLineStart);
  void moveCaretRight(bool toLineEnd);
  void moveCaretUp(bool byPage, bool toEdge);
  void moveCaretDown(bool byPage, bool toEdge);
  int64_t CaretColumn();
  // Forward scans: the first offset after offset whose character passes, else the text length.
  int64_t nextAlpha(int64_t offset);
  int64_t nextNonAlpha(int64_t offset);
  int64_t nextCharInSet(int64_t offset, const std::string &pattern);
  // Up to limit (negative: the text length), which it returns when nothing passes.
  int64_t nextNonWhitespace(int64_t offset, int64_t limit);
  // True while the last edit key typed text, false after a deletion.
  bool typing = false;

  // Records the block around line as the one under the pointer.
  void CreateMouseOverBlockHighlight(int64_t line);

  // ---- Mouse handling
  bool Event_MouseDown(int x, int y);
  // What every press does first, a right press too: the undo group ends, the focus comes here,
  // the owner's MouseDown is raised. True when the owner took the press.
  bool BeginPress(int x, int y);
  void Event_MouseDrag(int x, int y);
  void Event_MouseUp(int x, int y);
  void Event_MouseMove(int x, int y);
  void Event_MouseExit();
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
  // The character boundary nearest to the point; -1 when the row holds no line.
  int64_t CharPosAtXY(int x, int y);
  bool checkDoubleClick(int x, int y);
  bool checkTripleClick(int x, int y);
  // The desktop's double-click time in ticks (20 when it tells less than one).
  static int64_t getDoubleClickTimeTicks();
  static int64_t DoubleClickTicksFor(int milliseconds);
  void handleDoubleClick();
  void handleTripleClick();
  void HandleDragOnGutter(int x, int y);
  void HandleVerticalMouseDrag(int x, int y);
  void HandleHorizontalMouseDrag(int x, int y);
  // The blank-separated word of the hover text at offset, read around it in place.
  std::string HoverWord(int64_t offset);
  // The run of the text at offset up to blanks, quotes and angle brackets, where a web address
  // ends; empty where the character at offset is one of those.
  std::string AddressRunAt(int64_t offset);
  bool IsDoubleClick() const {
    return isDoubleClick;
  }

  // ---- Dragging text out and dropping text in
  void HandleTextDrag(int x, int y);
  // The picture of the dragged text: its first 200 characters (then " ..."), wrapped at the
  // control's width.
  std::shared_ptr<platform::Picture> SelectedTextDragImage();
  bool Event_DragEnter();
  bool Event_DragOver(int x, int y);
  // text: the dropped text; hasText false for a drop that carries none (it is ignored).
  void Event_DropObject(const std::string &text, bool hasText);
  // A drag of this editor's text is over, wherever it went: no later drop may act on it.
  void Event_DragEnded();
  int64_t DropPosition() const {
    return DragTextPos;
  }

  // ---- Bracket matching
  bool IsBlockChar(const std::string &ch);
  // The closer that matches the opener at offset (nested pairs of its kind skipped), -1 when
  // none; closeChar gets the closer of the pair, empty for no opener.
  int64_t NextBlockChar(const std::string &openChar, int64_t offset, std::string &closeChar);
  void HighlightClosingBlock(const std::string &openChar, int64_t offset);
  void HighlightOpeningBlock(const std::string &closeChar, int64_t offset);
  // The partner last marked, for one paint (null when none).
  const std::shared_ptr<CharSelection> &MatchingBlock() const {
    return MatchingBlockHighlight;
  }
  double BlockBeginX() const {
    return blockBeginPosX;
  }

  // ---- Editing operations, clipboard and menus
  void DeleteChars(bool forward);
  void AppendText(const std::string &text);
  // Replaces without undo, events, selection change or highlighting.
  void internalReplace(int64_t offset, int64_t length, const std::string &text);
  void IndentLines(int64_t first, int64_t last, bool indent);
  static std::string LTrimLines(const std::string &text);
  void Copy();
  void Paste();
  bool EditClear_Action();
  bool EditCopy_Action();
  bool EditCut_Action();
  bool EditPaste_Action();
  bool EditSelectAll_Action();
  // Fills the contextual menu: the owner's items, then copies of the Edit menu's.
  bool Event_ConstructContextualMenu(const std::shared_ptr<platform::DesktopMenuItem> &base, int x,
                                     int y);
  void Event_MenuBarSelected();
  // The application's Edit menu items by name ("EditCut"...), which the contextual menu copies;
  // without one (or without a menu bar) the copy is made from the name and caption alone.
  static std::function<std::shared_ptr<platform::DesktopMenuItem>(const std::string &name)>
      EditMenuItem;

  // ---- Edit primitives, undo and saving
  void private_replace(int64_t offset, int64_t length, const std::string &text, bool reindent,
                       int64_t eventID, bool keepSelection, bool noBracketCheck);
  void private_remove(int64_t offset, int64_t length, bool moveCaret);
  void Replace(int64_t offset, int64_t length, const std::string &text, bool reindent) {
    private_replace(offset, length, text, reindent, -1, false, false);
  }
  void Insert(int64_t offset, const std::string &text) {
    private_replace(offset, 0, text, true, -1, false, false);
  }
  // Puts text in place of the selection as one undo step (what pasting does with the
  // clipboard's text).
  void PasteText(std::string text);
  void HandleTextChanged();
  static std::string Reverse(const std::string &text);
  void Undo();
  void Redo();
  void ResetUndo();
  void ResetUndoDirtyFlag();
  // Writes the whole text, converted to encoding when one is given, over file (through a
  // temporary file beside it). False for an empty file; IOException when it cannot be written.
  bool Save(const platform::FolderItem &file, const std::string &type, const std::string &encoding);
  bool Save(const platform::FolderItem &file, const std::string &encoding) {
    return Save(file, "Text", encoding);
  }
  bool CanUndo();
  bool CanRedo();
  bool IsDirty();
  bool IsUndoing();
  int64_t CurrentUndoEventID() const {
    return CurrentEventID;
  }
  void DisableUndoHandling();
  void ClearDirtyLines();
  // The undo group that edits join when their caller names none (a tick count; 0: none).
  int64_t CurrentEventID = 0;
  // The ID of a new undo group: the tick count, unless a group began in this tick already.
  static int64_t NewEventID();

  // The repaint bookkeeping, for inspection.
  const std::shared_ptr<CharSelection> &PreviouslyDrawnSelection() const {
    return previouslyDrawnSelection;
  }
  int64_t LineNumOffset();
  void SetLineNumOffset(int64_t) {
    mlineNumOffset = 0;
  }
  // Paints recorded, for inspection.
  int64_t PaintCount() const {
    return mPaintCount;
  }
  // Line layouts made so far (painting, measuring), for inspection.
  uint64_t LineLayoutsMade() const;
  // Whether the line's text row was painted by the last paint.
  bool LinePaintedLastTime(int64_t line) const {
    return mPaintedLines.count(line) != 0;
  }
  bool HasFocusNow() const {
    return hasFocus;
  }
  // Registry of live controls.
  static size_t LiveFieldCount();
  // The font face that painting uses for a font name ("System" is a monospace face here).
  static std::string EditorFontFace(const std::string &name);

protected:
  std::shared_ptr<CodeEditField> Self();
  void drawContents(platform::Graphics &g);
  void PaintTextRow(platform::Graphics &g, int64_t i, TextLine &line, const CharSelection &sel,
                    double top, double bottom, double baseline, double textLeft);
  // rowsMoved: a frame whose rows move keeps the gutter's rows to move them too.
  void PrepareGutter(platform::Graphics &target, platform::Graphics &buffer, bool rowsMoved);
  void PaintGutterRow(int64_t i, TextLine &line, double top, double bottom, double surfaceHeight);
  void redrawThreadSafe();
  // Lays out, while the main loop is idle, the lines a page above and below the rows shown, so
  // that scrolling to them finds their layouts made.
  void PrepareNeighbours(int64_t first, int64_t count);
  bool PrepareSomeNeighbours();
  LinePaintSettings PaintSettings();
  void HighlightNow();
  // Replaces without converting line ends: undo and redo put back texts exactly as recorded.
  void ApplyRecorded(int64_t offset, int64_t length, const std::string &text);
  void ReplayHistory(bool redo);
  // Marks the partner bracket at pos for the next paint.
  void MarkBlockPartner(int64_t pos);
  template <class Test> int64_t ScanBack(int64_t position, Test test);
  friend class UndoableReplace;
  friend class UndoableDelete;

  // Text, lines and syntax
  std::shared_ptr<GapBuffer> mTextstorage;
  std::shared_ptr<LineManager> mLines;
  std::shared_ptr<ModifiedLineRangeManager> mModifiedlines;
  int64_t mTabwidth = 4;
  std::string mIndentString;
  bool mIndentVisually = false;
  bool mKeepEntireTextIndented = false;
  bool mReadOnly = false;
  bool loadingDocument = false;
  std::shared_ptr<HighlightDefinition> mSyntaxDefinition;
  std::shared_ptr<LineHighlighter> mHighlighter;
  std::set<std::shared_ptr<TextLine>> mCurrentDocumentSymbols;
  bool mSymbolsSeen = false; // a line with symbols was coloured once

  // Selection, caret and undo
  int64_t mSelStart = 0;
  int64_t mSelLength = 0;
  int64_t mCaretPos = 0;
  int64_t mCaretline = 0;
  int64_t desiredColumnCharPos = 0;
  std::shared_ptr<CaretBlinker> caretBlinker;
  bool mThickInsertionPoint = true;
  std::shared_ptr<UndoManager> mUndomgr;

  // Scrolling, geometry and fonts
  int64_t mscrollPosition = 0;
  int64_t mScrollPositionX = 0;
  std::shared_ptr<platform::ScrollBar> horizontalSB, verticalSB;
  int64_t mLeftMarginOffset = 0;
  int64_t mlineNumOffset = 0;
  int64_t mMaxVisibleLines = 0;
  std::shared_ptr<DataRange> mVisibleLineRange;
  int64_t lastLongestLineLength = 0;
  double lastLongestLinePixels = 0;
  std::string mTextFont;
  int64_t mTextSize = 0;
  int64_t mTextHeight = 0;
  std::string mLinenumberstextfont = "System";
  int64_t mLinenumberstextsize = 9;
  int64_t mRightmargin = 0;

  // Painting state
  int64_t mIgnoreRepaintCount = 0;
  int64_t mHeldSinceConstruction = 1; // the constructor's raise, until the count first drops
  bool mCaretViewPending = false, mSuggestionPending = false, mLongestLinePending = false;
  int64_t mBulkEdits = 0;
  std::set<int64_t> mInvalidlines;
  bool fullRefresh = false;
  bool mGutterCurrent = false; // the pending full refresh leaves the gutter's rows as they are
  bool mRedrawEverything = false;
  bool mRedrawCaret = false;
  std::shared_ptr<platform::Timer> mRedrawTimer;
  int64_t lastDrawnTopLine = 0;
  std::shared_ptr<platform::CachingBitmap> mBackBuffer, Gutter;
  std::shared_ptr<platform::Picture> sharedTmpPicture;
  std::shared_ptr<CharSelection> previouslyDrawnSelection;
  std::shared_ptr<CharSelection> MatchingBlockHighlight;
  double blockBeginPosX = 0, blockBeginPosY = 0;
  double AutocompleteSuggestionInsertionX = 0;
  std::string trailingSuggestion;
  bool mDrawFrame = false;
  bool mDisplaydirtylines = false, mDisplayInvisibleCharacters = false, mDisplayLineNumbers = false,
       mDisplayrightmarginmarker = false, mEnablelinefoldings = false;
  bool mWindowIsClosing = false;
  std::unique_ptr<LinePainter> mLinePainter;
  int64_t mPaintCount = 0;
  // Measured once per paint, and once per gutter picture.
  double mRowHeight = 0, mGutterAscent = 0;
  // What mRowHeight and mSurfaceAscent were measured for.
  double mSurfaceAscent = 0;
  const void *mBackBufferMade = nullptr;
  std::string mSurfaceFace;
  int64_t mSurfaceSize = -1;
  std::vector<int64_t> mNeighbours; // lines still to lay out, the next one last
  unsigned mNeighbourSource = 0;
  std::set<int64_t> mPaintedLines;
  // Lines were added or removed since the last paint: rows below the edit show what other rows
  // showed, and the paint copies them from the frame before instead of drawing them again.
  bool mRowsMoved = false;
  // Lines the colouring task coloured again: drawn only when their layout changed.
  std::set<int64_t> mRecolouredLines;
  struct DrawnRow {
    int64_t line = -1;
    uint64_t serial = 0; // the line's layout (LinePainter::LayoutSerial)
    bool plain = false;  // nothing but the layout drawn: no range, caret line or row colour
    bool marked = false; // a bookmark or icon in its gutter row
  };
  std::vector<DrawnRow> mDrawnRows; // per row of the back buffer
  int64_t mDrawnTop = -1, mDrawnScrollX = 0, mDrawnTextLeft = -1;
  const void *mDrawnBuffer = nullptr;
  // The frame before, kept for rows that moved out of their order.
  std::shared_ptr<platform::CachingBitmap> mPreviousFrame;
  int64_t mDrawnLineCount = 0;
  // Where the blank below the text starts in the back buffer (-1: not known): the rest down to
  // the bottom shows the background already.
  double mBlankFrom = -1;
  platform::Color mBlankColour;
  bool RowIsPlain(int64_t i, TextLine &line);
  // While a key is handled its repaint requests are gathered, and only the rows it changed are
  // given to the toolkit to draw, unless something asked for everything: a frame then copies a
  // few rows to the screen instead of the whole control.
  int mKeyDamageDepth = 0;
  bool mKeyDamagePending = false;
  bool mOverlayDrawn = false; // the bracket's oval was drawn: the next frame draws everything
  int64_t mDrawnCaretLine = -1;
  void FlushKeyDamage();
  // Rows a key moved without changing them (lines added or removed above them, the view
  // scrolled) are moved on the window itself, and the toolkit is given only the changed rows to
  // draw. Per row: the row of the frame before that it shows, -1 when drawn. Planned with the
  // key, done by the next paint of the window; empty: no plan.
  std::vector<int64_t> mShownSources;
  // Per row of the plan: its line kept its number (in a scrolled view its gutter row moves
  // along with the text).
  std::vector<bool> mShownGutters;
  std::vector<int64_t> PlanShownSources(int64_t firstChanged, int64_t lastChanged,
                                        std::vector<bool> &keptNumbers);
  // The paint of the window moves the planned rows; rows the frame draws that it will not show
  // (a plan that missed) are drawn by the next one.
  void MoveShownRows(const std::vector<int64_t> &rowSources, double pitch, int textLeft,
                     bool scrolled);
  bool AreaPainted(int x, int y, int w, int h) const;
  // Moves the back buffer's rows to where the frame shows them (per row: the row of the frame
  // before, -1 for one drawn after): in place while they keep their order, through a copy of
  // the frame before otherwise.
  void MoveBufferRows(platform::Graphics &target, const std::vector<int64_t> &rowSources,
                      double pitch, int textLeft);
  std::vector<platform::Rect> mPaintAreas; // what the paint under way draws on the window
  struct KeyDamage {
    CodeEditField &field;
    explicit KeyDamage(CodeEditField &f) : field(f) { ++field.mKeyDamageDepth; }
    ~KeyDamage() {
      if (--field.mKeyDamageDepth == 0 && field.mKeyDamagePending)
        field.FlushKeyDamage();
    }
    KeyDamage(const KeyDamage &) = delete;
    KeyDamage &operator=(const KeyDamage &) = delete;
  };
  void FillGutter(double top, double height);

  // Highlighted ranges and bookmarks
  std::shared_ptr<CharSelectionManager> mHighlightedranges;
  std::set<int64_t> mBookmarktable;
  // While set, replacements keep their line ends (undo and redo put back recorded texts).
  bool mKeepLineEnds = false;

  // Focus and dragging
  int64_t lastMouseDownX = 0, lastMouseDownY = 0, lastMouseUpX = 0, lastMouseUpY = 0;
  int64_t lastClickTicks = 0, lastTripleClickTicks = 0, lastDragTicks = 0;
  bool isDoubleClick = false;
  bool DragTextOnDrag = false;
  int64_t selectedLine = 0;
  bool hasFocus = false;
  // The pointer shape asked for last (the I-beam, the finger over a web address, the arrow).
  std::string shownCursor = platform::MouseCursors::IBeam;
  int64_t DragTextPos = 0;
  std::shared_ptr<DataRange> DragTextSelection;

  // Colours: a colour, a provider, or nothing per key.
  struct ColorEntry {
    bool isProvider = false;
    platform::Color color;
    ColorReturningProc provider;
  };
  std::map<std::string, ColorEntry> mBrightModeColors, mDarkModeColors;

  static std::set<CodeEditField *> &gWeakCEFs();
  static CodeEditField *gCurrentFocusedField;

public:
  // The control where a text drag began; while set, every editor paints its caret at its own
  // drop position.
  static CodeEditField *DragSource;

  // ---- Autocomplete, find and printing (src/editor/assist)
  // The owner's completions for the word at the caret (none: no options).
  std::function<std::shared_ptr<AutocompleteOptions>(const std::string &prefix)>
      AutocompleteOptionsForPrefix;
  // The proposed screen position of the pop-up; true: use what the handler leaves in x and y.
  std::function<bool(int &x, int &y)> ShouldDisplaySuggestionWindowAtPos;
  // Whether this key opens the suggestions (the key is then consumed).
  std::function<bool(const std::string &key, bool hasAutocompleteOptions)>
      ShouldTriggerAutocomplete;
  bool fetchAutocompleteOptions();
  std::shared_ptr<AutocompleteOptions> CurrentAutocompleteOptions() const {
    return mCurrentAutocompleteOptions;
  }
  void AutocompleteEOL();
  void AutocompleteManual();
  void AutocompleteOptionSelected(const std::string &option);
  void AutocompleteCancelled(bool takeFocusBack);
  // The key handler's first step for every key: true when the owner's trigger consumed it.
  bool AutocompleteKeyDown(const std::string &key);
  // The selection setter's last step: the inline suggestion follows the caret.
  void AutocompleteSelectionChanged();
  // The pop-up's messages; false for a message that is not from the open pop-up.
  bool receiveSuggestionMessage(const std::shared_ptr<Message> &message);
  // A key the pop-up handed on, handled as if typed in the editor.
  void HandleSuggestionKey(const std::string &key);
  const std::string &TrailingSuggestion() const {
    return trailingSuggestion;
  }
  const std::string &TrailingSuggestionOption() const {
    return OptionForTrailingSuggestion;
  }
  double SuggestionInsertionX() const {
    return AutocompleteSuggestionInsertionX;
  }
  // The run of word characters and dots around the caret.
  std::shared_ptr<TextSegment> CurrentWord();
  // The control's top-left corner in screen pixels.
  void getFieldXY(double &x, double &y);
  // Finds text literally from startOffset (negative: the end of the selection) and selects it;
  // the match's offset, or -1.
  int64_t Find(const std::string &text, bool ignoreCase, bool wrapAround, bool redraw,
               int64_t startOffset);
  // A printer for g with this editor's text, lines and settings (the method shares the class's
  // name, so the class is written ::CodeEditFieldPrinter in here).
  std::shared_ptr<::CodeEditFieldPrinter> CodeEditFieldPrinter(platform::Graphics *g);
  std::shared_ptr<SuggestionWindow> currentSuggestionWindow;

protected:
  std::shared_ptr<AutocompleteOptions> mCurrentAutocompleteOptions;
  std::string OptionForTrailingSuggestion;
};
