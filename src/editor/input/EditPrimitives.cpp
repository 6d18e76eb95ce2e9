// The two edit primitives every change of the text goes through, and the commands on the edit
// history as a whole: undo, redo, the clean point and saving.
#include <algorithm>

#include "editor/control/CodeEditField.h"
#include "editor/input/UndoManager.h"
#include "editor/input/UndoableDelete.h"
#include "editor/input/UndoableReplace.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/TextLayout.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextConversion.h"

namespace {
// Every line end (CR LF, CR or LF) and every character 3 becomes the document's line end.
std::string NormaliseLineEnds(const std::string &text, const std::string &lineEnding) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // The LF of a CR LF pair is skipped, or the pair would become two line ends.
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      out += lineEnding;
    } else if (c == '\n' || c == '\x03') {
      out += lineEnding;
    } else {
      out += c;
    }
  }
  return out;
}

// Offsets and lengths of edits count characters and not bytes: "é" has two bytes in UTF-8 but
// counts as 1.
int64_t Chars(const std::string &text) {
  return utf8cells::CountLenient(text);
}
} // namespace

// The undo record, the store, the line table and the selection change in that order under one
// LinesLock. Colouring and the owner's events follow once the lock's scope has ended, so handlers
// see the finished edit.
void CodeEditField::private_replace(int64_t offset, int64_t length, const std::string &text,
                                    bool reindent, int64_t eventID, bool keepSelection,
                                    bool noBracketCheck) {
  if (mReadOnly) {
    platform::Beep();
    return;
  }
  std::string replaced, newText;
  {
    LinesLock lock(this);
    auto table = lines();
    auto buffer = TextStorage();
    // Text replayed through ApplyRecorded skips the conversion, so undo can put back line ends
    // that differ from the document's own.
    newText = mKeepLineEnds ? text : NormaliseLineEnds(text, table->lineEnding);
    // The old text and the line attributes have to be read before the store changes; afterwards
    // undo could not get them back.
    replaced = length > 0 ? buffer->getText(offset, length) : std::string();
    auto attrs = table->getAttributesOfLinesInRange(offset, length);
    if (eventID < 0)
      eventID = CurrentEventID;
    // The record holds the converted text, since that is what the store will contain. "1\r\n2"
    // kept as "1\r2" is 3 characters long and not 4.
    UndoMgr()->Push(std::make_shared<UndoableReplace>(Self(), offset, length, replaced, newText,
                                                      attrs, mCaretPos, eventID));
    buffer->replace(offset, length, newText);
    table->replace(offset, length, newText, reindent);
    int64_t newLength = Chars(newText);
    if (!keepSelection) {
      changeSelection(offset + newLength, 0, false);
    } else {
      int64_t d = newLength - length;
      if (d != 0) {
        // k ends the stretch that old and new text have in common; selection ends before it stay.
        // Replacing 4 characters at 10 by 2 gives d = -2 and k = 12, so a selection from 13 to 20
        // becomes 11 to 18. The max with offset stops an end inside removed text from moving left
        // of the change.
        int64_t k = offset + std::min(newLength, length);
        int64_t s = mSelStart, e = mSelStart + mSelLength;
        if (s >= k)
          s = std::max(offset, s + d);
        if (e >= k)
          e = std::max(offset, e + d);
        changeSelection(s, std::max<int64_t>(0, e - s), false);
      }
    }
  }
  Highlight();
  // During a replay no events are raised from here; ReplayHistory reports the change itself at the
  // end.
  if (UndoMgr()->IsUndoing())
    return;
  HandleTextChanged();
  if (!replaced.empty() && TextRemoved)
    TextRemoved(offset, replaced);
  // Raised even for empty text, so a deletion made through this method ends with an insertion of
  // nothing.
  if (TextInserted)
    TextInserted(offset, newText);
  // A typed bracket shows its partner, once the owner has heard of the edit.
  if (!noBracketCheck && HighlightMatchingBrackets && !mKeepLineEnds && IsBlockChar(newText)) {
    if (std::string_view(")]}").find(newText[0]) != std::string_view::npos)
      HighlightOpeningBlock(newText, offset);
    else
      HighlightClosingBlock(newText, offset);
  }
}

void CodeEditField::ApplyRecorded(int64_t offset, int64_t length, const std::string &text) {
  mKeepLineEnds = true;
  // The guard lowers the flag even if the replacement throws; left up, it would stop later edits
  // from converting their line ends.
  auto restore = platform::ScopeGuard([this] { mKeepLineEnds = false; });
  private_replace(offset, length, text, true, -1, false, false);
}

void CodeEditField::private_remove(int64_t offset, int64_t length, bool moveCaret) {
  LinesLock lock(this);
  if (mReadOnly) {
    platform::Beep();
    return;
  }
  if (length == 0)
    return;
  auto buffer = TextStorage();
  auto table = lines();
  // What the store would refuse reads nothing and changes nothing.
  if (offset < 0 || offset > buffer->Length() || buffer->Length() == 0)
    return;
  // Text and attributes are read while they are still there, as the undo record needs both.
  std::string removed = buffer->getText(std::max<int64_t>(offset, 0), length);
  auto attrs = table->getAttributesOfLinesInRange(offset, length);
  if (!buffer->remove(offset, length))
    return;
  // Raised between the change of the store and that of the line table, so a handler must not
  // expect line offsets to match the text yet.
  if (TextRemoved)
    TextRemoved(offset, removed);
  UndoMgr()->Push(std::make_shared<UndoableDelete>(Self(), offset, length, removed, attrs,
                                                   mCaretPos, CurrentEventID));
  table->remove(offset, length);
  // Moves the selection start back by the removed length, which fits a deletion just before it: 3
  // characters removed before 10 give 7.
  if (moveCaret)
    changeSelection(mSelStart - length, 0, false);
  Highlight();
  HandleTextChanged();
}

void CodeEditField::HandleTextChanged() {
  if (ClearHighlightedRangesOnTextChange)
    ClearHighlightedCharacterRanges();
  if (TextChanged)
    TextChanged();
}

void CodeEditField::PasteText(std::string text) {
  // One character for one, so the length of the pasted text does not change.
  std::replace(text.begin(), text.end(), '\0', '\x01');
  SetSelText(text);
  InvalidateAllLines();
  Redraw(false);
}

std::string CodeEditField::Reverse(const std::string &text) {
  // Reversing the bytes would tear multi-byte characters apart; whole characters are reversed
  // instead.
  std::u32string cells = utf8cells::Decode(text);
  std::reverse(cells.begin(), cells.end());
  return utf8cells::Encode(cells);
}

// ---- Undo and redo

void CodeEditField::Undo() {
  ReplayHistory(false);
}

void CodeEditField::Redo() {
  ReplayHistory(true);
}

void CodeEditField::ReplayHistory(bool redo) {
  if (mReadOnly) {
    // The history would move while the text stays, and a later Redo would corrupt the text.
    platform::Beep();
    return;
  }
  LinesLock lock(this);
  SetIgnoreRepaint(true);
  {
    // The inner scope ends before Redraw, so repainting is allowed again by then, also when a step
    // throws.
    auto lower = platform::ScopeGuard([this] { SetIgnoreRepaint(false); });
    redo ? UndoMgr()->Redo() : UndoMgr()->Undo();
    // The line is reported counting from 1 and the column from 0.
    if (auto line = lines()->getLine(mCaretline); line && SelChanged)
      SelChanged(mCaretline + 1, mSelStart - line->Offset(), mSelLength);
    HandleTextChanged();
    // A replay that arrives at the clean point has restored the saved text, so the line marks go
    // too.
    if (!UndoMgr()->IsDirty())
      ClearDirtyLines();
  }
  Redraw(false);
}

void CodeEditField::ResetUndo() {
  UndoMgr()->Reset();
  ClearDirtyLines();
}

void CodeEditField::ResetUndoDirtyFlag() {
  // Only the clean point moves here and the steps can still be undone, whereas ResetUndo also
  // drops the history.
  UndoMgr()->ResetDirtyFlag();
}

bool CodeEditField::CanUndo() {
  return UndoMgr()->CanUndo();
}

bool CodeEditField::CanRedo() {
  return UndoMgr()->CanRedo();
}

bool CodeEditField::IsDirty() {
  return UndoMgr()->IsDirty();
}

bool CodeEditField::IsUndoing() {
  return UndoMgr()->IsUndoing();
}

void CodeEditField::DisableUndoHandling() {
  UndoMgr()->SetEnabled(false);
}

void CodeEditField::ClearDirtyLines() {
  lines()->clearDirtyLines();
  InvalidateAllLines();
  Redraw(false);
}

bool CodeEditField::Save(const platform::FolderItem &file, const std::string &type,
                         const std::string &encoding) {
  (void)type;
  if (file.IsEmpty())
    return false;
  std::string bytes = Text();
  // An empty name and both spellings of UTF-8 write the stored bytes as they are; other encodings
  // are converted first.
  if (!encoding.empty() && !platform::EqualsCI(encoding, "UTF-8") &&
      !platform::EqualsCI(encoding, "UTF8"))
    bytes = platform::ConvertTextEncoding(bytes, "UTF-8", encoding);
  // Beside the file first, then renamed over it: a failure leaves the old file as it was.
  platform::WriteFileAtomically(file, bytes);
  // Reached only when the write did not throw, so a failed save leaves the document dirty.
  UndoMgr()->ResetDirtyFlag();
  ClearDirtyLines();
  return true;
}
