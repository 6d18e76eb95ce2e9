#pragma once
// Where the installer windows fetch from and what they trust. The values come from the program's
// read-only resources ("dependencies/installers.json"), so a download address can never be
// changed together with the digest that checks it; tests set their own.
#include <map>
#include <string>

#include "platform/io/FolderItem.h"

struct InstallerSettings {
  std::string DownloadServer;       // scheme and host of the packages' server
  std::string NodeJSPackageAddress; // a whole address; its last field names the file
  std::string LicenceSite;          // scheme and host of the Java SE licence page
  std::string StoreSite;            // scheme and host of the app store
  // Expected SHA-256 of the package of "NodeJS", "AndroidStudio" and "JavaSDK".
  std::map<std::string, std::string> Digests;
  std::string CAFile;       // certificates trusted instead of the system's (empty: the system's)
  int ConnectTimeout = 30;  // seconds
  int StallTimeout = 60;    // seconds without data
  int ProbeTimeout = 30000; // milliseconds a version probe may take
  int EffectiveUserId = -1; // -1: the process's own

  std::string DigestFor(const std::string &tool) const;
  bool RunningAsRoot() const;

  // Reads the JSON file; missing keys keep their defaults. Throws IOException when the file
  // cannot be read or is not JSON.
  static InstallerSettings Load(const platform::FolderItem &file);
  // The settings in use: the resources' file, read on first use (none: empty settings).
  static InstallerSettings &Current();
  static void SetCurrent(InstallerSettings settings);
  static void ResetForTesting();
};
