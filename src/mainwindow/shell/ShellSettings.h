#pragma once
// The outside addresses of the main window: the update server, the forum, the icon gallery and
// the reference links. Settings, so that tests point them at loopback servers and catch the
// browser; the window reads them each time it uses them.
#include <functional>
#include <map>
#include <string>

struct ShellSettings {
  // Scheme and host of the maker's update server; the check asks for UpdatePath there.
  std::string UpdateServer = "https://www.zentavo.com";
  std::string UpdatePath = "/update/update.version";
  // The menu's check gives up after this many seconds (never freezing the window meanwhile).
  int UpdateTimeoutSeconds = 15;
  std::string ForumAddress = "https://forum.zentavo.com/";
  std::string FontAwesomeGallery = "https://fontawesome.com/v4/icons/";
  // By the name of the link canvas on the reference placard.
  std::map<std::string, std::string> ReferenceLinks = {
      {"cOnsenAPI", "https://onsen.io/v2/api/js/"},
      {"cRegEXr", "https://regexr.com/"},
      {"cMozillaAPI", "https://developer.mozilla.org/en-US/docs/Web/API"},
      {"cCNDJSLibraries", "https://cdnjs.com/libraries"},
      {"cPiNetworkDevAppSandbox", "https://developers.minepi.com/"},
      {"cPayPalAPI", "https://developer.paypal.com/docs/checkout/"},
      {"cStripeAPI", "https://stripe.com/docs/js"},
      {"cChromeAPIs", "https://chromestatus.com/samples"},
      {"cMozillaAPI1", "https://serviceworke.rs/"},
      {"cWeb3JS", "https://web3js.readthedocs.io/en/v1.3.0/"},
      {"cStellarAPI", "https://developers.stellar.org/api/introduction/"},
      {"cFontAwesome", "https://fontawesome.com/v4/icons/"},
  };
  // Opens an address in the desktop's browser; tests record it instead.
  std::function<void(const std::string &url)> OpenInBrowser;

  static ShellSettings &Current() {
    static ShellSettings settings;
    return settings;
  }
  void ShowURL(const std::string &url) const;
};
