#pragma once
// Prints an editor's lines onto a page's graphics with the editor's text colour and display
// settings; made by the editor, which keeps no reference to it.
#include <cstdint>
#include <memory>

#include "platform/core/Color.h"

namespace platform {
class Graphics;
}
class GapBuffer;
class LineManager;

class CodeEditFieldPrinter {
public:
  CodeEditFieldPrinter(platform::Graphics &g, std::shared_ptr<GapBuffer> buffer,
                       std::shared_ptr<LineManager> lines, platform::Color defaultColor,
                       bool displayInvisible, bool indentVisually);

  // Prints line index with its text's left edge at x and its first baseline at y, within
  // width pixels; the rows it used (0 for a line that does not exist).
  int64_t PrintLine(int64_t index, double x, double y, int64_t width, bool wrap);

  platform::Graphics &Graphics() { return g; }

private:
  platform::Graphics &g;
  std::shared_ptr<GapBuffer> buffer;
  std::shared_ptr<LineManager> lines;
  platform::Color defaultColor;
  bool displayInvisible, indentVisually;
};
