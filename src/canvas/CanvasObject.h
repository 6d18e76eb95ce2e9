#pragma once
// One item on a QRVAdvancedCanvas: a positioned picture, a caption or a block of styled text,
// with its size, side locks, pen settings, an optional control or container riding on it and
// free fields of the owner. The canvas draws it from the picture it composes (Image).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace platform {
class Graphics;
class Picture;
class StyledText;
class DesktopUIControl;
class DesktopContainer;
} // namespace platform

class CanvasObject {
public:
  CanvasObject();

  bool Selected = false;

  // The object's look as one picture, composed anew on every read.
  std::shared_ptr<platform::Picture> Image();
  // Draws what Image gives at x, y, without making the intermediate pictures where the look
  // allows it (painting reads every object's image on every pass).
  void DrawImage(platform::Graphics &g, double x, double y);
  // Left plus the composed picture's width, Top plus its height. The composed picture is
  // Width x Height whenever both are above 0, so its size is known without composing it.
  int64_t Right();
  int64_t Bottom();

  int64_t Width();
  void SetWidth(int64_t v);
  int64_t Height();
  void SetHeight(int64_t v);

  std::string Caption;

  // Never nil when read: a 24 x 24 red placeholder is made on first need.
  std::shared_ptr<platform::Picture> Pic();
  void SetPic(std::shared_ptr<platform::Picture> pic) { mPic = std::move(pic); }

  std::string Name;
  bool Locked = false;
  std::string Font;
  int64_t TextSize = 0;
  platform::Color TextColor{0, 0, 0};
  bool HasImage = false;

  int64_t Top() const { return mTop; }
  void SetTop(int64_t v);
  int64_t Left() const { return mLeft; }
  void SetLeft(int64_t v);

  std::map<std::string, std::string> Properties;
  bool IsDrawable = false;
  int64_t PenWidth = 1;
  int64_t PenHeight = 1;
  platform::Color PenColor{0, 0, 0};
  bool DrawingDisabled = true;
  bool IsShape = false;
  int64_t Shape = 0; // 1 quadrilateral, 2 oval

  // 0 points, 1 pixels, 2 inches, 3 millimetres; other values are ignored.
  int64_t TextUnit() const;
  void SetTextUnit(int64_t v);
  // The framework's font-unit number that the graphics take (2 points, 1 pixels, 3 inches,
  // 4 millimetres).
  int StoredTextUnit() const { return mTextUnit; }

  bool StyledTextChanged = false;
  // A new styled text built from the RTF data on every read (an empty one without data).
  std::shared_ptr<platform::StyledText> StyledText() const;
  // Nil fails with NilObjectException; a text with no characters is ignored.
  void SetStyledText(const std::shared_ptr<platform::StyledText> &st);
  const std::string &RTFData() const { return mRTFData; }
  // Each doubled paragraph mark that is two whole control words becomes one.
  static std::string ReduceDoubledPar(const std::string &rtf);
  void SetRTFData(std::string rtf) { mRTFData = std::move(rtf); }

  bool MaintainAspectRatio = false;
  double OriginalRatio = 0;

  int64_t LockTopCoordinate = 0;
  int64_t LockRightCoordinate = 0;
  int64_t LockBottomCoordinate = 0;
  int64_t LockLeftCoordinate = 0;
  // Switching a lock on records the edge's current coordinate; off sets it to 0.
  bool LockRight() const { return mLockRight; }
  void SetLockRight(bool v);
  bool LockTop() const { return mLockTop; }
  void SetLockTop(bool v);
  bool LockLeft() const { return mLockLeft; }
  void SetLockLeft(bool v);
  bool LockBottom() const { return mLockBottom; }
  void SetLockBottom(bool v);

  std::string ObjectSuper;
  std::shared_ptr<platform::Picture> DisabledImage;
  int64_t TextWidth = 0;
  int64_t TextHeight = 0;
  bool AllowResize = true;

  std::shared_ptr<platform::DesktopUIControl> EmbeddedControl;
  // Offsets from the object's edges in window coordinates, and the control's size. The setters
  // apply them to the control (NilObjectException without one, after storing).
  int64_t EmbeddedControlHeight() const { return mEmbeddedControlHeight; }
  void SetEmbeddedControlHeight(int64_t v);
  int64_t EmbeddedControlLeft() const { return mEmbeddedControlLeft; }
  void SetEmbeddedControlLeft(int64_t v);
  int64_t EmbeddedControlTop() const { return mEmbeddedControlTop; }
  void SetEmbeddedControlTop(int64_t v);
  int64_t EmbeddedControlWidth() const { return mEmbeddedControlWidth; }
  void SetEmbeddedControlWidth(int64_t v);

  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return mVisible; }
  void SetVisible(bool v);

  int64_t EmbeddedContainerWidth() const { return mEmbeddedContainerWidth; }
  void SetEmbeddedContainerWidth(int64_t v);
  int64_t EmbeddedContainerTop() const { return mEmbeddedContainerTop; }
  void SetEmbeddedContainerTop(int64_t v);
  int64_t EmbeddedContainerLeft() const { return mEmbeddedContainerLeft; }
  void SetEmbeddedContainerLeft(int64_t v);
  int64_t EmbeddedContainerHeight() const { return mEmbeddedContainerHeight; }
  void SetEmbeddedContainerHeight(int64_t v);
  std::shared_ptr<platform::DesktopContainer> EmbeddedContainer;

  std::string Link;
  int64_t Target = 0;

private:
  bool Movable() const { return !Locked && DrawingDisabled; }
  std::shared_ptr<platform::Picture> ComposeImage();
  int64_t CaptionWidth(); // of Caption in Font, TextSize and the text unit, truncated

  struct CaptionMeasure {
    std::string caption, font;
    int64_t size = -1;
    int unit = -1;
    int64_t width = 0;
  } mCaptionMeasure;
  // The caption drawn alone on a clear picture of the composition's size, for painting.
  struct CaptionLayer {
    std::string caption, font;
    int64_t size = -1, w = -1, h = -1;
    int unit = -1;
    platform::Color color;
    bool hasImage = false;
    std::shared_ptr<platform::Picture> picture;
  } mCaptionLayer;
  const platform::Picture &CaptionLayerPicture(int64_t w, int64_t h);
  void DrawCaption(platform::Graphics &g, double x, double y, int64_t w, int64_t h);

  int64_t mHeight = 0;
  int64_t mWidth = 0;
  int64_t mTop = 0;
  int64_t mLeft = 0;
  int mTextUnit = 2;
  std::shared_ptr<platform::Picture> mPic;
  std::shared_ptr<platform::StyledText> mStyledText;
  bool mLockTop = false, mLockRight = false, mLockLeft = false, mLockBottom = false;
  bool mVisible = true, mEnabled = true;
  int64_t mEmbeddedControlTop = 0, mEmbeddedControlLeft = 0, mEmbeddedControlWidth = 0,
          mEmbeddedControlHeight = 0;
  int64_t mEmbeddedContainerHeight = 0, mEmbeddedContainerLeft = 0, mEmbeddedContainerTop = 0,
          mEmbeddedContainerWidth = 0;
  std::string mRTFData;
};
