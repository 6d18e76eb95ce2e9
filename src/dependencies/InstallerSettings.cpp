/*
 * Holds one process-wide set of installer settings, loaded from a JSON resource on first use or
 * put in place by SetCurrent. Load starts from the defaults and overwrites just the keys it finds;
 * CAFile and EffectiveUserId are not read from the file.
 */
#include "dependencies/InstallerSettings.h"

#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/GlobalFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/io/SpecialFolder.h"

namespace {
std::unique_ptr<InstallerSettings> &Slot() {
  static std::unique_ptr<InstallerSettings> current;
  return current;
}

// A null value counts as a missing key. A value of the wrong type throws a JSON exception, which
// Load turns into an IOException.
template <class T> void Take(const nlohmann::json &j, const char *key, T &into) {
  if (j.contains(key) && !j[key].is_null())
    into = j[key].get<T>();
}
} // namespace

// The name must match exactly, case included; an unknown tool gives an empty string.
std::string InstallerSettings::DigestFor(const std::string &tool) const {
  auto it = Digests.find(tool);
  return it == Digests.end() ? std::string() : it->second;
}

bool InstallerSettings::RunningAsRoot() const {
  // A set id wins over the process: 0 means root, 1000 does not, and -1 asks the system.
  return (EffectiveUserId >= 0 ? EffectiveUserId : static_cast<int>(::geteuid())) == 0;
}

InstallerSettings InstallerSettings::Load(const platform::FolderItem &file) {
  if (!file.Exists())
    throw platform::IOException("No installer settings at \"" + file.NativePath() + "\"");
  InstallerSettings s;
  try {
    nlohmann::json j = nlohmann::json::parse(LoadFile(file));
    Take(j, "DownloadServer", s.DownloadServer);
    Take(j, "NodeJSPackageAddress", s.NodeJSPackageAddress);
    Take(j, "LicenceSite", s.LicenceSite);
    Take(j, "StoreSite", s.StoreSite);
    Take(j, "Digests", s.Digests);
    Take(j, "ConnectTimeout", s.ConnectTimeout);
    Take(j, "StallTimeout", s.StallTimeout);
    Take(j, "ProbeTimeout", s.ProbeTimeout);
  } catch (const nlohmann::json::exception &e) {
    throw platform::IOException("The installer settings \"" + file.NativePath() +
                                "\" cannot be read: " + e.what());
  }
  return s;
}

InstallerSettings &InstallerSettings::Current() {
  if (!Slot()) {
    InstallerSettings s;
    platform::FolderItem file =
        platform::SpecialFolder::Resources().Child("dependencies").Child("installers.json");
    // If Load throws, the slot stays empty and the next call tries again.
    if (file.Exists())
      s = Load(file);
    Slot() = std::make_unique<InstallerSettings>(std::move(s));
  }
  return *Slot();
}

void InstallerSettings::SetCurrent(InstallerSettings settings) {
  // Destroys the previous object, so a reference obtained earlier from Current() must not be used
  // afterwards.
  Slot() = std::make_unique<InstallerSettings>(std::move(settings));
}

void InstallerSettings::ResetForTesting() {
  Slot().reset();
}
