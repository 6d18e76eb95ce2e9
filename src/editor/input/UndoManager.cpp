/*
 * Moves recorded edits between an undo and a redo stack, one group at a time. Undo and Redo pick
 * the group by the top action's ID and share Replay, which keeps `undoing` set while an action
 * runs so that Push ignores edits made by the replay itself. The depth of the undo stack doubles
 * as the position compared with the clean point.
 */
#include "editor/input/UndoManager.h"

#include "platform/core/ScopeGuard.h"

// One callback for all managers; it is empty until somebody assigns it, which Refresh allows for.
std::function<void()> &UndoManager::RefreshMenus() {
  static std::function<void()> refresh;
  return refresh;
}

namespace {
void Refresh() {
  if (auto &r = UndoManager::RefreshMenus())
    r();
}
} // namespace

void UndoManager::Push(std::shared_ptr<UndoableAction> action) {
  if (undoing || !mEnabled || !action)
    return;
  // The clean point lay among the undone actions that this edit now replaces.
  if (mCleanDepth > int64_t(UndoStack.size()))
    mCleanDepth = -1;
  UndoStack.push_back(std::move(action));
  RedoStack.clear();
  Refresh();
}

void UndoManager::Undo() {
  if (CanUndo())
    Undo(UndoStack.back()->EventID());
}

void UndoManager::Redo() {
  if (CanRedo())
    Redo(RedoStack.back()->EventID());
}

void UndoManager::Undo(int64_t eventID) {
  Replay(eventID, UndoStack, RedoStack, &UndoableAction::Undo);
}

void UndoManager::Redo(int64_t eventID) {
  Replay(eventID, RedoStack, UndoStack, &UndoableAction::Redo);
}

// Moves each action of the run with eventID from the top of `from` onto `to`, then applies it.
void UndoManager::Replay(int64_t eventID, Stack &from, Stack &to, void (UndoableAction::*apply)()) {
  if (!mEnabled || from.empty())
    return;
  for (;;) {
    bool found = false;
    {
      undoing = true;
      // Lowers the flag even when the action throws; otherwise Push would ignore every later edit.
      // The action has already changed stacks by then.
      auto lower = platform::ScopeGuard([this] { undoing = false; });
      auto action = from.back();
      if (action->EventID() == eventID) {
        from.pop_back();
        to.push_back(action);
        found = true;
        ((*action).*apply)();
      }
    }
    // Only neighbours form a group: with IDs 7, 9, 7 one undo takes just the last.
    if (eventID == 0 || !found || !mEnabled || from.empty())
      break;
  }
  Refresh();
}

void UndoManager::Reset() {
  UndoStack.clear();
  RedoStack.clear();
  mCleanDepth = 0;
  undoing = false;
  Refresh();
}

void UndoManager::ResetDirtyFlag() {
  mCleanDepth = int64_t(UndoStack.size());
}
