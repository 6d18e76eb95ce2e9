#pragma once
// Text files in UTF-8. Reading accepts LF, CR and CRLF line ends alike.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {

class TextInputStream {
public:
  // Throws IOException when the file cannot be opened.
  static std::shared_ptr<TextInputStream> Open(const FolderItem &item);
  // A stream over text in memory.
  static std::shared_ptr<TextInputStream> FromText(std::string text);

  std::string ReadLine(); // without its line end; "" at the end
  std::string ReadAll();  // the rest, line ends untouched
  bool EndOfFile() const;
  void Close();

private:
  TextInputStream() = default;
  std::string data_;
  size_t pos_ = 0;
};

class TextOutputStream {
public:
  // Create replaces an existing file; Append adds at its end (making it when missing).
  static std::shared_ptr<TextOutputStream> Create(const FolderItem &item);
  static std::shared_ptr<TextOutputStream> Append(const FolderItem &item);
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream &) = delete;
  TextOutputStream &operator=(const TextOutputStream &) = delete;

  const std::string &Delimiter() const { return delimiter_; }
  void SetDelimiter(std::string d) { delimiter_ = std::move(d); }
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {}); // text followed by Delimiter()
  void Flush();
  void Close(); // reports a failed final write as IOException

private:
  TextOutputStream() = default;
  static std::shared_ptr<TextOutputStream> OpenWith(const FolderItem &item, const char *mode);
  std::FILE *file_ = nullptr;
  std::string path_;
  std::string delimiter_ = "\n";
};

// Whole-file conveniences.
std::string ReadTextFile(const FolderItem &item);                  // throws IOException
void WriteTextFile(const FolderItem &item, std::string_view text); // atomic replace

} // namespace platform
