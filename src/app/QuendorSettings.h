#pragma once
// INI files held in memory: every entry of one file as text under "SECTION/key". Only Save touches
// the disk, and it always rewrites the whole file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/io/FolderItem.h"

class QuendorSettings {
public:
  // Throws NilObjectException for an empty item. Does not read the file.
  explicit QuendorSettings(const platform::FolderItem &file);
  // Settings bound to no file: Load finds nothing and Save writes nothing.
  static std::shared_ptr<QuendorSettings> Unbound();

  bool Get(std::string_view section, std::string_view key, bool defaultValue);
  platform::Color Get(std::string_view section, std::string_view key, platform::Color defaultValue);
  int64_t Get(std::string_view section, std::string_view key, int64_t defaultValue);
  int64_t Get(std::string_view section, std::string_view key, int defaultValue) {
    return Get(section, key, static_cast<int64_t>(defaultValue));
  }
  float Get(std::string_view section, std::string_view key, float defaultValue);
  float Get(std::string_view section, std::string_view key, double defaultValue) {
    return Get(section, key, static_cast<float>(defaultValue));
  }
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue);
  std::string Get(std::string_view section, std::string_view key, const char *defaultValue) {
    return Get(section, key, std::string_view(defaultValue));
  }

  void Load();

  void Put(std::string_view section, std::string_view key, bool value);
  void Put(std::string_view section, std::string_view key, platform::Color value);
  void Put(std::string_view section, std::string_view key, int64_t value);
  void Put(std::string_view section, std::string_view key, int value) {
    Put(section, key, static_cast<int64_t>(value));
  }
  void Put(std::string_view section, std::string_view key, float value);
  void Put(std::string_view section, std::string_view key, double value) {
    Put(section, key, static_cast<float>(value));
  }
  void Put(std::string_view section, std::string_view key, std::string_view value);
  void Put(std::string_view section, std::string_view key, const char *value) {
    Put(section, key, std::string_view(value));
  }

  void Remove(std::string_view section, std::string_view key);
  void Remove_Section(std::string_view section);
  // Rewrites the file from the entries. False when nothing could be written (the entries stay),
  // and always after a Load that found the file but could not read it.
  bool Save();
  // Why the last Load could not read the file that is there; empty when it could.
  const std::string &Unreadable() const { return Unreadable_; }
  static std::string Slash_Add_Trailing(std::string_view text);

  // What the object holds, for inspection: joined key -> value.
  const std::map<std::string, std::string> &Entries() const { return INI_Data; }
  const platform::FolderItem &File() const { return FileInfo; }

  // How one value is written into a line and read back from one. A value holding a line end
  // would split into new lines on the next load, so such a value (and one that happens to begin
  // with the marker, blanks before it or not) is written behind the marker "\~" with "\\", "\n"
  // and "\r" escapes, and "\." after blanks at its end; every other value is written as it is,
  // so hand-written files read exactly as before.
  static std::string EncodeValue(std::string_view value);
  static std::string DecodeValue(std::string_view stored);

private:
  QuendorSettings() = default;
  void Clear();
  static std::string Real_Key(std::string_view section, std::string_view key);

  platform::FolderItem FileInfo;
  std::map<std::string, std::string> INI_Data;
  std::string Unreadable_;
};

// The one current INI file of the studio (the keyword help "Help.ini").
extern std::shared_ptr<QuendorSettings> INI_File;

// A new settings object over path becomes INI_File and is loaded. An empty path leaves one bound
// to no file.
void OpenINI(std::string_view path);
// The entry's value from INI_File, or "". Throws NilObjectException before the first OpenINI.
std::string ReadINI(std::string_view section, std::string_view key);
// Sets the entry in INI_File and saves the whole file; false when the file could not be written.
// Throws NilObjectException before the first OpenINI.
bool WriteINI(std::string_view section, std::string_view key, std::string_view value);
