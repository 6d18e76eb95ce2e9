#pragma once
// Where the Cordova project lives and the lines the build shell is given for it. Every path and
// every word that came from the user goes in single-quoted; a line is only ever built for a
// project folder that passed NativeProjectFolder.
#include <optional>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

// The message every command and write gives instead of running while the folder is not usable.
extern const char *const kNativeProjectNotSetKey;     // "NativeProjectNotSet"
extern const char *const kNativeProjectNotSetDefault; // its English text
extern const char *const kNativeProjectNotCreatedKey;
extern const char *const kNativeProjectNotCreatedDefault;
extern const char *const kIncompatibleVersionKey;
extern const char *const kIncompatibleVersionDefault;

// The project folder: appName inside buildDirectory, when the build folder is an existing
// absolute folder and the name one path component; none otherwise.
std::optional<platform::FolderItem> NativeProjectFolder(const std::string &buildDirectory,
                                                        const std::string &appName);

// "1.0.0" for a blank version, the trimmed version when it has exactly three parts split by ".",
// none otherwise.
std::optional<std::string> NativeAppVersion(const std::string &version);

// One line for the build shell, and the program it needs on the path.
struct ShellLine {
  std::string Text;
  std::string Program;
};

// The words of a row (a plug-in with its options, or a release row such as "--prod --release"),
// each single-quoted; none when the row cannot be split (an unclosed quote, a line end).
std::optional<std::vector<std::string>> QuotedRowWords(const std::string &row);

// Whether a value would be read by cordova as one of its options: it takes no "--" before its
// values, so an app name or identifier that starts with "-" is refused instead.
bool IsOptionLike(const std::string &value);
extern const char *const kOptionLikeValueKey;
extern const char *const kOptionLikeValueDefault;

// The lines that make the project, each run on its own so that one failed add does not keep the
// others from running: "cd B && cordova create N I N", then one "cd P && cordova platform add X"
// per platform and one "cd P && cordova plugin add WORDS" per plug-in row. Rows that are not of a
// plug-in's form (IsValidPluginRow), from whatever list they came, are left out and named in
// Skipped.
struct ProjectCreation {
  std::string Create;
  std::vector<std::string> Adds;
  std::vector<std::string> Skipped;
};
ProjectCreation CreateProjectLines(const platform::FolderItem &buildFolder,
                                   const std::string &appName, const std::string &identifier,
                                   const std::vector<std::string> &platforms,
                                   const std::vector<std::string> &pluginRows);
// The adds alone, for a project folder that exists (skipped rows are appended to skipped).
std::vector<std::string> ProjectAddLines(const platform::FolderItem &project,
                                         const std::vector<std::string> &platforms,
                                         const std::vector<std::string> &pluginRows,
                                         std::vector<std::string> &skipped);
// The line that puts /usr/local/bin at the end of the shell's path.
std::string ExportPathLine();
ShellLine RunLine(const platform::FolderItem &project, const std::string &platformRow);
// None when the release row cannot be split.
std::optional<ShellLine> BuildLine(const platform::FolderItem &project,
                                   const std::string &releaseRow, const std::string &platformRow);
ShellLine BundleLine(const platform::FolderItem &androidFolder);
platform::FolderItem AndroidFolder(const platform::FolderItem &project);

// Where the studio's own installers put what they install for this user alone: npm's prefix
// "~/.local", whose programs land in "~/.local/bin".
platform::FolderItem UserToolPrefix();
// The one search path of the build's tools: the studio's own PATH, then /usr/local/bin and the
// user's tool folder where PATH lacks them (a desktop session's PATH often has neither). The
// page's checks, the tool probe and the build shell all look there, so that a tool the studio
// installed is found by each of them.
std::string ToolSearchPath();
// Where the build shell finds a program on ToolSearchPath, so that a check names the tool the
// line will really run. Empty when missing.
std::string FindShellProgram(const std::string &program);
// The name a missing program is reported by ("Cordova", "Gradle").
std::string ToolDisplayName(const std::string &program);
