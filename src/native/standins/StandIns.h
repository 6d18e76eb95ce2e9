#pragma once
// Test stand-ins for the build tools: small bash scripts put first on PATH that append one line
// per call to a log ("name|folder|arg|arg...") and act just enough for the build page: cordova
// makes a project on "create", a platform's or plug-in's folder on "platform add" and "plugin
// add", and answers "-v". STANDIN_EXIT sets their status, STANDIN_SLEEP delays cordova;
// STANDIN_PLATFORM_FAIL, STANDIN_PLUGIN_FAIL and STANDIN_BUILD_FAIL (blank-separated names) make
// those adds and builds fail as the real tool does, with status 1 and nothing made.
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

struct StandInCall {
  std::string Program, Folder;
  std::vector<std::string> Args;
};

// Writes the stand-ins into folder/"bin" and returns that folder's path.
std::string WriteStandIns(const platform::FolderItem &folder);
// The calls logged so far in folder/"calls.log".
std::vector<StandInCall> ReadStandInCalls(const platform::FolderItem &folder);
