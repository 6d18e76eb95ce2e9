/*
 * Builds the crash dump as UTF-8 text, converts between UTF-8 and Windows-1252, and stores bytes
 * under a name made from a moment in time. Conversion and storing are separate steps: WriteNew and
 * Rewrite take their bytes as given and convert nothing. WriteNew writes a temporary file in the
 * target folder, syncs it and then links it to the first free name, so the order of those steps
 * matters.
 */
#include "app/crash/CrashDump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/SpecialFolder.h"

namespace CrashDump {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
const char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// The error number is passed in rather than read from errno here, since cleanup calls such as
// close and unlink can overwrite errno before the message is built.
[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw platform::IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}

// Writes all of bytes and closes fd; on failure the file at path is removed before the exception
// leaves, so no partial temporary file stays behind.
void WriteAll(int fd, std::string_view bytes, const std::string &path) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so each pass resumes at done.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arriving before anything was written is no failure; the same bytes are tried
      // again.
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      ::unlink(path.c_str());
      Fail("Cannot write", path, err);
    }
    done += size_t(n);
  }
  // Syncing comes before WriteNew links the file, so the final name is not given to content that
  // failed to reach the disk; close can report a late write error too.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(path.c_str());
    Fail("Cannot write", path, err);
  }
}

// The number goes before the last dot: "dump_1.txt" with n = 2 gives "dump_1-2.txt", while a name
// without a dot gets it at the end.
std::string Numbered(const std::string &name, int n) {
  if (n <= 1)
    return name;
  size_t dot = name.rfind('.');
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  return stem + "-" + std::to_string(n) + ext;
}

} // namespace

std::string Timestamp(const platform::Date &d) {
  return std::to_string(d.Year()) + "-" + TwoDigits(d.Month()) + "-" + TwoDigits(d.Day()) + " " +
         TwoDigits(d.Hour()) + ":" + TwoDigits(d.Minute()) + ":" + TwoDigits(d.Second());
}

std::string FileName(const platform::Date &d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", d.Year(), d.Month(), d.Day(), d.Hour(),
                d.Minute(), d.Second());
  return "dump_" + std::string(buf) + ".txt";
}

std::string Text(const platform::Date &moment, const std::string &className,
                 const std::string &message, const VersionData &version,
                 const std::vector<std::string> &stackLines) {
  const std::string eol = "\n";
  std::string t;
  t += "Date: " + Timestamp(moment) + eol;
  t += "Error " + className + " occured." + eol;
  t += message + eol;
  t += eol;
  t += "System Information:" + eol;
  t += "Operating System Linux" + eol;
  t += "Version " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
       std::to_string(version.nonRelease) + eol;
  t += "Build Date " + Timestamp(version.buildDate) + eol;
  t += eol;
  t += "Call Stack:" + eol;
  for (const auto &line : stackLines)
    t += line + eol;
  return t;
}

std::string ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    char32_t c = platform::DecodeUtf8At(utf8, i, &len);
    i += len;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += char(c);
      continue;
    }
    char replacement = '?';
    // The position in the table gives the byte: U+20AC stands at index 0 and becomes 0x80. The
    // zero entries cannot match, as c is at least 0x80 here.
    for (int k = 0; k < 32; ++k)
      if (kHighControls[k] == c)
        replacement = char(0x80 + k);
    out += replacement;
  }
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char32_t c = b;
    if (b >= 0x80 && b <= 0x9F)
      c = kHighControls[b - 0x80] ? kHighControls[b - 0x80] : U'?';
    platform::AppendUtf8(out, c);
  }
  return out;
}

platform::FolderItem DefaultFolder() {
  // An empty variable counts as unset.
  if (const char *env = std::getenv("ZENTAVO_BUGS_FOLDER"); env && *env)
    return platform::FolderItem(env);
  return platform::SpecialFolder::ExecutableFolder().Child("Bugs");
}

platform::FolderItem FallbackFolder() {
  return platform::SpecialFolder::UserState().Child("zentavo-studio").Child("Bugs");
}

platform::FolderItem WriteNew(const platform::FolderItem &folder, const std::string &name,
                              std::string_view bytes) {
  if (!folder.Exists())
    folder.CreateFolder();
  if (!folder.IsFolder())
    Fail("Not a folder", folder.NativePath(), ENOTDIR);

  // The bytes go to a private temporary name first; linking it to the final name fails rather
  // than replaces, so a dump appears whole and never overwrites another.
  static std::atomic<int> sequence{0};
  std::string temp;
  int fd = -1;
  // O_EXCL refuses an existing file, so a leftover with the same process id and number only moves
  // the sequence on; other errors end the loop at once.
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = folder
               .Child(".dump-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++) +
                      ".tmp")
               .NativePath();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || attempt > 1000))
      Fail("Cannot create", temp, errno);
  }
  WriteAll(fd, bytes, temp);

  for (int n = 1;; ++n) {
    platform::FolderItem target = folder.Child(Numbered(name, n));
    if (::link(temp.c_str(), target.NativePath().c_str()) == 0) {
      ::unlink(temp.c_str());
      return target;
    }
    // Only a taken name leads to the next number; any other error, or running past 10000 numbers,
    // removes the temporary file and throws.
    if (errno != EEXIST || n > 10000) {
      int err = errno;
      ::unlink(temp.c_str());
      Fail("Cannot create", target.NativePath(), err);
    }
  }
}

void Rewrite(const platform::FolderItem &file, std::string_view bytes) {
  platform::WriteFileAtomically(file, bytes);
}

} // namespace CrashDump
