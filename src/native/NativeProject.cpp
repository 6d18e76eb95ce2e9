/*
 * Decides where a Cordova project lives and composes the shell lines that create, extend, run and
 * build it; nothing here runs them. NativeProjectFolder yields the folder, which the line builders
 * put behind "cd ... &&" so that the command does not run elsewhere if the folder cannot be
 * entered. Words from rows are split first and then quoted one by one, so the shell takes them
 * literally. ToolSearchPath and FindShellProgram work out where the programs those lines need are
 * found.
 */
#include "native/NativeProject.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "dialogs/model/PluginRows.h"
#include "platform/core/ShellQuote.h"
#include "platform/core/Text.h"
#include "platform/io/SpecialFolder.h"

using platform::FolderItem;
using platform::ShellQuote;

// These constants would be private to this source file by default, as const objects at namespace
// scope are; the extern declarations in the included header give them external linkage.
const char *const kNativeProjectNotSetKey = "NativeProjectNotSet";
const char *const kNativeProjectNotSetDefault =
    "Set the app name and an existing build folder in the application settings first.";
const char *const kNativeProjectNotCreatedKey = "NativeProjectNotCreated";
const char *const kNativeProjectNotCreatedDefault =
    "The native project could not be created; see the build output.";
const char *const kOptionLikeValueKey = "NativeValueLikeOption";
const char *const kOptionLikeValueDefault =
    "The app name and the app identifier must not start with \"-\": Cordova would read them as "
    "its options.";
const char *const kIncompatibleVersionKey = "IncompatibleVersion";
const char *const kIncompatibleVersionDefault =
    "The version string must be in MajorVersion (.) MinorVersion (.) BuildVersion (1.0.0) format. "
    "Correct the version format and try again.";

// Only the build folder has to exist; the returned project folder may still be missing. The name
// checks keep the result directly inside the build folder: "..", or a name with '/', would lead
// elsewhere, and a NUL would cut the path short in C calls.
std::optional<FolderItem> NativeProjectFolder(const std::string &buildDirectory,
                                              const std::string &appName) {
  if (buildDirectory.empty() || buildDirectory.front() != '/')
    return std::nullopt;
  if (appName.empty() || appName == "." || appName == ".." ||
      appName.find('/') != std::string::npos || appName.find('\0') != std::string::npos)
    return std::nullopt;
  FolderItem build(buildDirectory);
  if (!build.IsFolder())
    return std::nullopt;
  return build.Child(appName);
}

std::optional<std::string> NativeAppVersion(const std::string &version) {
  const std::string v = platform::Trim(version);
  if (v.empty())
    return std::string("1.0.0");
  // Parts are counted, not checked for digits: "1.2" is refused, while "1.2.3-beta" passes.
  if (platform::Split(v, ".").size() != 3)
    return std::nullopt;
  return v;
}

std::optional<std::vector<std::string>> QuotedRowWords(const std::string &row) {
  auto words = PluginRowArguments(row);
  if (!words)
    return std::nullopt;
  for (auto &w : *words)
    w = ShellQuote(w);
  return words;
}

bool IsOptionLike(const std::string &value) {
  return !value.empty() && value.front() == '-';
}

// Each line has its own cd because it is run separately. Platforms are lowercased, so "iOS"
// becomes 'ios', the folder name that ReadNativeProject and MissingFromProject look for.
std::vector<std::string> ProjectAddLines(const FolderItem &project,
                                         const std::vector<std::string> &platforms,
                                         const std::vector<std::string> &pluginRows,
                                         std::vector<std::string> &skipped) {
  const std::string cd = "cd " + project.ShellPath() + " && cordova ";
  std::vector<std::string> lines;
  for (const auto &p : platforms)
    lines.push_back(cd + "platform add " + ShellQuote(platform::Lowercase(p)));
  for (const auto &row : pluginRows) {
    // A blank row is dropped silently; only a row with content that is refused is reported in
    // skipped.
    if (platform::Trim(row).empty())
      continue;
    auto words = IsValidPluginRow(row) ? QuotedRowWords(row) : std::nullopt;
    if (!words) {
      skipped.push_back(row);
      continue;
    }
    lines.push_back(cd + "plugin add " + platform::Join(*words, " "));
  }
  return lines;
}

ProjectCreation CreateProjectLines(const FolderItem &buildFolder, const std::string &appName,
                                   const std::string &identifier,
                                   const std::vector<std::string> &platforms,
                                   const std::vector<std::string> &pluginRows) {
  ProjectCreation c;
  const std::string n = ShellQuote(appName);
  // cordova create takes the folder, the identifier and the title, so the app name appears twice.
  // The adds then run in buildFolder/appName, the folder this line makes.
  c.Create = "cd " + buildFolder.ShellPath() + " && cordova create " + n + " " +
             ShellQuote(identifier) + " " + n;
  c.Adds = ProjectAddLines(buildFolder.Child(appName), platforms, pluginRows, c.Skipped);
  return c;
}

std::string ExportPathLine() {
  // The double quotes let the shell expand $PATH while keeping any spaces in it; the unquoted rest
  // joins on as part of the same word.
  return "export PATH=\"$PATH:\"/usr/local/bin/";
}

ShellLine RunLine(const FolderItem &project, const std::string &platformRow) {
  return {"cd " + project.ShellPath() + " && cordova run " +
              ShellQuote(platform::Lowercase(platformRow)),
          "cordova"};
}

// The row's options come before the platform: "--prod --release" with "Android" ends in build
// '--prod' '--release' 'android'.
std::optional<ShellLine> BuildLine(const FolderItem &project, const std::string &releaseRow,
                                   const std::string &platformRow) {
  auto words = QuotedRowWords(releaseRow);
  if (!words)
    return std::nullopt;
  std::string line = "cd " + project.ShellPath() + " && cordova build";
  for (const auto &w : *words)
    line += " " + w;
  line += " " + ShellQuote(platform::Lowercase(platformRow));
  return ShellLine{line, "cordova"};
}

// Program is empty because gradlew is started by its path in the android folder, not found through
// the search path.
ShellLine BundleLine(const FolderItem &androidFolder) {
  return {"cd " + androidFolder.ShellPath() + " && ./gradlew bundle", ""};
}

FolderItem AndroidFolder(const FolderItem &project) {
  return project.Child("platforms").Child("android");
}

FolderItem UserToolPrefix() {
  return platform::SpecialFolder::Home().Child(".local");
}

std::string ToolSearchPath() {
  const char *env = std::getenv("PATH");
  std::string path = env ? env : "";
  const auto listed = platform::Split(path, ":");
  // Missing folders go at the end, so programs in the existing PATH entries win. Entries are
  // compared as exact text.
  for (const std::string &dir :
       {std::string("/usr/local/bin"), UserToolPrefix().Child("bin").NativePath()}) {
    if (std::find(listed.begin(), listed.end(), dir) != listed.end())
      continue;
    // No colon is written when the path is empty, since shells read an empty entry as the current
    // directory.
    path += path.empty() ? dir : ":" + dir;
  }
  return path;
}

std::string FindShellProgram(const std::string &program) {
  if (program.empty())
    return "";
  for (const auto &dir : platform::Split(ToolSearchPath(), ":")) {
    if (dir.empty())
      continue;
    const std::string candidate = dir + "/" + program;
    // access() with X_OK also succeeds for a folder that may be entered, so folders are ruled out
    // separately. The first match in path order wins.
    if (::access(candidate.c_str(), X_OK) == 0 && FolderItem(candidate).Exists() &&
        !FolderItem(candidate).IsFolder())
      return candidate;
  }
  return "";
}

std::string ToolDisplayName(const std::string &program) {
  if (program == "cordova")
    return "Cordova";
  if (program == "gradle")
    return "Gradle";
  if (program == "java")
    return "Java";
  if (program.empty())
    return program;
  std::string s = program;
  // toupper needs a value in the unsigned char range, hence the cast. Other programs just get a
  // capital: "npm" becomes "Npm".
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}
