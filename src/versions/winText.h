#pragma once
// "Data Export": a text shown for copying, one window per export, in the code editor container
// with its markup colouring.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;
class ctlEditor;

namespace platform {
class PushButton;
} // namespace platform

class winText : public platform::DesktopWindow {
public:
  winText();
  // A new window, shown at once.
  static std::shared_ptr<winText> Create();

  std::shared_ptr<KQLocalization> KQLocalize;
  std::shared_ptr<ctlEditor> txtDataExport;
  std::shared_ptr<platform::PushButton> btnCopytoClipboard, btnClose;

  // The text last given (not what was typed since); writing it shows it.
  const std::string &Data() const { return mData; }
  void SetData(const std::string &text);

  void btnCopytoClipboard_Pressed();
  void btnClose_Pressed();

private:
  void CreateEditor();
  void Event_Opening();
  std::string mData;
};
