#pragma once
// The crash dump: its text, its name, its code page and where it goes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Date.h"
#include "platform/io/FolderItem.h"

namespace CrashDump {

// What the dump says about the program.
struct VersionData {
  int major = 0, minor = 0, nonRelease = 0;
  platform::Date buildDate;
};

// "dump_" + YYYYMMDDHHMMSS + ".txt": zero-padded, so that two different moments never share a
// name.
std::string FileName(const platform::Date &moment);

// "YYYY-MM-DD HH:MM:SS".
std::string Timestamp(const platform::Date &moment);

// The dump text in UTF-8; every line ends with "\n".
std::string Text(const platform::Date &moment, const std::string &className,
                 const std::string &message, const VersionData &version,
                 const std::vector<std::string> &stackLines);

// UTF-8 to Windows-1252; a character the code page lacks becomes "?".
std::string ToWindows1252(std::string_view utf8);
std::string FromWindows1252(std::string_view bytes);

// The folder the dumps go to: $ZENTAVO_BUGS_FOLDER when set, else "Bugs" beside the executable.
platform::FolderItem DefaultFolder();
// Where dumps go when that folder cannot be written: "Bugs" in the user's state folder.
platform::FolderItem FallbackFolder();

// Writes bytes as a new dump in folder (made when missing, one level), never replacing a file:
// when the name is taken, "-2", "-3"... go before ".txt". The file appears complete or not at
// all. Throws platform::IOException.
platform::FolderItem WriteNew(const platform::FolderItem &folder, const std::string &name,
                              std::string_view bytes);

// Replaces the content of a dump this program wrote, atomically.
void Rewrite(const platform::FolderItem &file, std::string_view bytes);

} // namespace CrashDump
