// The painted bars, the page switches in the top toolbar and the reference library.
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/ShellSettings.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DisclosureTriangle.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Rectangle.h"
#include "platform/sys/DesktopAppearance.h"
#include "widgets/QRVGraphicsRoutines.h"

using platform::Color;

namespace {

struct BarColours {
  Color first, second;
};

BarColours Colours() {
  if (platform::IsDarkAppearance())
    return {Color(0, 0, 0), Color(80, 80, 80)};
  return {Color(200, 200, 200), Color(240, 240, 240)};
}

const Color kEdge(175, 175, 175);

void PaintSideBar(platform::Graphics &g) {
  const int w = g.Width(), h = g.Height();
  if (w < 1 || h < 1)
    return;
  auto c = Colours();
  g.DrawPicture(*QRVGraphicsRoutines::DrawHorizontalGradient(c.first, c.second, w, h), 0, 0);
  g.SetDrawingColor(kEdge);
  g.DrawLine(1, 0, 1, h);
  g.DrawLine(w - 1, 0, w - 1, h);
}

const char *const kReferenceLinks[] = {
    "cOnsenAPI",   "cRegEXr",     "cMozillaAPI", "cCNDJSLibraries", "cPiNetworkDevAppSandbox",
    "cPayPalAPI",  "cStripeAPI",  "cChromeAPIs", "cMozillaAPI1",    "cWeb3JS",
    "cStellarAPI", "cFontAwesome"};

} // namespace

void winMain::SideSplitter_Paint(platform::Graphics &g) {
  PaintSideBar(g);
}

void winMain::cSidebarLeft_Paint(platform::Graphics &g) {
  PaintSideBar(g);
}

void winMain::ciHolder_Paint(platform::Graphics &g) {
  const int w = g.Width(), h = g.Height();
  if (w < 1 || h < 1)
    return;
  auto c = Colours();
  g.DrawPicture(*QRVGraphicsRoutines::DrawVerticalGradient(c.first, c.second, w, h), 0, 0);
  g.SetDrawingColor(kEdge);
  g.DrawLine(0, 0, w, 0);
  g.DrawLine(1, h - 1, w, h - 1);
}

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
  ShowPageSwitch(2, false);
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

void winMain::DisclosureTriangle1_Pressed() {
  auto triangle = Find<platform::DisclosureTriangle>("DisclosureTriangle1");
  if (auto placard = FindControl("Placard1"))
    placard->SetVisible(triangle && triangle->Value());
}

void winMain::Placard1_MouseExit() {
  auto placard = FindControl("Placard1");
  if (placard)
    placard->SetVisible(false);
  if (auto triangle = Find<platform::DisclosureTriangle>("DisclosureTriangle1"))
    triangle->SetValue(false);
  if (placard)
    placard->Invalidate();
}

void winMain::Placard1_Opening() {
  if (!platform::IsDarkAppearance())
    return;
  if (auto placard = Find<platform::Rectangle>("Placard1"))
    placard->SetFillColor(Color(80, 80, 80));
}

bool winMain::ReferenceLink_MouseDown(const std::string &canvasName) {
  auto canvas = FindControl(canvasName);
  if (canvas && !canvas->Enabled())
    return false;
  const auto &links = ShellSettings::Current().ReferenceLinks;
  auto at = links.find(canvasName);
  if (at != links.end())
    ShellSettings::Current().ShowURL(at->second);
  return false;
}

void winMain::BindShellHandlers() {
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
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

  auto pointing = [](const std::shared_ptr<platform::DesktopUIControl> &c) {
    c->Opening = [raw = c.get()] { raw->SetMouseCursor(platform::MouseCursors::FingerPointer); };
    c->SetMouseCursor(platform::MouseCursors::FingerPointer);
  };
  struct Switch {
    const char *name;
    bool (winMain::*handler)(int, int);
  };
  for (const Switch &s :
       {Switch{"cSaveAppAsSingleInterface1", &winMain::cSaveAppAsSingleInterface1_MouseDown},
        Switch{"cSaveAppAsSingleInterface2", &winMain::cSaveAppAsSingleInterface2_MouseDown},
        Switch{"cSaveAppAsSingleInterface3", &winMain::cSaveAppAsSingleInterface3_MouseDown}}) {
    if (auto c = FindControl(s.name)) {
      auto handler = s.handler;
      c->MouseDown = [weak, handler](int x, int y) {
        auto self = weak.lock();
        return self && ((*self).*handler)(x, y);
      };
      pointing(c);
    }
  }
  for (const char *name : kReferenceLinks) {
    if (auto c = FindControl(name)) {
      std::string linkName = name;
      c->MouseDown = [weak, linkName](int, int) {
        auto self = weak.lock();
        return self && self->ReferenceLink_MouseDown(linkName);
      };
      pointing(c);
    }
  }
  if (auto triangle = Find<platform::DisclosureTriangle>("DisclosureTriangle1"))
    triangle->Pressed = [weak] {
      if (auto self = weak.lock())
        self->DisclosureTriangle1_Pressed();
    };
  if (auto placard = FindControl("Placard1")) {
    placard->MouseExit = [weak] {
      if (auto self = weak.lock())
        self->Placard1_MouseExit();
    };
    placard->Opening = [weak] {
      if (auto self = weak.lock())
        self->Placard1_Opening();
    };
  }
}
