// The project file reader: any bytes as a ".app_project" file are either refused with a
// DatabaseException or read whole, and reading and opening them never write to the file.
#include "FuzzTarget.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/core/Exceptions.h"
#include "platform/io/FolderItem.h"
#include "project/ProjectModel.h"

namespace {

std::string Bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

ZS_FUZZ_TARGET(ProjectFile) {
  static const std::string path = [] {
    const char *dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zs-fuzz-project-" +
           std::to_string(getpid()) + ".app_project";
  }();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  const std::string before(fuzzing::Bytes(data, size));
  const platform::FolderItem file(path);
  try {
    ProjectFileContents contents = ProjectModel::ReadProjectFile(file);
    fuzzing::Check(!contents.Forms.empty(), "a file that was read holds views");
    fuzzing::Check(contents.Settings.RowCount() > 0, "a file that was read holds its settings");
    // Opened into a project of its own (pictures left out: their decoding is not ours).
    contents.Assets.clear();
    ProjectModel model;
    model.ApplyProjectFile(contents, file);
  } catch (const platform::DatabaseException &) {
  }
  fuzzing::Check(Bytes(path) == before, "opening leaves the file as it was");
  for (const char *suffix : {"", "-journal", "-wal", "-shm"})
    unlink((path + suffix).c_str());
}
