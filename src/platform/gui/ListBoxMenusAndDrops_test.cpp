/*
 * Tests the contextual menu and the dropped files of a list in a real window, with no user and no
 * drag. The menu's choice is queued in ScriptedAnswers before the menu opens, and the dropped
 * addresses are passed straight to HandleDroppedURIs.
 */
#include <gtest/gtest.h>

#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScriptedAnswers.h"

namespace platform {
namespace {

class ListBoxMenusAndDrops : public testing::WindowFixture<300, 200> {};

TEST_F(ListBoxMenusAndDrops, MenuShowsWhatTheOwnerAppendedAndHandsOverTheChoice) {
  auto list = Add<ListBox>(0, 0, 300, 200);
  std::string chosen;
  int built = 0;
  // Read by the handler at each call, so the second half of the test can leave the menu empty.
  bool offer = true;
  list->ConstructContextualMenu = [&](const std::shared_ptr<DesktopMenuItem> &base, int x, int y) {
    ++built;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    if (offer) {
      base->Append(std::make_shared<DesktopMenuItem>("One"));
      base->Append(std::make_shared<DesktopMenuItem>("Two"));
    }
    return false;
  };
  list->ContextualMenuItemSelected = [&](const std::shared_ptr<DesktopMenuItem> &item) {
    chosen = item->Text();
    return true;
  };
  // Queued first, because the choice is already checked right after ShowContextualMenu returns.
  ScriptedAnswers::QueueMenuItem("Two");
  list->ShowContextualMenu(10, 20);
  EXPECT_EQ(chosen, "Two");
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Buttons, (std::vector<std::string>{"One", "Two"}));

  // Nothing appended: no menu is shown (strict answers would throw on one).
  offer = false;
  chosen.clear();
  list->ShowContextualMenu(10, 20);
  // The handler ran a second time, so it was the empty menu that kept the choice from being made.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(chosen, "");
}

TEST_F(ListBoxMenusAndDrops, DroppedURIsBecomeLocalFiles) {
  auto list = Add<ListBox>(0, 0, 300, 200);
  list->AcceptFileDrop();
  std::vector<std::string> got;
  list->FilesDropped = [&](const std::vector<FolderItem> &files) {
    for (const FolderItem &f : files)
      got.push_back(f.NativePath());
  };
  list->HandleDroppedURIs(
      {"file:///tmp/a%20b.page", "https://example.com/x.js", "file:///tmp/c.css"});
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/a b.page", "/tmp/c.css"}));
  got.clear();
  // With no local file among the addresses the list does not call FilesDropped at all.
  list->HandleDroppedURIs({"https://example.com/only"});
  EXPECT_TRUE(got.empty());
}

} // namespace
} // namespace platform
