#pragma once
// One line of styled text laid out once and drawn or measured many times: the code editor keeps
// one per line it shows, so that a repaint or a caret position costs no new layout. The font is
// the one a Graphics had when the layout was made; styles are byte ranges of the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

class Graphics;

class TextLayout {
public:
  struct Style {
    size_t Start = 0; // bytes of the text, [Start, End)
    size_t End = 0;
    Color TextColor;
    bool Bold = false, Italic = false, Underline = false;
  };

  TextLayout(Graphics &g, const std::string &text, const std::vector<Style> &styles);
  ~TextLayout();
  TextLayout(const TextLayout &) = delete;
  TextLayout &operator=(const TextLayout &) = delete;

  const std::string &Text() const { return text_; }
  double Width() const { return width_; }
  double Ascent() const { return ascent_; }
  // The x of the boundary before the byte (the text's width at its end).
  double XAtByte(size_t byte) const;
  // The byte of the character boundary nearest to x.
  size_t ByteAtX(double x) const;
  // Draws with the baseline at y.
  void Draw(Graphics &g, double x, double y) const;
  // Draws again in one colour, only between the x positions fromX and toX (relative to x).
  void DrawPart(Graphics &g, double x, double y, double fromX, double toX, const Color &c) const;

private:
  // Where each cluster of a long left-to-right text starts (byte and x), made on the first
  // measure: the toolkit counts from the start of a run at every measure, which on a line of
  // 100,000 characters takes milliseconds.
  struct Clusters {
    std::vector<uint32_t> byte;
    std::vector<int32_t> x; // in the toolkit's units; one more: the end
    bool usable = false;
  };
  const Clusters *ClusterIndex() const;

  void *layout_ = nullptr; // PangoLayout
  mutable std::unique_ptr<Clusters> clusters_;
  std::string text_;
  double width_ = 0;
  double ascent_ = 0;
};

// The desktop's warning sound.
void Beep();
// How many times Beep has sounded since the program started (tests count refusals by it).
int64_t BeepCount();

} // namespace platform
