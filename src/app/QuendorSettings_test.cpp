/*
 * Exercises the in-memory INI settings against real files in a temporary folder that is fresh for
 * each test. Raw bytes are written, Load parses them, and the entry map, the typed getters and the
 * bytes left by Save are compared with exact text. Where a value must survive the disk, a second
 * settings object loads the file that the first one saved. The later tests cover files that are
 * missing or can't be read, and the module functions, which share the global INI_File and so reset
 * it before and after use.
 */
#include "app/QuendorSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/Exceptions.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Shell.h"
#include "testing/TestSupport.h"

using platform::Color;
using platform::FolderItem;

namespace {

std::string ReadBytes(const FolderItem &f) {
  return platform::ReadTextFile(f);
}

void WriteBytes(const FolderItem &f, const std::string &text) {
  auto out = platform::TextOutputStream::Create(f);
  out->Write(text);
  out->Close();
}

// Eleven lines of which two entries survive. "x=1" comes before any section, "note" has no equals
// sign, "=5" has no key and "empty=" has no value. "[]" ends the current section, so "lost=1" is
// dropped as well. "[alpha]" reopens the section of "[ Alpha ]", where blue then replaces red.
const char *kMixedLines[] = {"x=1",    "[ Alpha ]", " Colour = red ", "note",
                             "=5",     "empty=",    "a=b=c",          "[]",
                             "lost=1", "[alpha]",   "colour=blue"};

std::string Joined(const char *eol) {
  std::string text;
  for (const char *line : kMixedLines)
    text += std::string(line) + eol;
  return text;
}

class IniFile : public ::testing::Test {
protected:
  testing::TempFolder dir;
  FolderItem file = dir.Child("settings.ini");
};

TEST_F(IniFile, LoadKeepsOnlyWellFormedEntriesUnderASection) {
  // Both line endings must give the same map; a CR left on the line would show up as part of a
  // value, as in "blue\r".
  for (const char *eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    WriteBytes(file, Joined(eol));
    QuendorSettings s(file);
    s.Load();
    std::map<std::string, std::string> expected{{"ALPHA/colour", "blue"}, {"ALPHA/a", "b=c"}};
    EXPECT_EQ(s.Entries(), expected);
  }
}

TEST_F(IniFile, SaveRewritesTheWholeFileInSortedOrder) {
  WriteBytes(file, "; a comment=kept?\n" + Joined("\n"));
  QuendorSettings s(file);
  s.Load();
  ASSERT_TRUE(s.Save());
  // The ";" line reads as an entry before any section and so is dropped, like every other
  // line that Load did not take.
  EXPECT_EQ(ReadBytes(file), "\n[ALPHA]\na=b=c\ncolour=blue\n");

  s.Put("zeta", "Z", std::string_view("last"));
  // The joined key is divided again at its first slash, so section "a/b" with key "k" is saved as
  // section A with key "b/k". It comes before ALPHA because the entries are sorted by their joined
  // keys and "/" sorts before "L".
  s.Put("a/b", "k", std::string_view("v"));
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadBytes(file), "\n[A]\nb/k=v\n\n[ALPHA]\na=b=c\ncolour=blue\n\n[ZETA]\nz=last\n");
}

TEST_F(IniFile, EmptySettingsSaveAZeroByteFile) {
  WriteBytes(file, "[old]\nkey=value\n");
  QuendorSettings s(file);
  // There was no Load, so the object holds no entries and Save replaces the old content with
  // nothing. The file itself must stay.
  ASSERT_TRUE(s.Save());
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.Length(), 0);
}

TEST_F(IniFile, NamesIgnoreCaseAndBlanksWhileValuesKeepThem) {
  QuendorSettings s(file);
  // Names are trimmed, the section is raised to upper case and the key lowered, so any spelling
  // finds the same entry. The value keeps its blanks in memory.
  s.Put(" Alert ", " Usage ", std::string_view("  Keep Me "));
  EXPECT_EQ(s.Entries().count("ALERT/usage"), 1u);
  EXPECT_EQ(s.Get("alert", "USAGE", ""), "  Keep Me ");
  // Names beyond ASCII fold too.
  s.Put("\xC3\xA4rger",
        "\xC3\x9C"
        "ber",
        "x");
  EXPECT_EQ(s.Entries().count("\xC3\x84RGER/\xC3\xBC"
                              "ber"),
            1u);
  EXPECT_EQ(s.Get("\xC3\x84RGER",
                  "\xC3\xBC"
                  "BER",
                  ""),
            "x");
}

TEST_F(IniFile, TextGetStoresATrimmedNonBlankDefault) {
  QuendorSettings s(file);
  // The caller gets the default back untouched, while the entry it creates is trimmed. A second
  // Get would therefore return "x".
  EXPECT_EQ(s.Get("S", "missing", " x "), " x ");
  EXPECT_EQ(s.Entries().at("S/missing"), "x");
  // A blank default is returned but creates no entry, so the Save below writes only "missing".
  EXPECT_EQ(s.Get("S", "blank", "   "), "   ");
  EXPECT_EQ(s.Entries().count("S/blank"), 0u);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadBytes(file), "\n[S]\nmissing=x\n");
}

TEST_F(IniFile, TypedValuesRoundTripAndReadAsSpecified) {
  QuendorSettings s(file);
  s.Put("T", "red", Color(255, 0, 0));
  // A colour is stored as "&h" and eight hex digits in the order alpha, red, green, blue. Alpha 0
  // is opaque.
  EXPECT_EQ(s.Entries().at("T/red"), "&h00FF0000");
  EXPECT_EQ(s.Get("T", "red", Color(1, 2, 3)), Color(255, 0, 0));
  // A missing colour gives its default, opaque, and stores it.
  EXPECT_EQ(s.Get("T", "none", Color(10, 20, 30, 77)), Color(10, 20, 30, 0));
  // The stored text keeps the alpha of the default although the getter returned 0: 77 is 4D, 10 is
  // 0A, 20 is 14 and 30 is 1E.
  EXPECT_EQ(s.Entries().at("T/none"), "&h4D0A141E");
  // A translucent stored colour reads back opaque; lower-case digits are fine.
  s.Put("T", "glass", std::string_view("&h80ff8000"));
  EXPECT_EQ(s.Get("T", "glass", Color()), Color(255, 128, 0, 0));

  // Only the word "true", in any case, reads as true. The default passed below is true, so each
  // false shows that a stored text wins over the default, even an empty one.
  struct BoolCase {
    const char *stored;
    bool expected;
  } bools[] = {{"true", true}, {"TRUE", true}, {"True", true},
               {"1", false},   {"yes", false}, {"", false}};
  for (const auto &c : bools) {
    s.Put("B", "k", std::string_view(c.stored));
    EXPECT_EQ(s.Get("B", "k", true), c.expected) << c.stored;
  }
  s.Put("B", "w", true);
  EXPECT_EQ(s.Entries().at("B/w"), "True");

  // Fractions are cut toward zero, reading stops at the first character that can't belong to a
  // number, and exponents count, so "1e3" is 1000. Text without a number gives 0 and not the
  // default 7.
  struct IntCase {
    const char *stored;
    int64_t expected;
  } ints[] = {{"12.9", 12}, {"-12.9", -12}, {"abc", 0}, {"42px", 42}, {"1e3", 1000}, {"", 0}};
  for (const auto &c : ints) {
    s.Put("I", "k", std::string_view(c.stored));
    EXPECT_EQ(s.Get("I", "k", int64_t(7)), c.expected) << c.stored;
  }
  // The plain int default goes through the int64_t overload and, being missing, is stored as text.
  EXPECT_EQ(s.Get("I", "absent", -5), -5);
  EXPECT_EQ(s.Entries().at("I/absent"), "-5");

  s.Put("F", "k", 2.5f);
  EXPECT_FLOAT_EQ(s.Get("F", "k", 0.0f), 2.5f);
  EXPECT_FLOAT_EQ(s.Get("F", "absent", 0.25f), 0.25f);
}

TEST_F(IniFile, RemoveAndRemoveSection) {
  QuendorSettings s(file);
  s.Put("alpha", "a", "1");
  s.Put("alpha", "b", "2");
  // This name begins with "alpha" too. Removing the section has to match the name up to its slash,
  // or ALPHABET/c would go with it.
  s.Put("alphabet", "c", "3");
  s.Remove("ALPHA", "A");
  // Removing an entry that does not exist changes nothing.
  s.Remove("alpha", "nothing");
  EXPECT_EQ(s.Entries().size(), 2u);
  s.Remove_Section("alpha");
  std::map<std::string, std::string> expected{{"ALPHABET/c", "3"}};
  EXPECT_EQ(s.Entries(), expected);
  EXPECT_EQ(QuendorSettings::Slash_Add_Trailing(""), "/");
  EXPECT_EQ(QuendorSettings::Slash_Add_Trailing("a/"), "a/");
  EXPECT_EQ(QuendorSettings::Slash_Add_Trailing("a"), "a/");
}

TEST_F(IniFile, ValuesWithLineEndsSurviveASaveAndLoad) {
  QuendorSettings s(file);
  // Written raw, the second line would open a section EVIL on the next load and the third would
  // become an entry in it. The count of two entries below shows that neither happens.
  std::string description = "First line\n[evil]\nkey=value\r\nback\\slash";
  s.Put("Alert", "Description", std::string_view(description));
  s.Put("Alert", "Usage", "alert(\"hi\\n\")"); // a backslash in a plain value stays literal
  ASSERT_TRUE(s.Save());
  QuendorSettings again(file);
  again.Load();
  EXPECT_EQ(again.Entries().size(), 2u);
  EXPECT_EQ(again.Get("Alert", "Description", ""), description);
  EXPECT_EQ(again.Get("Alert", "Usage", ""), "alert(\"hi\\n\")");
  EXPECT_EQ(ReadBytes(file).find("[EVIL]"), std::string::npos);
}

TEST_F(IniFile, HandWrittenValuesWithBackslashesReadLiterally) {
  // In the file the path reads C:\new\table. Its "\n" and "\t" stay two characters each because
  // the value does not begin with the marker, whereas "\~x\ny" does and decodes to x, a line end
  // and y.
  WriteBytes(file, "[A]\npath=C:\\new\\table\nmarker=\\~x\\ny\n");
  QuendorSettings s(file);
  s.Load();
  EXPECT_EQ(s.Get("A", "path", ""), "C:\\new\\table");
  // A value that begins with the marker was written by us and is unescaped.
  EXPECT_EQ(s.Get("A", "marker", ""), "x\ny");
  // And a plain value that happens to begin with it is kept apart on the way out.
  s.Put("A", "odd", "\\~n");
  ASSERT_TRUE(s.Save());
  QuendorSettings again(file);
  again.Load();
  EXPECT_EQ(again.Get("A", "odd", ""), "\\~n");
}

TEST_F(IniFile, EscapedValuesReadBackAsWritten) {
  // Mixes blanks, marker and line ends in the places where they could be lost or mistaken.
  // "line\nend  " is written as "\~line\nend  \." so that its last two blanks are not at the end
  // of the line. " \~\.  " already looks like an escaped value and must still come back unchanged.
  const std::string values[] = {"  \\~x", "\t\\~",     "line\nend  ", "two\r\n\t", "nbsp\n\xC2\xA0",
                                "\\~n",   " \\~\\.  ", "\n",          "plain"};
  QuendorSettings s(file);
  for (size_t i = 0; i < std::size(values); ++i)
    s.Put("A", "k" + std::to_string(i), std::string_view(values[i]));
  ASSERT_TRUE(s.Save());
  QuendorSettings again(file);
  again.Load();
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(again.Get("A", "k" + std::to_string(i), ""), values[i]) << i;
}

TEST_F(IniFile, MissingOrUnwritableFilesFailQuietly) {
  QuendorSettings missing(dir.Child("nope.ini"));
  missing.Put("A", "k", "v");
  // Load replaces what the object held, so the entry put before it is gone even though there was
  // no file to read.
  missing.Load();
  EXPECT_TRUE(missing.Entries().empty());

  QuendorSettings inNoFolder(dir.Child("no-such-folder").Child("x.ini"));
  inNoFolder.Put("A", "k", "v");
  // Save does not create the missing folder. It reports false and the entry stays in memory.
  EXPECT_FALSE(inNoFolder.Save());
  EXPECT_EQ(inNoFolder.Entries().size(), 1u);
  EXPECT_FALSE(dir.Child("no-such-folder").Exists());

  EXPECT_THROW(QuendorSettings{FolderItem()}, platform::NilObjectException);
}

// One WriteINI in a process of its own, as a user who may write the folder but not read the file
// (the probe gives up root for that).
TEST_F(IniFile, AFileThatCannotBeReadIsNeverSavedOver) {
  // Everyone may write in the folder, so the folder's permissions are not what stops the probe
  // from replacing the file.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const std::string original = "\n[ALERT]\nusage=alert(text)\ndescription=Shows a box\n";
  WriteBytes(file, original);
  ASSERT_EQ(chmod(file.NativePath().c_str(), 0), 0);
  platform::Shell probe;
  probe.SetTimeout(60000);
  probe.Execute({APP_PROBE, "ini-write", file.NativePath(), "Confirm", "Usage", "confirm(t)"});
  // The probe has to report the failed write through its exit code and its text, not merely leave
  // the file alone.
  EXPECT_EQ(probe.ExitCode(), 3) << probe.Result();
  EXPECT_NE(probe.Result().find("could not be read"), std::string::npos) << probe.Result();
  // The test needs its own read access back before it can compare the bytes.
  chmod(file.NativePath().c_str(), 0644);
  EXPECT_EQ(ReadBytes(file), original);

  // A folder where the file should be cannot be read either.
  QuendorSettings folder(dir.Item());
  folder.Load();
  EXPECT_FALSE(folder.Unreadable().empty());
  folder.Put("A", "k", "v");
  EXPECT_FALSE(folder.Save());
  EXPECT_TRUE(dir.Item().IsFolder());

  // A missing file is simply empty, and is saved.
  QuendorSettings missing(dir.Child("new.ini"));
  missing.Load();
  EXPECT_TRUE(missing.Unreadable().empty());
  missing.Put("A", "k", "v");
  EXPECT_TRUE(missing.Save());
}

TEST_F(IniFile, ModuleFunctionsWorkOnTheCurrentFile) {
  // An earlier test in the same process may have left an object here; the two throws need the
  // state before the first OpenINI.
  INI_File.reset();
  EXPECT_THROW(ReadINI("a", "b"), platform::NilObjectException);
  EXPECT_THROW(WriteINI("a", "b", "c"), platform::NilObjectException);

  WriteBytes(file, "; hand-written\n[ALERT]\nusage=alert(text)\n");
  OpenINI(file.NativePath());
  EXPECT_EQ(ReadINI(" alert ", "Usage"), "alert(text)");
  EXPECT_EQ(ReadINI("alert", "Description"), "");
  EXPECT_EQ(INI_File->Entries().size(), 1u); // ReadINI adds nothing

  EXPECT_TRUE(WriteINI("Confirm", "Usage", "confirm(text)"));
  // WriteINI saves every entry, not just the new one. The hand-written comment was never an entry
  // and so is lost here.
  EXPECT_EQ(ReadBytes(file), "\n[ALERT]\nusage=alert(text)\n\n[CONFIRM]\nusage=confirm(text)\n");
  EXPECT_TRUE(WriteINI("Confirm", "Description", "Asks"));
  EXPECT_EQ(ReadBytes(file),
            "\n[ALERT]\nusage=alert(text)\n\n[CONFIRM]\ndescription=Asks\nusage=confirm(text)\n");

  // The file is read again on every OpenINI.
  WriteBytes(file, "[X]\ny=z\n");
  OpenINI(file.NativePath());
  EXPECT_EQ(ReadINI("x", "y"), "z");
  EXPECT_EQ(ReadINI("alert", "usage"), "");

  // An empty path leaves settings bound to no file.
  OpenINI("");
  EXPECT_EQ(ReadINI("x", "y"), "");
  EXPECT_FALSE(WriteINI("x", "y", "w"));
  // The object bound to no file knows nothing of the earlier path, so the failed write leaves that
  // file as it was.
  EXPECT_EQ(ReadBytes(file), "[X]\ny=z\n");
  // Leaves no settings object behind for tests that run later in this process.
  INI_File.reset();
}

} // namespace
