/*
 * Turns the library ticks into the text a project file stores and back, stripping the help marker
 * both ways so that a name still matches its row, and lets status and localised texts work with no
 * window attached.
 */
#include "project/ProjectModel.h"

#include "platform/core/Text.h"

using namespace platform;

namespace {
std::string WithoutHelpMarker(const std::string &name) {
  std::string n = name;
  size_t at = n.find(" \u2753");
  if (at != std::string::npos)
    n.erase(at, std::string(" \u2753").size());
  return Trim(n);
}
} // namespace

ProjectModel::ProjectModel() : QRVSettingsDB(std::make_shared<QRVAutoDatabaseSQLite>()) {}

void ProjectModel::Status(const std::string &text, int percent) {
  if (SetStatus)
    SetStatus(text, percent);
}

std::string ProjectModel::Localized(const std::string &key, const std::string &fallback) const {
  return LocalizeString ? LocalizeString(key, fallback) : fallback;
}

std::string ProjectModel::LibrariesText() const {
  std::vector<std::string> names;
  for (const auto &row : lstLibraries)
    if (row.Ticked)
      names.push_back(WithoutHelpMarker(row.Name));
  return Join(names, "|");
}

// Sets the tick of every row anew: given "jquery|Gone", a row "jQuery" with the marker is ticked,
// the other rows lose their tick, and "Gone", having no row, is dropped.
void ProjectModel::TickLibraries(const std::string &text) {
  auto names = Split(Trim(text), "|");
  for (auto &row : lstLibraries) {
    std::string n = WithoutHelpMarker(row.Name);
    bool found = false;
    for (const auto &name : names)
      found = found || EqualsCI(name, n);
    row.Ticked = found;
  }
}

void ProjectModel::ClearProject() {
  Views.Clear();
  tvAssets.clear();
  QRVSettingsDB->ClearForm();
}
