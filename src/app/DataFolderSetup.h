#pragma once
// Brings the program's seed of the data folder into the user's copy without ever losing a file
// of the user's. The copy keeps "framework.manifest": the path and SHA-256 of every seed file it
// received, so that an upgrade can tell a file nobody touched (updated) from one the user changed
// or made (kept) and from one the user deleted (stays deleted). Nothing is ever deleted, and
// every file is written beside its place and renamed into it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/io/FolderItem.h"

// The data folder cannot be made or written: the user's situation (a read-only home, a file in
// the way, a full disk), told in words meant for the user, not a fault of the program.
class DataFolderException : public platform::IOException {
public:
  using platform::IOException::IOException;
  std::string TypeName() const override { return "DataFolderException"; }
};

class DataFolderSetup {
public:
  static constexpr std::string_view kStampName = "framework.version";
  static constexpr std::string_view kManifestName = "framework.manifest";

  // Writes one seed file to its place in the copy (atomically); replaceable to test failures.
  std::function<void(const platform::FolderItem &from, const platform::FolderItem &to)> CopyFile;
  // Writes one seed file into a fresh copy before it is put in its place: a plain write, since
  // the whole new copy is flushed to disk once before the rename; replaceable like CopyFile.
  std::function<void(const platform::FolderItem &from, const platform::FolderItem &to)> CopyNewFile;
  // Told of what the user should know but need not act on (an unreadable stamp).
  std::function<void(const std::string &line)> Log;

  DataFolderSetup();

  // Installs or merges seed into documents/<name> under a lock beside it, so that starts at the
  // same moment take turns. A copy that is a symbolic link is used as it is. Returns the copy.
  // Throws DataFolderException.
  platform::FolderItem Install(const platform::FolderItem &seed,
                               const platform::FolderItem &documents, std::string_view name);

  // The stamp's number; nothing when it is missing, empty or not a number (a UTF-8 byte-order
  // mark and surrounding blanks are allowed).
  static std::optional<int64_t> ReadStamp(const platform::FolderItem &folder);
  // Relative path -> SHA-256 of what was installed; empty when there is no manifest.
  static std::map<std::string, std::string> ReadManifest(const platform::FolderItem &copy);

private:
  void Merge(const platform::FolderItem &seed, const platform::FolderItem &copy, bool upgrade,
             const platform::FolderItem &shownAs);
  void MergeFolder(const platform::FolderItem &seedFolder, const platform::FolderItem &copyFolder,
                   const std::string &prefix, bool upgrade,
                   const std::map<std::string, std::string> &installed,
                   std::map<std::string, std::string> &manifest);

  // The SHA-256 of a seed file: from the seed's own manifest when it lists the file.
  std::string SeedHash(const platform::FolderItem &from, const std::string &rel) const;

  platform::FolderItem root_;                       // the copy being merged, named in messages
  std::map<std::string, std::string> seedManifest_; // the seed's framework.manifest
  bool freshCopy_ = false; // merging into a new copy that is renamed into place afterwards
};
