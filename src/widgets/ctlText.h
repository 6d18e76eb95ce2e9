#pragma once
// A framed filter field: a rounded frame holding a magnifier icon and a borderless text field.
// It hands the typing to its owner key by key (KeyPressed, at each key release) and, while
// ActiveText is on, as one debounced notice (ActiveTextFired) at the second 200 ms tick after
// the last change; TextChanged comes at every tick in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/gui/DesktopContainer.h"

namespace platform {
class Canvas;
class Picture;
class Rectangle;
class TextField;
class Timer;
} // namespace platform

class ctlText : public platform::DesktopContainer {
public:
  ctlText();
  ~ctlText() override;
  std::string ClassName() const override { return "ctlText"; }

  // The field's text; reading also keeps a copy.
  std::string Text();
  void SetText(const std::string &text);
  bool IsEnabled() const { return mIsEnabled; }
  void SetIsEnabled(bool v);
  // The field's background; the field's opening paints it white whatever was assigned before.
  platform::Color BackColor() const { return mBackColor1; }
  void SetBackColor(platform::Color c);
  bool ActiveText = false;

  // Enables or disables the text field only, as IsEnabled says.
  void EscapeTextfield();

  std::shared_ptr<platform::Rectangle> Rectangle1() const { return mRectangle1; }
  std::shared_ptr<platform::Canvas> Canvas1() const { return mCanvas1; }
  std::shared_ptr<platform::TextField> BGColor1() const { return mBGColor1; }
  std::shared_ptr<platform::Timer> tActiveText() const { return mActiveText; }

  std::function<void()> ActiveTextFired;
  std::function<void()> TextChanged;
  std::function<void(const std::string &key)> KeyPressed;

  static constexpr platform::Color FrameBorder{0x32, 0x32, 0x32};
  static constexpr platform::Color DarkFill{0x1F, 0x1F, 0x1F};

protected:
  void AddedToWindow(platform::DesktopWindow &window) override;
  virtual void tActiveText_Action();
  virtual void Rectangle1_Opening();
  virtual bool Canvas1_MouseDown(int x, int y);
  virtual void BGColor1_TextChanged();
  virtual void BGColor1_KeyUp(const std::string &key);
  virtual void BGColor1_Opening();
  virtual void Event_Opening() {}

private:
  static std::shared_ptr<platform::Picture> IconPicture();
  void Layout();
  void CreateControls();

  bool mIsEnabled = true;
  std::string mText;
  platform::Color mBackColor1{255, 255, 255};
  int64_t intActiveText = 0;
  std::shared_ptr<platform::Timer> mActiveText;
  std::shared_ptr<platform::Rectangle> mRectangle1;
  std::shared_ptr<platform::Canvas> mCanvas1;
  std::shared_ptr<platform::TextField> mBGColor1;
};
