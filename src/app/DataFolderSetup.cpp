#include "app/DataFolderSetup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/FileLock.h"
#include "platform/io/SHA256.h"
#include "platform/io/TextStream.h"

using platform::FolderItem;
using platform::IOException;

namespace {

constexpr std::string_view kStagingPrefix = ".staging-";

// The system's words for a failure, without our own "Cannot write "..."" around them.
std::string Reason(const IOException &e) {
  return e.ErrorNumber() != 0 ? std::string(std::strerror(e.ErrorNumber())) : e.Message();
}

DataFolderException Problem(const FolderItem &copy, const std::string &what, const IOException &e) {
  return DataFolderException("The data folder \"" + copy.NativePath() +
                                 "\" could not be prepared: " + what + " (" + Reason(e) + ").",
                             e.ErrorNumber());
}

// The new copy is flushed to disk as a whole before it is renamed into place, so a crash leaves
// a staging folder that the next start removes, never a copy with empty files. Writing back every
// file is started as it is written, and only waited for at the end: far cheaper than one fsync
// after each file.
void WriteStarted(const FolderItem &to, const std::string &bytes) {
  const int fd = ::open(to.NativePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    throw IOException("Cannot write \"" + to.NativePath() + "\"", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw IOException("Cannot write \"" + to.NativePath() + "\"", err);
    }
    done += static_cast<size_t>(n);
  }
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (::close(fd) != 0)
    throw IOException("Cannot write \"" + to.NativePath() + "\"", errno);
}

void FlushToDisk(const FolderItem &folder) {
  std::vector<FolderItem> pending = {folder};
  while (!pending.empty()) {
    FolderItem item = pending.back();
    pending.pop_back();
    if (item.IsFolder() && !item.IsAlias())
      for (const FolderItem &child : item.Children())
        pending.push_back(child);
    const int fd = ::open(item.NativePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      continue;
    const int rc = item.IsFolder() ? ::fsync(fd) : ::fdatasync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
      throw IOException("Cannot write \"" + item.NativePath() + "\"", err);
  }
}

bool IsPlainFile(const FolderItem &item) {
  return item.Exists() && !item.IsAlias() && !item.IsFolder();
}

} // namespace

DataFolderSetup::DataFolderSetup() {
  CopyFile = [](const FolderItem &from, const FolderItem &to) {
    platform::WriteFileAtomically(to, platform::ReadFileBytes(from));
  };
  CopyNewFile = [](const FolderItem &from, const FolderItem &to) {
    WriteStarted(to, platform::ReadFileBytes(from));
  };
  Log = [](const std::string &line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  };
}

std::optional<int64_t> DataFolderSetup::ReadStamp(const FolderItem &folder) {
  FolderItem stamp = folder.Child(kStampName);
  if (!IsPlainFile(stamp))
    return std::nullopt;
  std::string text;
  try {
    text = platform::ReadFileBytes(stamp);
  } catch (const IOException &) {
    return std::nullopt;
  }
  if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
  text = platform::Trim(text);
  if (text.empty() || text.size() > 15)
    return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::map<std::string, std::string> DataFolderSetup::ReadManifest(const FolderItem &copy) {
  std::map<std::string, std::string> entries;
  FolderItem file = copy.Child(kManifestName);
  if (!IsPlainFile(file))
    return entries;
  std::string text;
  try {
    text = platform::ReadFileBytes(file);
  } catch (const IOException &) {
    return entries;
  }
  for (const std::string &line : platform::Split(text, "\n")) {
    // "<64 hex digits>  <relative path>", as the seed's own manifest and sha256sum write it;
    // copies made before wrote a single blank.
    if (line.size() < 66 || line[64] != ' ')
      continue;
    size_t path = line[65] == ' ' ? 66 : 65;
    if (path >= line.size())
      continue;
    entries[line.substr(path)] = line.substr(0, 64);
  }
  return entries;
}

void DataFolderSetup::MergeFolder(const FolderItem &seedFolder, const FolderItem &copyFolder,
                                  const std::string &prefix, bool upgrade,
                                  const std::map<std::string, std::string> &installed,
                                  std::map<std::string, std::string> &manifest) {
  std::vector<FolderItem> children;
  try {
    children = seedFolder.Children();
  } catch (const IOException &e) {
    throw Problem(root_, "the program's copy \"" + seedFolder.NativePath() + "\" could not be read",
                  e);
  }
  for (const FolderItem &from : children) {
    const std::string name = from.Name();
    const std::string rel = prefix + name;
    if (name.find('\n') != std::string::npos || from.IsAlias())
      continue;
    if (prefix.empty() && (name == kStampName || name == kManifestName))
      continue;
    FolderItem to = copyFolder.Child(name);
    if (from.IsFolder()) {
      if (!to.Exists()) {
        try {
          to.CreateFolder();
        } catch (const IOException &e) {
          throw Problem(root_, "the folder \"" + to.NativePath() + "\" could not be created", e);
        }
      }
      // Something of the user's in the folder's place stays, and so does all below it.
      if (to.IsFolder())
        MergeFolder(from, to, rel + "/", upgrade, installed, manifest);
      continue;
    }
    auto listed = installed.find(rel);
    try {
      if (!to.Exists() && !to.IsAlias()) {
        if (listed != installed.end())
          continue; // installed once and deleted by the user since
        (freshCopy_ ? CopyNewFile : CopyFile)(from, to);
        manifest[rel] = SeedHash(from, rel);
        continue;
      }
      if (!upgrade || !IsPlainFile(to))
        continue;
      const std::string seedHash = SeedHash(from, rel);
      const std::string copyHash = platform::SHA256::OfFile(to);
      if (copyHash == seedHash) {
        manifest[rel] = seedHash;
      } else if (listed != installed.end() && listed->second == copyHash) {
        // Exactly what an earlier install put there: nobody changed it.
        CopyFile(from, to);
        manifest[rel] = seedHash;
      }
    } catch (const DataFolderException &) {
      throw;
    } catch (const IOException &e) {
      throw Problem(root_, "\"" + to.NativePath() + "\" could not be written", e);
    }
  }
}

std::string DataFolderSetup::SeedHash(const FolderItem &from, const std::string &rel) const {
  auto listed = seedManifest_.find(rel);
  return listed != seedManifest_.end() ? listed->second : platform::SHA256::OfFile(from);
}

void DataFolderSetup::Merge(const FolderItem &seed, const FolderItem &copy, bool upgrade,
                            const FolderItem &shownAs) {
  root_ = shownAs;
  // The seed lists its files' hashes itself (make-seed writes them and the seed check compares
  // them with the files), which spares hashing the whole seed at every upgrade.
  seedManifest_ = ReadManifest(seed);
  const std::map<std::string, std::string> installed = ReadManifest(copy);
  std::map<std::string, std::string> manifest = installed;
  MergeFolder(seed, copy, "", upgrade, installed, manifest);
  try {
    if (manifest != installed || !copy.Child(kManifestName).Exists()) {
      std::string text;
      for (const auto &[path, hash] : manifest)
        text += hash + "  " + path + "\n";
      platform::WriteFileAtomically(copy.Child(kManifestName), text);
    }
    // The stamp comes last: a merge cut short keeps the old one and runs again next time.
    FolderItem seedStamp = seed.Child(kStampName);
    if (upgrade && IsPlainFile(seedStamp))
      CopyFile(seedStamp, copy.Child(kStampName));
  } catch (const IOException &e) {
    throw Problem(shownAs, "its list of installed files could not be written", e);
  }
}

FolderItem DataFolderSetup::Install(const FolderItem &seed, const FolderItem &documents,
                                    std::string_view name) {
  if (documents.IsEmpty())
    throw DataFolderException("There is no documents folder to hold the studio's data folder.");
  FolderItem copy = documents.Child(name);
  if (copy.IsAlias())
    return copy; // the user's own arrangement
  if (copy.Exists() && !copy.IsFolder())
    throw DataFolderException("The data folder \"" + copy.NativePath() +
                              "\" cannot be made, because a file of that name is in the way.");
  if (seed.IsEmpty() || !seed.IsFolder())
    return copy;
  if (documents.Exists() && !documents.IsFolder())
    throw DataFolderException("The folder \"" + documents.NativePath() +
                              "\", which holds the studio's data folder, cannot be made, because a "
                              "file of that name is in the way.");
  try {
    documents.CreateFolderRecursive();
  } catch (const IOException &e) {
    throw DataFolderException(
        "The folder \"" + documents.NativePath() +
            "\", which holds the studio's data folder, could not be created (" + Reason(e) + ").",
        e.ErrorNumber());
  }
  std::optional<platform::FileLock> lock;
  FolderItem lockFile = documents.Child("." + std::string(name) + ".lock");
  try {
    lock.emplace(lockFile);
  } catch (const IOException &e) {
    // A documents folder that takes no new file may still hold a usable copy: use it as it is.
    if (copy.IsFolder()) {
      if (Log)
        Log("The data folder \"" + copy.NativePath() + "\" is used as it is: the lock file \"" +
            lockFile.NativePath() + "\" could not be made (" + Reason(e) + ").");
      return copy;
    }
    throw DataFolderException("The data folder \"" + copy.NativePath() +
                                  "\" could not be prepared, because nothing can be written in \"" +
                                  documents.NativePath() + "\" (" + Reason(e) + ").",
                              e.ErrorNumber());
  }

  // Under the lock, staging folders left about belong to runs that ended half-way.
  const std::string staging = "." + std::string(name) + std::string(kStagingPrefix);
  try {
    for (const FolderItem &child : documents.Children())
      if (child.Name().starts_with(staging) && child.IsFolder() && !child.IsAlias())
        child.RemoveRecursive();
  } catch (const IOException &) {
    // A leftover that cannot be removed is in nobody's way.
  }

  if (!copy.Exists()) {
    FolderItem stage;
    try {
      stage = platform::MakeUniqueFolder(documents, staging);
      ::chmod(stage.NativePath().c_str(), 0755);
    } catch (const IOException &e) {
      throw DataFolderException("The data folder \"" + copy.NativePath() +
                                    "\" could not be made in \"" + documents.NativePath() + "\" (" +
                                    Reason(e) + ").",
                                e.ErrorNumber());
    }
    try {
      freshCopy_ = true;
      Merge(seed, stage, true, copy);
      freshCopy_ = false;
      FlushToDisk(stage);
      FolderItem moving = stage;
      moving.Rename(name);
    } catch (const DataFolderException &) {
      freshCopy_ = false;
      stage.RemoveRecursive();
      throw;
    } catch (const IOException &e) {
      freshCopy_ = false;
      stage.RemoveRecursive();
      throw Problem(copy, "it could not be put in its place", e);
    }
    return copy;
  }

  std::optional<int64_t> copyStamp = ReadStamp(copy);
  std::optional<int64_t> seedStamp = ReadStamp(seed);
  if (!copyStamp && Log)
    Log("The version stamp \"" + copy.Child(kStampName).NativePath() +
        "\" could not be read; the data folder is merged with the program's copy and keeps "
        "every file of its own.");
  bool upgrade = !copyStamp || (seedStamp && *seedStamp > *copyStamp);
  // Even without an upgrade, files that a start cut short never copied are added.
  Merge(seed, copy, upgrade, copy);
  return copy;
}
