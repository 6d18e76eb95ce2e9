#pragma once
// Where the tool windows' outside pages live. Settings, so that tests can point them at loopback
// servers; the windows read them each time they load.
#include <string>

struct ToolSettings {
  // The maker's online minify-and-obfuscate page.
  std::string MinObfusAddress = "https://www.zentavo.com/minobfus/";
  // The web-font stylesheet service (scheme and host; links add "/css?family=...").
  std::string FontServiceBase = "https://fonts.googleapis.com";

  static ToolSettings &Current() {
    static ToolSettings settings;
    return settings;
  }
};
