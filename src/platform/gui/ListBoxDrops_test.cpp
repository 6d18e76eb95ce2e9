/*
 * Checks how the text of a URI list is split into file and text items, without a window or a drag.
 */
#include <gtest/gtest.h>

#include "platform/gui/ListBox.h"

namespace {

TEST(ListBoxDrops, AddressListsGiveFilesAndTextsInOrder) {
  // Five lines, of which the # line and the blank one give no item.
  auto items = platform::ListBox::ItemsFromURIList(
      "# dragged from a file manager\r\nfile:///tmp/a%20b.png\r\n\r\nhttps://h/x.png\r\n"
      "file:///tmp/dir\n");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].HasFile);
  EXPECT_EQ(items[0].FilePath, "/tmp/a b.png");
  EXPECT_FALSE(items[1].HasFile);
  EXPECT_TRUE(items[1].HasText);
  EXPECT_EQ(items[1].Text, "https://h/x.png");
  EXPECT_EQ(items[2].FilePath, "/tmp/dir");
  EXPECT_TRUE(platform::ListBox::ItemsFromURIList("").empty());
}

} // namespace
