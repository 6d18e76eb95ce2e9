#pragma once
// The editor's grouped undo history: two stacks of recorded edits, each carrying the undo event
// ID of the group it belongs to. One Undo or Redo step replays the run of actions at the top of
// its stack that carry the top action's ID (ID 0: that action alone).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class UndoableAction {
public:
  virtual ~UndoableAction() = default;
  virtual int64_t EventID() const = 0;
  virtual void SetEventID(int64_t value) = 0;
  virtual void Redo() = 0;
  virtual void Undo() = 0;
};

class UndoManager {
public:
  UndoManager() = default;

  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool value) { mEnabled = value; }
  bool CanUndo() const { return mEnabled && !UndoStack.empty(); }
  bool CanRedo() const { return mEnabled && !RedoStack.empty(); }

  // Records an action and drops the redo stack; nothing while undoing or disabled.
  void Push(std::shared_ptr<UndoableAction> action);
  void Undo();
  void Redo();
  void Undo(int64_t eventID);
  void Redo(int64_t eventID);
  void Reset();
  // The present state becomes the clean point.
  void ResetDirtyFlag();
  // The history stands elsewhere than at the clean point. The clean point is a place in the
  // history: undoing to it is clean again, but once a new edit has replaced the undone actions
  // that led back to it, no later state is clean until the next ResetDirtyFlag.
  bool IsDirty() const { return mCleanDepth != int64_t(UndoStack.size()); }
  bool IsUndoing() const { return undoing; }

  size_t UndoCount() const { return UndoStack.size(); }
  size_t RedoCount() const { return RedoStack.size(); }

  // Asked whenever the menus' enabled state may have changed.
  static std::function<void()> &RefreshMenus();

private:
  using Stack = std::vector<std::shared_ptr<UndoableAction>>;
  void Replay(int64_t eventID, Stack &from, Stack &to, void (UndoableAction::*apply)());
  Stack UndoStack;
  Stack RedoStack;
  // Depth of the undo stack at the clean point; -1 when no state of the history is clean.
  int64_t mCleanDepth = 0;
  bool undoing = false;
  bool mEnabled = true;
};
