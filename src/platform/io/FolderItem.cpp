/*
 * Turns path text into file system work. An item holds just a path, so queries such as Exists and
 * Length look at the disk anew with each call, and answer false or 0 for a missing item, whereas
 * operations that change the disk throw. Copying, moving and removing treat a link as itself,
 * while IsFolder and Length follow it. Recursive work runs through CopyEntry and RemoveContentsAt.
 * FolderReader instead keeps a folder open, looks names up relative to it and reports failures as
 * empty results.
 */
#include "platform/io/FolderItem.h"

#include "platform/core/ShellQuote.h"

#include "platform/core/Encoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}

void RequirePath(const std::string &path) {
  if (path.empty())
    throw NilObjectException("The file item is empty");
}

Date ModifiedOf(const struct stat &st) {
  return Date::FromSecondsFrom1970(static_cast<double>(st.st_mtim.tv_sec) +
                                   st.st_mtim.tv_nsec / 1e9);
}

// Owns a descriptor so that it is closed on each way out, including a throw from Fail; setting fd
// to -1 gives up the ownership.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0)
      ::close(fd);
  }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
};

// Removes everything inside the open folder dirFd without ever following a link.
void RemoveContentsAt(int dirFd, const std::string &shownPath) {
  // closedir closes the descriptor it was given, so the listing gets a duplicate and dirFd stays
  // usable for the lookups below.
  const int dupFd = ::dup(dirFd);
  if (dupFd < 0)
    Fail("Cannot read folder", shownPath, errno);
  DIR *dir = ::fdopendir(dupFd);
  if (!dir) {
    const int err = errno;
    ::close(dupFd);
    Fail("Cannot read folder", shownPath, err);
  }
  // The names are collected first, so that removing entries does not disturb a listing in progress
  // and no listing stays open during the recursion.
  std::vector<std::string> names;
  while (dirent *e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const auto &name : names) {
    const std::string child = shownPath + "/" + name;
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      Fail("Cannot remove", child, errno);
    if (S_ISDIR(st.st_mode)) {
      // Opened relative to dirFd and without following links: if the name has become a link since
      // the look above, this fails instead of emptying the link's target.
      Fd sub(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub.fd < 0)
        Fail("Cannot remove", child, errno);
      RemoveContentsAt(sub.fd, child);
      if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0)
        Fail("Cannot remove", child, errno);
    } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
      Fail("Cannot remove", child, errno);
    }
  }
}

void CopyFileBytes(const std::string &from, const std::string &to, mode_t mode) {
  Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.fd < 0)
    Fail("Cannot read", from, errno);
  // An existing link at the destination is replaced, never written through.
  struct stat dst;
  if (::lstat(to.c_str(), &dst) == 0 && S_ISLNK(dst.st_mode) && ::unlink(to.c_str()) != 0)
    Fail("Cannot replace", to, errno);
  // Truncating the destination must never truncate the source (same file, or a hard link).
  struct stat src;
  if (::fstat(in.fd, &src) == 0 && ::lstat(to.c_str(), &dst) == 0 && src.st_dev == dst.st_dev &&
      src.st_ino == dst.st_ino)
    Fail("Cannot copy a file onto itself:", to, EINVAL);
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
  if (out.fd < 0)
    Fail("Cannot write", to, errno);
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Fail("Cannot read", from, errno);
    }
    if (n == 0)
      break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR)
          continue;
        Fail("Cannot write", to, errno);
      }
      done += w;
    }
  }
  // Set again because the mode given to open is reduced by the umask and ignored for an existing
  // file: 0666 under umask 022 would give 0644.
  if (::fchmod(out.fd, mode & 07777) != 0)
    Fail("Cannot write", to, errno);
  const int fd = out.fd;
  // Given up first, so that Fd does not close it again. Closing by hand lets an error that appears
  // only at close be reported.
  out.fd = -1;
  if (::close(fd) != 0)
    Fail("Cannot write", to, errno);
}

// Copies one entry by its kind, without following links, and calls itself for a folder's children.
// A destination folder that exists is merged into: entries the source does not have stay there.
void CopyEntry(const std::string &from, const std::string &to) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0)
    Fail("Cannot copy", from, errno);
  if (S_ISLNK(st.st_mode)) {
    // Some file systems report a link's size as 0, so 4096 is used then. readlink adds no
    // terminator, and the string is cut to the count it returns.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
    if (n < 0)
      Fail("Cannot copy", from, errno);
    target.resize(static_cast<size_t>(n));
    struct stat dst;
    if (::lstat(to.c_str(), &dst) == 0) {
      if (S_ISDIR(dst.st_mode))
        Fail("Cannot copy over folder", to, EISDIR);
      if (::unlink(to.c_str()) != 0)
        Fail("Cannot replace", to, errno);
    }
    if (::symlink(target.c_str(), to.c_str()) != 0)
      Fail("Cannot copy", to, errno);
  } else if (S_ISDIR(st.st_mode)) {
    struct stat dst;
    const bool exists = ::lstat(to.c_str(), &dst) == 0;
    if (exists && !S_ISDIR(dst.st_mode))
      Fail("Cannot copy a folder over", to, ENOTDIR);
    // Made with 0700 so that the children can be written even when the source folder is read-only;
    // a mode such as 0555 is set only after they are in place.
    if (!exists && ::mkdir(to.c_str(), 0700) != 0)
      Fail("Cannot create folder", to, errno);
    for (const auto &child : FolderItem(from).Children())
      CopyEntry(child.NativePath(), to + "/" + child.Name());
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0)
      Fail("Cannot copy", to, errno);
  } else if (S_ISREG(st.st_mode)) {
    CopyFileBytes(from, to, st.st_mode);
  } else {
    Fail("Cannot copy special file", from, ENOTSUP);
  }
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

// Trailing slashes go, so that Name and Parent can split at the last one: "/a/b//" becomes "/a/b",
// while "/" stays.
FolderItem::FolderItem(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/')
    path_.pop_back();
}

// The query is cut off before decoding, so an escaped %3F in a name is not taken for its start.
// Text without the file scheme gives an empty item.
FolderItem FolderItem::FromURLPath(std::string_view url) {
  constexpr std::string_view scheme = "file://";
  if (!StartsWithCI(url, scheme))
    return {};
  url.remove_prefix(scheme.size());
  // Only the 9 letters of "localhost" are dropped, so the slash after them stays as the start of
  // the path. Another host name leaves no leading slash, and the item is empty.
  if (StartsWithCI(url, "localhost/"))
    url.remove_prefix(9);
  if (url.empty() || url[0] != '/')
    return {};
  // A query or fragment names no part of the path.
  return FolderItem(DecodeURLComponent(url.substr(0, url.find_first_of("?#"))));
}

FolderItem FolderItem::Child(std::string_view name) const {
  RequirePath(path_);
  if (name.empty())
    throw InvalidArgumentException("A child needs a name");
  if (path_ == "/")
    return FolderItem("/" + std::string(name));
  return FolderItem(path_ + "/" + std::string(name));
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", "a" gives ".", and "/" is its own
// parent.
FolderItem FolderItem::Parent() const {
  RequirePath(path_);
  const size_t slash = path_.rfind('/');
  if (slash == std::string::npos)
    return FolderItem(".");
  if (slash == 0)
    return FolderItem("/");
  return FolderItem(path_.substr(0, slash));
}

std::string FolderItem::Name() const {
  if (path_ == "/")
    return "/";
  const size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string FolderItem::URLPath() const {
  RequirePath(path_);
  std::string abs = path_;
  if (abs[0] != '/') {
    std::error_code ec;
    abs = std::filesystem::absolute(abs, ec).lexically_normal().string();
  }
  std::string out = "file://";
  // Taken as unsigned, so that bytes above 0x7F print as two digits: a space becomes %20 and a
  // UTF-8 é becomes %C3%A9.
  for (unsigned char c : abs) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string FolderItem::Extension() const {
  const std::string name = Name();
  const size_t dot = name.rfind('.');
  // A leading dot marks a hidden name, not an extension: ".profile" has none, while "a.tar.gz" has
  // "gz".
  if (dot == std::string::npos || dot == 0)
    return {};
  return name.substr(dot + 1);
}

std::string FolderItem::NameWithoutExtension() const {
  const std::string name = Name();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return name;
  return name.substr(0, dot);
}

// lstat looks at the link itself, so a link to nothing exists too, though IsFolder is false for
// it.
bool FolderItem::Exists() const {
  struct stat st;
  return !path_.empty() && ::lstat(path_.c_str(), &st) == 0;
}

bool FolderItem::IsFolder() const {
  struct stat st;
  return !path_.empty() && ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::IsAlias() const {
  struct stat st;
  return !path_.empty() && ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// access follows links and judges by the real user id, not the effective one.
bool FolderItem::IsReadable() const {
  return !path_.empty() && ::access(path_.c_str(), R_OK) == 0;
}

bool FolderItem::IsWriteable() const {
  return !path_.empty() && ::access(path_.c_str(), W_OK) == 0;
}

int64_t FolderItem::Length() const {
  struct stat st;
  if (path_.empty() || ::stat(path_.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    return 0;
  return static_cast<int64_t>(st.st_size);
}

Date FolderItem::ModificationDate() const {
  RequirePath(path_);
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0)
    Fail("Cannot read the date of", path_, errno);
  return ModifiedOf(st);
}

std::string FolderItem::LinkTarget() const {
  if (!IsAlias())
    return {};
  std::error_code ec;
  return std::filesystem::read_symlink(path_, ec).string();
}

void FolderItem::CreateFolder() const {
  RequirePath(path_);
  if (::mkdir(path_.c_str(), 0777) == 0)
    return;
  // Saved because IsFolder may change errno. A folder already there, perhaps just made by another
  // process, counts as success; a file does not.
  const int err = errno;
  if (err == EEXIST && IsFolder())
    return;
  Fail("Cannot create folder", path_, err);
}

void FolderItem::CreateFolderRecursive() const {
  RequirePath(path_);
  if (IsFolder())
    return;
  const FolderItem parent = Parent();
  // "/" and "." are their own parents, which ends the recursion. With only "/a" there, "/a/b/c"
  // makes "/a/b" first, then itself.
  if (parent.path_ != path_ && !parent.IsFolder())
    parent.CreateFolderRecursive();
  CreateFolder();
}

void FolderItem::Remove() const {
  RequirePath(path_);
  struct stat st;
  if (::lstat(path_.c_str(), &st) != 0)
    Fail("Cannot remove", path_, errno);
  // rmdir refuses a folder that is not empty. A link to a folder goes through unlink, which leaves
  // the folder alone.
  const int rc = S_ISDIR(st.st_mode) ? ::rmdir(path_.c_str()) : ::unlink(path_.c_str());
  if (rc != 0)
    Fail("Cannot remove", path_, errno);
}

void FolderItem::RemoveRecursive() const {
  RequirePath(path_);
  struct stat st;
  if (::lstat(path_.c_str(), &st) != 0)
    Fail("Cannot remove", path_, errno);
  if (!S_ISDIR(st.st_mode)) {
    if (::unlink(path_.c_str()) != 0)
      Fail("Cannot remove", path_, errno);
    return;
  }
  {
    Fd dir(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0)
      Fail("Cannot remove", path_, errno);
    RemoveContentsAt(dir.fd, path_);
  }
  if (::rmdir(path_.c_str()) != 0)
    Fail("Cannot remove", path_, errno);
}

void FolderItem::CopyTo(const FolderItem &dest) const {
  RequirePath(path_);
  RequirePath(dest.path_);
  if (!Exists())
    Fail("Cannot copy", path_, ENOENT);
  const FolderItem target = dest.IsFolder() ? dest.Child(Name()) : dest;
  // Copying "/a" to "/a/b" would find the copy among its own children, level after level. A link
  // is exempt, since it is copied as a link.
  if (!IsAlias() && IsFolder() && target.IsInside(*this))
    Fail("Cannot copy a folder into itself:", target.path_, EINVAL);
  CopyEntry(path_, target.path_);
}

void FolderItem::MoveTo(const FolderItem &dest) const {
  RequirePath(path_);
  RequirePath(dest.path_);
  const FolderItem target = dest.IsFolder() ? dest.Child(Name()) : dest;
  if (::rename(path_.c_str(), target.path_.c_str()) == 0)
    return;
  const int err = errno;
  // Only a move across file systems is done by copying. CopyTo throws on failure, so the source is
  // removed only after a complete copy.
  if (err != EXDEV)
    Fail("Cannot move", path_, err);
  CopyTo(target);
  RemoveRecursive();
}

void FolderItem::Rename(std::string_view newName) {
  RequirePath(path_);
  if (newName.empty() || newName.find('/') != std::string_view::npos || newName == "." ||
      newName == "..")
    throw InvalidArgumentException("Not a file name: \"" + std::string(newName) + "\"");
  const FolderItem target = Parent().Child(newName);
  if (target.path_ == path_)
    return;
  // Renaming onto another file would silently destroy it.
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.path_.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    // The file system or kernel does not know RENAME_NOREPLACE, so a look for the target and a
    // plain rename take its place.
    if (err == EINVAL || err == ENOSYS) {
      if (target.Exists())
        Fail("Cannot rename onto existing", target.path_, EEXIST);
      if (::rename(path_.c_str(), target.path_.c_str()) == 0) {
        path_ = target.path_;
        return;
      }
      err = errno;
    }
    Fail("Cannot rename", path_, err);
  }
  path_ = target.path_;
}

std::vector<FolderItem> FolderItem::Children() const {
  RequirePath(path_);
  DIR *dir = ::opendir(path_.c_str());
  if (!dir)
    Fail("Cannot read folder", path_, errno);
  std::vector<std::string> names;
  while (dirent *e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  // readdir gives no set order; sorting by bytes makes it steady, with "B" before "a".
  std::sort(names.begin(), names.end());
  std::vector<FolderItem> out;
  out.reserve(names.size());
  for (const auto &n : names)
    out.push_back(Child(n));
  return out;
}

size_t FolderItem::Count() const {
  return Children().size();
}

FolderItem FolderItem::Canonical() const {
  RequirePath(path_);
  std::error_code ec;
  // Resolves links in the part of the path that exists and tidies the rest as text, so it also
  // serves items not yet created.
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path_, ec), ec);
  if (ec)
    return FolderItem(std::filesystem::absolute(path_).lexically_normal().string());
  return FolderItem(p.string());
}

bool FolderItem::IsInside(const FolderItem &folder) const {
  if (path_.empty() || folder.path_.empty())
    return false;
  const std::string me = Canonical().path_;
  const std::string base = folder.Canonical().path_;
  if (me == base)
    return true;
  // The next character must be a slash: "/a/bc" begins with "/a/b" but is not inside it. The root
  // already ends in one, so it is let through.
  return me.size() > base.size() && me.compare(0, base.size(), base) == 0 &&
         (base == "/" || me[base.size()] == '/');
}

std::string FolderItem::ShellPath() const {
  return ShellQuote(path_);
}

// ---- FolderReader

namespace {

FolderItem::EntryInfo InfoFrom(const struct stat &st) {
  FolderItem::EntryInfo status;
  status.Exists = true;
  status.IsFolder = S_ISDIR(st.st_mode);
  status.Length = status.IsFolder ? 0 : static_cast<int64_t>(st.st_size);
  status.Modified = ModifiedOf(st);
  return status;
}

} // namespace

// A failed opening leaves fd_ at -1 without throwing, and Entries, InfoOf and Read then return
// empty results.
FolderItem::FolderReader::FolderReader(const FolderItem &folder) {
  if (!folder.path_.empty())
    fd_ = ::open(folder.path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opened relative to the parent's descriptor, so a rename of the parent's path in the meantime
// does not matter. Afterwards the two readers are independent.
FolderItem::FolderReader::FolderReader(const FolderReader &parent, std::string_view name) {
  if (parent.fd_ >= 0 && !name.empty())
    fd_ = ::openat(parent.fd_, std::string(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderItem::FolderReader::~FolderReader() {
  if (fd_ >= 0)
    ::close(fd_);
}

FolderItem::FolderReader::FolderReader(FolderReader &&other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FolderItem::FolderReader &FolderItem::FolderReader::operator=(FolderReader &&other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::vector<FolderItem::FolderReader::Entry> FolderItem::FolderReader::Entries() const {
  std::vector<Entry> entries;
  // getdents64 moves the descriptor's offset, so a second call would find nothing without going
  // back to the start.
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
    return entries;
  // The kinds come with the names; only links (and file systems that give no kind) need a stat.
  // A folder readable but not searchable lets nothing inside be looked at, so IsFolder() is
  // false for every entry: the kinds it lists must not say otherwise.
  struct stat self;
  // Looking up "." needs the search permission, which fstat on the descriptor would not test.
  const bool searchable = ::fstatat(fd_, ".", &self, 0) == 0;
  alignas(8) char buffer[32768];
  while (true) {
    const ssize_t n = ::getdents64(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    for (ssize_t at = 0; at < n;) {
      const auto *e = reinterpret_cast<const struct dirent64 *>(buffer + at);
      at += e->d_reclen;
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
        continue;
      Entry entry{e->d_name, false};
      if (searchable) {
        if (e->d_type == DT_DIR) {
          entry.IsFolder = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
          struct stat st;
          entry.IsFolder = ::fstatat(fd_, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
      }
      entries.push_back(std::move(entry));
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return a.Name < b.Name; });
  return entries;
}

FolderItem::EntryInfo FolderItem::FolderReader::InfoOf(std::string_view name) const {
  if (fd_ < 0 || name.empty())
    return {};
  const std::string n(name);
  struct stat st;
  if (::fstatat(fd_, n.c_str(), &st, 0) == 0)
    return InfoFrom(st);
  EntryInfo status;
  // Reached when the name or its link's target cannot be looked at. A link to nothing still
  // exists, with the other fields left at their defaults.
  status.Exists = ::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  return status;
}

FolderItem::Contents FolderItem::FolderReader::Read(std::string_view name) const {
  Contents contents;
  if (fd_ < 0 || name.empty())
    return contents;
  const std::string n(name);
  // Opened straight away: a file that exists, the usual case, costs no look beforehand. Only a
  // failed opening asks what the name is.
  Fd file(::openat(fd_, n.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.fd < 0) {
    // Nothing under the name, or a link to nothing: one look without following tells which.
    struct stat st;
    // errno still comes from openat here: Fd's constructor makes no system call, and the look
    // below may overwrite it.
    if (errno == ENOENT) {
      contents.Exists = ::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      return contents;
    }
    const EntryInfo status = InfoOf(n);
    contents.Exists = status.Exists;
    contents.IsFolder = status.IsFolder;
    return contents;
  }
  contents.Exists = true;
  // A file's read that gives less than it was asked for has reached the file's end: the small
  // files this serves take one read, not a second one that only finds the end.
  char buffer[16384];
  while (true) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    // Opening a folder for reading succeeds and reading it gives EISDIR, which is how a folder is
    // recognised without a look beforehand.
    if (got < 0 && errno == EISDIR)
      contents.IsFolder = true;
    if (got <= 0)
      break;
    contents.Bytes.append(buffer, static_cast<size_t>(got));
    // 20000 bytes take two reads, 16384 and 3616; exactly 16384 take a second one that returns 0.
    if (static_cast<size_t>(got) < sizeof buffer)
      break;
  }
  return contents;
}

} // namespace platform
