#pragma once
// What a window shows on the screen now, as a picture (for looking at a window in tests).
#include <memory>

namespace platform {
class DesktopWindow;
class Picture;
namespace testing {
std::shared_ptr<Picture> WindowShot(DesktopWindow &window);
}
} // namespace platform
