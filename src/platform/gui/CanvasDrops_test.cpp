// Data dropped on a canvas from another program, through the display server's drag protocol.
#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBoxDragInput.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Drops two raw types and one text on a canvas and records what its callbacks receive. The raw
// drops must reach RawDataDropped with type and bytes intact, and the three drops must reach
// DropObject in order.
class CanvasDrops : public WindowFixture<200, 200> {};

TEST_F(CanvasDrops, RawDataOfAnAcceptedTypeArrivesWithItsTypeAndBytes) {
  auto canvas = Add<Canvas>(10, 10, 150, 150);
  canvas->AcceptTextDrops({"image/png", "text/uri-list"});
  std::vector<std::pair<std::string, std::string>> raw;
  std::vector<std::string> texts;
  canvas->RawDataDropped = [&](const std::string &type, const std::string &bytes) {
    raw.emplace_back(type, bytes);
  };
  canvas->DropObject = [&](const std::string &text, bool hasText) {
    texts.push_back(hasText ? text : "(raw)");
  };
  ShowWindow();
  // The explicit length keeps the zero byte in the middle, where a plain C string would end; 16 is
  // the 15 written bytes plus the literal's own terminator.
  const std::string bytes("\x89PNG\r\n\x1a\n\0binary", 16);
  ASSERT_TRUE(DropOnControl(*canvas, "image/png", bytes, 40, 40));
  ASSERT_TRUE(DropOnControl(*canvas, "text/uri-list", "file:///tmp/a.png\r\n", 40, 40));
  ASSERT_TRUE(DropOnControl(*canvas, "text/plain;charset=utf-8", "hello", 40, 40));
  EXPECT_EQ(raw, (std::vector<std::pair<std::string, std::string>>{
                     {"image/png", bytes}, {"text/uri-list", "file:///tmp/a.png\r\n"}}));
  // A raw drop reports to both callbacks, hence two "(raw)" entries before the text.
  EXPECT_EQ(texts, (std::vector<std::string>{"(raw)", "(raw)", "hello"}));
}

} // namespace
