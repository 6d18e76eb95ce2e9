#pragma once
// "Welcome to Zentavo Studio": reopen a recent project (double press) or any project (Browse), or
// name a new application and go on to the new-view window for its first view.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;
class WizardHost;

namespace platform {
class Canvas;
class Graphics;
class Label;
class ListBox;
class Picture;
class PushButton;
class TextField;
} // namespace platform

class winNewProject : public platform::DesktopWindow {
public:
  winNewProject();

  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::PushButton> pbOpenProject, cmdClose1, cmdClose;
  std::shared_ptr<platform::Label> lbl, Label1, Label2, Label4, Label5;
  std::shared_ptr<platform::ListBox> lstRecent;
  std::shared_ptr<platform::Canvas> Canvas1;
  std::shared_ptr<platform::TextField> tAppName, tAppIdentifier;

  // One row per non-empty line of "recent.log": the text after the last backslash, the whole line
  // as the row tag, and the picture "unavailable" (column 0's cell tag) for a missing file.
  void LoadRecentList();
  bool lstRecent_PaintCellBackground(platform::Graphics &g, int row, int column);
  void lstRecent_DoublePressed();
  // OK and Cancel alike: hidden, the new-view window modally, then closed.
  void cmdClose_Pressed();
  void pbOpenProject_Pressed();

private:
  void Event_Opening();
  bool PaintCellText(platform::Graphics &g, int row, int column, int x, int y);
  WizardHost &Host();
  std::string L(const std::string &key, const std::string &fallback);
  std::shared_ptr<platform::Picture> selectedBackground_; // kept while the row size holds
};

// The single instance of the end of start-up: made and shown on first use (not modal).
std::shared_ptr<winNewProject> winNewProjectInstance();
// The end of start-up: the single instance, centred over the main window.
void ShowWelcome(platform::DesktopWindow &mainWindow);
// File > New Project: a fresh window, modal over the main window; returns when it has closed.
void ShowNewProjectModal(platform::DesktopWindow &mainWindow);
