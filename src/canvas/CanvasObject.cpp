/*
 * Keeps one canvas item's place and size and turns its picture, caption or styled text into the
 * image that is painted. Position and size setters go through Movable, so on an object that is
 * locked or open to drawing they do nothing and report nothing. Sizes that were not set are taken
 * from the picture on first read and then kept. Image composes through ComposeImage, while
 * DrawImage paints the same look directly where it can, using a cached caption layer. Composing
 * can also replace the object's own picture and clear StyledTextChanged, so reading the image
 * changes state.
 */
#include "canvas/CanvasObject.h"

#include "canvas/StyledTextDrawing.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"

CanvasObject::CanvasObject() = default;

// The placeholder is stored, so later reads share it and an object without a size of its own
// measures 24 x 24.
std::shared_ptr<platform::Picture> CanvasObject::Pic() {
  if (!mPic) {
    mPic = std::make_shared<platform::Picture>(24, 24);
    platform::Graphics &g = mPic->Graphics();
    g.SetDrawingColor(platform::Color(255, 0, 0));
    g.FillRectangle(0, 0, 24, 24);
  }
  return mPic;
}

// 0 or less means not set. The first read stores the picture's width, and a later SetPic does not
// change it: after a read of 24, a picture 100 wide is squeezed into 24.
int64_t CanvasObject::Width() {
  if (mWidth > 0)
    return mWidth;
  mWidth = Pic()->Width();
  return mWidth;
}

int64_t CanvasObject::Height() {
  if (mHeight > 0)
    return mHeight;
  mHeight = Pic()->Height();
  return mHeight;
}

// There is no range check. A value of 0 or less makes the next Width read take the picture's width
// again.
void CanvasObject::SetWidth(int64_t v) {
  if (Movable())
    mWidth = v;
}

void CanvasObject::SetHeight(int64_t v) {
  if (Movable())
    mHeight = v;
}

int64_t CanvasObject::Right() {
  int64_t w = Width(), h = Height();
  if (w > 0 && h > 0)
    return Left() + w;
  // Reached only when the picture itself has no extent in some direction and no size was set, so
  // the composed picture must be made to learn its width.
  return Left() + Image()->Width();
}

int64_t CanvasObject::Bottom() {
  int64_t w = Width(), h = Height();
  if (w > 0 && h > 0)
    return Top() + h;
  return Top() + Image()->Height();
}

// The control and the container follow at their stored offsets: Top 50 with an offset of 10 puts
// the control at 60. When the move is refused they stay put as well.
void CanvasObject::SetTop(int64_t v) {
  if (!Movable())
    return;
  mTop = v;
  if (EmbeddedControl)
    EmbeddedControl->SetTop(static_cast<int>(v + mEmbeddedControlTop));
  if (EmbeddedContainer)
    EmbeddedContainer->SetTop(static_cast<int>(v + mEmbeddedContainerTop));
}

// Side locks are not consulted and their recorded coordinates are not updated, so the caller that
// moves an object has to honour them.
void CanvasObject::SetLeft(int64_t v) {
  if (!Movable())
    return;
  mLeft = v;
  if (EmbeddedControl)
    EmbeddedControl->SetLeft(static_cast<int>(v + mEmbeddedControlLeft));
  if (EmbeddedContainer)
    EmbeddedContainer->SetLeft(static_cast<int>(v + mEmbeddedContainerLeft));
}

int64_t CanvasObject::TextUnit() const {
  switch (mTextUnit) {
  case 2:
    return 0;
  case 1:
    return 1;
  case 3:
    return 2;
  case 4:
    return 3;
  default:
    return 0;
  }
}

// The public number is the index: 2 stores 3, which TextUnit turns back into 2. The two tables
// must stay inverse to each other.
void CanvasObject::SetTextUnit(int64_t v) {
  static const int stored[] = {2, 1, 3, 4};
  if (v >= 0 && v <= 3)
    mTextUnit = stored[v];
}

// A doubled paragraph mark becomes one, where both are whole control words (so "\par\pard"
// stays) and the first backslash is not itself escaped.
std::string CanvasObject::ReduceDoubledPar(const std::string &rtf) {
  static const std::string dbl = "\\par\\par";
  std::string out;
  size_t i = 0;
  while (i < rtf.size()) {
    size_t at = rtf.find(dbl, i);
    if (at == std::string::npos) {
      out.append(rtf, i, std::string::npos);
      break;
    }
    size_t after = at + dbl.size();
    // The end of the text or any character but a letter ends the control word.
    bool wholeWord = after >= rtf.size() || !((rtf[after] >= 'a' && rtf[after] <= 'z') ||
                                              (rtf[after] >= 'A' && rtf[after] <= 'Z'));
    // An even run of backslashes before the match is made of escaped pairs; with an odd run the
    // match's own first backslash is the escaped one.
    size_t slashes = 0;
    for (size_t k = at; k > 0 && rtf[k - 1] == '\\'; --k)
      ++slashes;
    out.append(rtf, i, at - i);
    if (wholeWord && slashes % 2 == 0) {
      out += "\\par";
      // Skips both marks and does not look at the result again, so three marks in a row become two
      // and four become two.
      i = after;
    } else {
      out += "\\par";
      // Steps over the first mark only, as the second may begin a pair of its own.
      i = at + 4;
    }
  }
  return out;
}

// Built from the RTF data, so edits to the returned text are lost unless it is handed back through
// SetStyledText.
std::shared_ptr<platform::StyledText> CanvasObject::StyledText() const {
  auto st = std::make_shared<platform::StyledText>();
  if (!mRTFData.empty())
    st->SetRTFData(ReduceDoubledPar(mRTFData));
  return st;
}

void CanvasObject::SetStyledText(const std::shared_ptr<platform::StyledText> &st) {
  if (!st)
    throw platform::NilObjectException("CanvasObject.StyledText: no styled text");
  if (st->Text().empty())
    return;
  mStyledText = st;
  mRTFData = st->RTFData();
  // Without the flag, a picture that already has the object's size would be taken for the current
  // rendering and the old text would stay visible.
  StyledTextChanged = true;
}

// The coordinate is a snapshot: Left 100 and Width 60 record 160, and later moves leave it. As 0
// is also a possible edge, test the lock and not the coordinate.
void CanvasObject::SetLockRight(bool v) {
  mLockRight = v;
  LockRightCoordinate = v ? Right() : 0;
}

void CanvasObject::SetLockTop(bool v) {
  mLockTop = v;
  LockTopCoordinate = v ? Top() : 0;
}

void CanvasObject::SetLockLeft(bool v) {
  mLockLeft = v;
  LockLeftCoordinate = v ? Left() : 0;
}

void CanvasObject::SetLockBottom(bool v) {
  mLockBottom = v;
  LockBottomCoordinate = v ? Bottom() : 0;
}

namespace {
// Turns a null pointer into an exception that carries the given message.
template <class C> C &Need(const std::shared_ptr<C> &c, const char *what) {
  if (!c)
    throw platform::NilObjectException(what);
  return *c;
}
} // namespace

void CanvasObject::SetEmbeddedControlHeight(int64_t v) {
  mEmbeddedControlHeight = v;
  Need(EmbeddedControl, "no embedded control").SetHeight(static_cast<int>(v));
}
// The offset counts from the object's left edge: 10 with Left 200 places the control at 210, and
// moving the object to 250 takes it to 260. Movable is not asked, so this also works on a locked
// object.
void CanvasObject::SetEmbeddedControlLeft(int64_t v) {
  mEmbeddedControlLeft = v;
  Need(EmbeddedControl, "no embedded control").SetLeft(static_cast<int>(v + Left()));
}
void CanvasObject::SetEmbeddedControlTop(int64_t v) {
  mEmbeddedControlTop = v;
  Need(EmbeddedControl, "no embedded control").SetTop(static_cast<int>(v + Top()));
}
void CanvasObject::SetEmbeddedControlWidth(int64_t v) {
  mEmbeddedControlWidth = v;
  Need(EmbeddedControl, "no embedded control").SetWidth(static_cast<int>(v));
}
// Width and height go to the container as they are; resizing the object does not pass through
// here.
void CanvasObject::SetEmbeddedContainerWidth(int64_t v) {
  mEmbeddedContainerWidth = v;
  Need(EmbeddedContainer, "no embedded container").SetWidth(static_cast<int>(v));
}
void CanvasObject::SetEmbeddedContainerTop(int64_t v) {
  mEmbeddedContainerTop = v;
  Need(EmbeddedContainer, "no embedded container").SetTop(static_cast<int>(v + Top()));
}
void CanvasObject::SetEmbeddedContainerLeft(int64_t v) {
  mEmbeddedContainerLeft = v;
  Need(EmbeddedContainer, "no embedded container").SetLeft(static_cast<int>(v + Left()));
}
void CanvasObject::SetEmbeddedContainerHeight(int64_t v) {
  mEmbeddedContainerHeight = v;
  Need(EmbeddedContainer, "no embedded container").SetHeight(static_cast<int>(v));
}

void CanvasObject::SetEnabled(bool v) {
  mEnabled = v;
  if (EmbeddedControl)
    EmbeddedControl->SetEnabled(v);
  if (EmbeddedContainer)
    EmbeddedContainer->SetEnabled(v);
}

void CanvasObject::SetVisible(bool v) {
  mVisible = v;
  if (EmbeddedControl)
    EmbeddedControl->SetVisible(v);
  if (EmbeddedContainer)
    EmbeddedContainer->SetVisible(v);
}

// ---- the composed image ----

namespace {

std::shared_ptr<platform::Picture> NewPicture(int64_t w, int64_t h) {
  return std::make_shared<platform::Picture>(static_cast<int>(w), static_cast<int>(h));
}

// Draws unscaled at the top left, so a w beyond the source's width leaves the rest blank on the
// right.
std::shared_ptr<platform::Picture> CopyOf(const platform::Picture &source, int64_t w, int64_t h) {
  auto r = NewPicture(w, h);
  r->Graphics().DrawPicture(source, 0, 0);
  return r;
}

} // namespace

std::shared_ptr<platform::Picture> CanvasObject::Image() {
  return ComposeImage();
}

std::shared_ptr<platform::Picture> CanvasObject::ComposeImage() {
  std::shared_ptr<platform::Picture> pic = Pic();
  int64_t w = pic->Width(), h = pic->Height();
  int64_t W = Width(), H = Height();
  std::shared_ptr<platform::Picture> result;
  std::shared_ptr<platform::Picture> source =
      mEnabled ? pic : (DisabledImage ? DisabledImage : pic);
  auto renderStyledText = [&] {
    auto r = NewPicture(W, H);
    StyledTextDrawing::DrawStyledText(r->Graphics(), StyledText(), 0, 0, W, H);
    // The rendering becomes the object's own picture. As long as its size matches Width x Height
    // later calls copy it, and a resize causes the text to be laid out anew.
    mPic = r;
    StyledTextChanged = false;
    return r;
  };
  if (Caption.empty()) {
    if (StyledTextChanged)
      return renderStyledText();
    if (!mRTFData.empty()) {
      if (w == W && h == H) {
        auto r = CopyOf(*source, w, h);
        // A disabled picture is shown, not kept as the object's own.
        if (source == pic)
          mPic = r;
        return r;
      }
      return renderStyledText();
    }
    auto r = CopyOf(*source, w, h);
    if (source == pic)
      mPic = r;
    // If no fitting follows, the caller receives the same picture that the object now holds, so
    // drawing into it alters the object.
    result = r;
  } else {
    int64_t tw = CaptionWidth();
    // Widened so that a long caption is not cut off. A caption 70 wide over a picture 40 wide
    // composes at 70, and with Width 40 is then squeezed to 40 below.
    result = CopyOf(*source, std::max(tw, w), h);
    DrawCaption(result->Graphics(), 0, 0, w, h);
  }
  // A size of 0 cannot be fitted to, so the composition is returned as it is.
  if ((result->Width() == W && result->Height() == H) || W == 0 || H == 0)
    return result;
  auto fitted = NewPicture(W, H);
  fitted->Graphics().DrawPicture(*result, 0, 0, static_cast<double>(W), static_cast<double>(H), 0,
                                 0, result->Width(), result->Height());
  return fitted;
}

// Measures again only when the text, font, size or unit has changed. The cache starts with a unit
// of -1, which is never stored, so the first call always measures.
int64_t CanvasObject::CaptionWidth() {
  CaptionMeasure &m = mCaptionMeasure;
  if (m.caption != Caption || m.font != Font || m.size != TextSize || m.unit != mTextUnit) {
    // Measured on a scratch picture: the first picture of the composition is only that.
    static std::shared_ptr<platform::Picture> scratch = NewPicture(1, 1);
    // The scratch picture is shared by all objects and keeps the last one's settings, so every
    // setting is written before measuring.
    platform::Graphics &g = scratch->Graphics();
    g.SetTextUnit(mTextUnit);
    g.SetFontSize(static_cast<double>(TextSize));
    g.SetFontName(Font);
    m = {Caption, Font, TextSize, mTextUnit, static_cast<int64_t>(g.TextWidth(Caption))};
  }
  return m.width;
}

void CanvasObject::DrawImage(platform::Graphics &g, double x, double y) {
  std::shared_ptr<platform::Picture> pic = Pic();
  int64_t w = pic->Width(), h = pic->Height();
  int64_t W = Width(), H = Height();
  bool ownPicture = mEnabled || !DisabledImage;
  // A plain picture, or styled text already rendered at the current size, needs one scaled draw
  // and no intermediate picture.
  if (ownPicture && Caption.empty() && !StyledTextChanged &&
      (mRTFData.empty() || (w == W && h == H))) {
    g.DrawPicture(*pic, x, y, static_cast<double>(W), static_cast<double>(H), 0, 0,
                  static_cast<double>(w), static_cast<double>(h));
    return;
  }
  // Layering works only where the composition needs no fitting: a picture 40 wide with a caption
  // of 30 qualifies at Width 40, while at Width 80 it has to go through Image.
  if (ownPicture && !Caption.empty() && std::max(CaptionWidth(), w) == W && h == H) {
    g.DrawPicture(*pic, x, y);
    g.DrawPicture(CaptionLayerPicture(w, h), x, y);
    return;
  }
  g.DrawPicture(*Image(), x, y);
}

// The caption on the composition's graphics: centred on the picture's width over a picture,
// from x = 1 without one (where the text unit is left at its default).
void CanvasObject::DrawCaption(platform::Graphics &g, double x, double y, int64_t w, int64_t h) {
  int64_t tw = CaptionWidth();
  if (HasImage) {
    g.SetFontName(Font);
    g.SetTextUnit(mTextUnit);
    g.SetDrawingColor(TextColor);
    g.SetFontSize(static_cast<double>(TextSize));
    double s = g.FontSize();
    // With w 100 and a caption 60 wide the text starts 20 in; with h 40 and a font size of 12 its
    // y is 26.
    g.DrawText(Caption, x + static_cast<double>(w - tw) * 0.5,
               y + static_cast<double>(h) * 0.5 + s * 0.5);
  } else {
    g.SetFontName(Font);
    g.SetDrawingColor(TextColor);
    g.SetFontSize(static_cast<double>(TextSize));
    double s = g.FontSize();
    g.DrawText(Caption, x + 1, y + static_cast<double>(h) * 0.5 + s * 0.5);
  }
}

// The comparison covers each value that DrawCaption draws from, so a new one must be added here
// too, or a stale caption is painted. The reference holds until the next rebuild.
const platform::Picture &CanvasObject::CaptionLayerPicture(int64_t w, int64_t h) {
  CaptionLayer &l = mCaptionLayer;
  if (!l.picture || l.caption != Caption || l.font != Font || l.size != TextSize ||
      l.unit != mTextUnit || !(l.color == TextColor) || l.hasImage != HasImage || l.w != w ||
      l.h != h) {
    // The values are matched by position to the fields of CaptionLayer, so their order must follow
    // the struct.
    l = {Caption, Font, TextSize, w, h, mTextUnit, TextColor, HasImage, nullptr};
    l.picture = NewPicture(std::max(CaptionWidth(), w), h);
    DrawCaption(l.picture->Graphics(), 0, 0, w, h);
  }
  return *l.picture;
}
