#pragma once
// Where addresses that leave the preview go: the desktop's default program. Tests put a
// stand-in in front of it.
#include <functional>
#include <string>

using DesktopOpener = std::function<void(const std::string &url)>;
// nullptr restores the desktop's own (xdg-open).
void SetDesktopOpener(DesktopOpener opener);
// Hands an address to the desktop; failures to start the program are not reported.
void OpenWithDesktop(const std::string &url);

// The scheme: the text before the first ":", or the whole address without one.
std::string AddressScheme(const std::string &url);
// A link the preview follows: a "mailto" address goes to the mail program and the load stops
// (true); every other address loads in the viewer (false).
bool HandOutMailto(const std::string &url);
// A page asks for a new window: only http, https and mailto addresses reach the desktop, so a
// page cannot make the desktop open files or run handlers of other schemes.
void HandOutNewWindow(const std::string &url);
