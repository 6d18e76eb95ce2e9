/*
 * Checks which thread can enter a line table's section while guards come and go. The fixture's
 * probe tries the section from a second thread, and the tests call it inside and after guard
 * scopes to see nesting, waiting, exceptions and a section replaced while it is held.
 */
#include "editor/text/LinesLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "editor/text/EditorTestDouble.h"

namespace {

class Lock : public ::testing::Test {
protected:
  void SetUp() override { MessageCenter::ResetForTesting(); }
  void TearDown() override {
    editor->Close();
    MessageCenter::ResetForTesting();
  }
  // Whether another thread can take the table's section right now.
  bool FreeForOthers() {
    // A table without a section counts as free, since there is nothing to wait for.
    auto section = editor->lines()->linesLock();
    if (!section)
      return true;
    // The probe needs its own thread: the mutex is re-entrant, so try_lock on the thread that
    // holds it would succeed and prove nothing.
    return std::async(std::launch::async,
                      [section] {
                        if (!section->try_lock())
                          return false;
                        section->unlock();
                        return true;
                      })
        .get();
  }
  std::shared_ptr<EditorTestDouble> editor = EditorTestDouble::Make();
};

TEST_F(Lock, TheFirstGuardMakesTheTableAndTheSection) {
  EXPECT_EQ(editor->LineTablesMade, 0);
  {
    LinesLock guard(editor);
    EXPECT_EQ(editor->LineTablesMade, 1);
    EXPECT_NE(editor->lines()->linesLock(), nullptr);
    EXPECT_FALSE(FreeForOthers());
  }
  EXPECT_TRUE(FreeForOthers());
  // The count stays at 1 after the guard is gone, so leaving does not discard the table.
  EXPECT_EQ(editor->LineTablesMade, 1);
}

TEST_F(Lock, NestedGuardsOnOneThreadDoNotBlock) {
  {
    LinesLock outer(editor);
    {
      LinesLock inner(editor.get());
      EXPECT_FALSE(FreeForOthers());
    }
    EXPECT_FALSE(FreeForOthers()); // free only after both are released
  }
  EXPECT_TRUE(FreeForOthers());
}

TEST_F(Lock, AGuardOnAnotherThreadWaits) {
  std::atomic<bool> entered{false};
  std::promise<void> release;
  std::thread holder([&, done = release.get_future()]() mutable {
    LinesLock guard(editor);
    entered = true;
    done.wait();
  });
  // The waiter may start only once the holder is inside; otherwise it could enter first and finish
  // before the timeout check.
  while (!entered)
    std::this_thread::yield();
  auto waiter = std::async(std::launch::async, [&] {
    LinesLock guard(editor);
    return true;
  });
  // Still waiting while the holder keeps the section.
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  holder.join();
  EXPECT_TRUE(waiter.get());
}

TEST_F(Lock, AnExceptionLeavesTheSection) {
  EXPECT_THROW(
      {
        LinesLock guard(editor);
        throw std::runtime_error("edit failed");
      },
      std::runtime_error);
  EXPECT_TRUE(FreeForOthers());
}

TEST_F(Lock, ANilEditorEntersNothing) {
  EXPECT_THROW(LinesLock guard(static_cast<EditFieldServices *>(nullptr)),
               platform::NilObjectException);
  // The shared_ptr constructor delegates with get(), so an empty pointer meets the same null
  // check.
  std::shared_ptr<EditFieldServices> none;
  EXPECT_THROW(LinesLock guard(none), platform::NilObjectException);
}

TEST_F(Lock, AGuardLeavesTheSectionItEnteredAfterItWasDropped) {
  std::shared_ptr<std::recursive_mutex> first;
  {
    LinesLock guard(editor);
    first = editor->lines()->linesLock();
    editor->StopHighlighter(); // the table's section is dropped meanwhile
    EXPECT_EQ(editor->lines()->linesLock(), nullptr);
    // Two guards now hold two different mutexes on this thread, and the inner one is released
    // first.
    LinesLock fresh(editor); // makes and enters a new one
    EXPECT_NE(editor->lines()->linesLock(), first);
  }
  // Both sections are free: each guard left the one it entered.
  EXPECT_TRUE(FreeForOthers());
  // The fixture's probe sees only the table's present section, so the dropped one is tried here
  // through the pointer kept in first.
  EXPECT_TRUE(std::async(std::launch::async, [first] {
                if (!first->try_lock())
                  return false;
                first->unlock();
                return true;
              }).get());
}

} // namespace
