#pragma once
// "New View": adds views to the open project, from a view type under a typed name or as the
// main page "index.html" (page "Basic"), or by importing a view template with its libraries and
// assets (page "Templates"). Always shown modally as its one instance; every way out closes it.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

class KQLocalization;
class QRVAdvancedHTMLViewer;
class WizardHost;

namespace platform {
class Canvas;
class Graphics;
class Label;
class ListBox;
class PagePanel;
class PopupMenu;
class ProgressWheel;
class PushButton;
class SegmentedButton;
class Separator;
class TextField;
} // namespace platform

class winNewView : public platform::DesktopWindow {
public:
  winNewView();

  platform::FolderItem fTemplate; // the selected template's folder; empty while none
  bool showImportMessage = true;
  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::SegmentedButton> sView;
  std::shared_ptr<platform::PagePanel> pView;
  std::shared_ptr<platform::Label> Label1, Label2, Label3, Label4, Label5, lblAppTitle;
  std::shared_ptr<platform::Separator> Separator1;
  std::shared_ptr<platform::Canvas> cCreateIndexPage, cAppEmulator, cStatusBarEmulator;
  std::shared_ptr<platform::PushButton> cmdAdd, pbLoadTemplate, cmdCancel;
  std::shared_ptr<platform::PopupMenu> pmViewType, pmCategory;
  std::shared_ptr<platform::TextField> txtViewName;
  std::shared_ptr<platform::ListBox> lstTemplates;
  std::shared_ptr<QRVAdvancedHTMLViewer> AppViewer;
  std::shared_ptr<platform::ProgressWheel> pWheel;

  // The page switch: 0 "Basic" at 548 x 245, 1 "Templates" at 653 x 650 with fresh categories.
  void sView_Pressed(int segmentIndex);
  bool cCreateIndexPage_MouseDown(int x, int y);
  void cmdAdd_Pressed();
  void pmCategory_SelectionChanged();
  void lstTemplates_SelectionChanged();
  void pbLoadTemplate_Pressed();
  void cAppEmulator_Paint(platform::Graphics &g);
  void cmdCancel_Pressed();

private:
  void Event_Opening();
  void CentreSwitch();
  std::string L(const std::string &key, const std::string &fallback);
  WizardHost &Host();
  void Message(const std::string &text);
};

// The one instance: the open window, or a new one.
std::shared_ptr<winNewView> winNewViewInstance();
// The main window's add-view button and the views list's "Add View": modal over the main window.
void ShowNewView(platform::DesktopWindow &mainWindow);
