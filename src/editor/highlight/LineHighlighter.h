#pragma once
// The editor's highlighting "thread": a cooperative task on the main loop that colours the lines
// waiting in the editor's modified-range list, the visible ones first, carries open contexts into
// the following lines, keeps folded blocks consistent, and reports on the message bus.
//
// It works in steps of a bounded amount of text, so no slice of the main loop it takes is long;
// Kill stops it between two steps and ends the whole run.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sys/Thread.h"

class EditFieldServices;
class GapBuffer;
class HighlightContext;
class HighlightDefinition;
class LineManager;
class Message;
class ModifiedLineRangeManager;

class LineHighlighter : public platform::Thread {
public:
  // Bus kinds (info key 1) of this sender.
  static constexpr int64_t HighlightingDoneMessage = 0;
  static constexpr int64_t LineHighlightedMessage = 1; // info 2: the line's index
  static constexpr int64_t ScreenLinesDoneMessage = 2;

  // Characters coloured per step before the main loop gets a turn to check its clock.
  static constexpr int64_t kStepCharacters = 8 * 1024;
  // How far a direct colouring of one line may carry a changed context on its own; the rest is
  // queued for the thread.
  static constexpr int64_t kDirectCallCharacters = 64 * 1024;

  LineHighlighter(const std::shared_ptr<EditFieldServices> &owner,
                  std::shared_ptr<HighlightDefinition> definition,
                  std::shared_ptr<ModifiedLineRangeManager> changedLines,
                  std::shared_ptr<GapBuffer> buffer, const std::shared_ptr<LineManager> &lines);

  // Colours the line and what follows from it, with fold repair and reports.
  void HighlightLine(int64_t line);

  // The two passes, run to their end at once (the thread runs them in steps).
  void ProcessVisibleLines();
  void ProcessDirtyLines();
  void DoneWithScreenLines();
  void HighlightingDone();
  void LineHighlighted(int64_t line);

  std::shared_ptr<EditFieldServices> owner() const { return mOwner.lock(); }

  std::shared_ptr<GapBuffer> buffer;
  std::shared_ptr<ModifiedLineRangeManager> changedLines;
  // Written by the editor only while the thread is stopped.
  std::shared_ptr<HighlightDefinition> definition;

  // Lines coloured since the thread was made (for tests and measurements).
  uint64_t LinesColoured() const { return linesColoured_; }
  // The most text one step of the run coloured: the bound on a slice's work, whatever the clock.
  int64_t LongestStepCharacters() const { return longestStep_; }

protected:
  bool Step() override;
  // Every run starts from its beginning, however it was started (Start or Run).
  void Starting() override;

private:
  // Sends a report of kind (or queues it), unless one waits in the queue already.
  void Report(int64_t kind, bool queued);
  enum class Phase { Begin, VisibleBegin, Visible, Dirty, CycleEnd, Sweep };
  // Lines the sweep for uncoloured lines looks at per step.
  static constexpr int64_t kSweepLines = 64 * 1024;

  // Colours line n and walks on while the open context changes, within `budget` characters;
  // returns the characters coloured.
  int64_t HighlightLineWithin(int64_t n, int64_t budget);
  // The same, for a caller that holds the editor, its line table and the lines lock.
  int64_t HighlightLineHeld(EditFieldServices &editor, LineManager &lines, int64_t n,
                            int64_t budget);
  // One bounded piece of a pass; true when the pass is complete.
  bool VisibleSlice(int64_t budget, int64_t &used);
  bool DirtySlice(int64_t budget, int64_t &used);
  void BeginVisiblePass();
  void RepairFolding(LineManager &lines, int64_t n);
  // Queues the lines of the next part of the table that are not coloured from the context the
  // line above leaves open; true once the table is done.
  bool QueueStaleLines();
  std::shared_ptr<LineHighlighter> Self();

  std::weak_ptr<LineManager> mLines;
  std::weak_ptr<EditFieldServices> mOwner;

  Phase phase_ = Phase::Begin;
  int64_t visibleNext_ = 0;
  int64_t visibleLast_ = -1;
  bool visibleColoured_ = false;
  uint64_t linesColoured_ = 0;
  int64_t longestStep_ = 0;
  // The line table's count of line-count edits when its lines last matched the queue (no queued
  // number had moved), and when the running sweep began.
  uint64_t checkedEdits_ = 0;
  uint64_t sweepEdits_ = 0;
  int64_t sweepNext_ = 0;
  // Reused for the per-line report while nobody else holds it.
  std::shared_ptr<Message> lineMessage_;
};
