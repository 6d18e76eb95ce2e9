#pragma once
// "Minifier": HTML markup or JavaScript source minified in place, one tab each. It shares nothing
// with the main window or the project; a new one for every opening.
#include <cstdint>
#include <memory>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

namespace platform {
class PushButton;
class TabPanel;
class TextArea;
} // namespace platform

class winMinifier : public platform::DesktopWindow {
public:
  winMinifier();

  int64_t CurrTab = 0; // 0: the HTML tab, 1: the JavaScript tab
  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::TabPanel> tpMinifier;
  std::shared_ptr<platform::TextArea> txtHTML, txtJavaScript;
  std::shared_ptr<platform::PushButton> cmdMinify, cmdClose;

  void cmdClose_Pressed();
  void cmdMinify_Pressed();
  void tpMinifier_PanelChanged();

private:
  void Event_Opening();
};

// The open minifier window, or a new one.
std::shared_ptr<winMinifier> winMinifierInstance();
// The Tools menu's "HTML / JavaScript Minifier": the window, modal over the main window.
void ShowMinifier(platform::DesktopWindow &mainWindow);
