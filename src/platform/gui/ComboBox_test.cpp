/*
 * Checks that choosing a row, setting the text and typing all end up in Text() and raise
 * TextChanged.
 */
#include "platform/gui/ComboBox.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace platform;

using ComboBoxTest = platform::testing::WindowFixture<300, 120>;

TEST_F(ComboBoxTest, RowsFillTheTextAndTypingChangesIt) {
  auto combo = Add<ComboBox>(10, 10, 200, 26);
  combo->SetInitialValue("Select a Platform\nAndroid\niOS");
  ShowWindow();
  std::vector<std::string> texts;
  combo->TextChanged = [&] { texts.push_back(combo->Text()); };

  EXPECT_EQ(combo->RowCount(), 3);
  // Rows count from zero, so 1 is the second of the three lines.
  combo->SetSelectedRowIndex(1);
  EXPECT_EQ(combo->Text(), "Android");
  combo->SetText("Electron");
  EXPECT_EQ(combo->Text(), "Electron");
  combo->SetText("Electron"); // unchanged: no event
  EXPECT_EQ(texts, (std::vector<std::string>{"Android", "Electron"}));
  // Typing goes through the entry.
  combo->SetText("");
  platform::testing::TypeText(*combo, "Xy");
  platform::testing::ProcessEvents();
  EXPECT_EQ(combo->Text(), "Xy");
  ASSERT_FALSE(texts.empty());
  // Only the last event is compared: clearing the text and single keys may each have added one
  // before it.
  EXPECT_EQ(texts.back(), "Xy");
  // Neither the choice nor the typed text alters the rows given at the start.
  EXPECT_EQ(combo->InitialValue(), "Select a Platform\nAndroid\niOS");
  EXPECT_EQ(combo->ClassName(), "ComboBox");
  EXPECT_NE(dynamic_cast<PopupMenu *>(combo.get()), nullptr);
}
