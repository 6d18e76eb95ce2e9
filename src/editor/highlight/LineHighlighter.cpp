#include "editor/highlight/LineHighlighter.h"

#include <algorithm>
#include <vector>

#include "editor/highlight/HighlightDefinition.h"
#include "editor/text/EditFieldServices.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/MessageCenter.h"
#include "editor/text/ModifiedLineRangeManager.h"

LineHighlighter::LineHighlighter(const std::shared_ptr<EditFieldServices> &owner,
                                 std::shared_ptr<HighlightDefinition> definition_,
                                 std::shared_ptr<ModifiedLineRangeManager> changedLines_,
                                 std::shared_ptr<GapBuffer> buffer_,
                                 const std::shared_ptr<LineManager> &lines)
    : buffer(std::move(buffer_)), changedLines(std::move(changedLines_)),
      definition(std::move(definition_)), mLines(lines), mOwner(owner),
      checkedEdits_(lines ? lines->LineCountEdits() : 0) {
  SetPriority(10);
  // Priority 10 doubles the budget: slices of about 4 ms.
  SetSliceBudgetMs(2);
}

std::shared_ptr<LineHighlighter> LineHighlighter::Self() {
  return std::static_pointer_cast<LineHighlighter>(shared_from_this());
}

void LineHighlighter::Starting() {
  phase_ = Phase::Begin;
}

// --- Reports ------------------------------------------------------------------------------------

void LineHighlighter::LineHighlighted(int64_t line) {
  // One message object serves a whole step unless a receiver kept it; with nobody registered
  // the bus drops it after one look-up.
  if (!lineMessage_ || lineMessage_.use_count() > 1) {
    auto self = Self();
    lineMessage_ = std::make_shared<Message>(self, self);
    lineMessage_->AddInfo(1, LineHighlightedMessage);
  }
  lineMessage_->AddInfo(2, line);
  MessageCenter::sendMessage(lineMessage_);
}

void LineHighlighter::Report(int64_t kind, bool queued) {
  if (MessageCenter::isMessageInQueue(this, 1, kind))
    return;
  auto self = Self();
  auto m = std::make_shared<Message>(self, self);
  m->AddInfo(1, kind);
  MessageCenter::deliver(m, queued);
}

void LineHighlighter::DoneWithScreenLines() {
  Report(ScreenLinesDoneMessage, false);
}

void LineHighlighter::HighlightingDone() {
  Report(HighlightingDoneMessage, true);
}

// --- Colouring one line
// ---------------------------------------------------------------------------

void LineHighlighter::HighlightLine(int64_t line) {
  HighlightLineWithin(line, kDirectCallCharacters);
  lineMessage_.reset(); // it refers to this thread
}

void LineHighlighter::RepairFolding(LineManager &lines, int64_t n) {
  // Block starts are kept only in line objects.
  if (!lines.HasLineObject(n) && !lines.IsLineFolded(n))
    return;
  TextLine *line = lines.lineObject(n);
  if (!line || !(line->isBlockStart() || line->folded()))
    return;
  if (line->folded() && !line->isBlockStart()) {
    // The line no longer starts a block, so the table would refuse to toggle it. Unfold it
    // directly, so that nothing stays hidden without a fold marker: every fold is opened and the
    // others are closed again, which leaves the table's own counts and caches right. This is
    // rare (a folded line lost its block start), so the whole-table pass is affordable. Only
    // folds that still start a block are closed again: toggling a line that now only ends one
    // would fold the block it closes instead.
    std::vector<int64_t> others;
    for (int64_t i = 0; i < lines.Count(); ++i) {
      if (i != n && lines.IsLineFolded(i) && lines.lineObject(i)->isBlockStart())
        others.push_back(i);
    }
    lines.unfoldAll();
    for (int64_t i : others) {
      if (!lines.IsLineFolded(i))
        lines.toggleLineFolding(i);
    }
    return;
  }
  const int64_t end = lines.nextBlockEndLine(n, true);
  TextLine *endLine = end >= 0 ? lines.lineObject(end) : nullptr;
  if (!endLine)
    return;
  // Folded while the end line is shown, or unfolded while it is hidden.
  if (line->folded() == endLine->visible())
    lines.toggleLineFolding(n);
}

int64_t LineHighlighter::HighlightLineWithin(int64_t n, int64_t budget) {
  auto editor = mOwner.lock();
  auto lines = mLines.lock();
  if (!editor || !lines)
    return 0;
  LinesLock lock(editor.get());
  return HighlightLineHeld(*editor, *lines, n, budget);
}

int64_t LineHighlighter::HighlightLineHeld(EditFieldServices &editor, LineManager &lines, int64_t n,
                                           int64_t budget) {
  const bool foldings = editor.EnableLineFoldings();
  if (n < 0 || n >= lines.Count())
    return 0;
  LineSyntax *syntax = definition.get();
  // The context the line left open before: a change either way walks on.
  const std::shared_ptr<HighlightContext> oldContext = lines.LineContext(n);
  const std::shared_ptr<HighlightContext> newContext =
      lines.HighlightLine(n, syntax, *buffer, lines.LineContext(n - 1), platform::Color());
  int64_t used = lines.LineLength(n);
  ++linesColoured_;

  if (foldings)
    RepairFolding(lines, n);
  LineHighlighted(n);

  // Colour on while the next line was not coloured from the context this one now leaves open:
  // a line coloured from it starts as it did, and so does everything after it, as far as this
  // change goes. A queued line is left to the queue, which colours it from the line above in
  // its turn (and walks on from there). Telling that a line is up to date needs the context it
  // was coloured from: comparing only the contexts lines end in missed a line that ends in the
  // carried context but began in another, and stopped at lines that nobody queued (a queued
  // line number does not move when lines are inserted above it), so they were never coloured.
  // Without a definition lines are only split into words and leave nothing open.
  // Where the walk ends with no context carried (the change has run out), the editor is asked
  // to repaint the line after it, as it is when a walk is handed over to the queue.
  const bool walks = newContext || oldContext;
  // A line that no longer leaves a context open: the lines that ended inside the one it left
  // are coloured again; the first that did not is repainted and queued (it began inside that
  // context, so it is coloured again from the queue).
  const bool closing = !newContext && oldContext;
  std::shared_ptr<HighlightContext> carried = newContext;
  for (int64_t i = n + 1; syntax; ++i) {
    if (i >= lines.Count())
      break;
    if (closing && lines.LineContext(i) != oldContext) {
      if (!lines.IsLineColouredFrom(i, carried)) {
        editor.InvalidateLine(i);
        changedLines->AddRange(i, 1);
      }
      break;
    }
    if (lines.IsLineColouredFrom(i, carried) || changedLines->Contains(i)) {
      if (walks && !carried)
        editor.InvalidateLine(i);
      break;
    }
    if (used >= budget) {
      // Long walks go on from the queue, so no single call runs for long.
      editor.InvalidateLine(i);
      changedLines->AddRange(i, 1);
      break;
    }
    carried = lines.HighlightLine(i, syntax, *buffer, std::move(carried), platform::Color());
    used += lines.LineLength(i);
    ++linesColoured_;
    LineHighlighted(i);
  }
  return used;
}

// --- Passes -------------------------------------------------------------------------------------

void LineHighlighter::BeginVisiblePass() {
  visibleNext_ = 0;
  visibleLast_ = -1;
  visibleColoured_ = false;
  auto editor = mOwner.lock();
  if (!editor)
    return;
  auto range = editor->VisibleLineRange();
  const int64_t first = range ? range->Offset() : 0;
  const int64_t maxVisible = editor->MaxVisibleLines();
  const int64_t shown = range ? range->Length() : 0;
  const int64_t n = std::max(maxVisible, shown);
  visibleNext_ = std::max<int64_t>(first, 0);
  visibleLast_ = first + n + 1;
  // Indices past the last line name no line; queued ones are taken by the queue pass.
  if (auto lines = mLines.lock())
    visibleLast_ = std::min(visibleLast_, lines->Count());
}

bool LineHighlighter::VisibleSlice(int64_t budget, int64_t &used) {
  auto editor = mOwner.lock();
  if (!editor)
    return true;
  LinesLock lock(editor.get());
  const auto held = changedLines->Hold();
  const std::shared_ptr<LineManager> lines = mLines.lock();
  while (visibleNext_ <= visibleLast_) {
    if (used >= budget)
      return false;
    const int64_t i = visibleNext_++;
    if (changedLines->RemoveLine(i)) {
      used +=
          std::max<int64_t>(1, lines ? HighlightLineHeld(*editor, *lines, i, budget - used) : 0);
      visibleColoured_ = true;
    } else {
      used += 1;
    }
  }
  if (visibleColoured_)
    DoneWithScreenLines();
  return true;
}

bool LineHighlighter::DirtySlice(int64_t budget, int64_t &used) {
  // One lock for the step's lines: nothing else runs between two lines of one step, so taking
  // it per line only cost its price per line.
  auto editor = mOwner.lock();
  if (!editor)
    return true;
  LinesLock lock(editor.get());
  const auto held = changedLines->Hold();
  const std::shared_ptr<LineManager> lines = mLines.lock();
  while (used < budget) {
    int64_t line = 0;
    if (!changedLines->RemoveNextLine(line))
      return true;
    used +=
        std::max<int64_t>(1, lines ? HighlightLineHeld(*editor, *lines, line, budget - used) : 0);
  }
  return false;
}

void LineHighlighter::ProcessVisibleLines() {
  BeginVisiblePass();
  for (;;) {
    int64_t used = 0;
    if (VisibleSlice(kStepCharacters, used))
      break;
  }
  lineMessage_.reset();
}

void LineHighlighter::ProcessDirtyLines() {
  for (;;) {
    int64_t used = 0;
    if (DirtySlice(kStepCharacters, used))
      break;
  }
  lineMessage_.reset();
}

bool LineHighlighter::QueueStaleLines() {
  auto lines = mLines.lock();
  if (!lines || !definition)
    return true;
  const int64_t end = std::min(lines->Count(), sweepNext_ + kSweepLines);
  for (int64_t i = sweepNext_; i < end; ++i) {
    if (lines->LineLength(i) == 0)
      continue;
    // Uncoloured, or coloured from what the line above left open before lines moved under it.
    if (!lines->IsLineColouredFrom(i, lines->LineContext(i - 1)))
      changedLines->AddRange(i, 1);
  }
  sweepNext_ = end;
  return end >= lines->Count();
}

bool LineHighlighter::Step() {
  struct ReleaseMessage {
    std::shared_ptr<Message> &m;
    ~ReleaseMessage() { m.reset(); }
  } release{lineMessage_};
  switch (phase_) {
  case Phase::Begin:
    // The editor is gone: the run ends without a report.
    if (!mOwner.lock())
      return false;
    phase_ = Phase::VisibleBegin;
    return true;
  case Phase::VisibleBegin:
    BeginVisiblePass();
    phase_ = Phase::Visible;
    return true;
  case Phase::Visible: {
    int64_t used = 0;
    if (VisibleSlice(kStepCharacters, used))
      phase_ = Phase::Dirty;
    longestStep_ = std::max(longestStep_, used);
    return true;
  }
  case Phase::Dirty: {
    int64_t used = 0;
    if (DirtySlice(kStepCharacters, used))
      phase_ = Phase::CycleEnd;
    longestStep_ = std::max(longestStep_, used);
    return true;
  }
  case Phase::CycleEnd:
    if (!mOwner.lock())
      return false;
    if (changedLines->RangeCount() != 0) {
      phase_ = Phase::VisibleBegin;
      return true;
    }
    if (auto lines = mLines.lock(); lines && lines->LineCountEdits() != checkedEdits_) {
      // Queued line numbers stay as they were reported, so an edit that inserted or removed
      // lines moved every line below it away from its number: a line queued before such an
      // edit (during this run, or before it began) may have been taken for its neighbour. Any
      // line not coloured from the line above is queued now, a bounded part of the table per
      // step; edits during the sweep make another one follow.
      sweepEdits_ = lines->LineCountEdits();
      sweepNext_ = 0;
      phase_ = Phase::Sweep;
      return true;
    }
    HighlightingDone();
    phase_ = Phase::Begin;
    return false;
  case Phase::Sweep:
    if (QueueStaleLines()) {
      checkedEdits_ = sweepEdits_;
      phase_ = Phase::CycleEnd;
    }
    return true;
  }
  return false;
}
