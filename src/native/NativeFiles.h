#pragma once
// The native project's files that the studio reads or changes. Every rewrite goes through a
// temporary file and a rename, and a file that cannot be read is left as it is.
#include <optional>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

// What the build page shows of a project folder.
struct NativeProjectContents {
  std::optional<std::string> ConfigXML, AndroidManifest, InfoPlist;
  std::vector<std::string> Plugins; // names of the folders in "plugins"
  bool Android = false, IOS = false, Electron = false;
};
NativeProjectContents ReadNativeProject(const platform::FolderItem &project,
                                        const std::string &appName);

// What of the asked platforms and plug-in rows the project lacks, by name: "config.xml" when it
// is not a project, each platform without its folder in "platforms", each plug-in whose npm name
// is neither a folder in "plugins" nor a dependency in package.json (a plug-in given by address
// cannot be named before it is fetched and is not checked).
std::vector<std::string> MissingFromProject(const platform::FolderItem &project,
                                            const std::vector<std::string> &platforms,
                                            const std::vector<std::string> &pluginRows);

enum class FileChange { Done, Unchanged, Unreadable, WriteFailed };

// "build.gradle" of the android folder with the SDK levels 29 raised to 30; Unchanged when the
// file is missing.
FileChange RaiseGradleSdkLevels(const platform::FolderItem &androidFolder);
// "sdk.dir=" + the trimmed SDK path in "local.properties"; Unchanged when the path is blank.
FileChange CorrectGradle(const platform::FolderItem &androidFolder, const std::string &sdkPath);
// Only the root element's "version" attribute changes, byte for byte; Unreadable when the file is
// not well-formed XML (it is left untouched).
FileChange SetConfigVersion(const platform::FolderItem &configFile, const std::string &version);
// The widget's <name>, <description> and version, as the generation into "www" leaves them.
FileChange SetConfigDetails(const platform::FolderItem &configFile, const std::string &name,
                            const std::string &description, const std::string &version);
// Empties the project's "www" (makes it when missing) only when the project holds "config.xml";
// links inside are removed, never entered. False when it is not a project.
bool EmptyProjectWww(const platform::FolderItem &project);
// Replaces a file that exists with text; false when it is missing or cannot be written.
bool ReplaceExistingFile(const platform::FolderItem &file, const std::string &text);
