/*
 * Holds the studio's file types and answers filter texts from them. Each group's Initialize passes
 * rows to Make, which fills a shared FileType and calls ToText; that first call enters the type in
 * the app's registry and the platform's. Accepts and Filters split a filter text into names and
 * work from the extensions of the types so named, except that "special/any" is settled by name
 * alone. InitFileTypes has to run before lookups find the types, and it also hooks Filters into
 * the file dialogs.
 */
#include "app/FileTypes.h"

#include "platform/gui/FileDialog.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/FileType.h"

namespace {

std::vector<FileTypeRegistry::Entry> &Registry() {
  static std::vector<FileTypeRegistry::Entry> entries;
  return entries;
}

// Every group keeps its types in slots of its own; the reset for tests empties them all.
std::vector<std::shared_ptr<FileType> *> &AllSlots() {
  static std::vector<std::shared_ptr<FileType> *> slots;
  return slots;
}

// Filled by position, and neighbouring fields share a type, so a swapped pair still compiles. Text
// that does not apply is "", not null, because Make builds strings from these pointers.
struct Row {
  const char *Name, *Extensions, *MacType, *MacCreator;
  bool Imported;
  const char *ConformsTo, *UTI;
};

// Steps 1 to 3 of a group's initialisation for one type.
void Make(std::shared_ptr<FileType> &slot, const Row &row) {
  // The list of slots outlives a reset, so a group initialised again finds its slot already there
  // and must not add it twice.
  bool known = false;
  for (auto *s : AllSlots())
    known = known || s == &slot;
  if (!known)
    AllSlots().push_back(&slot);
  // A new object is needed, since registered_ never goes back to false and an old one would not
  // register again. Initialising a group twice without a reset therefore appends a second set of
  // entries.
  slot = std::make_shared<FileType>();
  slot->SetName(row.Name);
  slot->SetExtensions(row.Extensions);
  slot->SetMacType(row.MacType);
  slot->SetMacCreator(row.MacCreator);
  slot->SetMimeType("");
  slot->SetImported(row.Imported);
  slot->SetConformsTo(row.ConformsTo);
  if (*row.UTI)
    slot->SetUTI(row.UTI);
  // Called for its registering, not its result. It comes last because the registry entry copies
  // the texts, and later setters would not change those copies.
  slot->ToText();
}

// Spells both cases of each letter as a bracket pair and leaves other characters alone: "i3"
// becomes "*.[iI]3".
std::string CaseBlindPattern(const std::string &ext) {
  std::string pattern = "*.";
  for (char c : ext) {
    // The casts matter: std::tolower and std::toupper are undefined for most negative values,
    // which a plain char may hold.
    char lo = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (lo != up) {
      pattern += '[';
      pattern += lo;
      pattern += up;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

} // namespace

std::string FileType::ToText() {
  if (!registered_) {
    registered_ = true;
    // The registry keeps the type alive for the rest of the run.
    std::shared_ptr<FileType> self = weak_from_this().lock();
    // Empty when no shared_ptr owns this object, for instance one on the stack; the registry could
    // not share ownership of it.
    if (!self)
      throw platform::InvalidArgumentException("A file type is registered through a shared object");
    FileTypeRegistry::Register(self);
    // The platform's dialogs resolve filter texts through their own registry, where the first
    // type of a name stands for it; the types that share a name share their extensions too.
    platform::FileType entry;
    entry.Name = Name_;
    entry.Extensions = Extensions_;
    entry.MacType = MacType_;
    entry.MacCreator = MacCreator_;
    entry.MimeType = MimeType_;
    entry.UTI = UTI_;
    entry.ConformsTo = ConformsTo_;
    entry.Imported = Imported_;
    platform::FileTypeRegistry::Register(entry);
  }
  return Name_;
}

std::vector<std::string> FileType::ExtensionList() const {
  std::vector<std::string> list;
  for (const std::string &part : platform::Split(Extensions_, ";")) {
    std::string ext = platform::Trim(part);
    // Dots go from the front only, so an inner dot stays. An empty Extensions_ leaves the list
    // empty.
    while (!ext.empty() && ext.front() == '.')
      ext.erase(ext.begin());
    if (!ext.empty())
      list.push_back(platform::Lowercase(ext));
  }
  return list;
}

bool FileType::AcceptsAnyFile() const {
  return platform::EqualsCI(Name_, "special/any");
}

bool FileType::Accepts(std::string_view fileName) const {
  std::string lower = platform::Lowercase(fileName);
  // Something must stand before the dot. For "png", "a.png" has 5 characters, more than 3 + 1, and
  // passes; ".png" has 4 and fails.
  for (const std::string &ext : ExtensionList())
    if (lower.size() > ext.size() + 1 && lower.ends_with("." + ext))
      return true;
  return false;
}

// Does not look for duplicates; ToText's flag keeps one object from being entered twice. The
// braces follow Entry's order, with the creator before the type.
void FileTypeRegistry::Register(const std::shared_ptr<FileType> &type) {
  Registry().push_back(
      {type->Name(), type->MacCreator(), type->MacType(), type->Extensions(), type->UTI(), type});
}

// This is the live vector: a later registration may move its elements, so do not hold references
// into it across one.
const std::vector<FileTypeRegistry::Entry> &FileTypeRegistry::Entries() {
  return Registry();
}

std::vector<std::shared_ptr<FileType>> FileTypeRegistry::TypesNamed(std::string_view name) {
  std::vector<std::shared_ptr<FileType>> types;
  for (const auto &e : Registry())
    if (platform::EqualsCI(e.Name, name))
      types.push_back(e.Type);
  return types;
}

namespace {
// Blank parts are dropped, so an empty filter text gives no names and Accepts then refuses every
// file.
std::vector<std::string> FilterNames(std::string_view filterText) {
  std::vector<std::string> names;
  for (const std::string &part : platform::Split(filterText, ";")) {
    std::string name = platform::Trim(part);
    if (!name.empty())
      names.push_back(name);
  }
  return names;
}
} // namespace

bool FileTypeRegistry::Accepts(std::string_view filterText, std::string_view fileName) {
  for (const std::string &name : FilterNames(filterText)) {
    // "special/any" lets every kind of file through, whatever the type's own extensions.
    if (platform::EqualsCI(name, "special/any"))
      return true;
    for (const auto &type : TypesNamed(name))
      if (type->Accepts(fileName))
        return true;
  }
  return false;
}

std::vector<FileFilterSpec> FileTypeRegistry::Filters(std::string_view filterText) {
  std::vector<FileFilterSpec> filters;
  for (const std::string &name : FilterNames(filterText)) {
    FileFilterSpec filter{name, {}};
    if (platform::EqualsCI(name, "special/any")) {
      filter.Name = "All files";
      filter.Patterns.push_back("*");
    } else {
      for (const auto &type : TypesNamed(name))
        for (const std::string &ext : type->ExtensionList()) {
          std::string pattern = CaseBlindPattern(ext);
          // Types that share a name feed one entry: both "image/png" types offer "*.[pP][nN][gG]",
          // and it is kept once.
          bool seen = false;
          for (const auto &p : filter.Patterns)
            seen = seen || p == pattern;
          if (!seen)
            filter.Patterns.push_back(pattern);
        }
    }
    bool duplicate = false;
    for (const auto &f : filters)
      duplicate = duplicate || f.Name == filter.Name;
    // A name without patterns, such as "Java KeyStore", gets no line in the dialog. Captions are
    // compared, so a repeated "special/any" gives "All files" once.
    if (!filter.Patterns.empty() && !duplicate)
      filters.push_back(filter);
  }
  return filters;
}

void FileTypeRegistry::ResetForTesting() {
  Registry().clear();
}

// Defines one slot and the accessor that returns it. The group is part of the variable's name
// because groups repeat accessor names, as with Png and Jpeg.
#define ZS_TYPE(GROUP, ACCESSOR)                                                                   \
  namespace {                                                                                      \
  std::shared_ptr<FileType> GROUP##_##ACCESSOR;                                                    \
  }                                                                                                \
  std::shared_ptr<FileType> GROUP::ACCESSOR() {                                                    \
    return GROUP##_##ACCESSOR;                                                                     \
  }

ZS_TYPE(QRVAdvancedImages, Jpeg)
ZS_TYPE(QRVAdvancedImages, Png)
ZS_TYPE(QRVAdvancedImages, ImageGif)
ZS_TYPE(QRVAdvancedImages, ImagePict)
ZS_TYPE(QRVAdvancedImages, ImageTiff)
ZS_TYPE(QRVAdvancedImages, ImageXBmp)
ZS_TYPE(QRVAdvancedImages, Any)
ZS_TYPE(fTemplateFile, ViewTemplate)
ZS_TYPE(fPictures, Png)
ZS_TYPE(fPictures, Jpeg)
ZS_TYPE(fProjectType, AppProject)
ZS_TYPE(fPFileTypes, TextHtml)
ZS_TYPE(fPFileTypes, SpecialAny)
ZS_TYPE(fileKeyStore, JavaKeyStore)
ZS_TYPE(fileKeyStore, KeyStore)
ZS_TYPE(FileTypeGroup1, VersionTracker)
ZS_TYPE(FileTypeGroup1, TextHtml)
ZS_TYPE(FileTypeGroup1, TextPlain)
#undef ZS_TYPE

void QRVAdvancedImages::Initialize() {
  Make(QRVAdvancedImages_Jpeg,
       {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", true, "", "public.jpeg"});
  Make(QRVAdvancedImages_Png, {"image/png", ".png", "PNGf", "ogle", true, "", "public.png"});
  Make(QRVAdvancedImages_ImageGif,
       {"image/gif", ".gif", "GIFf", "prvw", true, "", "com.compuserve.gif"});
  Make(QRVAdvancedImages_ImagePict,
       {"image/pict", ".pict;.pic;.pct", "PICT", "ttxt", true, "", "com.apple.pict"});
  Make(QRVAdvancedImages_ImageTiff,
       {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", true, "", "public.tiff"});
  Make(QRVAdvancedImages_ImageXBmp,
       {"image/x-bmp", ".bmp;.dib", "BMPf", "ogle", true, "", "com.microsoft.bmp"});
  Make(QRVAdvancedImages_Any, {"special/any", "", "????", "????", true, "", ""});
}

void fTemplateFile::Initialize() {
  // Filter texts reach this type as "special/any" and so let every file through; ".view_template"
  // counts only when Accepts is called on the type itself.
  Make(fTemplateFile_ViewTemplate,
       {"special/any", ".view_template", "????", "", true, "", "public.data"});
}

void fPictures::Initialize() {
  Make(fPictures_Png, {"image/png", ".png", "PNGf", "", true, "public.image", "public.png"});
  Make(fPictures_Jpeg,
       {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "", true, "public.image", "public.jpeg"});
}

void fProjectType::Initialize() {
  Make(fProjectType_AppProject, {"project/app_project", ".app_project", "", "SITx", true, "", ""});
}

void fPFileTypes::Initialize() {
  Make(fPFileTypes_TextHtml, {"text/html", ".htm;.html", "TEXT", "????", true, "", "public.html"});
  Make(fPFileTypes_SpecialAny, {"special/any", ".txt;.php;.js", "????", "????", true, "", ""});
}

void fileKeyStore::Initialize() {
  Make(fileKeyStore_JavaKeyStore, {"Java KeyStore", "", "", "", true, "", ""});
  Make(fileKeyStore_KeyStore, {"KeyStore", "keystore", "", "", true, "", ""});
}

void FileTypeGroup1::Initialize() {
  Make(FileTypeGroup1_VersionTracker, {"VersionTracker", ".version_tracking;.vt", "", "", false, "",
                                       "example.ide.VersionTracker"});
  Make(FileTypeGroup1_TextHtml, {"text/html", ".htm;.html", "TEXT", "", true, "", "public.html"});
  Make(FileTypeGroup1_TextPlain,
       {"text/plain",
        ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.md",
        "TEXT", "", true, "", "public.text"});
}

void InitFileTypes() {
  // The order of these calls is the order of the entries and of what TypesNamed returns.
  QRVAdvancedImages::Initialize();
  fTemplateFile::Initialize();
  fPictures::Initialize();
  fProjectType::Initialize();
  fPFileTypes::Initialize();
  fileKeyStore::Initialize();
  FileTypeGroup1::Initialize();
  // The dialogs show the types as these groups name them ("All files" for the any-type).
  platform::FileDialog::SetFilterMaker([](const std::string &filterText) {
    std::vector<platform::FileDialog::FilterEntry> list;
    for (const FileFilterSpec &f : FileTypeRegistry::Filters(filterText))
      list.push_back({f.Name, f.Patterns, {}});
    return list;
  });
}

// Slots and entries both own the types, so both have to let go before an object is freed. The slot
// list itself is kept for the next Initialize.
void ResetFileTypesForTesting() {
  for (auto *slot : AllSlots())
    slot->reset();
  platform::FileDialog::SetFilterMaker(nullptr);
  FileTypeRegistry::ResetForTesting();
}
