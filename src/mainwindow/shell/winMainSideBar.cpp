// The painted bars, the page switches and the project buttons in the top toolbar.
#include "mainwindow/shell/MainWindow.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Rectangle.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectCommands.h"
#include "widgets/QRVGraphicsRoutines.h"

using platform::Color;

namespace {

// Paints the gradient side bars and tool strips, switches the pages of TabPanel2 and starts
// project commands from toolbar presses. BindShellHandlers ties the handlers to controls found by
// name, through weak pointers, so a control that outlives the window does nothing. Page presses
// act at once, mostly through ShowPageSwitch, while project presses are posted and run later. Both
// painters take their colours from the current appearance.
struct BarColours {
  Color first, second;
};

// Asked again at each paint, so a change of appearance shows at the next repaint. The second
// colour ends up at the left or top: the light pair gives 240 there and about 200 at the foot of a
// strip.
BarColours Colours() {
  if (platform::IsDarkAppearance())
    return {Color(0, 0, 0), Color(80, 80, 80)};
  return {Color(200, 200, 200), Color(240, 240, 240)};
}

const Color kEdge(175, 175, 175);

void PaintSideBar(platform::Graphics &g) {
  const int w = g.Width(), h = g.Height();
  // A bar squeezed to nothing is left alone, so no gradient picture of zero size is asked for.
  if (w < 1 || h < 1)
    return;
  auto c = Colours();
  g.DrawPicture(*QRVGraphicsRoutines::DrawHorizontalGradient(c.first, c.second, w, h), 0, 0);
  g.SetDrawingColor(kEdge);
  // The left line sits one pixel in, so column 0 keeps the gradient. A bar 9 wide has its lines at
  // x = 1 and x = 8.
  g.DrawLine(1, 0, 1, h);
  g.DrawLine(w - 1, 0, w - 1, h);
}

} // namespace

void winMain::SideSplitter_Paint(platform::Graphics &g) {
  PaintSideBar(g);
}

void winMain::cSidebarLeft_Paint(platform::Graphics &g) {
  PaintSideBar(g);
}

void winMain::ciHolder_Paint(platform::Graphics &g) {
  PaintToolStrip(g);
}

// The editor toolbar's backdrop and bar paint the same strip, so that the backdrop shows it
// alone on the pages that hide the bar.
void winMain::mnuBack_Paint(platform::Graphics &g) {
  PaintToolStrip(g);
}

void winMain::mnuBar_Paint(platform::Graphics &g) {
  PaintToolStrip(g);
}

// Unlike ShowPageSwitch, the two Pressed handlers leave the Rectangle1 cover as it is.
void winMain::cmdApplicationView_Pressed() {
  if (TabPanel2)
    TabPanel2->SetSelectedPanelIndex(0);
  if (mnuBar)
    mnuBar->SetVisible(true);
}

void winMain::cmdServiceworker_Pressed() {
  if (TabPanel2)
    TabPanel2->SetSelectedPanelIndex(1);
  if (mnuBar)
    mnuBar->SetVisible(false);
}

// Shared by ciHolder and both editor toolbar canvases. The bottom line starts at x = 1, so the
// corner pixel keeps the gradient; a strip 60 high has its lines at y = 0 and y = 59.
void winMain::PaintToolStrip(platform::Graphics &g) {
  const int w = g.Width(), h = g.Height();
  if (w < 1 || h < 1)
    return;
  auto c = Colours();
  g.DrawPicture(*QRVGraphicsRoutines::DrawVerticalGradient(c.first, c.second, w, h), 0, 0);
  g.SetDrawingColor(kEdge);
  g.DrawLine(0, 0, w, 0);
  g.DrawLine(1, h - 1, w, h - 1);
}

// The order keeps the cover up during the change: it is shown before the page and bar switch, and
// hidden only after the editor bar is back. A control that is not there is skipped.
void winMain::ShowPageSwitch(int page, bool editorBar) {
  auto cover = FindControl("Rectangle1");
  if (cover && !editorBar)
    cover->SetVisible(true);
  if (TabPanel2)
    TabPanel2->SetSelectedPanelIndex(page);
  if (mnuBar)
    mnuBar->SetVisible(editorBar);
  if (cover && editorBar)
    cover->SetVisible(false);
}

bool winMain::cSaveAppAsSingleInterface3_MouseDown(int, int) {
  ShowPageSwitch(0, true);
  return false;
}

bool winMain::cSaveAppAsSingleInterface1_MouseDown(int, int) {
  ShowPageSwitch(1, false);
  return false;
}

bool winMain::cSaveAppAsSingleInterface2_MouseDown(int, int) {
  // The switch comes before the tool check, so the builder page already stands behind the warning.
  // The warning does not hold the page back.
  ShowPageSwitch(2, false);
  // Trimmed, because a value of blanks or a lone line end counts as not found, while "12.0.0\n"
  // counts as found.
  const bool cordova = !platform::Trim(CordovaVersion).empty();
  const bool android = !platform::Trim(AndroidPath).empty();
  if (cordova && android)
    return false;
  std::string text;
  if (!cordova && !android)
    text = LocalizeString("NoCordovaNoAndroid",
                          "Cordova and the Android SDK were not found. Check your installation "
                          "and environment paths. You will not be able to compile native "
                          "applications without these dependencies.");
  else if (!cordova)
    text = LocalizeString("NoCordova", "Cordova was not found. Check your installation and "
                                       "environment paths. You will not be able to compile "
                                       "native applications without this dependency.");
  else
    text = LocalizeString("NoAndroid", "Android SDK was not found. Check your installation and "
                                       "environment paths. You will not be able to compile "
                                       "native applications without this dependency.");
  platform::MessageBox(text);
  return false;
}

namespace {
// The command runs once the press is over: a dialog it opens inside the press took the button's
// release as a second press, and the command ran twice.
bool RunAfterPress(class winMain &w, void (ProjectCommands::*command)()) {
  // Held weakly so that a queued command does not keep a closed window alive.
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(w.shared_from_this());
  platform::Runtime::Post([weak, command] {
    // Commands is tested when the posted call runs, not at the press, since either may have gone
    // in between.
    if (auto self = weak.lock(); self && self->Commands)
      ((*self->Commands).*command)();
  });
  return false;
}
} // namespace

bool winMain::cOpenProject_MouseDown(int, int) {
  return RunAfterPress(*this, &ProjectCommands::mnuOpenProject);
}

bool winMain::cSaveProject_MouseDown(int, int) {
  return RunAfterPress(*this, &ProjectCommands::mnuSaveProject);
}

bool winMain::cSaveProjectAs_MouseDown(int, int) {
  return RunAfterPress(*this, &ProjectCommands::mnuSaveProjectAs);
}

bool winMain::cNewProject_MouseDown(int, int) {
  return RunAfterPress(*this, &ProjectCommands::mnuNewProject);
}

void winMain::BindShellHandlers() {
  // The window must already be owned by a shared_ptr, or shared_from_this throws; this cannot be
  // called from the constructor.
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  // The helper borrows locals by reference and is used only within this call. The Paint closure it
  // stores copies the weak pointer and the handler, as it lives on afterwards.
  auto paint = [&](const char *name, void (winMain::*handler)(platform::Graphics &)) {
    if (auto canvas = Find<platform::Canvas>(name))
      canvas->Paint = [weak, handler](platform::Graphics &g, const std::vector<platform::Rect> &) {
        if (auto self = weak.lock())
          ((*self).*handler)(g);
      };
  };
  paint("SideSplitter", &winMain::SideSplitter_Paint);
  paint("cSidebarLeft", &winMain::cSidebarLeft_Paint);
  paint("ciHolder", &winMain::ciHolder_Paint);
  paint("mnuBack", &winMain::mnuBack_Paint);
  paint("mnuBar", &winMain::mnuBar_Paint);
  if (cmdApplicationView)
    cmdApplicationView->Pressed = [weak] {
      if (auto self = weak.lock())
        self->cmdApplicationView_Pressed();
    };
  if (cmdServiceworker)
    cmdServiceworker->Pressed = [weak] {
      if (auto self = weak.lock())
        self->cmdServiceworker_Pressed();
    };

  struct Switch {
    const char *name;
    bool (winMain::*handler)(int, int);
  };
  for (const Switch &s :
       {Switch{"cSaveAppAsSingleInterface1", &winMain::cSaveAppAsSingleInterface1_MouseDown},
        Switch{"cSaveAppAsSingleInterface2", &winMain::cSaveAppAsSingleInterface2_MouseDown},
        Switch{"cSaveAppAsSingleInterface3", &winMain::cSaveAppAsSingleInterface3_MouseDown},
        Switch{"cOpenProject", &winMain::cOpenProject_MouseDown},
        Switch{"cSaveProject", &winMain::cSaveProject_MouseDown},
        Switch{"cSaveProjectAs", &winMain::cSaveProjectAs_MouseDown},
        Switch{"cNewProject", &winMain::cNewProject_MouseDown}}) {
    if (auto c = FindControl(s.name)) {
      // Copied out of the table, whose entries are gone once the loop ends, long before a press
      // comes.
      auto handler = s.handler;
      c->MouseDown = [weak, handler](int x, int y) {
        auto self = weak.lock();
        // With the window gone the answer is false, the same as the handlers in the table give.
        return self && ((*self).*handler)(x, y);
      };
      c->SetMouseCursor(platform::MouseCursors::FingerPointer);
    }
  }
}
