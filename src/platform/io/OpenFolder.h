#pragma once
// A folder that files are opened beneath again and again, confined to it: a name that leads out
// of the folder, through ".." or through a link, opens nothing. The folder stays open between
// openings; it is looked up by its path again whenever the caller's turn changes (every time for
// turn 0), so a folder replaced under the same name, as the generator does, is followed.
#include <cstdint>
#include <string>

namespace platform {

class OpenFolder {
public:
  explicit OpenFolder(std::string path) : path_(std::move(path)) {}
  ~OpenFolder();
  OpenFolder(const OpenFolder &) = delete;
  OpenFolder &operator=(const OpenFolder &) = delete;
  const std::string &Path() const { return path_; }
  // An O_PATH descriptor of the folder now at Path(), or -1 when there is none.
  int Descriptor(uint64_t turn = 0);
  // Opens relativePath (names joined by "/") beneath the folder for reading, non-blocking. -1
  // when it names no regular file, or one that lies outside the folder; *length becomes the
  // file's size. The descriptor is the caller's to close.
  int OpenFileBeneath(const std::string &relativePath, int64_t *length, uint64_t turn = 0);

private:
  std::string path_;
  int fd_ = -1;
  uint64_t dev_ = 0, ino_ = 0;
  uint64_t checkedTurn_ = 0;
};

} // namespace platform
