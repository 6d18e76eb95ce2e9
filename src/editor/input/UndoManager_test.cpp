/*
 * Drives UndoManager with actions that write their calls to a log instead of editing text. The
 * tests compare that log with the expected order, or look at the stack counts and flags after a
 * sequence of pushes, undos and redos.
 */
#include "editor/input/UndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Records what was undone and redone, and can push from inside its own undo.
class Action : public UndoableAction {
public:
  Action(std::string name, int64_t id, std::vector<std::string> &log)
      : name(name), id(id), log(log) {}
  int64_t EventID() const override { return id; }
  void SetEventID(int64_t v) override { id = v; }
  void Undo() override {
    log.push_back("undo " + name);
    if (onUndo)
      onUndo();
  }
  void Redo() override { log.push_back("redo " + name); }
  std::string name;
  int64_t id;
  std::vector<std::string> &log;
  // Runs in the middle of the manager's replay, which lets a test push or throw from there.
  std::function<void()> onUndo;
};

struct Manager : ::testing::Test {
  // Returns the action so that a test can still set onUndo once it is on the stack.
  std::shared_ptr<Action> Push(const std::string &name, int64_t id) {
    auto a = std::make_shared<Action>(name, id, log);
    undo.Push(a);
    return a;
  }
  UndoManager undo;
  std::vector<std::string> log;
};
} // namespace

TEST_F(Manager, OneStepReplaysTheRunOfTheTopActionsID) {
  // The two actions of ID 7 are separated by ID 9, so they do not form one group and three steps
  // are needed.
  Push("a", 7);
  Push("b", 9);
  Push("c", 7);
  undo.Undo();
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(log, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
  log.clear();
  Push("x", 0);
  Push("y", 0);
  Push("z1", 4);
  Push("z2", 4);
  undo.Undo();
  EXPECT_EQ(log, (std::vector<std::string>{"undo z2", "undo z1"}));
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(log.size(), 4u) << "actions of ID 0 are one step each";
  log.clear();
  undo.Redo();
  undo.Redo();
  undo.Redo();
  EXPECT_EQ(log, (std::vector<std::string>{"redo x", "redo y", "redo z1", "redo z2"}))
      << "a group is redone in the order it was made";
}

TEST_F(Manager, PushIsIgnoredWhileUndoingAndDisabledAndClearsTheRedoStack) {
  auto a = Push("a", 1);
  // "inner" arrives while "a" is being undone, when Push ignores it, so "a" alone ends up on the
  // redo stack.
  a->onUndo = [&] { Push("inner", 1); };
  undo.Undo();
  EXPECT_EQ(undo.UndoCount(), 0u);
  EXPECT_EQ(undo.RedoCount(), 1u);
  EXPECT_FALSE(undo.IsUndoing());
  Push("b", 2);
  EXPECT_FALSE(undo.CanRedo());
  // Disabling hides the history without clearing it: "c" is dropped, but "b" is there again once
  // enabled.
  undo.SetEnabled(false);
  Push("c", 3);
  EXPECT_FALSE(undo.CanUndo());
  undo.SetEnabled(true);
  EXPECT_EQ(undo.UndoCount(), 1u);
}

TEST_F(Manager, AFailingActionLeavesTheManagerRecording) {
  auto a = Push("a", 1);
  a->onUndo = [] { throw std::runtime_error("failed"); };
  EXPECT_THROW(undo.Undo(), std::runtime_error);
  EXPECT_FALSE(undo.IsUndoing());
  // The failed "a" had already moved to the redo stack, which this push clears, so "b" is the only
  // action left.
  Push("b", 2);
  EXPECT_EQ(undo.UndoCount(), 1u);
}

TEST_F(Manager, CleanPoint) {
  Push("a", 1);
  undo.ResetDirtyFlag();
  EXPECT_FALSE(undo.IsDirty());
  undo.Undo();
  EXPECT_TRUE(undo.IsDirty());
  undo.Redo();
  EXPECT_FALSE(undo.IsDirty());
  undo.Undo();
  // The clean depth is 1 and the undo went back to 0. Pushing "b" makes the depth 1 again, so Push
  // has to give up the clean point or this different text would pass for clean.
  Push("b", 2);
  EXPECT_TRUE(undo.IsDirty());
  undo.Undo();
  EXPECT_TRUE(undo.IsDirty()) << "the clean state was replaced by another edit";
  undo.Reset();
  EXPECT_FALSE(undo.IsDirty());
}
