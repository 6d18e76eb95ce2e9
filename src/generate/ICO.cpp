/*
 * Builds an icon file in memory as a header, one directory entry per picture and the PNG bytes of
 * each, then writes it to a new file. CreateIcon puts one picture into an ICO, lets
 * Operator_convert produce all the bytes and opens the file only after that succeeded. The small
 * helpers append or patch numbers lowest byte first, whatever the byte order of the machine.
 */
#include "generate/ICO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"

using namespace platform;

namespace {
void Put16(std::string &out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set32(std::string &out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

void ICO::addImageToICO(std::shared_ptr<Picture> picture) {
  images.push_back(std::move(picture));
}

std::string ICO::Operator_convert() const {
  std::vector<std::string> data;
  data.reserve(images.size());
  std::string out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(images.size()) & 0xFFFF);
  std::vector<size_t> placeholders;
  for (const auto &picture : images) {
    if (!picture)
      throw NilObjectException("ICO: a picture of the icon is missing");
    data.push_back(picture->ToData(Picture::Formats::PNG));
    out += static_cast<char>(picture->Width() & 0xFF);
    out += static_cast<char>(picture->Height() & 0xFF);
    out += '\0';
    out += '\0';
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, static_cast<uint32_t>(data.back().size()));
    // An image's offset is known only once all entries are written, so four zero bytes keep its
    // place.
    placeholders.push_back(out.size());
    Put32(out, 0);
  }
  for (size_t i = 0; i < data.size(); ++i) {
    // With one picture the header and the entry take 6 + 16 bytes, so its offset is 22.
    Set32(out, placeholders[i], static_cast<uint32_t>(out.size()));
    out += data[i];
  }
  return out;
}

bool CreateIcon(const std::shared_ptr<Picture> &picture, const FolderItem &file) {
  ICO icon;
  icon.addImageToICO(picture);
  if (file.IsEmpty())
    throw NilObjectException("CreateIcon: no file");
  // An encoding failure is no input/output failure: it passes on before any file is made.
  const std::string bytes = icon.Operator_convert();
  // O_EXCL makes the check for an existing file and the creation one step.
  const int fd = ::open(file.NativePath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0)
    ok = false;
  return ok;
}
