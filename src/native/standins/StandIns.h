#pragma once
// Test stand-ins for the build tools: small bash scripts put first on PATH that append one line
// per call to a log ("name|folder|arg|arg...") and act just enough for the build page: cordova
// makes a project on "create" and answers "-v". STANDIN_EXIT sets their status, STANDIN_SLEEP
// delays cordova.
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
