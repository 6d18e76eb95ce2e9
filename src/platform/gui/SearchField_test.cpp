/*
 * Drives a search field in a shown window with typed keys and with SetText, and checks which
 * callbacks follow.
 */
#include "platform/gui/SearchField.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace platform;

using SearchFieldTest = platform::testing::WindowFixture<300, 150>;

TEST_F(SearchFieldTest, TypingRaisesTextChangedAndReturnRaisesPressed) {
  auto search = Add<SearchField>(10, 10, 200, 24);
  search->SetHint("Filter");
  ShowWindow();
  std::vector<std::string> texts;
  int pressed = 0;
  // Records the text seen inside each event, which also shows that the entry is already up to date
  // when the callback runs.
  search->TextChanged = [&] { texts.push_back(search->Text()); };
  search->Pressed = [&] { ++pressed; };
  platform::testing::TypeText(*search, "ab");
  platform::testing::PressKey(*search, "Return");
  platform::testing::ProcessEvents();
  EXPECT_EQ(search->Text(), "ab");
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(pressed, 1);
  search->SetText("ab"); // unchanged: no event
  search->SetText("");
  // Clearing the field is a change too, while the repeated "ab" before it added no entry.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab", ""}));
  EXPECT_EQ(search->Hint(), "Filter");
}
