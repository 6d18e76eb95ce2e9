#pragma once
// The update check's shared rules, used at start-up and by Help > Check for Updates: where the
// update server is, what its answer offers, and whether that offer is newer than this build.
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

class App;

namespace VersionCompare {

// The setting "UpdateServerURL" in the section "Studio" of the data folder's settings file; the
// studio ships none, so a fresh data folder checks nowhere.
std::string UpdateServerURL(const platform::FolderItem &dataFolder);
// The address of the update-version file on that server; empty when the server address is empty
// or no http(s) address (then no request is made at all).
std::string UpdateFileAddress(std::string_view serverURL);

// The version an answer offers: after the first "version={", cut where a further "version={"
// begins, before the first "}". Nothing when the marker is absent (an error or proxy page).
std::optional<std::string> OfferedVersion(std::string_view body);

// Whether offered is newer than running: fields split at ".", compared as numbers from the first
// on, ending at the first field that differs (1.10.0 beats 1.9.0; 1.3.9 never beats 1.4.3).
// Different field counts, or a field that is no plain number, offer nothing.
bool IsNewer(std::string_view running, std::string_view offered);

// The comparison as the application records it: when the field counts match, App.UpdateVersion
// becomes the trimmed offer and App.UpdateAvailable the result; otherwise both keep their
// values. Returns the result.
bool RecordComparison(class App &app, std::string_view running, std::string_view offered);

} // namespace VersionCompare
