#pragma once
// A general drawing surface: an ordered list of canvas objects painted over an optional fill,
// background picture and grid, with selection marks, resize handles, a resize preview,
// alignment guides and connector lines, reporting what happens through its events. It takes
// over the paint, press, drag, release, move and opening events of the platform canvas and
// raises its own in their place.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasObject.h"
#include "canvas/QRVLinkChain.h"
#include "platform/gui/Canvas.h"

namespace platform {
class Graphics;
class Picture;
class StyledText;
class DesktopUIControl;
class DesktopContainer;
class FolderItem;
class StyleRun;
} // namespace platform
namespace pugi {
class xml_document;
}

class QRVAdvancedCanvas : public platform::Canvas {
public:
  using ObjectPtr = std::shared_ptr<CanvasObject>;
  using PicturePtr = std::shared_ptr<platform::Picture>;
  using Areas = std::vector<platform::Rect>;

  QRVAdvancedCanvas();
  ~QRVAdvancedCanvas() override;
  std::string ClassName() const override { return "QRVAdvancedCanvas"; }

  // ---- fields and properties ----
  std::vector<ObjectPtr> CanvasObjects; // paint order: index 0 lowest

  ObjectPtr SelectedObject() const { return mSelectedObject; }
  // Deselects all, marks the given object (where it is in the list), stores it, raises
  // ObjectSelected and asks for a repaint; none deselects all and raises ObjectSelected(none).
  void SetSelectedObject(const ObjectPtr &object);

  int64_t SelectedIndex = 0;
  PicturePtr LockImage;
  PicturePtr Background() const { return mBackground; }
  void SetBackground(PicturePtr pic);
  ObjectPtr LastRemoved;
  PicturePtr ResizedBG;
  bool FitBGToCanvas() const { return mFitBGToCanvas; }
  void SetFitBGToCanvas(bool v);
  PicturePtr HandleImage() const { return mHandleImage; }
  void SetHandleImage(PicturePtr pic);
  int64_t SelectedHandle = 0;
  ObjectPtr HoverObject;
  std::map<std::string, std::string> Properties;
  int64_t X = 0;
  int64_t Y = 0;
  bool SnapToAlign = false;
  int64_t SnapToAlignSensitivity = 3;
  bool UseDefaultCursors = true;
  int64_t ObjectCount() const { return static_cast<int64_t>(CanvasObjects.size()); }

  bool GridVisible() const { return mGridVisible; }
  void SetGridVisible(bool v);
  platform::Color GridCubeColor() const { return mGridCubeColor; }
  void SetGridCubeColor(platform::Color c);
  platform::Color GridSegmentColor() const { return mGridSegmentColor; }
  void SetGridSegmentColor(platform::Color c);
  int64_t GridSize() const { return mGridSize; }
  void SetGridSize(int64_t v);
  int64_t GridSegmentModularity() const { return mGridSegmentModularity; }
  void SetGridSegmentModularity(int64_t v);
  bool BackgroundColor() const { return mBackgroundColor; }
  void SetBackgroundColor(bool v);
  platform::Color BackgroundFillColor() const { return mBackgroundFillColor; }
  void SetBackgroundFillColor(platform::Color c);
  platform::Color AlignmentColor() const { return mAlignmentColor; }
  void SetAlignmentColor(platform::Color c);
  bool AlignmentsVisible() const { return mAlignmentsVisible; }
  void SetAlignmentsVisible(bool v);
  int64_t AlignmentThickness() const { return mAlignmentThickness; }
  void SetAlignmentThickness(int64_t v);
  platform::Color HandleFillColor() const { return mHandleFillColor; }
  void SetHandleFillColor(platform::Color c);
  platform::Color HandleOutlineColor() const { return mHandleOutlineColor; }
  void SetHandleOutlineColor(platform::Color c);
  bool HandlesInvisible() const { return mHandlesInvisible; }
  void SetHandlesInvisible(bool v);
  platform::Color ObjectOutlineColor() const { return mObjectOutlineColor; }
  void SetObjectOutlineColor(platform::Color c);
  bool OutlineInvisible() const { return mOutlineInvisible; }
  void SetOutlineInvisible(bool v);
  platform::Color ResizeColor() const { return mResizeColor; }
  void SetResizeColor(platform::Color c);
  bool ShowLock() const { return mShowLock; }
  void SetShowLock(bool v);
  bool RoundedOutline() const { return mRoundedOutline; }
  void SetRoundedOutline(bool v);
  int64_t RoundedOutlineArc() const { return mRoundedOutlineArc; }
  void SetRoundedOutlineArc(int64_t v);
  bool ShowLinkChains() const { return mShowLinkChains; }
  void SetShowLinkChains(bool v);

  std::vector<QRVLinkChain> LinkChains;
  std::vector<std::shared_ptr<platform::DesktopUIControl>> EmbeddedControls;
  std::vector<std::shared_ptr<platform::DesktopContainer>> EmbeddedContainers;
  PicturePtr Buffer;

  // ---- operations ----
  virtual void AddObject(int64_t left, int64_t top, PicturePtr picture, const std::string &caption,
                         const std::string &fontName, int64_t textSize, platform::Color textColor);
  // OutOfBoundsException outside the list, before anything changes.
  virtual void RemoveObject(int64_t index);
  virtual void RemoveObject(const ObjectPtr &object);
  virtual void DeselectAll();
  virtual void SelectObject(int64_t index);
  virtual void MoveObject(int64_t index, int64_t x, int64_t y);
  virtual void MoveObject(const ObjectPtr &object, int64_t x, int64_t y);
  virtual void Redraw();
  virtual int64_t IndexByName(const std::string &name);
  // NilObjectException for no object.
  virtual void UpdateObject(PicturePtr picture, const ObjectPtr &object);
  virtual void ResizeObject(const ObjectPtr &object, int64_t width, int64_t height);
  virtual void MoveForward(const ObjectPtr &object);
  virtual void MoveBackward(const ObjectPtr &object);
  virtual void MoveToFront(const ObjectPtr &object);
  virtual void MoveToBack(const ObjectPtr &object);
  virtual void LockObject(const ObjectPtr &object);
  virtual void UnlockObject(const ObjectPtr &object);
  // Nothing to undo: nothing happens.
  virtual void UndoRemoveLastObject();
  // Turn or mirror the selected object's look into its new picture; a quarter turn swaps its
  // size. Nothing happens without a selected object.
  virtual void ObjectRotate180();
  virtual void ObjectRotate270();
  virtual void ObjectRotate90();
  virtual void ObjectFlipHorizontal();
  virtual void ObjectFlipVertical();
  virtual void DeleteAllCanvasObjects();
  // A blank object to draw on with the pen once its DrawingDisabled is set False.
  virtual void AddDrawableObject(int64_t left, int64_t top, int64_t width, int64_t height);
  virtual void ClearCanvas();
  // Outline shapes (rectangle, ellipse) drawn from their size and pen.
  virtual void AddQuadrilateral(int64_t left, int64_t top, int64_t width, int64_t height,
                                int64_t penHeight, int64_t penWidth, platform::Color color);
  virtual void AddOval(int64_t left, int64_t top, int64_t width, int64_t height, int64_t penHeight,
                       int64_t penWidth, platform::Color color);
  virtual void AddStyledTextObject(const std::shared_ptr<platform::StyledText> &text, int64_t left,
                                   int64_t top, int64_t width, int64_t height);
  static std::shared_ptr<platform::StyledText> TextToStyledText(const std::string &text,
                                                                const std::string &fontName,
                                                                int unit, int64_t size,
                                                                platform::Color color);
  virtual void LinkChain(const ObjectPtr &first, int64_t firstAnchor, const ObjectPtr &second,
                         int64_t secondAnchor, int64_t thickness, platform::Color color,
                         bool arrow1, bool arrow2);
  // One of 16 anchor points on the object's outline (corners, edge middles, edge quarters);
  // 0 for another number.
  virtual int64_t LinkChainPointX(const ObjectPtr &object, int64_t anchor);
  virtual int64_t LinkChainPointY(const ObjectPtr &object, int64_t anchor);
  virtual void UnChain(const ObjectPtr &first, const ObjectPtr &second);
  virtual void UnChain(const ObjectPtr &first, int64_t firstAnchor, const ObjectPtr &second,
                       int64_t secondAnchor);
  virtual void UnChain(const ObjectPtr &object);
  // Controls and containers over the canvas, in the canvas's window: free at (left, top) of the
  // canvas, or riding on an object at that offset from it. A width or height of 0 keeps the
  // control's own. NilObjectException for no control or container.
  virtual void
  EmbedControlInCanvasObject(const ObjectPtr &object,
                             const std::shared_ptr<platform::DesktopUIControl> &control,
                             int64_t top, int64_t left, int64_t width, int64_t height);
  virtual void EmbedControl(const std::shared_ptr<platform::DesktopUIControl> &control, int64_t top,
                            int64_t left, int64_t width, int64_t height);
  virtual void EmbedContainer(const std::shared_ptr<platform::DesktopContainer> &container,
                              int64_t top, int64_t left, int64_t width, int64_t height);
  virtual void
  EmbedContainerInCanvasObject(const ObjectPtr &object,
                               const std::shared_ptr<platform::DesktopContainer> &container,
                               int64_t top, int64_t left, int64_t width, int64_t height);

  // RGB(v, v, v) with v the level clamped to 0..1 times 255, truncated.
  static platform::Color GrayColor(float level);
  // The picture stretched over a new opaque picture of the canvas's size; nil for nil or a
  // canvas of no width or height.
  PicturePtr FitBGImage(const PicturePtr &picture);
  // The handle test: true when x, y lies on a usable resize handle of the object; it then sets
  // SelectedHandle and the resize cursor. NilObjectException for no object.
  bool ShouldWeResize(int64_t x, int64_t y, const ObjectPtr &object);
  static int64_t getStringWidth(const std::string &text, const std::string &font, int64_t size);
  static int64_t getStringHeight(const std::string &text, const std::string &font, int64_t size);
  // Outline pictures of shape objects (height before width, pen height before pen width).
  static PicturePtr DrawQuadrilateral(int64_t height, int64_t width, int64_t penHeight,
                                      int64_t penWidth, platform::Color color);
  static PicturePtr DrawOval(int64_t height, int64_t width, int64_t penHeight, int64_t penWidth,
                             platform::Color color);
  // Paints one object with its selection marks.
  void Draw(platform::Graphics &g, const ObjectPtr &object);

  // ---- the canvas document (CanvasDocument*.cpp) ----
  // The whole canvas as a "QRVAdvanced" XML document, and that document written to a file.
  virtual std::string GetDesignerXML();
  virtual void SaveDesignerXML(const platform::FolderItem &file);
  // Replace the objects, settings and designer properties by a document's; a document that
  // does not hold what it announces leaves the canvas as it was. The file form returns quietly
  // on text that is not XML; the text form raises XmlException.
  virtual void LoadDesignerXML(const platform::FolderItem &file);
  virtual void LoadDesignerXMLFromString(const std::string &text);
  // Adds the chains of a "linkchains" text after those the canvas has.
  void PropogateLinkChains(const std::string &text);
  // A picture's PNG as hexadecimal digits ("" for none), a colour as "&hAARRGGBB", and back.
  static std::string PictureToString(const PicturePtr &picture);
  static std::string ColorToTextString(platform::Color color);
  static PicturePtr StringToPicture(const std::string &text);
  static platform::Color StringToColor(const std::string &text);
  static bool strBoolean(const std::string &text);

  // ---- pictures and pages of the canvas (CanvasExport*.cpp) ----
  // Background, grid, link chains and every object's look in one new picture of the canvas's
  // size, transparent where nothing covers it or opaque at the screen's depth.
  virtual PicturePtr FlattenedImage(bool alpha);
  // Transparent pictures of the canvas's size with only its grid, or only its link chains.
  PicturePtr GridLayer();
  PicturePtr LinkChainLayer();
  // The flattened canvas saved as a picture file; false for an empty destination.
  virtual bool ExportPNG(const platform::FolderItem &destination, bool alpha);
  virtual bool ExportJPG(const platform::FolderItem &destination);
  virtual bool ExportBMP(const platform::FolderItem &destination);
  virtual bool ExportGIF(const platform::FolderItem &destination);
  virtual bool ExportTIFF(const platform::FolderItem &destination, bool alpha);
  // Metafiles and PICT cannot be written here: they raise UnsupportedOperationException.
  virtual bool ExportEMF(const platform::FolderItem &destination, bool alpha);
  bool ExportWMF(const platform::FolderItem &destination, bool alpha);
  virtual bool ExportPICT(const platform::FolderItem &destination, bool alpha);
  // The canvas as an XHTML page centred in a content box set by the designer properties, and
  // as a compact page that also shows the grid and the link chains.
  virtual std::string GetDesignerHTML(const std::string &title);
  std::string GetDesignerHTMLCompressed(const std::string &title);
  static const std::string &PageTemplate();
  std::string StyledTextToHTML(const std::shared_ptr<platform::StyledText> &text);
  // NilObjectException for a missing run.
  static bool StyleRunsIdentical(const std::shared_ptr<platform::StyleRun> &first,
                                 const std::shared_ptr<platform::StyleRun> &second,
                                 bool ignoreStyles);
  static bool ColorsEqual(platform::Color a, platform::Color b);
  static std::string ColorToString(platform::Color color);
  static std::string hexPad(const std::string &text);
  std::string HTMLescape(const std::string &text);
  static int64_t PointsToHTMLSize(int64_t points);
  static std::string StringToHTML(const std::string &html, int64_t top, int64_t left, int64_t width,
                                  int64_t height);
  std::string StringToHTML(const std::shared_ptr<platform::StyledText> &text, int64_t top,
                           int64_t left, int64_t width, int64_t height);
  static std::string PictureToHTML(const PicturePtr &picture, int64_t top, int64_t left,
                                   int64_t width, int64_t height);
  virtual std::string PictureToHTMLDataURI(const PicturePtr &picture);
  // The escape table, made by the first HTMLescape.
  std::shared_ptr<std::map<std::string, std::string>> HTMLEscapeDict;

  // The cursor the handle test chose, as the platform names cursors ("" before any test).
  const std::string &ResizeCursorName() const { return mResizeCursor; }

  // ---- events ----
  std::function<void(const ObjectPtr &)> ObjectSelected;
  std::function<void(const ObjectPtr &)> ObjectMoved;
  std::function<void(const ObjectPtr &)> ObjectCreated;
  std::function<void()> NoObjectHasFocus;
  std::function<void(const ObjectPtr &)> ObjectResized;
  std::function<void(const ObjectPtr &)> ObjectRemoved;
  std::function<void(const ObjectPtr &)> ObjectUndoRemove;
  std::function<void(const ObjectPtr &, int64_t left, int64_t top, int64_t width, int64_t height)>
      ObjectResizing;
  std::function<void(platform::Graphics &g, const Areas &areas)> PaintToBack;
  std::function<void(const ObjectPtr &, int64_t x, int64_t y)> MouseDown;
  std::function<void(const ObjectPtr &, int64_t x, int64_t y)> MouseDrag;
  std::function<void(int64_t x, int64_t y)> MouseMove;
  std::function<void(const ObjectPtr &, int64_t x, int64_t y)> MouseUp;
  std::function<void(const ObjectPtr &)> ObjectMouseEnter;
  std::function<void(const ObjectPtr &)> ObjectMouseExit;
  std::function<void()> DeSelectedAll;
  std::function<void(platform::Graphics &g, const Areas &areas)> PaintToFront;
  std::function<void()> LoadedXML;
  std::function<void()> Opening;

protected:
  // The platform canvas's events, taken over.
  virtual void Event_Paint(platform::Graphics &g, const Areas &areas);
  virtual void Event_Opening();
  // A press; true takes the drag steps and the release. A contextual click never does.
  virtual bool Event_MouseDown(int64_t x, int64_t y, bool contextual);
  virtual void Event_MouseDrag(int64_t x, int64_t y);
  virtual void Event_MouseUp(int64_t x, int64_t y);
  virtual void Event_MouseMove(int64_t x, int64_t y);

  // Asks the platform to repaint the control later.
  virtual void RequestRepaint();

private:
  // The loading steps after the document parsed (CanvasDocumentLoading.cpp).
  void ReadDocument(const pugi::xml_document &document);
  void PaintPass(platform::Graphics &g, const Areas &areas);
  void PaintGrid(platform::Graphics &g);
  void PaintLinkChains(platform::Graphics &g);
  void PaintInteraction(platform::Graphics &g);
  void PaintAlignmentGuides(platform::Graphics &g, CanvasObject &s);
  void LiftAndInsert(const ObjectPtr &object, int64_t position);
  void RenderShape(CanvasObject &object);
  void SnapSelected(CanvasObject &s);
  void StampPen(CanvasObject &s, int64_t x, int64_t y);
  void ShowCursor(const std::string &name);
  void ApplyResize();
  void AddShape(int64_t shape, int64_t left, int64_t top, int64_t width, int64_t height,
                int64_t penHeight, int64_t penWidth, platform::Color color);
  void AddMadeObject(const ObjectPtr &object);
  void Transform(int kind);
  void PlaceInCanvas(const std::shared_ptr<platform::DesktopUIControl> &control);
  static void Close(const std::shared_ptr<platform::DesktopUIControl> &control);
  // The rectangle that the object takes when the resize ends where the pointer is now.
  void PreviewRectangle(CanvasObject &o, int64_t &l, int64_t &t, int64_t &w, int64_t &h);

  ObjectPtr mSelectedObject;
  PicturePtr mBackground;
  bool mSelected = false;
  int64_t mObjectOffsetX = 0, mObjectOffsetY = 0;
  int64_t mLastX = 0, mLastY = 0;
  bool mMoved = false;
  int64_t mNextX = 0, mNextY = 0;
  std::string mResizeCursor;
  bool mResizingObject = false;
  bool mResizeDragged = false; // a drag step came since the press on the handle
  bool mShowLock = false;
  bool mFitBGToCanvas = false;
  platform::Color mObjectOutlineColor{0, 111, 194};
  bool mOutlineInvisible = false;
  bool mHandlesInvisible = false;
  PicturePtr HandleButton;
  PicturePtr mHandleImage;
  platform::Color mHandleOutlineColor{0, 64, 128};
  platform::Color mHandleFillColor{138, 197, 194};
  platform::Color mResizeColor{138, 197, 194};
  int64_t lobj = 0, tobj = 0, wobj = 0, hobj = 0;
  bool MouseIsDown = false; // the flag the framework names MouseDown, beside the event
  bool mAlignmentsVisible = true;
  platform::Color mAlignmentColor{255, 0, 0};
  int64_t mAlignmentThickness = 1;
  bool mGridVisible = false;
  platform::Color mGridCubeColor{0, 0, 0};
  platform::Color mGridSegmentColor{0, 0, 0};
  int64_t mGridSize = 10;
  int64_t mGridSegmentModularity = 50;
  bool mBackgroundColor = false;
  platform::Color mBackgroundFillColor{255, 255, 255};
  bool mRoundedOutline = false;
  int64_t mRoundedOutlineArc = 10;
  bool mShowLinkChains = false;
  bool InternalControlNil = true;
  bool InternalContainerNil = true;

  friend class QRVAdvancedCanvasTestAccess;
};
