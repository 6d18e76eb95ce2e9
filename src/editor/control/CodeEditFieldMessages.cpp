// What the line table and the highlighting task report over the message bus, and the life of
// the highlighting task.
#include <cmath>

#include "editor/control/CodeEditField.h"
#include "editor/control/LinePainter.h"
#include "editor/highlight/LineHighlighter.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/ModifiedLineRangeManager.h"
#include "platform/gui/Picture.h"

void CodeEditField::receiveMessage(const std::shared_ptr<Message> &message) {
  if (receiveSuggestionMessage(message))
    return;
  int64_t kind = message->Info(1).AsInteger();
  const void *sender = message->Sender().get();
  if (mLines && sender == mLines.get()) {
    switch (kind) {
    case LineManager::LineCountChangedMessage:
      LineCountChanged(message->Info(2).AsInteger());
      break;
    case LineManager::LinesChangedMessage: {
      int64_t first = message->Info(2).AsInteger(), count = message->Info(3).AsInteger();
      // The caret's line shows its colours with the key that changed it, in the frame after the
      // key, whether or not the task is running: left to the task, it would be repainted only
      // after that frame. Within a run of many edits the task colours it once, from the queue.
      if (first == mCaretline && mBulkEdits == 0) {
        if (mSyntaxDefinition || mHighlighter)
          highLighterTask(true)->HighlightLine(first);
        InvalidateLine(first);
      }
      if (!mSyntaxDefinition && loadingDocument)
        break;
      modifiedLines()->AddRange(first, count);
      break;
    }
    case LineManager::MaxLineLengthChangedMessage:
      MaxLineLengthChanged(message->Info(2).AsInteger());
      break;
    case LineManager::LineSymbolsRemovedMessage:
      if (auto removed = message->Info(2).AsObject<LineManager::LineSet>())
        LineSymbolsRemoved(*removed);
      break;
    default:
      break;
    }
  } else if (mHighlighter && sender == static_cast<const void *>(mHighlighter.get())) {
    switch (kind) {
    case LineHighlighter::HighlightingDoneMessage:
      if (HighlightingComplete)
        HighlightingComplete();
      break;
    case LineHighlighter::LineHighlightedMessage:
      LineHighlighted(message->Info(2).AsInteger());
      break;
    case LineHighlighter::ScreenLinesDoneMessage:
      Redraw(false);
      break;
    default:
      break;
    }
  }
}

void CodeEditField::LineCountChanged(int64_t) {
  SetLineNumOffset(0);
  if (LineCountChangedEvent)
    LineCountChangedEvent(lines()->Count());
  CalculateMaxVerticalSB();
  // The paint finds which rows moved (it knows what each row showed) and draws only the rest.
  mRowsMoved = true;
  if (!IgnoreRepaint())
    redrawThreadSafe();
}

void CodeEditField::MaxLineLengthChanged(int64_t lineIndex) {
  if (lineIndex < 0)
    return;
  // Within a run of edits (a key, Replace All, an undo) the longest line is measured once, as
  // the run ends and its line has its colours: measured now, its layout would be made again for
  // the caret right after.
  if (DeferringViewWork()) {
    mLongestLinePending = true;
    return;
  }
  auto line = lines()->getLine(lineIndex);
  if (!line)
    return;
  if (std::llabs(line->Length() - lastLongestLineLength) < 2)
    return;
  lastLongestLineLength = line->Length();
  double width = mLinePainter->TextWidth(tmpPicture()->Graphics(), lineIndex, *line, *TextStorage(),
                                         PaintSettings(), -1);
  if (width == lastLongestLinePixels)
    return;
  lastLongestLinePixels = width;
  if (MaxLineLengthChangedEvent)
    MaxLineLengthChangedEvent(width);
  CalculateMaxHorizontalSB();
}

void CodeEditField::LineHighlighted(int64_t lineIndex) {
  // Most lines come out of the task as they were: the paint compares their layouts and draws
  // only the changed ones (with folding, the gutter's block markers follow the colouring too).
  if (mEnablelinefoldings) {
    InvalidateLine(lineIndex);
  } else {
    mRecolouredLines.insert(lineIndex);
    if (!IgnoreRepaint())
      redrawThreadSafe();
  }
  auto line = lines()->getLine(lineIndex);
  if (!line || !line->LineSymbols || line->LineSymbols->empty())
    return;
  mCurrentDocumentSymbols.insert(line);
  mSymbolsSeen = true;
}

void CodeEditField::LineSymbolsRemoved(const std::vector<std::shared_ptr<TextLine>> &removed) {
  for (const auto &line : removed)
    mCurrentDocumentSymbols.erase(line);
}

std::shared_ptr<LineHighlighter> CodeEditField::highLighterTask(bool create) {
  if (!mHighlighter && create) {
    mHighlighter = std::make_shared<LineHighlighter>(Self(), mSyntaxDefinition, modifiedLines(),
                                                     TextStorage(), lines());
    MessageCenter::registerForMessage(Self(), mHighlighter);
  }
  return mHighlighter;
}

bool CodeEditField::HighLighterTaskBusy() {
  return mHighlighter && mHighlighter->State() != platform::Thread::ThreadStates::NotRunning;
}

void CodeEditField::HighlightNow() {
  if (HighLighterTaskBusy())
    return;
  highLighterTask(true)->Run();
}

void CodeEditField::Highlight() {
  HighlightNow();
}

void CodeEditField::ReHighlight() {
  lines()->MarkAllLinesAsChanged();
  Highlight();
}

void CodeEditField::StopHighlighter() {
  if (!mHighlighter)
    return;
  if (HighLighterTaskBusy())
    mHighlighter->Kill();
  // A pass ended inside the lock must not leave the next taker waiting on it.
  if (mLines)
    mLines->SetlinesLock(nullptr);
}
