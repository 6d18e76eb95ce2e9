/*
 * Runs one horizontal group through selecting, pressing, renaming and removing, and records what
 * SelectionChanged reports along the way.
 */
#include "platform/gui/RadioGroup.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"

using namespace platform;

using RadioGroupTest = platform::testing::WindowFixture<300, 150>;

TEST_F(RadioGroupTest, OneItemIsAlwaysSelected) {
  auto group = Add<RadioGroup>(10, 10, 240, 25);
  group->SetHorizontal(true);
  EXPECT_EQ(group->SelectedIndex(), -1);
  for (const char *caption : {"as file", "as text", "as both"})
    group->AddItem(caption);
  ShowWindow();
  // The first item was selected as it was added, before the callback is set, so changes starts
  // empty.
  EXPECT_EQ(group->SelectedIndex(), 0);
  std::vector<int> changes;
  group->SelectionChanged = [&](int index) { changes.push_back(index); };

  group->SetSelectedIndex(2);
  group->SetSelectedIndex(2);
  group->PressItem(1);
  group->SetItemEnabledAt(2, false);
  group->PressItem(2); // disabled: nothing
  // The repeated choice of 2 and the press on the disabled item add nothing, which leaves one
  // report for 2 and one for 1.
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
  EXPECT_EQ(group->SelectedIndex(), 1);

  group->SetItemCaptionAt(1, "text");
  EXPECT_EQ(group->ItemCaptionAt(1), "text");
  EXPECT_THROW(group->SetSelectedIndex(3), OutOfBoundsException);
  EXPECT_THROW(group->ItemCaptionAt(-1), OutOfBoundsException);

  // Item 0 lies before the selected item 1, so the selected index drops by one.
  group->RemoveItemAt(0);
  EXPECT_EQ(group->ItemCount(), 2);
  EXPECT_EQ(group->SelectedIndex(), 0); // "text" moved up to index 0
  EXPECT_EQ(group->ItemCaptionAt(0), "text");
}
