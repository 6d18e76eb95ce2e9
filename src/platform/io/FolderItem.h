#pragma once
// A path on the local disk. A value: copying it copies the path, not the file. Nothing here ever
// follows a symbolic link when removing or copying: a link is handled as the link itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Date.h"

namespace platform {

class FolderItem {
public:
  FolderItem() = default; // empty: IsEmpty() is true and every file operation throws
  explicit FolderItem(std::string path);
  // From a "file://" URL (percent-decoded); an empty item for anything else.
  static FolderItem FromURLPath(std::string_view url);

  bool IsEmpty() const { return path_.empty(); }
  // Appends a name (or a relative path with "/"). Throws InvalidArgumentException when empty.
  FolderItem Child(std::string_view name) const;
  FolderItem Parent() const; // the root's parent is the root
  std::string Name() const;  // last component ("/" for the root)
  std::string NativePath() const { return path_; }
  std::string URLPath() const; // "file:///..." with reserved bytes percent-encoded
  // Text after the last "." of the name, without the dot; empty when none (".bashrc" has none).
  std::string Extension() const;
  std::string NameWithoutExtension() const;

  bool Exists() const;   // the entry itself exists (a dangling link exists)
  bool IsFolder() const; // a folder, or a link to one
  bool IsAlias() const;  // a symbolic link
  bool IsReadable() const;
  bool IsWriteable() const;
  int64_t Length() const; // bytes of a file (of the link's target); 0 when missing or a folder
  Date ModificationDate() const;
  std::string LinkTarget() const; // the text of a symbolic link, empty when not a link

  // Failures throw IOException with the system's error text and errno as ErrorNumber.
  void CreateFolder() const;          // an existing folder is fine
  void CreateFolderRecursive() const; // with every missing parent
  void Remove() const;                // a file, a link (never its target) or an empty folder
  void RemoveRecursive() const;       // a folder tree; links inside are removed, not entered
  // Into an existing folder dest (as dest/Name()), else to the path dest. Folders copy
  // recursively; links are recreated as links. An existing file at the destination is replaced.
  void CopyTo(const FolderItem &dest) const;
  // Same destination rule as CopyTo; a move across file systems copies then removes.
  void MoveTo(const FolderItem &dest) const;
  // Renames within the parent folder; this item then names the new path.
  void Rename(std::string_view newName);

  std::vector<FolderItem> Children() const; // sorted by name; throws when not a folder
  size_t Count() const;

  // Absolute path with "." and ".." resolved and links followed, as far as the path exists.
  FolderItem Canonical() const;
  // True when this item lies at or below folder (after Canonical() of both).
  bool IsInside(const FolderItem &folder) const;
  // The path as one single-quoted word for a bash line (see platform::ShellQuote).
  std::string ShellPath() const;

  friend bool operator==(const FolderItem &a, const FolderItem &b) { return a.path_ == b.path_; }
  friend bool operator<(const FolderItem &a, const FolderItem &b) { return a.path_ < b.path_; }

  // ---- Many small files in one folder
  // What one look at an entry tells: whether the entry itself exists (a dangling link does),
  // whether it is a folder or a link to one, and otherwise its length and modification date as
  // Length() and ModificationDate() give them (none for a dangling link).
  struct EntryInfo {
    bool Exists = false;
    bool IsFolder = false;
    int64_t Length = 0;
    std::optional<Date> Modified;
  };
  // A file's bytes from one opening: Exists and IsFolder as in EntryInfo; Bytes is the whole file,
  // empty when it is a folder or cannot be read.
  struct Contents {
    bool Exists = false;
    bool IsFolder = false;
    std::string Bytes;
    bool IsFile() const { return Exists && !IsFolder; }
  };
  // A folder held open while its entries and the files in it are looked at, each through a short
  // system call relative to it: the calls above walk the whole path again for every question,
  // which a toolbox refill (a few files in each of dozens of folders) pays for many times over.
  // Nothing is kept: every call asks the disk.
  class FolderReader {
  public:
    explicit FolderReader(const FolderItem &folder);
    // The folder (or link to one) of that name inside parent.
    FolderReader(const FolderReader &parent, std::string_view name);
    ~FolderReader();
    FolderReader(FolderReader &&other) noexcept;
    FolderReader &operator=(FolderReader &&other) noexcept;
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;

    bool IsOpen() const { return fd_ >= 0; } // false when no folder or unreadable
    // The entries in one reading of the folder, sorted by name as Children(); IsFolder as
    // IsFolder() gives it for each. None when not open.
    struct Entry {
      std::string Name;
      bool IsFolder = false;
    };
    std::vector<Entry> Entries() const;
    // name may be a relative path ("a/b.txt").
    EntryInfo InfoOf(std::string_view name) const;
    Contents Read(std::string_view name) const;

  private:
    int fd_ = -1;
  };

private:
  std::string path_;
};

} // namespace platform
