// The canvas as pictures: its grid and link chains as layers of their own, the whole canvas
// flattened into one picture, and that picture saved as a picture file.
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/io/FolderItem.h"

using platform::Picture;

namespace {

// The layers' pixels are exact: lines and arrow heads without antialiasing.
platform::Graphics &ExactGraphics(Picture &layer) {
  platform::Graphics &g = layer.Graphics();
  g.SetAntiAlias(false);
  return g;
}

// False means only that there was no destination. A write that fails comes out of Picture::Save as
// an exception, so callers have to handle both.
bool Save(const QRVAdvancedCanvas::PicturePtr &picture, const platform::FolderItem &destination,
          Picture::Formats format) {
  if (destination.IsEmpty())
    return false;
  picture->Save(destination, format, 100);
  return true;
}

// Never returns true: an empty destination gives false as in Save, and any other destination
// throws before a file is touched.
bool Unwritable(const platform::FolderItem &destination, const char *format) {
  if (destination.IsEmpty())
    return false;
  throw platform::UnsupportedOperationException(std::string(format) +
                                                " pictures cannot be written on this system.");
}

} // namespace

QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::GridLayer() {
  // The replacement is stored on the canvas, so GridSize() reads 1 afterwards and the layer has a
  // line on every pixel. Only 0 is replaced; a negative size stays and gives a layer without
  // lines.
  if (mGridSize == 0)
    SetGridSize(1);
  auto layer = Picture::Create(Width(), Height());
  PaintGrid(ExactGraphics(*layer));
  return layer;
}

QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::LinkChainLayer() {
  auto layer = Picture::Create(Width(), Height());
  PaintLinkChains(ExactGraphics(*layer));
  return layer;
}

// Paints from back to front: background, grid, link chains, then the objects in list order, so a
// later object covers an earlier one.
QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::FlattenedImage(bool alpha) {
  // Comes before the picture is created, so the selection is gone even when Create throws for a
  // width such as 0 or 40000.
  DeselectAll();
  // Depth 0 asks for a picture with an alpha channel, where uncovered canvas stays clear; the
  // screen's depth gives an opaque one.
  auto flat = Picture::Create(Width(), Height(), alpha ? 0 : Picture::ScreenColorDepth());
  platform::Graphics &g = flat->Graphics();
  // Without a background picture nothing is drawn, so canvases without one still export.
  PicturePtr background = mFitBGToCanvas ? FitBGImage(mBackground) : mBackground;
  if (background)
    g.DrawPicture(*background, 0, 0);
  if (mGridVisible)
    g.DrawPicture(*GridLayer(), 0, 0);
  // The layer is built only when it is shown, so a chain with a null end makes flattening throw
  // only while chains are visible.
  if (mShowLinkChains)
    g.DrawPicture(*LinkChainLayer(), 0, 0);
  // Visibility is not consulted, so hidden objects are drawn too.
  for (const ObjectPtr &o : CanvasObjects) {
    if (!o)
      throw platform::NilObjectException("an empty entry among the canvas objects");
    PicturePtr image = o->Image();
    double left = static_cast<double>(o->Left()), top = static_cast<double>(o->Top());
    double width = static_cast<double>(o->Width()), height = static_cast<double>(o->Height());
    // Passing width and height scales the image into the object's box, whatever the image's own
    // size.
    g.DrawPicture(*image, left, top, width, height);
  }
  return flat;
}

// The picture is flattened before Save looks at the destination, so an empty destination still
// deselects everything.
bool QRVAdvancedCanvas::ExportPNG(const platform::FolderItem &destination, bool alpha) {
  return Save(FlattenedImage(alpha), destination, Picture::Formats::PNG);
}

bool QRVAdvancedCanvas::ExportJPG(const platform::FolderItem &destination) {
  return Save(FlattenedImage(false), destination, Picture::Formats::JPEG);
}

bool QRVAdvancedCanvas::ExportBMP(const platform::FolderItem &destination) {
  return Save(FlattenedImage(false), destination, Picture::Formats::BMP);
}

bool QRVAdvancedCanvas::ExportGIF(const platform::FolderItem &destination) {
  return Save(FlattenedImage(false), destination, Picture::Formats::GIF);
}

bool QRVAdvancedCanvas::ExportTIFF(const platform::FolderItem &destination, bool alpha) {
  return Save(FlattenedImage(alpha), destination, Picture::Formats::TIFF);
}

// The flattened picture is dropped, but its effects stay: the selection is cleared, and a canvas
// that cannot be flattened throws its own exception before the unsupported one.
bool QRVAdvancedCanvas::ExportEMF(const platform::FolderItem &destination, bool alpha) {
  FlattenedImage(alpha);
  return Unwritable(destination, "EMF");
}

bool QRVAdvancedCanvas::ExportWMF(const platform::FolderItem &destination, bool alpha) {
  FlattenedImage(alpha);
  return Unwritable(destination, "WMF");
}

bool QRVAdvancedCanvas::ExportPICT(const platform::FolderItem &destination, bool alpha) {
  FlattenedImage(alpha);
  return Unwritable(destination, "PICT");
}
