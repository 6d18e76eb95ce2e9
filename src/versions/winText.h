#pragma once
// "Data Export": a text shown for copying, one window per export. The text field here is the
// platform's multi-line text area.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

namespace platform {
class PushButton;
class TextArea;
} // namespace platform

class winText : public platform::DesktopWindow {
public:
  winText();
  // A new window, shown at once.
  static std::shared_ptr<winText> Create();

  std::shared_ptr<KQLocalization> KQLocalize;
  std::shared_ptr<platform::TextArea> txtDataExport;
  std::shared_ptr<platform::PushButton> btnCopytoClipboard, btnClose;

  // The text last given (not what was typed since); writing it shows it.
  const std::string &Data() const { return mData; }
  void SetData(const std::string &text);

  void btnCopytoClipboard_Pressed();
  void btnClose_Pressed();

private:
  void Event_Opening();
  std::string mData;
};
