/*
 * Finds the MIME type for a file name from a table built out of one text constant. LoadMimeTypes
 * parses that text and replaces the whole table; GetMime does so itself on first use, then looks
 * up the part after the last dot. Both sides fold case and leave out the dot, so "A.PNG" finds the
 * ".png" row. Whatever is not in the table counts as "text/plain".
 */
#include "preview/modMimeTypes.h"

#include "platform/core/Text.h"

namespace modMimeTypes {

// One row per line: the extension with its dot, a tab, the type, then a CR, which the last row
// leaves out. A row without a tab would be skipped, and of two rows with the same extension the
// later would win.
const char *const MimeTypesText =
    ".aac\taudio/aac\r"
    ".abw\tapplication/x-abiword\r"
    ".arc\tapplication/x-freearc\r"
    ".avif\timage/avif\r"
    ".avi\tvideo/x-msvideo\r"
    ".azw\tapplication/vnd.amazon.ebook\r"
    ".bin\tapplication/octet-stream\r"
    ".bmp\timage/bmp\r"
    ".bz\tapplication/x-bzip\r"
    ".bz2\tapplication/x-bzip2\r"
    ".cda\tapplication/x-cdf\r"
    ".csh\tapplication/x-csh\r"
    ".css\ttext/css\r"
    ".csv\ttext/csv\r"
    ".doc\tapplication/msword\r"
    ".docx\tapplication/vnd.openxmlformats-officedocument.wordprocessingml.document\r"
    ".eot\tapplication/vnd.ms-fontobject\r"
    ".epub\tapplication/epub+zip\r"
    ".gz\tapplication/gzip\r"
    ".gif\timage/gif\r"
    ".htm\ttext/html\r"
    ".html\ttext/html\r"
    ".ico\timage/vnd.microsoft.icon\r"
    ".ics\ttext/calendar\r"
    ".jar\tapplication/java-archive\r"
    ".jpeg\timage/jpeg\r"
    ".jpg\timage/jpeg\r"
    ".js\ttext/javascript\r"
    ".json\tapplication/json\r"
    ".jsonld\tapplication/ld+json\r"
    ".mid\taudio/midi\r"
    ".midi\taudio/midi\r"
    ".mjs\ttext/javascript\r"
    ".mp3\taudio/mpeg\r"
    ".mp4\tvideo/mp4\r"
    ".mpeg\tvideo/mpeg\r"
    ".mpkg\tapplication/vnd.apple.installer+xml\r"
    ".odp\tapplication/vnd.oasis.opendocument.presentation\r"
    ".ods\tapplication/vnd.oasis.opendocument.spreadsheet\r"
    ".odt\tapplication/vnd.oasis.opendocument.text\r"
    ".oga\taudio/ogg\r"
    ".ogv\tvideo/ogg\r"
    ".ogx\tapplication/ogg\r"
    ".opus\taudio/opus\r"
    ".otf\tfont/otf\r"
    ".png\timage/png\r"
    ".pdf\tapplication/pdf\r"
    ".php\tapplication/x-httpd-php\r"
    ".ppt\tapplication/vnd.ms-powerpoint\r"
    ".pptx\tapplication/vnd.openxmlformats-officedocument.presentationml.presentation\r"
    ".rar\tapplication/vnd.rar\r"
    ".rtf\tapplication/rtf\r"
    ".sh\tapplication/x-sh\r"
    ".svg\timage/svg+xml\r"
    ".swf\tapplication/x-shockwave-flash\r"
    ".tar\tapplication/x-tar\r"
    ".tif\timage/tiff\r"
    ".tiff\timage/tiff\r"
    ".ts\tvideo/mp2t\r"
    ".ttf\tfont/ttf\r"
    ".txt\ttext/plain\r"
    ".vsd\tapplication/vnd.visio\r"
    ".wav\taudio/wav\r"
    ".weba\taudio/webm\r"
    ".webm\tvideo/webm\r"
    ".webp\timage/webp\r"
    ".woff\tfont/woff\r"
    ".woff2\tfont/woff2\r"
    ".xhtml\tapplication/xhtml+xml\r"
    ".xls\tapplication/vnd.ms-excel\r"
    ".xlsx\tapplication/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r"
    ".xml\tapplication/xml\r"
    ".xul\tapplication/vnd.mozilla.xul+xml\r"
    ".zip\tapplication/zip\r"
    ".7z\tapplication/x-7z-compressed";

namespace {
// A static inside a function is created on first use, so the table also exists for a caller that
// runs during static initialisation.
MimeTable &Table() {
  static MimeTable table;
  return table;
}
bool &Loaded() {
  static bool loaded = false;
  return loaded;
}
} // namespace

const MimeTable &Mimes() {
  return Table();
}

void LoadMimeTypes() {
  // Filled aside and moved in at the end, so loading again starts from nothing and does not add to
  // the old rows.
  MimeTable fresh;
  for (const std::string &line : platform::Split(MimeTypesText, "\r")) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos)
      continue;
    // Trimmed before the first character is erased, as a leading blank would otherwise be removed
    // in place of the dot.
    std::string key = platform::Trim(std::string_view(line).substr(0, tab));
    if (!key.empty())
      key.erase(0, 1); // the leading dot
    fresh[platform::Lowercase(key)] = platform::Trim(std::string_view(line).substr(tab + 1));
  }
  Table() = std::move(fresh);
  Loaded() = true;
}

const std::string &GetMime(std::string_view fileName) {
  // The window loads the table on opening; loading here as well keeps an early caller from
  // finding no table at all.
  if (!Loaded())
    LoadMimeTypes();
  // Only the last dot counts: "a.tar.gz" looks up "gz". A name without a dot is looked up whole,
  // so a bare "png" gives "image/png", while "name." yields an empty key and the fallback.
  size_t dot = fileName.rfind('.');
  std::string_view ext = dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
  static const std::string plain = "text/plain";
  const MimeTable &table = Table();
  // The keys are ASCII: folding ASCII letters is enough, and a short extension stays in the
  // string's own buffer.
  std::string key(ext);
  for (char &c : key)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  // The result refers into the table or to the static fallback, so no string is copied; a
  // reference into the table must not be kept across another LoadMimeTypes.
  auto it = table.find(key);
  return it == table.end() ? plain : it->second;
}

} // namespace modMimeTypes
