/*
 * Puts a frame, an icon and a text field on a window and passes the field's events to the owner's
 * callbacks. The constructor makes the controls, so text and colours can be assigned before the
 * control is on a window; AddedToWindow then places them. Each change of the text sets
 * intActiveText back to zero, and the timer's ticks count it up again until the notice is due.
 */
#include "widgets/ctlText.h"

#include "app/Pictures.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Timer.h"

ctlText::ctlText() {
  Layout();
  CreateControls();
}

ctlText::~ctlText() {
  // A tick still queued must not reach a container that is gone.
  if (mActiveText) {
    // tActiveText() hands out shared ownership, so a caller may hold the timer longer than this
    // object lives; clearing Action drops the captured this.
    mActiveText->Action = nullptr;
    mActiveText->SetRunMode(platform::Timer::RunModes::Off);
  }
}

void ctlText::Layout() {
  SetBounds(0, 0, 137, 25);
  SetBackgroundColor(platform::Color(255, 255, 255));
  SetHasBackgroundColor(false);
  SetTabStop(false);
}

void ctlText::CreateControls() {
  mActiveText = std::make_shared<platform::Timer>();
  mActiveText->SetRunMode(platform::Timer::RunModes::Off);
  mActiveText->SetPeriod(200);
  // The timer lives and dies with the container, so this pointer never outlives it.
  mActiveText->Action = [this] { tActiveText_Action(); };

  mRectangle1 = std::make_shared<platform::Rectangle>();
  mRectangle1->SetName("Rectangle1");
  mRectangle1->SetBorderThickness(1);
  mRectangle1->SetCornerSize(16);
  mRectangle1->SetBorderColor(FrameBorder);
  mRectangle1->SetFillColor(platform::Color(255, 255, 255));
  mRectangle1->SetTabIndex(3);
  // These lambdas call virtual methods, so a derived class's override runs although the wiring is
  // done in this constructor.
  mRectangle1->Opening = [this] { Rectangle1_Opening(); };

  mCanvas1 = std::make_shared<platform::Canvas>();
  mCanvas1->SetName("Canvas1");
  mCanvas1->SetBackdrop(IconPicture());
  mCanvas1->SetAllowFocus(false);
  mCanvas1->SetTabStop(false);
  mCanvas1->SetTabIndex(1);
  mCanvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };

  mBGColor1 = std::make_shared<platform::TextField>();
  mBGColor1->SetName("BGColor1");
  mBGColor1->SetHasBorder(false);
  mBGColor1->SetBackgroundColor(platform::Color(255, 255, 255));
  mBGColor1->SetTextColor(platform::Color(0, 0, 0));
  mBGColor1->SetTabIndex(2);
  mBGColor1->TextChanged = [this] { BGColor1_TextChanged(); };
  mBGColor1->KeyUp = [this](const std::string &key) { BGColor1_KeyUp(key); };
  mBGColor1->Opening = [this] { BGColor1_Opening(); };

  Opening = [this] { Event_Opening(); };
}

std::shared_ptr<platform::Picture> ctlText::IconPicture() {
  auto pic = xmag();
  // The picture file is drawn for dense screens; at its own size only a corner of it would fit
  // the icon's 16 x 16 points.
  if (!pic || (pic->Width() == 16 && pic->Height() == 16))
    return pic;
  auto icon = std::make_shared<platform::Picture>(16, 16);
  icon->Graphics().DrawPicture(*pic, 0, 0, 16, 16, 0, 0, pic->Width(), pic->Height());
  return icon;
}

void ctlText::AddedToWindow(platform::DesktopWindow &window) {
  // The controls take their places in the size the owner gave: the frame fills it, the field
  // stretches across it, the icon stays at the left.
  auto self = shared_from_this();
  int l = Left(), t = Top(), w = Width(), h = Height();
  mRectangle1->SetBounds(l, t, w, h);
  mRectangle1->SetLockRight(true);
  mRectangle1->SetLockBottom(true);
  // The frame goes in first because the icon and the field name it as their parent. Their bounds
  // still count from the container's own Left and Top.
  window.AddControl(mRectangle1, self);
  mCanvas1->SetBounds(l + 3, t + 4, 16, 16);
  window.AddControl(mCanvas1, mRectangle1);
  // In a container 137 wide the field is 112 wide and ends at 132, leaving 5 for the frame's right
  // side; 4 + 20 = 24 leaves the bottom row free at a height of 25.
  mBGColor1->SetBounds(l + 20, t + 4, w - 25, 20);
  mBGColor1->SetLockRight(true);
  window.AddControl(mBGColor1, mRectangle1);
  EscapeTextfield();
}

std::string ctlText::Text() {
  // Typing does not update mText, so the field itself is asked.
  mText = mBGColor1->Text();
  return mText;
}

void ctlText::SetText(const std::string &text) {
  mText = text;
  mBGColor1->SetText(text);
}

void ctlText::SetIsEnabled(bool v) {
  mIsEnabled = v;
  EscapeTextfield();
}

void ctlText::SetBackColor(platform::Color c) {
  mBackColor1 = c;
  if (mBGColor1)
    mBGColor1->SetBackgroundColor(c);
}

void ctlText::EscapeTextfield() {
  mBGColor1->SetEnabled(mIsEnabled);
}

void ctlText::tActiveText_Action() {
  if (ActiveText) {
    ++intActiveText;
    if (intActiveText == 2) {
      // Stopped and reset before the callback runs, so a callback that changes the text starts a
      // new count that nothing here cancels.
      mActiveText->SetRunMode(platform::Timer::RunModes::Off);
      intActiveText = 0;
      if (ActiveTextFired)
        ActiveTextFired();
    }
  } else {
    intActiveText = 0;
    mActiveText->SetRunMode(platform::Timer::RunModes::Off);
  }
  // Reached from both branches: the tick that fires and the tick that finds ActiveText off raise
  // it too.
  if (TextChanged)
    TextChanged();
}

void ctlText::Rectangle1_Opening() {
  mRectangle1->SetFillColor(platform::IsDarkAppearance() ? DarkFill
                                                         : platform::Color(255, 255, 255));
}

bool ctlText::Canvas1_MouseDown(int, int) {
  mBGColor1->SetFocus();
  return false;
}

void ctlText::BGColor1_TextChanged() {
  // The count restarts even while the timer is running, so a change after the first tick needs two
  // more ticks.
  intActiveText = 0;
  if (ActiveText)
    mActiveText->SetRunMode(platform::Timer::RunModes::Multiple);
}

void ctlText::BGColor1_KeyUp(const std::string &key) {
  if (KeyPressed)
    KeyPressed(key);
}

void ctlText::BGColor1_Opening() {
  mBGColor1->SetBackgroundColor(platform::Color(255, 255, 255));
}
