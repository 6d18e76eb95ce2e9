/*
 * Sorts addresses by their scheme, compared without regard to case, and passes those that may
 * leave to one shared opener or, when none is set, to the platform.
 */
#include "preview/PreviewLinks.h"

#include "platform/core/Text.h"
#include "platform/sys/Launch.h"

namespace {
DesktopOpener gOpener;
}

void SetDesktopOpener(DesktopOpener opener) {
  gOpener = std::move(opener);
}

void OpenWithDesktop(const std::string &url) {
  // An opener that is set replaces ShowURL entirely, and its exceptions reach the caller, as only
  // ShowURL runs inside the try.
  if (gOpener) {
    gOpener(url);
    return;
  }
  try {
    platform::ShowURL(url);
  } catch (...) {
    // Nothing to open it with: the preview stays as it is.
  }
}

std::string AddressScheme(const std::string &url) {
  const size_t colon = url.find(':');
  return colon == std::string::npos ? url : url.substr(0, colon);
}

bool HandOutMailto(const std::string &url) {
  if (!platform::EqualsCI(AddressScheme(url), "mailto"))
    return false;
  OpenWithDesktop(url);
  return true;
}

void HandOutNewWindow(const std::string &url) {
  const std::string scheme = AddressScheme(url);
  if (platform::EqualsCI(scheme, "http") || platform::EqualsCI(scheme, "https") ||
      platform::EqualsCI(scheme, "mailto"))
    OpenWithDesktop(url);
}
