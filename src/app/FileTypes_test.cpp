/*
 * Checks the file types from registration to the dialogs: what the groups register, which file
 * names a filter text lets through, which patterns it yields and which captions a save dialog
 * shows. The registry and the groups' slots are shared by the whole process, so the fixture
 * empties them around each test, and a test initialises the groups it needs. The expected rows are
 * literal, so a type changed in FileTypes.cpp needs its row changed here too.
 */
#include "app/FileTypes.h"

#include <gtest/gtest.h>

#include "platform/gui/FileDialog.h"
#include "platform/gui/FileType.h"
#include "platform/gui/ScriptedAnswers.h"
#include "testing/TestSupport.h"

namespace {

// Resets on both sides: SetUp clears what ran earlier in the process, TearDown keeps these types
// from reaching later suites. Initialising again without a reset would append entries and upset
// the counts.
class FileTypes : public ::testing::Test {
protected:
  void SetUp() override { ResetFileTypesForTesting(); }
  void TearDown() override { ResetFileTypesForTesting(); }
};

TEST_F(FileTypes, AccessorsAreEmptyUntilTheirGroupIsInitialised) {
  EXPECT_FALSE(fPictures::Png());
  EXPECT_FALSE(FileTypeGroup1::VersionTracker());
  // Fills this group's slots only, so VersionTracker stays empty below.
  fPictures::Initialize();
  auto png = fPictures::Png();
  // ASSERT rather than EXPECT, because png is dereferenced further down.
  ASSERT_TRUE(png);
  EXPECT_EQ(fPictures::Png(), png);
  EXPECT_FALSE(FileTypeGroup1::VersionTracker());
  // Converting a registered type again registers nothing more.
  size_t before = FileTypeRegistry::Entries().size();
  EXPECT_EQ(png->ToText(), "image/png");
  EXPECT_EQ(FileTypeRegistry::Entries().size(), before);
}

TEST_F(FileTypes, StartUpRegistersTheEighteenTypesInOrderWithTheirRows) {
  InitFileTypes();
  // The accessors run while this array is built, so InitFileTypes has to come first; otherwise
  // every type would be null. Rows stand in registration order, since the loop pairs row i with
  // entry i.
  struct Row {
    std::shared_ptr<FileType> type;
    const char *name, *extensions, *macType, *macCreator;
    bool imported;
    const char *conformsTo, *uti;
  } rows[] = {
      {QRVAdvancedImages::Jpeg(), "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", true, "",
       "public.jpeg"},
      {QRVAdvancedImages::Png(), "image/png", ".png", "PNGf", "ogle", true, "", "public.png"},
      {QRVAdvancedImages::ImageGif(), "image/gif", ".gif", "GIFf", "prvw", true, "",
       "com.compuserve.gif"},
      {QRVAdvancedImages::ImagePict(), "image/pict", ".pict;.pic;.pct", "PICT", "ttxt", true, "",
       "com.apple.pict"},
      {QRVAdvancedImages::ImageTiff(), "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", true, "",
       "public.tiff"},
      {QRVAdvancedImages::ImageXBmp(), "image/x-bmp", ".bmp;.dib", "BMPf", "ogle", true, "",
       "com.microsoft.bmp"},
      {QRVAdvancedImages::Any(), "special/any", "", "????", "????", true, "", ""},
      {fTemplateFile::ViewTemplate(), "special/any", ".view_template", "????", "", true, "",
       "public.data"},
      {fPictures::Png(), "image/png", ".png", "PNGf", "", true, "public.image", "public.png"},
      {fPictures::Jpeg(), "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "", true, "public.image",
       "public.jpeg"},
      {fProjectType::AppProject(), "project/app_project", ".app_project", "", "SITx", true, "", ""},
      {fPFileTypes::TextHtml(), "text/html", ".htm;.html", "TEXT", "????", true, "", "public.html"},
      {fPFileTypes::SpecialAny(), "special/any", ".txt;.php;.js", "????", "????", true, "", ""},
      {fileKeyStore::JavaKeyStore(), "Java KeyStore", "", "", "", true, "", ""},
      {fileKeyStore::KeyStore(), "KeyStore", "keystore", "", "", true, "", ""},
      {FileTypeGroup1::VersionTracker(), "VersionTracker", ".version_tracking;.vt", "", "", false,
       "", "example.ide.VersionTracker"},
      {FileTypeGroup1::TextHtml(), "text/html", ".htm;.html", "TEXT", "", true, "", "public.html"},
      {FileTypeGroup1::TextPlain(), "text/plain",
       ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.md",
       "TEXT", "", true, "", "public.text"},
  };
  const auto &entries = FileTypeRegistry::Entries();
  // Stops the test on a mismatch, so that entries[i] below stays in range.
  ASSERT_EQ(entries.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row &r = rows[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + r.name);
    ASSERT_TRUE(r.type);
    // Compares pointers: the entry and the accessor have to share one object, not just equal
    // texts.
    EXPECT_EQ(entries[i].Type, r.type);
    EXPECT_EQ(entries[i].Name, r.name);
    EXPECT_EQ(entries[i].Extensions, r.extensions);
    EXPECT_EQ(entries[i].MacType, r.macType);
    EXPECT_EQ(entries[i].MacCreator, r.macCreator);
    EXPECT_EQ(entries[i].UTI, r.uti);
    EXPECT_EQ(r.type->Imported(), r.imported);
    EXPECT_EQ(r.type->ConformsTo(), r.conformsTo);
    EXPECT_EQ(r.type->MimeType(), "");
  }
  // The any-types come from QRVAdvancedImages, fTemplateFile and fPFileTypes, the two "image/png"
  // types from QRVAdvancedImages and fPictures.
  EXPECT_EQ(FileTypeRegistry::TypesNamed("special/any").size(), 3u);
  EXPECT_EQ(FileTypeRegistry::TypesNamed("image/png").size(), 2u);
  EXPECT_EQ(fTemplateFile::All(), "special/any");
  EXPECT_EQ(fPictures::All(), "image/png;image/jpeg");
  EXPECT_EQ(fPFileTypes::All(), "text/html;special/any");
  EXPECT_EQ(fileKeyStore::All(), "Java KeyStore;KeyStore");
}

TEST_F(FileTypes, FiltersLetThroughWhatTheCallersRelyOn) {
  InitFileTypes();
  // ToText gives the type's name, so those rows go through lookup by name just like the All()
  // texts. Among the refusals, "site.app_project.bak" holds the extension but does not end with
  // it, and a bare "keystore" has no dot before it.
  struct Case {
    std::string filter;
    const char *file;
    bool accepted;
  } cases[] = {
      {fProjectType::AppProject()->ToText(), "site.app_project", true},
      {fProjectType::AppProject()->ToText(), "site.APP_PROJECT", true},
      {fProjectType::AppProject()->ToText(), "site.app_project.bak", false},
      {fPictures::All(), "icon.png", true},
      {fPictures::All(), "photo.JPG", true},
      {fPictures::All(), "anim.gif", false},
      {fPictures::Png()->ToText(), "photo.jpeg", false},
      {fileKeyStore::All(), "app.keystore", true},
      {fileKeyStore::All(), "keystore", false},
      {fileKeyStore::All(), "app.jks", false},
      {fPFileTypes::All(), "anything.bin", true}, // "special/any" lets all through
      {fTemplateFile::All(), "picture.webp", true},
      {FileTypeGroup1::VersionTracker()->ToText(), "notes.vt", true},
      {FileTypeGroup1::VersionTracker()->ToText(), "notes.txt", false},
      {FileTypeGroup1::TextPlain()->ToText(), "CHANGES.md", true},
      {"", "a.png", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FileTypeRegistry::Accepts(c.filter, c.file), c.accepted)
        << c.filter << " / " << c.file;

  auto pictures = FileTypeRegistry::Filters(fPictures::All());
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].Name, "image/png");
  // Two types named "image/png" carry ".png", yet one pattern is expected because Filters merges
  // them. The four for JPEG are jfif, jpe, jpeg and jpg.
  EXPECT_EQ(pictures[0].Patterns, (std::vector<std::string>{"*.[pP][nN][gG]"}));
  EXPECT_EQ(pictures[1].Patterns.size(), 4u);
  auto keys = FileTypeRegistry::Filters(fileKeyStore::All());
  ASSERT_EQ(keys.size(), 1u); // "Java KeyStore" names no extension at all
  EXPECT_EQ(keys[0].Patterns, (std::vector<std::string>{"*.[kK][eE][yY][sS][tT][oO][rR][eE]"}));
  // The platform's dialogs find the same names.
  auto resolved = platform::FileTypeRegistry::Resolve(fileKeyStore::All());
  // Unlike Filters, this lookup is expected to keep the type without extensions, so "KeyStore" is
  // at index 1.
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_TRUE(resolved[1].Matches("app.keystore"));
  EXPECT_TRUE(platform::FileTypeRegistry::Find("project/app_project")->Matches("x.app_project"));

  auto any = FileTypeRegistry::Filters(fPFileTypes::All());
  // One entry for "text/html" and one for the any-type, whose own .txt, .php and .js do not show
  // up as patterns.
  ASSERT_EQ(any.size(), 2u);
  EXPECT_EQ(any[1].Patterns, (std::vector<std::string>{"*"}));
}

// The open and save dialogs show the types as the groups name them: "All files" for the
// any-type, never its raw name.
TEST_F(FileTypes, DialogsShowTheTypesByTheirNames) {
  InitFileTypes();
  platform::ScriptedAnswers::Reset();
  testing::TempFolder tmp;
  for (const std::string &filter : {fPFileTypes::All(), fPictures::All(), fileKeyStore::All()}) {
    SCOPED_TRACE(filter);
    platform::SaveFileDialog save;
    save.SetFilter(filter);
    // Taken from Filters, so the loop shows that dialog and registry agree, whatever the captions
    // are.
    std::vector<std::string> expected;
    for (const auto &f : FileTypeRegistry::Filters(filter))
      expected.push_back(f.Name);
    std::vector<std::string> shown;
    for (const auto &f : save.FilterList())
      shown.push_back(f.Caption);
    EXPECT_EQ(shown, expected);
    // Queued before ShowModal so that the modal dialog has an answer waiting.
    platform::ScriptedAnswers::QueueFile(tmp.Child("x"));
    save.ShowModal();
    EXPECT_EQ(platform::ScriptedAnswers::LastAsked().value().FilterCaptions, expected);
  }
  // Fixed texts here catch what the loop cannot: a wrong caption that Filters and the dialog
  // share.
  platform::SaveFileDialog save;
  save.SetFilter(fPFileTypes::All());
  const auto list = save.FilterList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Caption, "All files");
  EXPECT_EQ(list[1].Patterns, (std::vector<std::string>{"*"}));
  platform::ScriptedAnswers::Reset();
}

} // namespace
