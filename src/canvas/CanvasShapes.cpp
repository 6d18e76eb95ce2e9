// Shapes, drawable objects, the five transforms of the selected object's look, and the
// embedded controls and containers.
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"

// The object joins CanvasObjects before ObjectCreated is raised, so a handler already finds it at
// the end of the list, but not yet selected. The selection comes last and raises its own events,
// so listeners hear of the creation first.
void QRVAdvancedCanvas::AddMadeObject(const ObjectPtr &object) {
  CanvasObjects.push_back(object);
  if (ObjectCreated)
    ObjectCreated(object);
  SetSelectedObject(object);
}

// Both shape methods end here, and only the shape number tells them apart: 1 draws the
// quadrilateral, anything else the oval. The object keeps the shape and pen values beside the
// finished picture, so the shape can be drawn again at another size.
void QRVAdvancedCanvas::AddShape(int64_t shape, int64_t left, int64_t top, int64_t width,
                                 int64_t height, int64_t penHeight, int64_t penWidth,
                                 platform::Color color) {
  auto object = std::make_shared<CanvasObject>();
  object->HasImage = true;
  object->IsShape = true;
  object->Shape = shape;
  object->PenHeight = penHeight;
  object->PenWidth = penWidth;
  object->PenColor = color;
  // The drawing functions take height before width, the reverse of this method's own order. All
  // four sizes are int64_t, so swapped arguments would still compile.
  object->SetPic(shape == 1 ? DrawQuadrilateral(height, width, penHeight, penWidth, color)
                            : DrawOval(height, width, penHeight, penWidth, color));
  object->SetLeft(left);
  object->SetTop(top);
  // Cast before dividing, so that 30 x 40 gives 0.75 rather than the integer quotient 0.
  object->OriginalRatio = static_cast<double>(width) / static_cast<double>(height);
  AddMadeObject(object);
}

void QRVAdvancedCanvas::AddQuadrilateral(int64_t left, int64_t top, int64_t width, int64_t height,
                                         int64_t penHeight, int64_t penWidth,
                                         platform::Color color) {
  AddShape(1, left, top, width, height, penHeight, penWidth, color);
}

void QRVAdvancedCanvas::AddOval(int64_t left, int64_t top, int64_t width, int64_t height,
                                int64_t penHeight, int64_t penWidth, platform::Color color) {
  AddShape(2, left, top, width, height, penHeight, penWidth, color);
}

void QRVAdvancedCanvas::AddDrawableObject(int64_t left, int64_t top, int64_t width,
                                          int64_t height) {
  auto object = std::make_shared<CanvasObject>();
  object->HasImage = true;
  object->SetPic(
      std::make_shared<platform::Picture>(static_cast<int>(width), static_cast<int>(height)));
  object->SetLeft(left);
  object->SetTop(top);
  object->IsDrawable = true;
  // A new drawable object starts with drawing switched off, although IsDrawable is set.
  object->DrawingDisabled = true;
  object->OriginalRatio = static_cast<double>(width) / static_cast<double>(height);
  AddMadeObject(object);
}

namespace {
enum Transforms { Rotate90, Rotate180, Rotate270, FlipHorizontal, FlipVertical };
}

// Builds a new picture by copying each source pixel to its computed place, then hands it to
// UpdateObject; the source picture is only read. With nothing selected, or a selected object
// without a picture, it returns before UpdateObject.
void QRVAdvancedCanvas::Transform(int kind) {
  // The local shared pointer keeps working on the same object even if the selection changes
  // meanwhile.
  ObjectPtr s = mSelectedObject;
  if (!s)
    return;
  PicturePtr image;
  try {
    image = s->Image();
  } catch (const platform::NilObjectException &) {
    return;
  }
  if (!image)
    return;
  int W = image->Width(), H = image->Height();
  bool quarter = kind == Rotate90 || kind == Rotate270;
  // A quarter turn swaps the sides: a 3 x 2 picture needs a 2 x 3 target.
  auto turned = std::make_shared<platform::Picture>(quarter ? H : W, quarter ? W : H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Starting from the source position lets each flip change one axis only.
      int tx = x, ty = y;
      switch (kind) {
      case Rotate90:
        // In a 3 x 2 picture H is 2, so pixel (0, 0) goes to (1, 0) and (2, 1) goes to (0, 2): the
        // left column becomes the top row.
        tx = H - 1 - y, ty = x;
        break;
      case Rotate180:
        tx = W - 1 - x, ty = H - 1 - y;
        break;
      case Rotate270:
        tx = y, ty = W - 1 - x;
        break;
      case FlipHorizontal:
        tx = W - 1 - x;
        break;
      default:
        ty = H - 1 - y;
        break;
      }
      turned->SetPixelAt(tx, ty, image->PixelAt(x, y));
    }
  // The object takes the swapped size before it gets the turned picture. The half turn and the
  // flips keep both sides, so they leave the size alone.
  if (quarter) {
    s->SetWidth(H);
    s->SetHeight(W);
  }
  UpdateObject(turned, s);
}

void QRVAdvancedCanvas::ObjectRotate180() {
  Transform(Rotate180);
}
void QRVAdvancedCanvas::ObjectRotate270() {
  Transform(Rotate270);
}
void QRVAdvancedCanvas::ObjectRotate90() {
  Transform(Rotate90);
}
void QRVAdvancedCanvas::ObjectFlipHorizontal() {
  Transform(FlipHorizontal);
}
void QRVAdvancedCanvas::ObjectFlipVertical() {
  Transform(FlipVertical);
}

// ---- embedded controls ----

void QRVAdvancedCanvas::Close(const std::shared_ptr<platform::DesktopUIControl> &control) {
  // A control in a window has to leave through that window; one without a window is detached
  // directly. The pointer is used at once, so it must not be null.
  if (auto window = control->Window())
    window->RemoveControl(control);
  else
    control->Detach();
}

// The control joins the canvas's window, in the same parent, after the canvas, so it is drawn
// over it. Outside a window it keeps its place until its owner adds it.
void QRVAdvancedCanvas::PlaceInCanvas(const std::shared_ptr<platform::DesktopUIControl> &control) {
  // EmbedControl and EmbedContainer rely on this throw, because they dereference their pointer
  // right after the call without a test of their own.
  if (!control)
    throw platform::NilObjectException("no control to embed");
  auto window = Window();
  // A control already in this window is not added again, so it keeps its present parent and order.
  if (!window || control->Window() == window)
    return;
  // The old window lets go first, so the control does not belong to two windows at once.
  if (control->Window())
    control->Window()->RemoveControl(control);
  window->AddControl(control, Parent(), PanelIndex());
}

void QRVAdvancedCanvas::EmbedControlInCanvasObject(
    const ObjectPtr &object, const std::shared_ptr<platform::DesktopUIControl> &control,
    int64_t top, int64_t left, int64_t width, int64_t height) {
  PlaceInCanvas(control);
  if (!object)
    throw platform::NilObjectException("no object to embed the control in");
  object->EmbeddedControl = control;
  // The stored offset includes the canvas's position but not the object's. With the canvas at top
  // 30, an offset of 10 is stored as 40; for an object at top 50 the control then lands at 90 in
  // the window.
  object->SetEmbeddedControlTop(top + Top());
  object->SetEmbeddedControlLeft(left + Left());
  if (width != 0)
    object->SetEmbeddedControlWidth(width);
  if (height != 0)
    object->SetEmbeddedControlHeight(height);
}

namespace {
// At (left, top) of the canvas, in its window's coordinates; 0 keeps the control's own size.
void PlaceAt(platform::DesktopUIControl &control, const platform::DesktopUIControl &canvas,
             int64_t top, int64_t left, int64_t width, int64_t height) {
  // The sum is formed in 64 bits and narrowed afterwards, so it has to fit an int.
  control.SetTop(static_cast<int>(top + canvas.Top()));
  control.SetLeft(static_cast<int>(left + canvas.Left()));
  if (width != 0)
    control.SetWidth(static_cast<int>(width));
  if (height != 0)
    control.SetHeight(static_cast<int>(height));
}
} // namespace

void QRVAdvancedCanvas::EmbedControl(const std::shared_ptr<platform::DesktopUIControl> &control,
                                     int64_t top, int64_t left, int64_t width, int64_t height) {
  PlaceInCanvas(control);
  PlaceAt(*control, *this, top, left, width, height);
  EmbeddedControls.push_back(control);
}

void QRVAdvancedCanvas::EmbedContainer(const std::shared_ptr<platform::DesktopContainer> &container,
                                       int64_t top, int64_t left, int64_t width, int64_t height) {
  PlaceInCanvas(container);
  container->SetVisible(false); // never shown at a place on the way
  PlaceAt(*container, *this, top, left, width, height);
  EmbeddedContainers.push_back(container);
  // Shown at the end whatever its state was before, so a container that came in hidden leaves
  // visible.
  container->SetVisible(true);
}

void QRVAdvancedCanvas::EmbedContainerInCanvasObject(
    const ObjectPtr &object, const std::shared_ptr<platform::DesktopContainer> &container,
    int64_t top, int64_t left, int64_t width, int64_t height) {
  // Both pointers are checked before anything changes, so a throw leaves the container, the object
  // and the window as they were.
  if (!container)
    throw platform::NilObjectException("no container to embed");
  if (!object)
    throw platform::NilObjectException("no object to embed the container in");
  PlaceInCanvas(container);
  object->EmbeddedContainer = container;
  container->SetVisible(false);
  object->SetEmbeddedContainerTop(Top() + top);
  object->SetEmbeddedContainerLeft(Left() + left);
  if (width != 0)
    object->SetEmbeddedContainerWidth(width);
  if (height != 0)
    object->SetEmbeddedContainerHeight(height);
  container->SetVisible(true);
  // Embedding a container asks for the redraw itself, which EmbedControlInCanvasObject does not
  // do.
  Redraw();
}
