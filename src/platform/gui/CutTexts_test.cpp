#include "platform/gui/CutTexts.h"

#include <gtest/gtest.h>

#include "platform/gui/Controls.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiTestSupport.h"

using namespace platform;

namespace {

using CutWindow = platform::testing::WindowFixture<420, 300>;

// Each kind of caption, once with room for its text and once without: only the second is listed,
// and a pop-up's rows other than the one it shows do not count.
TEST_F(CutWindow, ListsTheCaptionsWithoutRoomAndNoOthers) {
  const std::string longText = "A caption far longer than its box";
  Add<Label>(10, 10, 300, 20)->SetText("Fits");
  Add<Label>(10, 34, 60, 20)->SetText(longText + " (label)");
  Add<PushButton>(10, 60, 120, 24)->SetCaption("OK");
  Add<PushButton>(140, 60, 60, 24)->SetCaption(longText + " (button)");
  Add<CheckBox>(10, 90, 70, 20)->SetCaption(longText + " (check box)");
  Add<GroupBox>(10, 120, 80, 60)->SetCaption(longText + " (group)");
  auto shortRow = Add<PopupMenu>(10, 190, 150, 24);
  shortRow->AddRows({"Short", longText + " (hidden row)"});
  shortRow->SetSelectedRowIndex(0);
  auto longRow = Add<PopupMenu>(170, 190, 90, 24);
  longRow->AddRows({longText + " (pop-up)"});
  longRow->SetSelectedRowIndex(0);
  ShowWindow();

  std::vector<std::string> cut = platform::testing::CutTexts(*window);
  std::string listed;
  for (const std::string &c : cut)
    listed += "\n  " + c;
  for (const char *kind : {"(label)", "(button)", "(check box)", "(group)", "(pop-up)"}) {
    bool found = false;
    for (const std::string &c : cut)
      found = found || c.find(longText + " " + kind) != std::string::npos;
    EXPECT_TRUE(found) << kind << " not listed:" << listed;
  }
  EXPECT_EQ(cut.size(), 5u) << listed;
}

} // namespace
