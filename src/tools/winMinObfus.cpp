/*
 * Opens one configured web page in a viewer that fills the window. When the viewer opens, the
 * address is read and checked: an http or https address is loaded, and any other goes to the same
 * failure handler that reports a page which cannot be reached.
 */
#include "tools/winMinObfus.h"

#include "app/App.h"
#include "platform/core/HTMLEscape.h"
#include "platform/core/Text.h"
#include "platform/web/HTMLViewer.h"
#include "tools/ToolControls.h"
#include "tools/ToolSettings.h"

std::shared_ptr<winMinObfus> winMinObfusInstance() {
  return ImplicitInstance<winMinObfus>();
}

void ShowMinObfus() {
  ShowInstance(winMinObfusInstance());
}

winMinObfus::winMinObfus() {
  SetTitle("CSS Minifier and JavaScript Obfuscator");
  SetType(Types::Document);
  SetWidth(800);
  SetHeight(650);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);

  hFA = std::make_shared<platform::HTMLViewer>(platform::HTMLViewer::Options{});
  hFA->SetName("hFA");
  hFA->SetBounds(0, 0, 800, 650);
  hFA->SetLockLeft(true);
  hFA->SetLockTop(true);
  hFA->SetLockRight(true);
  hFA->SetLockBottom(true);
  AddControl(hFA);
  hFA->Opening = [this] { hFA_Opening(); };
  // Offline the page would stay blank: the window says what went wrong instead.
  hFA->LoadFailed = [this](const std::string &url, const std::string &message) {
    // Address and message are escaped because they become part of the markup; a "<" in either
    // would otherwise be read as a tag.
    hFA->LoadPage("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                      platform::EscapeHTMLText(Title()) +
                      "</title></head><body style=\"font-family:sans-serif;margin:2em\">"
                      "<h2>The page could not be loaded.</h2><p>" +
                      platform::EscapeHTMLText(url) + "</p><p>" +
                      platform::EscapeHTMLText(message) + "</p></body></html>",
                  platform::FolderItem());
  };
}

// Looked up on each call, so a changed setting counts for the next window without a restart.
std::string winMinObfus::PageAddress() {
  return App::AddressSetting("MinifyPage", ToolSettings::Current().MinObfusAddress);
}

void winMinObfus::hFA_Opening() {
  const std::string address = PageAddress();
  // Only a web page: the viewer is no way to show the user's files.
  const std::string lower = platform::Lowercase(address);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    // Nothing has been loaded here, so the handler is called by hand to fill the viewer.
    hFA->LoadFailed(address, "Only http and https pages open here.");
    return;
  }
  hFA->LoadURL(address);
}
