/*
 * Runs the web app generator against a fixture project in a fresh temporary folder and checks the
 * files and texts that come out. Some tests go through the publisher, which also stores the page,
 * the manifest and the service worker in the folder; others call the generator directly and look
 * at the returned page and the out-parameters. The generator keeps state between calls, so the
 * tests about rewriting and removal repeat a build on one generator and one folder, and the order
 * of their steps matters. The helpers compare with stored golden texts, pull inline scripts out of
 * a page and list a folder.
 */
#include "generate/WebAppGenerator.h"

#include <sys/stat.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "generate/AppTemplates.h"
#include "generate/GenerateTestSupport.h"
#include "generate/IconSet.h"
#include "generate/WebAppPublisher.h"
#include "platform/core/Text.h"
#include "platform/gui/Picture.h"
#include "testing/TestSupport.h"

using gentest::ReadFile;
using platform::FolderItem;

namespace {

// Ends with a slash because ExpectGolden appends the bare file name to it.
const std::string kGolden = std::string(ZS_SOURCE_DIR) + "/src/generate/testdata/golden/";

// Compares with the golden file; ZS_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string &name, const std::string &actual) {
  const std::string path = kGolden + name;
  // Any value of the variable switches to writing, even "0", since just its presence is tested.
  // Nothing is compared in that mode, so the calling check passes whatever the text is.
  if (std::getenv("ZS_UPDATE_GOLDEN")) {
    gentest::WriteFile(path, actual);
    return;
  }
  EXPECT_EQ(actual, ReadFile(path)) << "golden file " << name;
}

// The inline scripts of a page (the registration script of the head).
std::vector<std::string> InlineScripts(const std::string &page) {
  std::vector<std::string> scripts;
  size_t at = 0;
  // Matches the bare tag alone, so a script element with a src or another attribute is passed
  // over. The 8 is the length of "<script>": for "<script>ab</script>" at position 0, end is 10
  // and the cut is 2 characters from position 8, "ab". Without a closing tag the rest of the page
  // is taken and the loop ends.
  while ((at = page.find("<script>", at)) != std::string::npos) {
    size_t end = page.find("</script>", at);
    scripts.push_back(page.substr(at + 8, end - at - 8));
    at = end;
  }
  return scripts;
}

// Goes one level below the given folder: a child folder appears as "assets/", followed by its
// entries as "assets/data.bin". The names keep the order of Children(), and the tests compare
// whole lists, so that order is part of what they expect.
std::vector<std::string> ListFolder(const FolderItem &folder) {
  std::vector<std::string> names;
  for (const auto &child : folder.Children()) {
    names.push_back(child.Name() + (child.IsFolder() ? "/" : ""));
    if (child.IsFolder())
      for (const auto &inner : child.Children())
        names.push_back(child.Name() + "/" + inner.Name());
  }
  return names;
}

// One row of the option matrix; the name labels failures and is the prefix of the row's golden
// files, so renaming a row means renaming those files too.
struct MatrixCase {
  const char *name;
  bool manifest;
  const char *display;
  const char *orientation;
  bool serviceWorker;
  bool templateButton; // the texts the template button writes, else the page's first texts
  bool viewport;
};

// Every display and every orientation once, with the switches and both service-worker texts
// in turn.
const MatrixCase kMatrix[] = {
    {"m1", true, "fullscreen", "any", true, true, true},
    {"m2", false, "standalone", "landscape", false, false, true},
    {"m3", true, "minimal-ui", "landscape-primary", false, true, false},
    {"m4", false, "browser", "landscape-secondary", true, false, false},
    {"m5", true, "standalone", "natural", true, false, true},
    {"m6", true, "fullscreen", "portrait", false, false, true},
    {"m7", false, "minimal-ui", "portrait-primary", true, true, true},
    {"m8", true, "browser", "portrait-secondary", true, true, false},
};

// Publishes once for each row into a new folder with a new fixture, so no row sees files or
// settings of the one before. The results are read back from disk, which covers the publisher's
// storing of the three texts as well as the generator.
TEST(WebAppGenerator, OptionMatrixMatchesGoldenFilesAndEveryFileReads) {
  for (const auto &c : kMatrix) {
    SCOPED_TRACE(c.name);
    testing::TempFolder dir;
    gentest::FixtureProject project;
    auto &s = project.Settings;
    s.chkAppManifest = c.manifest;
    s.Display = c.display;
    s.Orientation = c.orientation;
    s.chkServiceWorker = c.serviceWorker;
    s.chkMobileViewport = c.viewport;
    // Without this the fixture's own two texts stay in place, which is how the rows cover both
    // variants.
    if (c.templateButton) {
      s.Service_Worker = AppTemplates::ServiceWorkerTemplate();
      s.Service_Worker_External = AppTemplates::RegistrationTemplate();
    }
    WebAppGenerator generator(dir.Child("htdocs"));
    WebAppPublisher publisher(generator);
    publisher.DoEvents = [] {};
    // A failed ASSERT leaves the whole test function, so the rows after a failing one are not run;
    // the trace set above tells which row it was.
    ASSERT_TRUE(publisher.LoadfromServer(s, project.Sources, project.Views, false, {}, false, ""))
        << publisher.LastError();
    const std::string root = dir.Path() + "/htdocs/";
    const std::string page = ReadFile(root + "index.html");
    ExpectGolden(std::string(c.name) + ".index.html", page);
    ExpectGolden(std::string(c.name) + ".service-worker.js", ReadFile(root + "service-worker.js"));
    // NodeCheck gives an empty text when there is nothing to report, so a failure prints the
    // complaint itself. The worker file is read in rows with the service worker switched off too,
    // because it is produced either way; that switch decides about the registration in the page.
    EXPECT_EQ(gentest::NodeCheck(dir.Path(), ReadFile(root + "service-worker.js")), "");
    EXPECT_EQ(gentest::NodeCheck(dir.Path(), ReadFile(root + "assets/app-scripts.js")), "");
    auto inlineScripts = InlineScripts(page);
    for (const auto &script : inlineScripts)
      EXPECT_EQ(gentest::NodeCheck(dir.Path(), script), "");
    EXPECT_EQ(page.find("executeInHost"), std::string::npos); // no console hook when served
    EXPECT_EQ(page.find("navigator.serviceWorker.register") != std::string::npos, c.serviceWorker);
    // The link follows the viewport switch and not the manifest switch: row m3 writes
    // manifest.json but has no link in its page.
    EXPECT_EQ(page.find("rel=\"manifest\"") != std::string::npos, c.viewport);

    if (c.manifest) {
      const std::string text = ReadFile(root + "manifest.json");
      ExpectGolden(std::string(c.name) + ".manifest.json", text);
      // The manifest must be a single line, so line breaks typed into the description have to be
      // gone before it is stored.
      EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
      auto json = nlohmann::json::parse(text);
      EXPECT_EQ(json["name"], "Fixture App");
      EXPECT_EQ(json["description"], "First line second line");
      EXPECT_EQ(json["display"], c.display);
      EXPECT_EQ(json["orientation"], c.orientation);
      // Every icon the manifest names exists with the size it declares.
      for (const auto &icon : json["icons"]) {
        // The icon paths in the manifest are relative to the served folder, so appending one to
        // the root gives the file. The declared size is compared as text, such as "512x512" for a
        // picture 512 wide and high.
        auto picture = platform::Picture::FromData(ReadFile(root + icon["src"].get<std::string>()));
        ASSERT_TRUE(picture) << icon["src"];
        EXPECT_EQ(std::to_string(picture->Width()) + "x" + std::to_string(picture->Height()),
                  icon["sizes"].get<std::string>());
      }
    } else {
      EXPECT_FALSE(dir.Child("htdocs").Child("manifest.json").Exists());
    }
    // Every icon file decodes at its size; app.ico is a PNG beside the img folder.
    for (const auto &row : IconTable()) {
      // Rows marked InParent lie in the served folder itself, the others in its img folder.
      const std::string file =
          row.InParent ? root + std::string(row.Name) : root + "img/" + std::string(row.Name);
      const std::string bytes = ReadFile(file);
      // The eight bytes are the PNG signature. They are checked before decoding, so that a picture
      // in another format fails here even if the decoder could read it.
      ASSERT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << file;
      auto picture = platform::Picture::FromData(bytes);
      ASSERT_TRUE(picture) << file;
      EXPECT_EQ(picture->Width(), row.Size);
      EXPECT_EQ(picture->Height(), row.Size);
    }
  }
}

// Builds several pages in a row on one generator and one settings object. Changes carry over from
// step to step, so a block here depends on the settings left by those above it.
TEST(WebAppGenerator, PageAndFilesFollowTheSettings) {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  auto &s = project.Settings;
  WebAppGenerator generator(dir.Child("htdocs"));
  // A recognisable value, so that the check after the first build can tell an untouched
  // out-parameter from one that was cleared.
  std::string manifest = "as passed", worker;

  // No title: the name as typed; no manifest: the out-parameter stays; viewport off with the
  // service worker on: the head block is LF and the registration script.
  s.ApplicationTitle = "";
  s.ApplicationName = "  Spaced <Name>  ";
  s.chkAppManifest = false;
  s.chkMobileViewport = false;
  s.chkServiceWorker = true;
  // The placeholder is filled from txtAppName and escaped for a script string: it's becomes it\'s,
  // which keeps the quoted string in the page from ending early.
  s.Service_Worker_External = "var n = '<!--AppName-->';";
  s.txtAppName = "it's";
  std::string page = generator.BuildApp(s, project.Sources, "<b>body</b>", "js();", "css{}", false,
                                        manifest, worker, true);
  EXPECT_EQ(manifest, "as passed");
  EXPECT_NE(page.find("<title>  Spaced &lt;Name&gt;  </title>"), std::string::npos);
  // Searched as one piece, so this pins the order and the blank space as well as the parts:
  // libraries on their own lines, registration script, stylesheet link, end of the head, body, and
  // the script link last before the body closes.
  EXPECT_NE(page.find("\n  " + project.Sources.Libraries[0] + "\n" + project.Sources.Libraries[1] +
                      "  \n\n<script>var n = 'it\\'s';</script>\n" +
                      std::string(AppTemplates::StylesheetLink) + "\n</head><body><b>body</b>" +
                      std::string(AppTemplates::ScriptLink) + "</body>\n</html>"),
            std::string::npos)
      << page;

  // A library that holds the placeholders keeps them: the template's own come first.
  project.Sources.Libraries.push_back("<!-- $title $header -->");
  page = generator.BuildApp(s, project.Sources, "", "", "", false, manifest, worker, true);
  // The added library text must come through literally. Filling the placeholders again after the
  // libraries are inserted would replace the $title and $header inside it.
  EXPECT_NE(page.find("\n<!-- $title $header -->  \n"), std::string::npos);
  project.Sources.Libraries.pop_back();

  // Inline scripts and styles, the console hook for the studio's viewers, the Cordova footer,
  // and both title and name empty keep an empty title element.
  s.ApplicationName = "";
  s.BuildCordova = true;
  s.chkServiceWorker = false;
  page =
      generator.BuildApp(s, project.Sources, "", "js();", "css{}", true, manifest, worker, false);
  EXPECT_NE(page.find("<title></title>"), std::string::npos);
  // The page leaves with line feeds only, the templates' carriage returns included.
  const std::string footer = platform::ReplaceLineEndings(AppTemplates::CordovaFooter, "\n");
  // The hook stands in the head, ahead of the app's inline script in the body, so it is in place
  // before js() runs.
  EXPECT_NE(page.find("\n<style>css{}</style>\n" +
                      platform::ReplaceLineEndings(AppTemplates::ConsoleHookBlock(), "\n") +
                      "</head><body><script>js();</script>" + footer),
            std::string::npos);
  // The search above would also accept text after the footer; this makes sure that the page ends
  // with it.
  EXPECT_TRUE(page.ends_with(footer));

  // A name with a quote and a tab still gives valid JSON; trimmed in the manifest.
  s.chkAppManifest = true;
  s.ApplicationName = " Say \"hi\"\tnow ";
  s.ApplicationDescription = "a\r\nb\nc";
  generator.BuildApp(s, project.Sources, "", "", "", false, manifest, worker, true);
  auto json = nlohmann::json::parse(manifest);
  EXPECT_EQ(json["short_name"], "Say \"hi\"\tnow");
  // Each carriage return and each line feed turns into a space of its own: "a\r\nb\nc" has two
  // breaking characters after a and one after b, giving "a  b c".
  EXPECT_EQ(json["description"], "a  b c");

  // The service worker lists the app's files and the outside files of the libraries.
  EXPECT_NE(worker.find("'.\\nindex.html\\nmanifest.json\\nassets/app-scripts.js\\n"
                        "assets/app-styles.css\\napp.ico\\nimg/icon-1024.png"),
            std::string::npos)
      << worker;
  // The doubled backslashes stand for a backslash and an n in the worker's text, which become a
  // line break when the script is run. The closing quote in the expected text shows that the
  // outside files end the list, after the assets.
  EXPECT_NE(worker.find("'assets/logo.png\\nassets/data.bin\\nassets/notes.txt\\n"
                        "https://cdn.example.org/lib/a.js\\nhttps://cdn.example.org/lib/a.css'"),
            std::string::npos);
}

TEST(WebAppGenerator, AssetsArriveByteForByteAndBadNamesAreSkipped) {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  // Sources refers to the asset vector by pointer, so rows added here reach the generator without
  // setting Sources again.
  project.Assets.push_back({"", "x", nullptr});
  project.Assets.push_back({".", "x", nullptr});
  project.Assets.push_back({"..", "x", nullptr});
  project.Assets.push_back({"../escape.txt", "x", nullptr});
  // The explicit length of 8 keeps the NUL and what follows it. Built from the plain literal, the
  // string would stop at "nul", an acceptable name, and the row would test nothing.
  project.Assets.push_back({std::string("nul\0.txt", 8), "x", nullptr});
  project.Assets.push_back({"notes.txt", "later row wins", nullptr});
  // The app's own script file takes precedence over an asset of the same name.
  project.Assets.push_back({"app-scripts.js", "replaced by the scripts", nullptr});
  WebAppGenerator generator(dir.Child("htdocs"));
  std::string manifest, worker;
  generator.BuildApp(project.Settings, project.Sources, "", "the scripts", "", false, manifest,
                     worker, true);
  const std::string assets = dir.Path() + "/htdocs/assets/";
  EXPECT_EQ(ReadFile(assets + "data.bin"), project.Assets[1].Bytes);
  EXPECT_EQ(ReadFile(assets + "notes.txt"), "later row wins");
  EXPECT_EQ(ReadFile(assets + "app-scripts.js"), "the scripts");
  EXPECT_FALSE(dir.Child("escape.txt").Exists());
  // The complete list shows that the rejected rows left nothing in the folder and that the
  // repeated names gave one file each.
  EXPECT_EQ(ListFolder(dir.Child("htdocs").Child("assets")),
            (std::vector<std::string>{"app-scripts.js", "app-styles.css", "data.bin", "logo.png",
                                      "notes.txt"}));
}

// The steps build on each other: the first publish fills the folder and the generator's record of
// what it wrote, and each later one is measured against that.
TEST(WebAppGenerator, WritesOnlyWhatChangedAndRemovesWhatIsGone) {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  WebAppGenerator generator(dir.Child("htdocs"));
  WebAppPublisher publisher(generator);
  publisher.DoEvents = [] {};
  // Captures by reference, so each call publishes the project as it stands at that moment.
  auto publish = [&] {
    return publisher.LoadfromServer(project.Settings, project.Sources, project.Views, false, {},
                                    false, "");
  };
  ASSERT_TRUE(publish());
  // Something foreign in the folder goes, like everything an earlier build left.
  gentest::WriteFile(dir.Path() + "/htdocs/stray.txt", "x");
  dir.Child("htdocs").Child("old").CreateFolder();
  gentest::WriteFile(dir.Path() + "/htdocs/assets/removed.png", "x");
  const size_t before = generator.FilesWritten();
  ASSERT_TRUE(publish());
  // The counter restarts when a build begins, so 0 means that this second publish wrote nothing,
  // although it did remove the planted entries. The earlier count is there for the failure
  // message.
  EXPECT_EQ(generator.FilesWritten(), 0u) << before;
  EXPECT_FALSE(dir.Child("htdocs").Child("stray.txt").Exists());
  EXPECT_FALSE(dir.Child("htdocs").Child("old").Exists());
  EXPECT_FALSE(dir.Child("htdocs").Child("assets").Child("removed.png").Exists());

  // One view's script changes: the scripts file and the page (its markup is the same).
  project.Views.UserViews["Home_Scripts"] = "function changed() {}";
  ASSERT_TRUE(publish());
  // The page links the scripts file and does not contain it, so its text stays the same and
  // app-scripts.js is the one file written.
  EXPECT_EQ(generator.FilesWritten(), 1u);
  EXPECT_EQ(ReadFile(dir.Path() + "/htdocs/assets/app-scripts.js"), "function changed() {}");

  // A file changed behind the generator's back is written again.
  gentest::WriteFile(dir.Path() + "/htdocs/assets/app-styles.css", "tampered, longer text");
  ASSERT_TRUE(publish());
  EXPECT_EQ(generator.FilesWritten(), 1u);
  EXPECT_EQ(ReadFile(dir.Path() + "/htdocs/assets/app-styles.css"),
            ".page { color: red; }\np { margin: 0; }");

  // No icon and no manifest: no img folder, no app.ico, no manifest.json left behind.
  project.Settings.AppIcon = nullptr;
  project.Settings.chkAppManifest = false;
  // The first fixture asset is logo.png, which is therefore missing from the list below.
  project.Assets.erase(project.Assets.begin());
  ASSERT_TRUE(publish());
  EXPECT_EQ(ListFolder(dir.Child("htdocs")),
            (std::vector<std::string>{"assets/", "assets/app-scripts.js", "assets/app-styles.css",
                                      "assets/data.bin", "assets/notes.txt", "index.html",
                                      "service-worker.js"}));
}

// The app as the studio previews it takes the published one's place in the served folder: with
// the console hook, without the manifest and the worker, and asking for neither of them.
TEST(WebAppGenerator, ThePreviewAppNeitherLinksNorRegistersTheFilesItLeavesOut) {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  project.Settings.chkServiceWorker = true;
  project.Settings.chkMobileViewport = true;
  WebAppGenerator generator(dir.Child("htdocs"));
  WebAppPublisher publisher(generator);
  publisher.DoEvents = [] {};
  ASSERT_TRUE(publisher.LoadfromServer(project.Settings, project.Sources, project.Views, false, {},
                                       false, ""));
  const FolderItem htdocs = dir.Child("htdocs");
  // These two must hold first; otherwise finding the files absent after the preview build would
  // prove nothing about their removal.
  ASSERT_TRUE(htdocs.Child("manifest.json").Exists());
  ASSERT_TRUE(htdocs.Child("service-worker.js").Exists());

  const ViewCollection views = CollectViews(project.Views);
  // The preview page is returned and not stored, so the checks below search the returned text,
  // while the scripts are read from the folder.
  const std::string page = generator.BuildPreviewApp(project.Settings, project.Sources,
                                                     views.Markup, views.Scripts, views.Styles);
  EXPECT_FALSE(htdocs.Child("manifest.json").Exists());
  EXPECT_FALSE(htdocs.Child("service-worker.js").Exists());
  EXPECT_EQ(page.find("manifest.json"), std::string::npos) << page;
  EXPECT_EQ(page.find("service-worker.js"), std::string::npos) << page;
  EXPECT_EQ(page.find("navigator.serviceWorker"), std::string::npos);
  // The rest of the head block, the hook and the view's files are as for the published page.
  EXPECT_NE(page.find(AppTemplates::ViewportLine()), std::string::npos);
  EXPECT_NE(page.find("name=\"theme-color\""), std::string::npos);
  EXPECT_NE(page.find("executeInHost"), std::string::npos);
  EXPECT_NE(page.find(AppTemplates::ScriptLink), std::string::npos);
  EXPECT_EQ(ReadFile(dir.Path() + "/htdocs/assets/app-scripts.js"), views.Scripts);

  // Publishing again brings both back.
  ASSERT_TRUE(publisher.LoadfromServer(project.Settings, project.Sources, project.Views, false, {},
                                       false, ""));
  // The generator must write both again although their contents match what it wrote before the
  // preview removed them.
  EXPECT_TRUE(htdocs.Child("manifest.json").Exists());
  EXPECT_TRUE(htdocs.Child("service-worker.js").Exists());
  EXPECT_NE(ReadFile(dir.Path() + "/htdocs/index.html").find("rel=\"manifest\""),
            std::string::npos);
}

TEST(WebAppGenerator, AFileThatCannotBeWrittenIsReportedAndTheRestGoesOn) {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  WebAppGenerator generator(dir.Child("htdocs"));
  std::vector<std::string> failed;
  generator.WriteFailed = [&](const FolderItem &file, const std::string &) {
    failed.push_back(file.Name());
  };
  // The file system refuses a name this long.
  const std::string longName = std::string(300, 'n') + ".txt";
  project.Assets.push_back({longName, "x", nullptr});
  std::string manifest, worker;
  const std::string page = generator.BuildApp(project.Settings, project.Sources, "<p>", "", "",
                                              false, manifest, worker, true);
  // Comparing the whole list shows that the failure was reported once and that no other file
  // failed.
  EXPECT_EQ(failed, std::vector<std::string>{longName});
  EXPECT_EQ(generator.Failures(), 1u);
  EXPECT_NE(page.find("<p>"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.Path() + "/htdocs/assets/data.bin"), project.Assets[1].Bytes);
}

} // namespace

namespace {

TEST(WebAppGenerator, TickedLibrariesComeFromTheirFiles) {
  testing::TempFolder dir;
  gentest::WriteFile(dir.Path() + "/jQuery.txt", "<script src=\"j.js\"></script>");
  gentest::WriteFile(dir.Path() + "/Onsen UI.txt", "<link href=\"o.css\">");
  ProjectModel project;
  // Five rows give four texts: the unticked one adds nothing, while a ticked row without a usable
  // file still holds its place with an empty text. The mark after "Onsen UI" is dropped before the
  // file is looked up, and "../jQuery" must not lead out of the libraries folder.
  project.lstLibraries = {{true, "Onsen UI \u2753"},
                          {false, "jQuery"},
                          {true, "jQuery"},
                          {true, "../jQuery"},
                          {true, "Missing"}};
  EXPECT_EQ(TickedLibraryTexts(project, dir.Item()),
            (std::vector<std::string>{"<link href=\"o.css\">", "<script src=\"j.js\"></script>", "",
                                      ""}));
  // Covers an upper-case attribute name, both kinds of quotes and an address without a scheme,
  // which is kept as written. The local picture is left out, and a.js, named in both texts, is
  // listed once at its first place.
  EXPECT_EQ(OutsideFilesOf({"<script SRC='https://x.org/a.js'></script><link href=\"//y.org/b\">",
                            "<img src=\"local.png\"><script src=\"https://x.org/a.js\">"}),
            (std::vector<std::string>{"https://x.org/a.js", "//y.org/b"}));
}

} // namespace
