#include "preview/modMimeTypes.h"

#include <gtest/gtest.h>

TEST(MimeTypes, TypeByExtension) {
  modMimeTypes::LoadMimeTypes();
  const std::pair<const char *, const char *> cases[] = {
      {"index.html", "text/html"},
      {"service-worker.js", "text/javascript"},
      {"manifest.json", "application/json"},
      {"app.ico", "image/vnd.microsoft.icon"},
      {"LOGO.PNG", "image/png"}, // extensions ignore case
      {"Photo.JpEg", "image/jpeg"},
      {"backup.tar.gz", "application/gzip"}, // the part after the last dot
      {"archive.7z", "application/x-7z-compressed"},
      {"json", "application/json"}, // no dot: the whole name is the extension
      {"README", "text/plain"},
      {"notes.", "text/plain"}, // a trailing dot leaves an empty extension
      {".htaccess", "text/plain"},
      {"", "text/plain"},
      {"movie.unknownext", "text/plain"},
      {"a.b/c", "text/plain"},
  };
  for (const auto &[name, type] : cases)
    EXPECT_EQ(modMimeTypes::GetMime(name), type) << name;
}

TEST(MimeTypes, TableIsBuiltFromTheTextAndReloadsWhole) {
  modMimeTypes::LoadMimeTypes();
  modMimeTypes::LoadMimeTypes();
  const auto &mimes = modMimeTypes::Mimes();
  EXPECT_EQ(mimes.size(), 75u);
  // First and last lines of the text: the CR split must neither lose nor glue them.
  EXPECT_EQ(mimes.at("aac"), "audio/aac");
  EXPECT_EQ(mimes.at("7z"), "application/x-7z-compressed");
  for (const auto &[ext, type] : mimes) {
    EXPECT_FALSE(ext.empty());
    EXPECT_EQ(ext.find_first_of(".\r\t "), std::string::npos) << ext;
    EXPECT_EQ(type.find_first_of("\r\t "), std::string::npos) << type;
  }
}
