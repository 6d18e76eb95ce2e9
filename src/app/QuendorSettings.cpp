/*
 * Keeps settings as text in one sorted map, INI_Data, and reads and writes them as an INI file.
 * Load fills the map from the file and Save writes the whole map back; Get, Put and the Remove
 * methods work on the map alone, so a change reaches the file only with the next Save. Real_Key
 * joins section and key into one map key, and the typed Get and Put overloads turn their values
 * into text and use the string ones. OpenINI sets the shared INI_File, without which ReadINI and
 * WriteINI throw.
 */
#include "app/QuendorSettings.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"

using platform::Color;
using platform::FolderItem;

std::shared_ptr<QuendorSettings> INI_File;

namespace {

// Stands in front of a stored value that was escaped. Values without it are taken literally, so a
// plain path with backslashes is read as it is.
constexpr std::string_view kMarker = "\\~";

// Section and key names live on one line of the file, so a line end inside one is a blank.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c == '\r' || c == '\n')
      c = ' ';
  return out;
}

} // namespace

QuendorSettings::QuendorSettings(const FolderItem &file) {
  if (file.IsEmpty())
    throw platform::NilObjectException("QuendorSettings needs a file");
  FileInfo = FolderItem(file.NativePath());
}

// The object has no file, so Load leaves the map empty, Save returns false, and settings last only
// as long as the object.
std::shared_ptr<QuendorSettings> QuendorSettings::Unbound() {
  return std::shared_ptr<QuendorSettings>(new QuendorSettings());
}

namespace {
// Case folding for names; plain ASCII (nearly every INI name) skips the Unicode tables, which the
// hover help would otherwise pay for on every entry of "Help.ini" at every look-up.
std::string FoldedName(std::string_view text, bool upper) {
  std::string line = OneLine(text);
  if (!platform::IsAscii(line))
    return platform::Trim(upper ? platform::Uppercase(line) : platform::Lowercase(line));
  for (char &c : line)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  return platform::Trim(line);
}
} // namespace

// Sections are folded to upper and keys to lower case, so look-ups ignore case and blanks around
// the names: " Main " and "Font Size" give "MAIN/font size".
std::string QuendorSettings::Real_Key(std::string_view section, std::string_view key) {
  return FoldedName(section, true) + "/" + FoldedName(key, false);
}

std::string QuendorSettings::Slash_Add_Trailing(std::string_view text) {
  std::string out(text);
  if (out.empty() || out.back() != '/')
    out += '/';
  return out;
}

void QuendorSettings::Clear() {
  INI_Data.clear();
}

// A value is escaped when it holds a line end, which would split its line, or when it starts with
// the marker itself, which DecodeValue would otherwise strip. The words "one" and "two" on two
// lines become "\~one\ntwo" on a single one.
std::string QuendorSettings::EncodeValue(std::string_view value) {
  // Load trims a value before it looks for the marker, so blanks in front of it do not hide it.
  bool needs = value.find_first_of("\r\n") != std::string_view::npos ||
               platform::TrimLeft(value).starts_with(kMarker);
  if (!needs)
    return std::string(value);
  std::string out(kMarker);
  for (char c : value) {
    switch (c) {
    case '\\':
      // Backslashes are doubled so that a typed backslash followed by an n is not read back as a
      // line end.
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += c;
    }
  }
  // Load trims the line: blanks at the end are kept behind "\." (an escape of nothing).
  if (platform::TrimRight(out).size() != out.size())
    out += "\\.";
  return out;
}

std::string QuendorSettings::DecodeValue(std::string_view stored) {
  if (!stored.starts_with(kMarker))
    return std::string(stored);
  std::string out;
  std::string_view rest = stored.substr(kMarker.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '\\' && i + 1 < rest.size()) {
      char n = rest[i + 1];
      if (n == 'n' || n == 'r' || n == '\\') {
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
        ++i;
        continue;
      }
      if (n == '.') {
        ++i;
        continue;
      }
    }
    // An unknown escape, or a backslash at the very end, stays as it is.
    out += c;
  }
  return out;
}

void QuendorSettings::Load() {
  INI_Data.clear();
  // Forgets an earlier failure, so a later Load that works makes Save possible again.
  Unreadable_.clear();
  if (FileInfo.IsEmpty())
    return;
  std::shared_ptr<platform::TextInputStream> in;
  try {
    in = platform::TextInputStream::Open(FileInfo);
  } catch (const platform::IOException &e) {
    // A file that is not there is simply empty; one that is there (or may be: a folder on the
    // way that cannot be searched) but cannot be read must never be saved over.
    if (e.ErrorNumber() != ENOENT && e.ErrorNumber() != ENOTDIR) {
      Unreadable_ = e.Message();
      std::fprintf(stderr, "The settings file \"%s\" could not be read and will not be saved: %s\n",
                   FileInfo.NativePath().c_str(), e.Message().c_str());
    }
    return;
  }
  if (!in)
    return;
  std::string section;
  bool haveSection = false;
  while (!in->EndOfFile()) {
    std::string line = platform::Trim(in->ReadLine());
    if (line.empty())
      continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      section = platform::Trim(std::string_view(line).substr(1, line.size() - 2));
      // A header "[]" opens no section: entries after it are skipped until the next named header,
      // like those before the first.
      haveSection = !section.empty();
      continue;
    }
    // The first equals sign divides the line, so a value may contain more: "a=b=c" is key "a" with
    // "b=c". A line with nothing before or after the sign is skipped.
    size_t eq = line.find('=');
    if (!haveSection || eq == std::string::npos || eq == 0 || eq == line.size() - 1)
      continue;
    std::string key = platform::Trim(std::string_view(line).substr(0, eq));
    std::string value = platform::Trim(std::string_view(line).substr(eq + 1));
    // Decoding comes after trimming, so blanks restored from an escaped value survive. For a name
    // that occurs twice the later line wins.
    Put(section, key, DecodeValue(value));
  }
  in->Close();
}

bool QuendorSettings::Save() {
  if (FileInfo.IsEmpty() || !Unreadable_.empty())
    return false;
  std::string text;
  std::string lastHeader;
  bool first = true;
  // std::map keeps the joined keys in ascending byte order already.
  for (const auto &[joined, value] : INI_Data) {
    size_t slash = joined.find('/');
    if (slash == std::string::npos)
      continue;
    std::string header =
        "[" + platform::Uppercase(platform::Trim(std::string_view(joined).substr(0, slash))) + "]";
    std::string keyName =
        platform::Lowercase(platform::Trim(std::string_view(joined).substr(slash + 1)));
    // Keys of one section share the text up to the slash and so stand together in the map, which
    // gives one header for each section.
    if (first || header != lastHeader) {
      text += "\n";
      text += header;
      text += "\n";
      lastHeader = header;
      first = false;
    }
    text += keyName;
    text += "=";
    text += EncodeValue(value);
    text += "\n";
  }
  try {
    // Written beside and renamed over, so a failure never leaves half a file.
    platform::WriteFileAtomically(FileInfo, text);
  } catch (const platform::IOException &) {
    return false;
  }
  return true;
}

std::string QuendorSettings::Get(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) {
  std::string joined = Real_Key(section, key);
  auto it = INI_Data.find(joined);
  if (it != INI_Data.end())
    return it->second;
  // A missing entry is filled in with its default, so the next Save writes it out. An empty
  // default is not stored.
  std::string trimmed = platform::Trim(defaultValue);
  if (!trimmed.empty())
    Put(section, key, std::string_view(trimmed));
  return std::string(defaultValue);
}

void QuendorSettings::Put(std::string_view section, std::string_view key, std::string_view value) {
  INI_Data[Real_Key(section, key)] = std::string(value);
}

namespace {
std::string BoolText(bool v) {
  return v ? "True" : "False";
}

// Alpha comes first: an opaque orange with red 255, green 128, blue 0 and alpha 0 gives
// "&h00FF8000".
std::string ColorText(Color c) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out = "&h";
  for (uint8_t b : {c.Alpha, c.Red, c.Green, c.Blue}) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string FloatText(float v) {
  char buf[64];
  // Gives the shortest text that reads back as the same float, with a point whatever the locale,
  // so 0.1f is "0.1".
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
} // namespace

bool QuendorSettings::Get(std::string_view section, std::string_view key, bool defaultValue) {
  std::string v = Get(section, key, std::string_view(BoolText(defaultValue)));
  // Text other than "true", in whatever case, is false even if the default is true; "1" and "yes"
  // count as false.
  return platform::Uppercase(v) == "TRUE";
}

Color QuendorSettings::Get(std::string_view section, std::string_view key, Color defaultValue) {
  std::string v = Get(section, key, std::string_view(ColorText(defaultValue)));
  // "&h" then the alpha, red, green and blue pairs; the alpha pair is skipped and the colour
  // read back opaque. Anything else gives the default, made opaque.
  auto pair = [&](size_t at) -> int {
    if (at + 1 >= v.size())
      return -1;
    int hi = platform::HexDigitValue(v[at]), lo = platform::HexDigitValue(v[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
  };
  bool prefixed = v.size() == 10 && v[0] == '&' && (v[1] == 'h' || v[1] == 'H');
  // The alpha digits are checked although their value is dropped, so a bad alpha pair also gives
  // the default.
  int a = prefixed ? pair(2) : -1;
  int r = prefixed ? pair(4) : -1, g = prefixed ? pair(6) : -1, b = prefixed ? pair(8) : -1;
  if (a < 0 || r < 0 || g < 0 || b < 0)
    return Color(defaultValue.Red, defaultValue.Green, defaultValue.Blue, 0);
  return Color(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0);
}

int64_t QuendorSettings::Get(std::string_view section, std::string_view key, int64_t defaultValue) {
  std::string v = Get(section, key, std::string_view(std::to_string(defaultValue)));
  double d = std::trunc(platform::Val(v));
  if (std::isnan(d))
    return 0;
  // As a double this constant is 2^63, one above the largest int64_t. Casting a value that does
  // not fit is undefined, so both ends are clamped first.
  if (d >= 9223372036854775807.0)
    return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

float QuendorSettings::Get(std::string_view section, std::string_view key, float defaultValue) {
  std::string v = Get(section, key, std::string_view(FloatText(defaultValue)));
  return static_cast<float>(platform::Val(v));
}

void QuendorSettings::Put(std::string_view section, std::string_view key, bool value) {
  Put(section, key, std::string_view(BoolText(value)));
}
void QuendorSettings::Put(std::string_view section, std::string_view key, Color value) {
  Put(section, key, std::string_view(ColorText(value)));
}
void QuendorSettings::Put(std::string_view section, std::string_view key, int64_t value) {
  Put(section, key, std::string_view(std::to_string(value)));
}
void QuendorSettings::Put(std::string_view section, std::string_view key, float value) {
  Put(section, key, std::string_view(FloatText(value)));
}

void QuendorSettings::Remove(std::string_view section, std::string_view key) {
  INI_Data.erase(Real_Key(section, key));
}

void QuendorSettings::Remove_Section(std::string_view section) {
  // The slash ends the name, so removing "main" leaves the keys of "MAINTENANCE" alone.
  std::string prefix = Slash_Add_Trailing(platform::Trim(platform::Uppercase(section)));
  // Collected first, because erasing an entry while the loop stands on it would break the
  // iteration.
  std::vector<std::string> doomed;
  for (const auto &[joined, value] : INI_Data)
    if (platform::StartsWithCI(joined, prefix))
      doomed.push_back(joined);
  for (const auto &k : doomed)
    INI_Data.erase(k);
}

void OpenINI(std::string_view path) {
  std::shared_ptr<QuendorSettings> next;
  if (path.empty()) {
    next = QuendorSettings::Unbound();
  } else {
    std::filesystem::path p{std::string(path)};
    // An absolute path keeps Save on the same file if the working directory changes later.
    // INI_File is replaced only after this, so if an exception is thrown here the former settings
    // stay in use.
    next = std::make_shared<QuendorSettings>(FolderItem(std::filesystem::absolute(p).string()));
  }
  INI_File = next;
  INI_File->Load();
}

std::string ReadINI(std::string_view section, std::string_view key) {
  if (!INI_File)
    throw platform::NilObjectException("No INI file is open");
  // The empty default stores nothing, so reading an unknown key does not add it.
  return INI_File->Get(section, key, std::string_view());
}

bool WriteINI(std::string_view section, std::string_view key, std::string_view value) {
  if (!INI_File)
    throw platform::NilObjectException("No INI file is open");
  INI_File->Put(section, key, value);
  // After a failed save the value stays in memory and goes out with the next save that works.
  return INI_File->Save();
}
