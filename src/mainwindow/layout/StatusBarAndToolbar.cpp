// The window's bottom and top edges: the status bar with its line, progress bar and icons; the top
// toolbar with the project buttons, the reference-library triangle and the server and run
// buttons; the build-shell watch and the tool-version probe; the holder of the three page
// switches; and the reference-link placard with its first two links.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/layout/PictureButtons.h"
#include "mainwindow/shell/WindowMember.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DisclosureTriangle.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/Separator.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

using mainwindow_layout::PictureButton;
using mainwindow_layout::ToolbarSeparator;

// Makes the controls along the window's top and bottom edges in four steps. Each step creates its
// bar, holder or placard first, since that object is the parent of the controls that follow. The
// toolbar step also makes a timer, which runs from then on, and a thread, which is only prepared.
// The link placard comes last because it lies over part of the toolbar. WireToolbarAndServer uses
// many of these members without checking them, so it must run after this.
void winMain::CreateControls7() {
  CreateStatusBar();
  CreateTopToolbar();
  CreatePageSwitches();
  CreateLinkPlacard();
}

// The bar is anchored "LRB": it stays at the bottom and stretches with the window, while the line
// keeps to the left and the progress bar and icons to the right.
void winMain::CreateStatusBar() {
  SimActBar2 = Make<Canvas>(*this, "SimActBar2", nullptr, 0, 0, 890, 1518, 20, "LRB", 2, true);
  pProgress = Make<ProgressBar>(*this, "pProgress", SimActBar2, 0, 1283, 893, 230, 14, "RB", 1);
  // SetStatus passes its percentage straight to SetValue, so the scale has to stay at 100. It
  // hides the bar at 0, which is also the state set here.
  pProgress->SetMaximumValue(100);
  pProgress->SetValue(0);
  pProgress->SetVisible(false);
  lStatus = Make<Label>(*this, "lStatus", SimActBar2, 0, 6, 890, 622, 20, "LT", 0);
  lStatus->SetTextColor(Hex(0x000000));
  lStatus->SetText("...");
  lStatus->SetFontName("System");
  bDebug = PictureButton(*this, "bDebug", SimActBar2, 751, 892, 16, 16, "RB", 2, bugico(),
                         "JavaScript Console");
  bDebug1 = PictureButton(*this, "bDebug1", SimActBar2, 1265, 892, 16, 16, "RB", 3, helpeditor(),
                          "IDE Code Help Tag Editor", false);
  // Shown only when the studio runs in maintenance mode.
  bAdminInterface = PictureButton(*this, "bAdminInterface", SimActBar2, 1500, 891, 16, 16, "RB", 4,
                                  maintenanceicon(), "Administrator Tools", false);
  bAdminInterface->SetAllowFocusRing(false);
}

// Buttons anchored "LT" keep to the left end and those anchored "TR" to the right, so a wider
// window opens the gap between them. The project buttons stand 60 pixels apart, at 12, 72, 132 and
// 192; their tab numbers follow that order although the code makes them in another.
void winMain::CreateTopToolbar() {
  SimActBar3 = Make<Canvas>(*this, "SimActBar3", nullptr, 0, 0, 0, 1518, 60, "LTR", 0, true);
  auto bar = SimActBar3;
  cOpenProject = PictureButton(*this, "cOpenProject", bar, 12, 6, 48, 48, "LT", 0, documentopen(),
                               "Open Project");
  cSaveProjectAs = PictureButton(*this, "cSaveProjectAs", bar, 132, 6, 48, 48, "LT", 2, saveas48(),
                                 "Save Project As...");
  cNewProject =
      PictureButton(*this, "cNewProject", bar, 192, 6, 48, 48, "LT", 3, newpage(), "New Project");
  Separator2 = ToolbarSeparator(*this, "Separator2", bar, 252, 6, "LT", 4);
  cSaveProject =
      PictureButton(*this, "cSaveProject", bar, 72, 6, 48, 48, "LT", 1, save(), "Save Project");
  // Starts with the offline picture; WireToolbarAndServer hands this control to DevServerControls.
  cServerState = PictureButton(*this, "cServerState", bar, 1321, 6, 48, 48, "TR", 23,
                               serveroffline(), "Development Server");
  Separator4 = ToolbarSeparator(*this, "Separator4", bar, 1379, 6, "TR", 36);
  DisclosureTriangle1 =
      Make<DisclosureTriangle>(*this, "DisclosureTriangle1", bar, 0, 270, 6, 18, 18, "LT", 38);
  DisclosureTriangle1->SetTooltip("Reference Library");
  DisclosureTriangle1->SetFacing(DisclosureTriangle::Facings::Right);
  // Has to match Placard1, which starts hidden: pressing the triangle copies its value to the
  // placard's visibility.
  DisclosureTriangle1->SetValue(false);
  DisclosureTriangle1->SetAllowFocus(false);
  Separator7 = ToolbarSeparator(*this, "Separator7", bar, 1303, 6, "TR", 40);
  Separator7->SetVisible(false);
  // The two platform buttons share one column, Apple from 6 to 26 and Android from 33 to 53. Like
  // Separator7 and the browser button, they start hidden.
  cLoadFromLocalServerAndroid =
      PictureButton(*this, "cLoadFromLocalServerAndroid", bar, 1274, 33, 20, 20, "TR", 41,
                    android20(), "Run App in Default Web Browser under Android Platform", false);
  cLoadFromLocalServerApple =
      PictureButton(*this, "cLoadFromLocalServerApple", bar, 1274, 6, 20, 20, "TR", 42, apple20(),
                    "Run App in Default Web Browser under iOS Platform", false);
  cLoadFromLocalServer = PictureButton(*this, "cLoadFromLocalServer", bar, 1212, 6, 48, 48, "TR",
                                       43, browser(), "Run App in Default Web Browser", false);
  // Usable only while the server runs.
  cLoadFromLocalServer->SetEnabled(false);
  cSaveAppAsSingleInterface =
      PictureButton(*this, "cSaveAppAsSingleInterface", bar, 1457, 6, 48, 48, "TR", 37, build48(),
                    "Build / Package PWA Application");
  cPhoneViewer = PictureButton(*this, "cPhoneViewer", bar, 1396, 6, 48, 48, "TR", 44,
                               devices48disabled(), "Run App in Device Viewer");

  // Ticks from now on, also while the window is still hidden.
  auto timer = std::make_shared<WindowMember<Timer>>();
  ShellTimer = timer;
  RegisterMember("ShellTimer", timer);
  ShellTimer->SetPeriod(250);
  ShellTimer->SetRunMode(Timer::RunModes::Multiple);
  // Calls the method instead of capturing ShellWatch, so a watch installed later is picked up at
  // the next tick.
  ShellTimer->Action = [this] { ShellTimer_Action(); };
  // Made, not started: the start-up loader starts the probe.
  auto thread = std::make_shared<WindowMember<Thread>>();
  thVersions = thread;
  RegisterMember("thVersions", thread);
  thVersions->SetPriority(5);
  thVersions->SetStackSize(0);
}

// The holder's parent is the window, not SimActBar3, though it lies within the toolbar's 60-pixel
// band. The tab numbers run from right to left: 0 at 829, 1 at 756, 2 at 696.
void winMain::CreatePageSwitches() {
  ciHolder = Make<Canvas>(*this, "ciHolder", nullptr, 0, 686, 0, 200, 60, "LT", 26, true);
  ciHolder->SetAllowFocusRing(false);
  cSaveAppAsSingleInterface2 =
      PictureButton(*this, "cSaveAppAsSingleInterface2", ciHolder, 829, 6, 48, 48, "LT", 0,
                    native48(), "Native Application Builder");
  // Wider than its neighbours, 64 against 48, so it ends at 820, before the next button at 829.
  cSaveAppAsSingleInterface1 =
      PictureButton(*this, "cSaveAppAsSingleInterface1", ciHolder, 756, 6, 64, 48, "LT", 1, pwa48(),
                    "Application and PWA Settings");
  cSaveAppAsSingleInterface3 =
      PictureButton(*this, "cSaveAppAsSingleInterface3", ciHolder, 696, 6, 48, 48, "LT", 2,
                    designer48(), "Zentavo Application Designer");
}

// Spans 264 to 462 across and 5 to 55 down, which covers the triangle that opens it. Leaving the
// placard therefore hides it and also resets the triangle.
void winMain::CreateLinkPlacard() {
  Placard1 = Make<Rectangle>(*this, "Placard1", nullptr, 0, 264, 5, 198, 50, "LT", 32);
  Placard1->SetBorderColor(Hex(0x000000));
  // The fill for a light appearance; the Opening handler replaces it with a dark grey when the
  // desktop is dark.
  Placard1->SetFillColor(Hex(0xFFFFFF));
  Placard1->SetBorderThickness(1);
  Placard1->SetCornerSize(0);
  Placard1->SetVisible(false);
  // The name is also the key to the link's address: a click looks it up in kLinkAddresses and in
  // the settings. Renaming the control here alone would lose its built-in address.
  cStripeAPI = PictureButton(*this, "cStripeAPI", Placard1, 271, 31, 20, 20, "LT", 0, Stripe20(),
                             "Stripe API");
  cStellarAPI = PictureButton(*this, "cStellarAPI", Placard1, 399, 31, 20, 20, "LT", 1,
                              stellarxlmlogo20(), "Stellar Blockchain Horizon API");
}
