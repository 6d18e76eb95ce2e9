// The control itself: construction, opening, focus and closing, and its properties.
#include "editor/control/CodeEditField.h"

#include <algorithm>
#include <cmath>

#include "editor/control/CaretBlinker.h"
#include "editor/control/CharSelectionManager.h"
#include "editor/control/LinePainter.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/LineHighlighter.h"
#include "editor/input/UndoManager.h"
#include "editor/input/UndoableReplace.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/ModifiedLineRangeManager.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Clock.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/CachingBitmap.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/PageSetup.h"
#include "platform/gui/Picture.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"

// Losing the focus leaves this pointer standing, so it names the last editor that gained it.
// Closing and destruction clear it, as it is a plain pointer that would otherwise dangle.
CodeEditField *CodeEditField::gCurrentFocusedField = nullptr;
CodeEditField *CodeEditField::DragSource = nullptr;

// A static inside the function is built at the first call, so fields made during static
// initialization find it ready. The constructor adds each field and the destructor takes it out,
// which keeps the plain pointers valid.
std::set<CodeEditField *> &CodeEditField::gWeakCEFs() {
  static std::set<CodeEditField *> registry;
  return registry;
}

size_t CodeEditField::LiveFieldCount() {
  return gWeakCEFs().size();
}

CodeEditField::CodeEditField() {
  gWeakCEFs().insert(this);
  SetIgnoreRepaint(true);
  mLinePainter = std::make_unique<LinePainter>();
  // The canvas's own events lead to the control's handlers.
  Canvas::Paint = [this](platform::Graphics &g, const std::vector<platform::Rect> &areas) {
    mPaintAreas = areas;
    Event_Paint(g);
  };
  Canvas::Opening = [this] { Event_Opening(); };
  Canvas::Closing = [this] { Event_Closing(); };
  // The qualifier matters: the control has events of the same names for its owner.
  // Event_FocusReceived calls the unqualified GotFocus, which would call itself without end if
  // both were one slot.
  DesktopUIControl::GotFocus = [this] { Event_FocusReceived(); };
  DesktopUIControl::LostFocus = [this] { Event_FocusLost(); };
  DesktopUIControl::KeyDown = [this](const std::string &key) { return Event_KeyDown(key); };
  DesktopUIControl::MouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
  DesktopUIControl::MouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
  DesktopUIControl::MouseMove = [this](int x, int y) { Event_MouseMove(x, y); };
  DesktopUIControl::MouseExit = [this] { Event_MouseExit(); };
  Canvas::MouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
  Canvas::DragEnter = [this] { Event_DragEnter(); };
  Canvas::DragOver = [this](int x, int y) { Event_DragOver(x, y); };
  Canvas::DropObject = [this](const std::string &text, bool hasText) {
    Event_DropObject(text, hasText);
  };
  Canvas::DragEnded = [this] { Event_DragEnded(); };
  Canvas::MouseWheel = [this](int x, int y, int dx, int dy) {
    return Event_MouseWheel(x, y, dx, dy);
  };
  Canvas::ContextualPress = [this](int x, int y) {
    // The toolkit hands a right press to this handler alone; it is a press for the owner too,
    // and the menu is built only when the owner did not take it.
    if (BeginPress(x, y))
      return;
    auto base = std::make_shared<platform::DesktopMenuItem>();
    if (Event_ConstructContextualMenu(base, x, y) && base->Count() > 0)
      base->PopUp();
  };
}

// The shared slots are cleared only when they name this field, so destroying one editor does not
// take the focus or a running drag from another.
CodeEditField::~CodeEditField() {
  platform::Runtime::RemoveSource(mNeighbourSource);
  gWeakCEFs().erase(this);
  if (gCurrentFocusedField == this)
    gCurrentFocusedField = nullptr;
  if (DragSource == this)
    DragSource = nullptr;
}

// Needs a shared_ptr that already owns the field, so it cannot be used in the constructor. That is
// why companions that take Self() are made on first use.
std::shared_ptr<CodeEditField> CodeEditField::Self() {
  return std::static_pointer_cast<CodeEditField>(shared_from_this());
}

// Case is ignored, so "courier new" gives "Monospace", as does an empty name. Another name N gives
// "N,Monospace", which keeps the chosen face first and the fixed-width one as the fallback.
std::string CodeEditField::EditorFontFace(const std::string &name) {
  // Code wants a monospace face; the names of faces Linux lacks map to it too.
  static const char *const kMonospaced[] = {"",       "System",  "SmallSystem", "Monaco",
                                            "Menlo",  "Courier", "Courier New", "Consolas",
                                            "SF Mono"};
  for (const char *m : kMonospaced)
    if (platform::EqualsCI(name, m))
      return "Monospace";
  // A face this machine lacks would otherwise fall back to the proportional interface font.
  return name + ",Monospace";
}

// ---- Lifecycle

void CodeEditField::Event_Opening() {
  blockBeginPosX = -1.0;
  SetIgnoreRepaint(true);
  {
    // Lowers only the hold raised just above, and does so even if the owner's Open handler throws.
    auto lower = platform::ScopeGuard([this] { SetIgnoreRepaint(false); });
    if (Open)
      Open();
    // These defaults come after Open so that a font or size the owner set there is kept; only an
    // empty name or a size of 0 is filled in.
    if (mTextFont.empty())
      SetTextFont("System");
    if (mTextSize == 0)
      SetTextSize(12);
    SetMouseCursor(platform::MouseCursors::IBeam);
    shownCursor = platform::MouseCursors::IBeam;
    SetAllowFocus(true);
    SetAllowTabs(true); // Tab indents the code instead of leaving the editor
    AcceptTextDrops({"objectID"});
    CalculateMaxVerticalSB();
    CalculateMaxHorizontalSB();
    enableBlinker(hasFocus && mSelLength == 0);
  }
  // Black counts as no choice here, so a field whose selection colour is black at opening gets the
  // system's highlight colour.
  if (TextSelectionColor() == platform::Color(0, 0, 0))
    SetTextSelectionColor(platform::SystemHighlightColor());
}

void CodeEditField::Event_Closing() {
  // Work that could still reach the editor is ended before its parts are released: messages first,
  // then the redraw timer, then the highlighter, which is stopped before it is dropped. The
  // owner's Close handler runs last and finds the line table gone; a call to lines() from there
  // would build a new one and register the editor for messages again.
  MessageCenter::unregisterReceiver(Self());
  if (mRedrawTimer) {
    mRedrawTimer->SetRunMode(platform::Timer::RunModes::Off);
    mRedrawTimer->SetEnabled(false);
    mRedrawTimer.reset();
  }
  StopHighlighter();
  mHighlighter.reset();
  caretBlinker.reset();
  Setlines(nullptr);
  if (gCurrentFocusedField == this)
    gCurrentFocusedField = nullptr;
  mWindowIsClosing = true;
  if (Close)
    Close();
}

void CodeEditField::Event_FocusReceived() {
  // The flag is set before the owner's handler, which thus sees the new state. The blinker is
  // decided after it, so a selection made in the handler keeps the caret from blinking.
  hasFocus = true;
  if (GotFocus)
    GotFocus();
  enableBlinker(mSelLength == 0);
  Redraw(false);
  gCurrentFocusedField = this;
}

void CodeEditField::Event_FocusLost() {
  CurrentEventID = 0;
  hasFocus = false;
  if (LostFocus)
    LostFocus();
  enableBlinker(false);
  Redraw(false);
}

// ---- Companions, made on first use

std::shared_ptr<GapBuffer> CodeEditField::TextStorage() {
  // The caret blinker is born together with the buffer, so any first access to the text creates
  // both. Closing drops the blinker but keeps the buffer, and a later call therefore does not
  // bring the blinker back.
  if (!mTextstorage) {
    mTextstorage = std::make_shared<GapBuffer>();
    caretBlinker = std::make_shared<CaretBlinker>(Self());
  }
  return mTextstorage;
}

std::shared_ptr<LineManager> CodeEditField::lines() {
  if (!mLines) {
    auto buffer = TextStorage();
    mLines = std::make_shared<LineManager>(buffer, mTabwidth);
    // A table starts without lines; an editor never given a text would keep none while typing.
    // Laid out before the editor listens: nothing has been shown of it yet.
    mLines->setText(buffer->Length());
    MessageCenter::registerForMessage(Self(), mLines);
  }
  return mLines;
}

void CodeEditField::Setlines(std::shared_ptr<LineManager> value) {
  // Only swaps the pointer: message registration is left as it was, and after a null the next
  // lines() call builds a fresh table from the buffer.
  mLines = std::move(value);
}

std::shared_ptr<UndoManager> CodeEditField::UndoMgr() {
  if (!mUndomgr)
    mUndomgr = std::make_shared<UndoManager>();
  return mUndomgr;
}

std::shared_ptr<DataRange> CodeEditField::VisibleLineRange() {
  if (!mVisibleLineRange)
    mVisibleLineRange = std::make_shared<DataRange>(0, 0);
  return mVisibleLineRange;
}

std::shared_ptr<CharSelectionManager> CodeEditField::HighlightedRanges() {
  if (!mHighlightedranges)
    mHighlightedranges = std::make_shared<CharSelectionManager>();
  return mHighlightedranges;
}

std::shared_ptr<ModifiedLineRangeManager> CodeEditField::modifiedLines() {
  if (!mModifiedlines)
    mModifiedlines = std::make_shared<ModifiedLineRangeManager>();
  return mModifiedlines;
}

// ---- Text and selection

std::string CodeEditField::Text() {
  auto buffer = TextStorage();
  return buffer->getText(0, buffer->Length());
}

std::string CodeEditField::Text(int64_t offset, int64_t length) {
  // Only a negative offset or a length below 1 is answered here; a range running past the end is
  // passed on to the buffer.
  if (offset < 0 || length < 1)
    return {};
  return TextStorage()->getText(offset, length);
}

int64_t CodeEditField::TextLength() {
  return TextStorage()->Length();
}

// Replaces the whole document. The highlighter is stopped before the buffer changes and asked to
// run again only when buffer, line table and folding agree. The selection goes to 0 first, so it
// never points past the end of a shorter text. The buffer must be filled before the line table,
// which is laid out from the buffer's new length.
void CodeEditField::SetText(const std::string &value) {
  StopHighlighter();
  LinesLock lock(this);
  loadingDocument = true;
  SetIgnoreRepaint(true);
  // A failing step (text that is no UTF-8) leaves neither flag raised.
  auto restore = platform::ScopeGuard([this] {
    if (loadingDocument) {
      SetIgnoreRepaint(false);
      loadingDocument = false;
    }
  });
  mCaretline = 0;
  changeSelection(0, 0, false);
  // A raised disableReset serves one call: the replacement is pushed as an undoable step, with the
  // old text copied while the buffer still holds it. Without it the undo history is emptied.
  if (disableReset) {
    std::string old = Text();
    UndoMgr()->Push(std::make_shared<UndoableReplace>(Self(), 0, TextLength(), old, value,
                                                      UndoableReplace::Attributes(), mCaretPos,
                                                      CurrentEventID));
    disableReset = false;
  } else {
    UndoMgr()->Reset();
  }
  modifiedLines()->Clear();
  TextStorage()->setText(value);
  mLinePainter->Clear();
  lines()->setText(TextStorage()->Length());
  int64_t c = lines()->Count();
  // Folding is dropped for big texts and remembered: with folding on, 15001 lines switch it off,
  // and a later text of 200 lines switches it on again. Exactly 15000 lines still allow it.
  if (c > 15000) {
    if (EnableLineFoldings())
      enableLineFoldingSetting = true;
    SetEnableLineFoldings(false);
  } else if (enableLineFoldingSetting) {
    SetEnableLineFoldings(true);
  }
  if (TextChanged)
    TextChanged();
  Highlight();
  InvalidateAllLines();
  SetIgnoreRepaint(false);
  // Clearing this flag also disarms the guard above, which would otherwise lower the repaint count
  // a second time.
  loadingDocument = false;
  Redraw(false);
}

std::string CodeEditField::SelText() {
  if (mSelLength < 1)
    return {};
  return TextStorage()->getText(mSelStart, mSelLength);
}

void CodeEditField::SetSelText(const std::string &value) {
  // The tick count itself: replacements made within one tick undo together.
  CurrentEventID = std::max<int64_t>(1, platform::Ticks());
  private_replace(mSelStart, mSelLength, value, true, -1, false, false);
}

// Collapses the selection, so the start has to be set before the length: start 5, then length 3
// selects 5 to 8, while the other order ends with nothing selected.
void CodeEditField::SetSelStart(int64_t value) {
  changeSelection(value, 0, false);
  Redraw(false);
}

void CodeEditField::SetSelLength(int64_t value) {
  changeSelection(mSelStart, value, false);
  Redraw(false);
}

// Setting the position the caret already has keeps the current selection; another position
// collapses it. Unlike SetSelStart, this asks for no redraw of its own.
void CodeEditField::SetCaretPos(int64_t value) {
  if (value != mCaretPos)
    changeSelection(value, 0, false);
}

void CodeEditField::SetScrollPosition(int64_t value) {
  changeScrollValues(mScrollPositionX, value);
  Redraw(false);
}

void CodeEditField::SetScrollPositionX(int64_t value) {
  changeScrollValues(value, mscrollPosition);
  Redraw(false);
}

void CodeEditField::SetSyntaxDefinition(const std::shared_ptr<HighlightDefinition> &value) {
  if (value == mSyntaxDefinition)
    return;
  mSyntaxDefinition = value;
  lines()->unfoldAll();
  InvalidateAllLines();
  mCurrentDocumentSymbols.clear();
  modifiedLines()->Clear();
  // Without a highlighter the definition is just stored. With one, it is stopped before its
  // definition is swapped, and all lines are marked as changed so that none keeps the old
  // definition's result.
  if (mHighlighter) {
    StopHighlighter();
    mHighlighter->definition = value;
    lines()->MarkAllLinesAsChanged();
    VisibleLineRange()->SetLength(-1);
    Highlight();
  }
  // With no definition, listeners waiting for the end of highlighting are told from here.
  if (!value && HighlightingComplete)
    HighlightingComplete();
}

void CodeEditField::SetReadOnly(bool value) {
  mReadOnly = value;
  // Editable again: the caret blinks; read-only: it is hidden.
  enableBlinker(!value && hasFocus && mSelLength == 0);
  Redraw(false);
}

// Holds are counted, so they can nest: after two calls with true, one with false still leaves
// repainting held. A surplus false stays at 0 instead of going negative, which would swallow the
// next hold.
void CodeEditField::SetIgnoreRepaint(bool value) {
  if (mIgnoreRepaintCount < 0)
    mIgnoreRepaintCount = 0;
  if (value)
    ++mIgnoreRepaintCount;
  else if (mIgnoreRepaintCount > 0)
    --mIgnoreRepaintCount;
  if (mIgnoreRepaintCount == 0)
    mHeldSinceConstruction = 0;
  if (!DeferringViewWork())
    FinishDeferredViewWork();
}

// Catches up on view work put off while repainting was held. Each flag is lowered before its work
// starts, so that a call coming back in here meanwhile does not start the same work again.
void CodeEditField::FinishDeferredViewWork() {
  if (mLongestLinePending && lines()) {
    // First: the horizontal scroll range the caret is brought into view within.
    mLongestLinePending = false;
    MaxLineLengthChanged(lines()->LongestLineIdx());
  }
  if (mCaretViewPending && lines()) {
    mCaretViewPending = false;
    // The text may have become shorter since the request: a caret at 120 in a text of 80 is looked
    // for at 80.
    ViewToCharPos(std::clamp<int64_t>(mCaretPos, 0, TextLength()));
  }
  if (mSuggestionPending) {
    mSuggestionPending = false;
    AutocompleteSelectionChanged();
  }
}

// The result is in pixels from the start of the unscrolled text, not in characters. With x at 150,
// a gutter of 30, a margin of 5 and a scroll of 40 it is 155.
int64_t CodeEditField::caretDesiredColumn() {
  int64_t p = desiredColumnCharPos < 0 ? mCaretPos : desiredColumnCharPos;
  double x = 0, y = 0;
  XYAtCharPos(p, x, y);
  return int64_t(x - double(LineNumOffset()) - double(mLeftMarginOffset) +
                 double(mScrollPositionX));
}

// Keeps a character position rather than a pixel column, so caretDesiredColumn() works it out anew
// under the current font, tabs and gutter. A negative offset means the caret's own position.
void CodeEditField::updateDesiredColumn(int64_t offset) {
  if (lines()->Count() < 1)
    return;
  desiredColumnCharPos = offset < 0 ? mCaretPos : offset;
}

// ---- Display settings and metrics

void CodeEditField::SetTabWidth(int64_t value) {
  if (value < 1)
    value = 1;
  mIndentString.clear();
  mTabwidth = value;
  // The line table got the width when it was built, so it has to be told of each change.
  lines()->SetTabWidth(value);
  updateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetTextFont(const std::string &value) {
  if (value == mTextFont)
    return;
  mTextFont = value;
  // A height of 0 means not yet measured; the next TextHeight() call then measures the new font.
  SetTextHeight(0);
  InvalidateAllLines();
  CalculateMaxHorizontalSB();
  CalculateMaxVerticalSB();
  Redraw(false);
}

void CodeEditField::SetTextSize(int64_t value) {
  if (value == mTextSize)
    return;
  mTextSize = value;
  SetTextHeight(0);
  // These two measures belong to the old size, so they are cleared before the longest line is
  // looked at again.
  lastLongestLineLength = 0;
  lastLongestLinePixels = 0;
  MaxLineLengthChanged(lines()->LongestLineIdx());
  CalculateMaxHorizontalSB();
  CalculateMaxVerticalSB();
  InvalidateAllLines();
  Redraw(false);
}

// The measured height is cut to whole pixels and cached, and one pixel is added on return: 14.6 is
// stored as 14 and returned as 15.
double CodeEditField::TextHeight() {
  if (mTextHeight == 0)
    mTextHeight = int64_t(tmpPicture()->Graphics().TextHeight());
  return double(mTextHeight + 1);
}

// Within a thread the last computed value is returned, with no measuring and no access to the line
// table. Otherwise part rows are dropped and the line count is the limit: a height of 310 with
// rows of 15 gives 20, or 12 in a text of 12 lines.
int64_t CodeEditField::MaxVisibleLines() {
  if (platform::Thread::Current())
    return mMaxVisibleLines;
  mMaxVisibleLines = int64_t(std::min(double(Height()) / TextHeight(), double(lines()->Count())));
  return mMaxVisibleLines;
}

void CodeEditField::SetLineNumbersTextFont(const std::string &value) {
  mLinenumberstextfont = value;
  SetLineNumOffset(0);
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetLineNumbersTextSize(int64_t value) {
  mLinenumberstextsize = value;
  SetLineNumOffset(0);
  InvalidateAllLines();
  Redraw(false);
}

// The width of the gutter, cached until it is set back to 0. The line count is measured in bold as
// the widest number: if "250" takes 21.5 pixels the gutter is 31, and a folding marker 10 wide
// makes it 43.
int64_t CodeEditField::LineNumOffset() {
  if (!mDisplayLineNumbers)
    return 0;
  if (mlineNumOffset != 0)
    return mlineNumOffset;
  platform::Graphics &g = tmpPicture()->Graphics();
  g.SetFontName(EditorFontFace(mLinenumberstextfont));
  g.SetFontSize(double(mLinenumberstextsize));
  g.SetBold(true);
  double w = g.TextWidth(std::to_string(lines()->Count()));
  g.SetBold(false);
  mlineNumOffset = int64_t(w + 10);
  if (mEnablelinefoldings)
    if (auto marker = BlockStartImage())
      mlineNumOffset += marker->Width() + 2;
  return mlineNumOffset;
}

void CodeEditField::SetEnableLineFoldings(bool value) {
  // Folds are opened before the feature goes off, as their lines would otherwise stay hidden. The
  // gutter width is then forgotten because it includes the marker.
  if (mEnablelinefoldings && !value)
    lines()->unfoldAll();
  mEnablelinefoldings = value;
  SetLineNumOffset(0);
  updateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

// The cached gutter width may stay, because LineNumOffset() looks at this switch before the cache.
void CodeEditField::SetDisplayLineNumbers(bool value) {
  mDisplayLineNumbers = value;
  updateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetDisplayInvisibleCharacters(bool value) {
  mDisplayInvisibleCharacters = value;
  updateDesiredColumn(-1);
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetDisplayDirtyLines(bool value) {
  mDisplaydirtylines = value;
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetDisplayRightMarginMarker(bool value) {
  mDisplayrightmarginmarker = value;
  Redraw(false);
}

// 0 stands for unset and is replaced by the default page width on first reading, so setting 0
// brings the default back.
int64_t CodeEditField::RightMarginAtPixel() {
  if (mRightmargin == 0)
    mRightmargin = platform::DefaultPageWidth();
  return mRightmargin;
}

void CodeEditField::SetRightMarginAtPixel(int64_t value) {
  mRightmargin = value;
  Redraw(false);
}

void CodeEditField::SetBorder(bool value) {
  mDrawFrame = value;
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetLeftMarginOffset(int64_t value) {
  mLeftMarginOffset = value;
  InvalidateAllLines();
  Redraw(false);
}

void CodeEditField::SetIndentVisually(bool value) {
  // An unchanged value returns early, which spares re-indenting the text.
  if (value == mIndentVisually)
    return;
  mIndentVisually = value;
  ReindentText();
}

void CodeEditField::SetKeepEntireTextIndented(bool value) {
  if (value == mKeepEntireTextIndented)
    return;
  mKeepEntireTextIndented = value;
  ReindentText();
}

// ---- Shared pictures

namespace {
// Fills the slot once and then hands out the same picture. The resource comes as a function so
// that it is fetched only when the slot is empty; if loading yields null, the next call tries
// again.
std::shared_ptr<platform::Picture> Masked(std::shared_ptr<platform::Picture> &slot,
                                          std::shared_ptr<platform::Picture> (*resource)()) {
  if (!slot)
    slot = EditFieldGlobals::loadMaskedPicture(resource());
  return slot;
}
} // namespace

std::shared_ptr<platform::Picture> CodeEditField::BlockStartImage() {
  static std::shared_ptr<platform::Picture> gBlockstartimage;
  return Masked(gBlockstartimage, &EditFieldGlobals::blockStartMarker);
}

std::shared_ptr<platform::Picture> CodeEditField::BlockEndImage() {
  static std::shared_ptr<platform::Picture> gBlockendimage;
  return Masked(gBlockendimage, &EditFieldGlobals::blockEndMarker);
}

std::shared_ptr<platform::Picture> CodeEditField::BlockFoldedImage() {
  static std::shared_ptr<platform::Picture> gBlockfoldedimage;
  return Masked(gBlockfoldedimage, &EditFieldGlobals::blockFoldedMarker);
}

std::shared_ptr<platform::Picture> CodeEditField::BookmarkImage() {
  static std::shared_ptr<platform::Picture> gBookmarkImage;
  return Masked(gBookmarkImage, &EditFieldGlobals::bookmarksimg);
}

std::shared_ptr<platform::Picture> CodeEditField::RightMarginLineImage() {
  static std::shared_ptr<platform::Picture> gRightMargInlineImage;
  // Built in code instead of loaded: one red pixel, softened by a grey mask, made once and shared
  // by all editors.
  if (!gRightMargInlineImage) {
    auto pic = std::make_shared<platform::Picture>(1, 1);
    pic->SetPixelAt(0, 0, platform::Color(255, 0, 0));
    auto mask = std::make_shared<platform::Picture>(1, 1);
    mask->SetPixelAt(0, 0, platform::Color(170, 170, 170));
    pic->ApplyMask(*mask);
    gRightMargInlineImage = pic;
  }
  return gRightMargInlineImage;
}

// ---- Highlighted character ranges

void CodeEditField::HighlightCharacterRange(int64_t offset, int64_t length, platform::Color color,
                                            bool rounded) {
  int64_t total = TextLength();
  if (offset >= total || length == 0)
    return;
  // Cuts the range at the end of the text: offset 90 with length 20 in a text of 100 becomes
  // length 10. The line numbers below are looked up from the shortened range.
  if (offset + length >= total)
    length = total - offset;
  auto r = std::make_shared<CharSelection>(offset, length);
  r->StartLine = lines()->getLineNumberForOffset(r->Offset(), 0);
  r->EndLine = lines()->getLineNumberForOffset(r->EndOffset(), 0);
  r->SelectionColor = color;
  r->Rounded = rounded;
  r->LosesFocus = false;
  // Merging with ranges of the same colour may have widened the range, so the lines to repaint are
  // taken from what comes back, not from the request.
  auto result = HighlightedRanges()->AddSelection(r);
  if (result)
    for (int64_t i = result->StartLine; i <= result->EndLine; ++i)
      InvalidateLine(i);
}

void CodeEditField::ClearHighlightedCharacterRanges() {
  // With nothing stored, the lines keep their drawn state and no repaint is caused.
  if (HighlightedRanges()->SelectionCount() == 0)
    return;
  HighlightedRanges()->Clear();
  InvalidateAllLines();
}
