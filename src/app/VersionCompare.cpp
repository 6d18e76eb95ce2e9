/*
 * Works out where to look for an update and whether the version found there is newer. The server
 * address is read from the data folder's settings and extended to the address of the version file;
 * the offered version is cut out of the answer and compared with the running one field by field.
 * Nothing here makes a request, and only RecordComparison changes state, on the App it is given.
 */
#include "app/VersionCompare.h"

#include <vector>

#include "app/App.h"
#include "app/QuendorSettings.h"
#include "platform/core/Text.h"

namespace VersionCompare {

namespace {

// The fields are views into version, whose text must outlive them. There is at least one field: ""
// gives one empty field and "1..4" gives "1", "" and "4".
std::vector<std::string_view> Fields(std::string_view version) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t dot = version.find('.', start);
    fields.push_back(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos)
      return fields;
    start = dot + 1;
  }
}

bool IsNumber(std::string_view field) {
  if (field.empty())
    return false;
  for (char c : field)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// Compares two digit runs as numbers of any length: -1, 0 or 1.
int CompareNumbers(std::string_view a, std::string_view b) {
  // Leading zeros go, except for a last digit, so "01" equals "1" and "0" stays. After that the
  // longer run is the larger number, and runs of equal length compare correctly as text. Nothing
  // is converted, so nothing can overflow.
  while (a.size() > 1 && a.front() == '0')
    a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0')
    b.remove_prefix(1);
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string_view TrimView(std::string_view s) {
  // The cast matters where char is signed: bytes above 127 would be negative and be cut off as
  // blanks.
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

} // namespace

// An empty folder item, a missing file and a missing entry all give an empty address.
std::string UpdateServerURL(const platform::FolderItem &dataFolder) {
  if (dataFolder.IsEmpty())
    return {};
  QuendorSettings settings(dataFolder.Child(std::string(App::kSettingsFileName)));
  settings.Load();
  return platform::Trim(settings.Get("Studio", "UpdateServerURL", ""));
}

std::string UpdateFileAddress(std::string_view serverURL) {
  std::string base(TrimView(serverURL));
  const size_t colon = base.find("://");
  if (colon == std::string::npos)
    return {};
  const std::string scheme = base.substr(0, colon);
  if (!platform::EqualsCI(scheme, "http") && !platform::EqualsCI(scheme, "https"))
    return {};
  if (base.size() == colon + 3)
    return {}; // no host
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  return base + "/update/update.version";
}

std::optional<std::string> OfferedVersion(std::string_view body) {
  static constexpr std::string_view kMarker = "version={";
  size_t at = body.find(kMarker);
  if (at == std::string_view::npos)
    return std::nullopt;
  std::string_view rest = body.substr(at + kMarker.size());
  // Without this cut, "version={1.4version={9}" would run on to the second marker's brace instead
  // of giving "1.4".
  rest = rest.substr(0, rest.find(kMarker));
  return std::string(rest.substr(0, rest.find('}')));
}

bool IsNewer(std::string_view running, std::string_view offered) {
  const auto current = Fields(TrimView(running));
  const auto offer = Fields(TrimView(offered));
  if (current.size() != offer.size())
    return false;
  for (size_t i = 0; i < offer.size(); ++i) {
    if (!IsNumber(offer[i]) || !IsNumber(current[i]))
      return false;
    if (int c = CompareNumbers(offer[i], current[i]); c != 0)
      return c > 0;
  }
  return false;
}

bool RecordComparison(class App &app, std::string_view running, std::string_view offered) {
  // Checked here as well because a false from IsNewer doesn't tell differing field counts from an
  // offer that is simply not newer, and the latter is still recorded.
  if (Fields(TrimView(running)).size() != Fields(TrimView(offered)).size())
    return false;
  const bool newer = IsNewer(running, offered);
  app.SetUpdateVersion(std::string(TrimView(offered)));
  app.SetUpdateAvailable(newer);
  return newer;
}

} // namespace VersionCompare
