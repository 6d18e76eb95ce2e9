#pragma once
// Drawing on a picture or a canvas (cairo, text through pango). Coordinates are points; DrawText
// puts the text's baseline at y, as the framework does. State (colour, pen, font, clip, origin)
// is saved and restored as a whole by SaveState/RestoreState.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/GuiTypes.h"

namespace platform {

class Picture;

class Graphics {
public:
  // Draws through cr (the caller keeps it alive) on an area of width x height points.
  Graphics(cairo_t *cr, int width, int height);
  ~Graphics();
  Graphics(const Graphics &) = delete;
  Graphics &operator=(const Graphics &) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  const Color &DrawingColor() const { return state_.color; }
  void SetDrawingColor(const Color &c) { state_.color = c; }
  double PenSize() const { return state_.penSize; }
  void SetPenSize(double size) { state_.penSize = size; }
  const std::string &FontName() const { return state_.fontName; } // "System": the default face
  void SetFontName(std::string name) { state_.fontName = std::move(name); }
  double FontSize() const { return state_.fontSize; } // points; 0: the default size
  void SetFontSize(double size) { state_.fontSize = size; }
  bool Bold() const { return state_.bold; }
  void SetBold(bool v) { state_.bold = v; }
  bool Italic() const { return state_.italic; }
  void SetItalic(bool v) { state_.italic = v; }
  bool Underline() const { return state_.underline; }
  void SetUnderline(bool v) { state_.underline = v; }
  bool AntiAlias() const { return state_.antiAlias; }
  void SetAntiAlias(bool v) { state_.antiAlias = v; }

  void FillRectangle(double x, double y, double w, double h);
  void DrawRectangle(double x, double y, double w, double h); // the pen inside the rectangle
  void FillRoundRectangle(double x, double y, double w, double h, double arcW, double arcH);
  void DrawRoundRectangle(double x, double y, double w, double h, double arcW, double arcH);
  void FillOval(double x, double y, double w, double h);
  void DrawOval(double x, double y, double w, double h);
  void DrawLine(double x1, double y1, double x2, double y2);
  // Points as x0, y0, x1, y1, ...
  void FillPolygon(const std::vector<double> &points);
  void DrawPolygon(const std::vector<double> &points);
  // wrapWidth > 0 wraps the text at that width (the first line's baseline at y).
  void DrawText(const std::string &text, double x, double y, double wrapWidth = 0);
  double TextWidth(const std::string &text);
  double TextHeight(); // one line
  double TextHeight(const std::string &text, double wrapWidth);
  double TextAscent();
  // The whole picture at x, y; or its source part (srcX, srcY, srcW, srcH) scaled into w x h.
  void DrawPicture(const Picture &pic, double x, double y);
  void DrawPicture(const Picture &pic, double x, double y, double w, double h);
  void DrawPicture(const Picture &pic, double x, double y, double w, double h, double srcX,
                   double srcY, double srcW, double srcH);
  // Makes the area fully transparent (on a picture) / erases it.
  void ClearRectangle(double x, double y, double w, double h);

  void SaveState();
  void RestoreState(); // without a saved state: nothing
  void ClipToRectangle(double x, double y, double w, double h);
  void Translate(double dx, double dy);

  cairo_t *Handle() const { return cr_; }

  // The unit of FontSize, as the framework numbers it: 0 default (points), 1 pixels, 2 points,
  // 3 inches, 4 millimetres. Other values count as points.
  int TextUnit() const { return textUnit_; }
  void SetTextUnit(int unit) { textUnit_ = unit; }
  // A line drawn with the framework's pen, which hangs right of and below the points it is
  // given: a horizontal line at y with pen p covers the rows y to y + p - 1.
  void DrawPenLine(double x1, double y1, double x2, double y2);
  // Strokes with a pen of its own width and height, as the framework's pens are: the
  // rectangle's outline lies inside it (penWidth wide at the sides, penHeight at top and
  // bottom); the ellipse's is centred on the ellipse given.
  void DrawRectangleWithPen(double x, double y, double w, double h, double penWidth,
                            double penHeight);
  void DrawOvalWithPen(double x, double y, double w, double h, double penWidth, double penHeight);

private:
  struct State {
    Color color{0, 0, 0};
    double penSize = 1;
    std::string fontName = "System";
    double fontSize = 0;
    bool bold = false, italic = false, underline = false, antiAlias = true;
  };
  friend class TextLayout;
  void UseColor();
  void *Layout(const std::string &text, double wrapWidth); // a PangoLayout for the state's font
  cairo_t *cr_;
  int width_, height_;
  State state_;
  std::vector<State> saved_;
  int textUnit_ = 0;
};

} // namespace platform
