/*
 * Finds the desktop's well-known folders from environment variables, with fallbacks, and moves
 * items into the trash. The XDG base folders come from their variables or lie below Home(), while
 * Documents and Desktop are looked up in user-dirs.dirs inside ApplicationData(), so they depend
 * on XDG_CONFIG_HOME as well as HOME. The lookups build paths and leave it to the caller to create
 * what is missing; MoveToTrash makes the trash folders itself.
 */
#include "platform/io/SpecialFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/Date.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/TextStream.h"

namespace platform {

namespace {

// An unset variable and an empty one look the same to the callers, so both lead to the fallback.
std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG variables hold absolute paths; anything else is to be ignored.
FolderItem XdgOr(const char *var, const char *fallbackBelowHome) {
  const std::string v = Env(var);
  if (!v.empty() && v[0] == '/')
    return FolderItem(v);
  return SpecialFolder::Home().Child(fallbackBelowHome);
}

// Reads one entry of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserDir(const char *key) {
  const FolderItem file = SpecialFolder::ApplicationData().Child("user-dirs.dirs");
  std::ifstream in(file.NativePath());
  std::string line;
  const std::string home = SpecialFolder::Home().NativePath();
  // The first usable entry wins. When the file cannot be opened, getline fails at once and the
  // result is empty, which makes UserDirOr take its fallback.
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#')
      continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos || Trim(t.substr(0, eq)) != key)
      continue;
    std::string value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With home /home/u, "$HOME/Dokumente" becomes /home/u/Dokumente: the five characters of $HOME
    // are cut and the rest, slash included, is appended. A value that is neither of this form nor
    // absolute is skipped and the search goes on.
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;
    return value;
  }
  return {};
}

FolderItem UserDirOr(const char *key, const char *fallback) {
  const std::string v = UserDir(key);
  if (!v.empty())
    return FolderItem(v);
  return SpecialFolder::Home().Child(fallback);
}

std::string UrlEncodePath(const std::string &path) {
  std::string url = FolderItem(path).URLPath();
  return url.substr(7); // without "file://"
}

} // namespace

FolderItem SpecialFolder::Home() {
  std::string h = Env("HOME");
  if (h.empty()) {
    // getpwuid gives null when the user id has no password entry, as can happen in a container;
    // the root folder is the last resort.
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
      h = pw->pw_dir;
    else
      h = "/";
  }
  return FolderItem(h);
}

FolderItem SpecialFolder::Documents() {
  return UserDirOr("XDG_DOCUMENTS_DIR", "Documents");
}
FolderItem SpecialFolder::Desktop() {
  return UserDirOr("XDG_DESKTOP_DIR", "Desktop");
}

FolderItem SpecialFolder::Temporary() {
  const std::string t = Env("TMPDIR");
  return FolderItem(t.empty() ? "/tmp" : t);
}

FolderItem SpecialFolder::ApplicationData() {
  return XdgOr("XDG_CONFIG_HOME", ".config");
}
FolderItem SpecialFolder::UserData() {
  return XdgOr("XDG_DATA_HOME", ".local/share");
}
FolderItem SpecialFolder::UserState() {
  return XdgOr("XDG_STATE_HOME", ".local/state");
}
FolderItem SpecialFolder::Cache() {
  return XdgOr("XDG_CACHE_HOME", ".cache");
}
FolderItem SpecialFolder::Trash() {
  return UserData().Child("Trash").Child("files");
}

FolderItem SpecialFolder::ExecutableFile() {
  char buf[4096];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    throw IOException("Cannot find the program's own file", errno);
  return FolderItem(std::string(buf, static_cast<size_t>(n)));
}

FolderItem SpecialFolder::ExecutableFolder() {
  return ExecutableFile().Parent();
}

// Only the folder beside the executable is tested for existence; the variable's value and the
// installed path are returned as they are. For /opt/x/bin/app the last one is
// /opt/x/share/zentavo-studio/resources.
FolderItem SpecialFolder::Resources() {
  const FolderItem exeFolder = ExecutableFolder();
  const FolderItem beside = exeFolder.Child("resources");
  if (beside.IsFolder())
    return beside;
  const std::string env = Env("ZENTAVO_RESOURCES");
  if (!env.empty())
    return FolderItem(env);
  const FolderItem installed =
      exeFolder.Parent().Child("share").Child("zentavo-studio").Child("resources");
  return installed;
}

// The info file comes first, because creating it is what claims a name; the item is moved only
// once that file is completely written and closed. When the write or the move fails, the info file
// is removed again before the exception leaves.
FolderItem SpecialFolder::MoveToTrash(const FolderItem &item) {
  if (!item.Exists())
    throw IOException(
        "Cannot move to the trash \"" + item.NativePath() + "\": " + std::strerror(ENOENT), ENOENT);
  const FolderItem files = Trash();
  const FolderItem info = files.Parent().Child("info");
  files.CreateFolderRecursive();
  info.CreateFolderRecursive();
  const std::string absolute = item.Canonical().Parent().Child(item.Name()).NativePath();
  const std::string base = item.Name();
  for (int n = 1;; ++n) {
    // For "a.txt" the names tried are "a.txt", "a.txt.2", "a.txt.3" and so on.
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const FolderItem infoFile = info.Child(name + ".trashinfo");
    // O_EXCL-style claim of the name through the info file, as the trash layout expects.
    FILE *f = std::fopen(infoFile.NativePath().c_str(), "wx");
    if (!f) {
      // A name already taken leads to the next number. Other errors, such as a folder without
      // write permission, would come back for every number, so they must end the loop.
      if (errno == EEXIST)
        continue;
      throw IOException("Cannot write \"" + infoFile.NativePath() + "\": " + std::strerror(errno),
                        errno);
    }
    std::string date = Date().SQLDateTime();
    // Index 10 follows the ten characters of YYYY-MM-DD; the trash layout has a T between date and
    // time.
    date[10] = 'T';
    const std::string text =
        "[Trash Info]\nPath=" + UrlEncodePath(absolute) + "\nDeletionDate=" + date + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that it runs even after a short write. It can also be the first to
    // report a full disk, since the text may sit in the buffer until then.
    if (std::fclose(f) != 0 || !ok) {
      infoFile.Remove();
      throw IOException("Cannot write \"" + infoFile.NativePath() + "\"", EIO);
    }
    const FolderItem target = files.Child(name);
    if (target.Exists())
      continue;
    try {
      item.MoveTo(target);
    } catch (...) {
      infoFile.Remove();
      throw;
    }
    return target;
  }
}

} // namespace platform
