#pragma once
// The studio's file types and the seven groups that declare them. Dialogs and drop targets name
// types by their Name in a filter text ("image/png;image/jpeg"); the registry turns such a text
// into the patterns a file dialog shows and into the test a drop target makes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileType : public std::enable_shared_from_this<FileType> {
public:
  const std::string &Name() const { return Name_; }
  void SetName(std::string v) { Name_ = std::move(v); }
  const std::string &Extensions() const { return Extensions_; } // ".a;.b"
  void SetExtensions(std::string v) { Extensions_ = std::move(v); }
  const std::string &MacType() const { return MacType_; }
  void SetMacType(std::string v) { MacType_ = std::move(v); }
  const std::string &MacCreator() const { return MacCreator_; }
  void SetMacCreator(std::string v) { MacCreator_ = std::move(v); }
  const std::string &MimeType() const { return MimeType_; }
  void SetMimeType(std::string v) { MimeType_ = std::move(v); }
  bool Imported() const { return Imported_; }
  void SetImported(bool v) { Imported_ = v; }
  const std::string &ConformsTo() const { return ConformsTo_; }
  void SetConformsTo(std::string v) { ConformsTo_ = std::move(v); }
  const std::string &UTI() const { return UTI_; }
  void SetUTI(std::string v) { UTI_ = std::move(v); }

  // The type as text: registers it (once) and gives its Name.
  std::string ToText();
  bool IsRegistered() const { return registered_; }

  // The file-name extensions without their dots, lower-cased ("keystore" and ".keystore" alike).
  std::vector<std::string> ExtensionList() const;
  // "special/any" lets every file through.
  bool AcceptsAnyFile() const;
  bool Accepts(std::string_view fileName) const;

private:
  std::string Name_, Extensions_, MacType_, MacCreator_, MimeType_, ConformsTo_, UTI_;
  bool Imported_ = true;
  bool registered_ = false;
};

// One entry of a file dialog's type list: a caption and glob patterns ("*.png", "*").
struct FileFilterSpec {
  std::string Name;
  std::vector<std::string> Patterns;
};

class FileTypeRegistry {
public:
  // What registration hands over, in its order.
  struct Entry {
    std::string Name, MacCreator, MacType, Extensions, UTI;
    std::shared_ptr<FileType> Type;
  };
  static void Register(const std::shared_ptr<FileType> &type);
  static const std::vector<Entry> &Entries();
  // Every registered type of that name (case-blind), in registration order.
  static std::vector<std::shared_ptr<FileType>> TypesNamed(std::string_view name);
  // A filter text of type names joined by ";": does it let this file through?
  static bool Accepts(std::string_view filterText, std::string_view fileName);
  // The file dialog's list for a filter text: one entry per named type that gives patterns,
  // in filter order, patterns matched without regard to case.
  static std::vector<FileFilterSpec> Filters(std::string_view filterText);
  // Forgets every registration (tests only).
  static void ResetForTesting();
};

// The seven groups. Each accessor gives its group's type, the same object on every call, or
// nothing before the group's Initialize ran.
class QRVAdvancedImages {
public:
  static std::shared_ptr<FileType> Jpeg();
  static std::shared_ptr<FileType> Png();
  static std::shared_ptr<FileType> ImageGif();
  static std::shared_ptr<FileType> ImagePict();
  static std::shared_ptr<FileType> ImageTiff();
  static std::shared_ptr<FileType> ImageXBmp();
  static std::shared_ptr<FileType> Any();
  static void Initialize();
};

class fTemplateFile {
public:
  static std::shared_ptr<FileType> ViewTemplate();
  static std::string All() { return "special/any"; }
  static void Initialize();
};

class fPictures {
public:
  static std::shared_ptr<FileType> Png();
  static std::shared_ptr<FileType> Jpeg();
  static std::string All() { return "image/png;image/jpeg"; }
  static void Initialize();
};

class fProjectType {
public:
  static std::shared_ptr<FileType> AppProject();
  static void Initialize();
};

class fPFileTypes {
public:
  static std::shared_ptr<FileType> TextHtml();
  static std::shared_ptr<FileType> SpecialAny();
  static std::string All() { return "text/html;special/any"; }
  static void Initialize();
};

class fileKeyStore {
public:
  static std::shared_ptr<FileType> JavaKeyStore();
  static std::shared_ptr<FileType> KeyStore();
  static std::string All() { return "Java KeyStore;KeyStore"; }
  static void Initialize();
};

class FileTypeGroup1 {
public:
  static std::shared_ptr<FileType> VersionTracker();
  static std::shared_ptr<FileType> TextHtml();
  static std::shared_ptr<FileType> TextPlain();
  static void Initialize();
};

// Start-up's registration of all seven groups, in their fixed order.
void InitFileTypes();
// Empties every group's references and the registry (tests only).
void ResetFileTypesForTesting();
