/*
 * Checks publishing end to end on real files in temporary folders. View collection and name
 * escaping are called as plain functions; the publishing tests go through Published, which ties a
 * fixture project, a generator writing to an "htdocs" folder and a publisher with recording
 * callbacks. Those tests change the project or a callback in place, publish again and read the
 * files back, so later steps of a test build on the folders its earlier steps left. The export
 * test also looks into the desktop trash and therefore sets up a home of its own first. The last
 * test loads the published page in a web view and asks it what its script found.
 */
#include "generate/WebAppPublisher.h"

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "generate/GenerateTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/io/SpecialFolder.h"
#include "platform/web/WebViewFixture.h"
#include "testing/TestSupport.h"

using gentest::ReadFile;
using platform::FolderItem;

namespace {

TEST(WebAppPublisher, CollectsEveryViewInListOrder) {
  gentest::FixtureProject project;
  // Placeholders in any letter case.
  project.Views.lstViews.push_back({"Twice", nullptr, "[{{Content}}|{{content}}] $NAME"});
  // The "$name" in the markup must come out unchanged: only the type's template is filled, and the
  // view's own code goes in after that.
  project.Views.UserViews["Twice_Code"] = "code $name";
  project.Views.UserViews["Twice_Scripts"] = "two();";
  // A template of nothing but white space counts as none, so the view's code stands alone.
  project.Views.lstViews.push_back({"Blank", nullptr, "  \r\n "});
  project.Views.UserViews["Blank_Code"] = "blank code";
  const ViewCollection views = CollectViews(project.Views);
  // Only the first content placeholder takes the code: "[{{Content}}|{{content}}] $NAME" becomes
  // "[code $name|{{content}}] Twice". The fixture's own views come first because the two new ones
  // were appended to the list.
  EXPECT_EQ(views.Markup, "<div id=\"Home\" class=\"page\">" +
                              project.Views.UserViews["Home_Code"] +
                              "</div>\n<p>About $name</p><img src=\"assets/logo.png\">\n"
                              "<footer>Legal</footer>\n[code $name|{{content}}] Twice\nblank code");
  // A view without a "_Scripts" or "_CSS" entry adds nothing, not even an empty line: "Blank" has
  // neither, and "Twice" has no styles.
  EXPECT_EQ(views.Scripts, "function hello() { console.log('hi'); }\ntwo();");
  EXPECT_EQ(views.Styles, ".page { color: red; }\np { margin: 0; }");
  // Markup is the one entry a listed view must have. The row stays in the list here, so the lookup
  // of "Blank_Code" fails and raises.
  project.Views.UserViews.erase("Blank_Code");
  EXPECT_THROW(CollectViews(project.Views), platform::KeyNotFoundException);
}

TEST(WebAppPublisher, AViewNameIsEscapedForThePlaceItLands) {
  // Put unescaped between the quotes of a script call, this name would end the string and run a
  // statement of its own.
  const std::string hostile =
      "x\");document.documentElement.setAttribute(\"data-pwned\",\"view\");(\"";
  struct Case {
    std::string tpl, name, filled;
  } cases[] = {
      {"<template id=\"$name\">", "My \"Home\" page", "<template id=\"My &quot;Home&quot; page\">"},
      {"<p class='$name'>$name</p>", "a'<b>&",
       "<p class='a&#39;&lt;b&gt;&amp;'>a&#39;&lt;b&gt;&amp;</p>"},
      {"<SCRIPT>go(\"$name\");</Script>$name", hostile,
       "<SCRIPT>go(\"x\\\");document.documentElement.setAttribute(\\\"data-pwned\\\",\\\"view\\\");"
       "(\\\"\");</Script>x&quot;);document.documentElement.setAttribute(&quot;data-pwned&quot;,"
       "&quot;view&quot;);(&quot;"},
      {"<script>var n='$name';</script>", "</script><script>alert(1)//",
       "<script>var n='\\u003c/script\\u003e\\u003cscript\\u003ealert(1)//';</script>"},
      {"$nam $name", "plain", "$nam plain"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tpl + " / " + c.name);
    EXPECT_EQ(FillViewName(c.tpl, c.name), c.filled);
  }
}

// Member order matters: the generator is built from dir and the publisher keeps a reference to the
// generator, so both must be declared after what they use. The callbacks capture this, so an
// instance must stay where it was constructed.
struct Published {
  testing::TempFolder dir;
  gentest::FixtureProject project;
  WebAppGenerator generator{dir.Child("htdocs")};
  WebAppPublisher publisher{generator};
  std::vector<std::string> opened, messages;
  int doEvents = 0;
  Published() {
    publisher.DoEvents = [this] { ++doEvents; };
    publisher.OpenURL = [this](const std::string &url) { opened.push_back(url); };
    publisher.ShowMessage = [this](const std::string &text) { messages.push_back(text); };
  }
  // Passes false for revealing the folder, so the studio's file manager default is not reached
  // although RevealFolder is left unset here.
  bool Publish(bool browser, const FolderItem &exportFolder, const std::string &platform = "") {
    return publisher.LoadfromServer(project.Settings, project.Sources, project.Views, browser,
                                    exportFolder, false, platform);
  }
};

TEST(WebAppPublisher, OpensTheServerAddressAfterEverythingIsWritten) {
  Published p;
  // Filled at the moment the address is opened, which proves the order of the steps; a look after
  // the call would only prove that the file exists in the end.
  std::vector<bool> indexThere;
  p.publisher.OpenURL = [&](const std::string &url) {
    p.opened.push_back(url);
    indexThere.push_back(p.dir.Child("htdocs").Child("index.html").Exists());
  };
  // A platform of blanks counts like an empty one and adds no query to the address.
  for (const char *platform : {"", "  ", "android", "ios"})
    ASSERT_TRUE(p.Publish(true, {}, platform));
  EXPECT_EQ(p.opened, (std::vector<std::string>{"http://localhost:8090/", "http://localhost:8090/",
                                                "http://localhost:8090/?platform=android",
                                                "http://localhost:8090/?platform=ios"}));
  EXPECT_EQ(indexThere, std::vector<bool>(4, true));
  // One run of the event loop for each of the four publishes.
  EXPECT_EQ(p.doEvents, 4);
  // Every view's script is published, whichever view the editor shows.
  p.project.Views.SetSelectedIndex(-1);
  ASSERT_TRUE(p.Publish(false, {}));
  EXPECT_NE(ReadFile(p.dir.Path() + "/htdocs/index.html").find("assets/app-scripts.js"),
            std::string::npos);
  EXPECT_NE(ReadFile(p.dir.Path() + "/htdocs/assets/app-scripts.js").find("hello"),
            std::string::npos);
  // A file that cannot be written is reported, and the browser still opens on the rest.
  p.opened.clear();
  // The name is 304 characters long, above the 255 bytes that common file systems allow, so the
  // write fails without any change to permissions.
  p.project.Assets.push_back({std::string(300, 'n') + ".png", "too long a name", nullptr});
  EXPECT_FALSE(p.Publish(true, {}));
  EXPECT_EQ(p.publisher.LastError(), "Some files of the web app could not be written.");
  // The browser step comes before the early return for an incomplete app, so the address is opened
  // although the call returns false.
  EXPECT_EQ(p.opened, std::vector<std::string>{"http://localhost:8090/"});
  p.project.Assets.pop_back();
  // A project without views still gets its page.
  p.project.Views.lstViews.clear();
  ASSERT_TRUE(p.Publish(false, {}));
  // With no views the joined markup is empty, and the body begins directly with its first script.
  EXPECT_NE(ReadFile(p.dir.Path() + "/htdocs/index.html").find("</head><body><script"),
            std::string::npos);
}

// What the trash holds under name: its files and the place it came from.
struct Trashed {
  std::string from;
  std::vector<std::string> files;
};
// Reads the trash as the freedesktop layout keeps it: the item itself in one folder, and a
// ".trashinfo" record of the same name in the "info" folder beside it. An item that is not there
// gives an empty place and no files.
Trashed InTrash(const std::string &name) {
  const FolderItem trash = platform::SpecialFolder::Trash();
  Trashed t;
  const std::string info =
      ReadFile(trash.Parent().Child("info").Child(name + ".trashinfo").NativePath());
  // "\nPath=" is six characters, so the value starts at at + 6 and runs to the next line feed. It
  // is taken as it stands, with no decoding.
  const size_t at = info.find("\nPath=");
  if (at != std::string::npos)
    t.from = info.substr(at + 6, info.find('\n', at + 6) - at - 6);
  if (trash.Child(name).IsFolder())
    for (const auto &child : trash.Child(name).Children())
      t.files.push_back(child.Name());
  // Folder listings have no dependable order; the expected lists are sorted as well.
  std::sort(t.files.begin(), t.files.end());
  return t;
}

TEST(WebAppPublisher, AnExportReplacesWhatItsFolderHeldThroughTheTrash) {
  // The home lies alone in a folder of the test's own: "a folder above it" is the test's too.
  testing::TempFolder outer;
  // Must be set before the home is made, so that the home lands inside outer. The refusal of outer
  // further down depends on it.
  testing::ScopedEnv tmp("TMPDIR", outer.Path());
  testing::IsolatedHome home;
  Published p;
  // The live preview's hooked page is no part of an export.
  gentest::WriteFile(p.dir.Path() + "/htdocs/studio-preview.html", "executeInHost");
  // A new folder is filled in place, and shown when asked.
  std::vector<std::string> revealed;
  p.publisher.RevealFolder = [&](const FolderItem &f) { revealed.push_back(f.NativePath()); };
  const FolderItem out = p.dir.Child("out");
  ASSERT_TRUE(p.publisher.LoadfromServer(p.project.Settings, p.project.Sources, p.project.Views,
                                         false, out, true, ""))
      << p.publisher.LastError();
  EXPECT_EQ(revealed, std::vector<std::string>{out.NativePath()});
  EXPECT_FALSE(out.Child("studio-preview.html").Exists());
  // Revealing belongs to the export step: without an export folder the flag has no effect, and the
  // count stays at one.
  ASSERT_TRUE(p.publisher.LoadfromServer(p.project.Settings, p.project.Sources, p.project.Views,
                                         false, {}, true, ""));
  EXPECT_EQ(revealed.size(), 1u);
  EXPECT_EQ(ReadFile(out.NativePath() + "/index.html"),
            ReadFile(p.dir.Path() + "/htdocs/index.html"));
  EXPECT_EQ(ReadFile(out.NativePath() + "/assets/data.bin"), p.project.Assets[1].Bytes);
  EXPECT_TRUE(out.Child("img").Child("slogo-512.png").Exists());
  // The reference for the later exports: each must leave exactly these names, with nothing left
  // over from before.
  const std::vector<std::string> exported = testing::ChildNames(out);

  // Exporting again to the same folder replaces the last export, which goes to the trash whole,
  // with something the user had put beside it.
  gentest::WriteFile(out.NativePath() + "/notes.txt", "user's note");
  // Changed markup tells the second export's page from the first one's.
  p.project.Views.UserViews["Home_Code"] = "<p>second export</p>";
  ASSERT_TRUE(p.Publish(false, out)) << p.publisher.LastError();
  EXPECT_EQ(testing::ChildNames(out), exported);
  EXPECT_NE(ReadFile(out.NativePath() + "/index.html").find("second export"), std::string::npos);
  Trashed first = InTrash("out");
  EXPECT_EQ(first.from, out.NativePath());
  std::vector<std::string> firstFiles = exported;
  firstFiles.push_back("notes.txt");
  std::sort(firstFiles.begin(), firstFiles.end());
  EXPECT_EQ(first.files, firstFiles);
  EXPECT_EQ(ReadFile(platform::SpecialFolder::Trash().NativePath() + "/out/notes.txt"),
            "user's note");
  // A third time keeps both earlier ones in the trash.
  ASSERT_TRUE(p.Publish(false, out));
  // The trash already holds an "out", so the next one is stored as "out.2". It has no notes.txt,
  // because the note left with the first export.
  EXPECT_EQ(InTrash("out.2").from, out.NativePath());
  EXPECT_EQ(InTrash("out.2").files, exported);

  // A link stands for its folder: that one is replaced, the link stays.
  const FolderItem real = p.dir.Child("real");
  real.CreateFolder();
  gentest::WriteFile(real.NativePath() + "/old.txt", "old");
  ASSERT_EQ(::symlink(real.NativePath().c_str(), (p.dir.Path() + "/link").c_str()), 0);
  // The link is resolved before anything is moved, so the trash entry carries the name "real" and
  // not "link".
  ASSERT_TRUE(p.Publish(false, p.dir.Child("link"))) << p.publisher.LastError();
  EXPECT_TRUE(p.dir.Child("link").IsAlias());
  EXPECT_EQ(testing::ChildNames(real), exported);
  EXPECT_EQ(InTrash("real").files, std::vector<std::string>{"old.txt"});

  // Refused, with nothing moved: the home folder and a folder above it, a folder that holds the
  // open project file at any depth, the served folder, a folder inside it and one holding it.
  const FolderItem project = p.dir.Child("projects").Child("shop").Child("shop.zsp");
  project.Parent().CreateFolderRecursive();
  gentest::WriteFile(project.NativePath(), "the project");
  // Until here the publisher knew of no open project, and the exports above ran without that
  // check.
  p.publisher.OpenProjectFile = [&] { return project; };
  // The reason is a fragment of the expected message and shows which check refused. Their order
  // counts: p.dir holds both the served folder and the project, and the served folder is tested
  // first.
  struct Refusal {
    FolderItem chosen;
    std::string reason;
  } refusals[] = {
      {home.Item(), "is your home folder or holds it"},
      {outer.Item(), "is your home folder or holds it"},
      {project.Parent(), "holds the open project \"shop.zsp\""},
      {p.dir.Child("projects"), "holds the open project"},
      {p.dir.Child("htdocs"), "served folder"},
      {p.dir.Child("htdocs").Child("assets"), "served folder"},
      {p.dir.Item(), "served folder"},
  };
  // Taken after the exports above, so that the comparison after the loop shows any folder a
  // refusal moved.
  const std::vector<std::string> trashed = testing::ChildNames(platform::SpecialFolder::Trash());
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.chosen.NativePath());
    // The refusal comes only at the export step, after the served folder was written, which is why
    // index.html is still expected there afterwards.
    EXPECT_FALSE(p.Publish(false, r.chosen));
    EXPECT_NE(p.publisher.LastError().find(r.reason), std::string::npos) << p.publisher.LastError();
    EXPECT_TRUE(r.chosen.Exists());
  }
  EXPECT_EQ(testing::ChildNames(platform::SpecialFolder::Trash()), trashed);
  EXPECT_EQ(ReadFile(project.NativePath()), "the project");
  EXPECT_TRUE(p.dir.Child("htdocs").Child("index.html").Exists());
  // A folder beside the project's, or inside its folder, is the app's own.
  ASSERT_TRUE(p.Publish(false, project.Parent().Child("www"))) << p.publisher.LastError();
  // The second run finds a filled "www" and sends it to the trash; the project file beside it must
  // not go along.
  ASSERT_TRUE(p.Publish(false, project.Parent().Child("www")));
  EXPECT_TRUE(project.Parent().Child("www").Child("index.html").Exists());
  EXPECT_EQ(ReadFile(project.NativePath()), "the project");
}

TEST(WebAppPublisher, PackageButtonAsksForTheNameAndReportsTheOutcome) {
  Published p;
  int settingsShown = 0, dialogs = 0;
  FolderItem chosen;
  p.publisher.ShowSettingsPage = [&] { ++settingsShown; };
  // Returns chosen as it is at the time of the call, so the test plays the user by assigning it:
  // empty means cancelled.
  p.publisher.ChooseFolder = [&] {
    ++dialogs;
    return chosen;
  };
  p.project.Settings.ApplicationName = " \t";
  EXPECT_FALSE(p.publisher.PackagePressed(p.project.Settings, p.project.Sources, p.project.Views));
  EXPECT_EQ(p.messages, std::vector<std::string>{"Please enter your app name and settings before "
                                                 "trying to build the application."});
  EXPECT_EQ(settingsShown, 1);
  // The name is checked first, so no folder is asked for while it is blank.
  EXPECT_EQ(dialogs, 0);

  p.project.Settings.ApplicationName = "App";
  p.messages.clear();
  p.publisher.PackagePressed(p.project.Settings, p.project.Sources, p.project.Views); // cancelled
  EXPECT_TRUE(p.messages.empty());
  // Cancelling ends the press before publishing starts; not even the served folder is made.
  EXPECT_FALSE(p.dir.Child("htdocs").Exists());

  chosen = p.dir.Child("out");
  p.publisher.PackagePressed(p.project.Settings, p.project.Sources, p.project.Views);
  EXPECT_EQ(p.messages, std::vector<std::string>{
                            "Application was successfully saved to the specified directory."});
  EXPECT_TRUE(p.dir.Child("out").Child("index.html").Exists());

  // A file that cannot be written: no success message.
  p.messages.clear();
  chosen = p.dir.Child("out2");
  p.project.Assets.push_back({std::string(300, 'n') + ".png", "too long a name", nullptr});
  p.publisher.PackagePressed(p.project.Settings, p.project.Sources, p.project.Views);
  ASSERT_EQ(p.messages.size(), 1u);
  // The publisher's last error follows this prefix, so only the start of the message is compared.
  EXPECT_EQ(p.messages[0].find("The application could not be saved"), 0u) << p.messages[0];
  // An incomplete app returns before the export folder is prepared, so the folder is not created.
  EXPECT_FALSE(p.dir.Child("out2").Exists());
}

TEST(WebAppPublisher, ASecondCallDuringTheFirstIsRefused) {
  Published p;
  // Starts as true, so that false afterwards proves the nested call was really made and refused.
  bool inner = true;
  // Runs in the middle of the outer call. The nested call returns before it reaches its own event
  // loop step, so this does not recurse.
  p.publisher.DoEvents = [&] { inner = p.Publish(false, {}); };
  EXPECT_TRUE(p.Publish(false, {}));
  EXPECT_FALSE(inner);
  p.publisher.DoEvents = [] {};
  // Succeeds only if the busy flag was cleared when the first call ended.
  EXPECT_TRUE(p.Publish(false, {}));
}

// The editor's carriage returns stay in the project; every file that leaves for a browser or a
// tool ends its lines with line feeds, in the served folder and in an export alike.
TEST(WebAppPublisher, GeneratedFilesEndTheirLinesWithLineFeeds) {
  Published p;
  // Holds both a lone carriage return and a CR LF pair; each must become a single line feed, so
  // the pair may not turn into an empty line.
  p.project.Views.UserViews["Home_Code"] = "<h1>One</h1>\r<p>Two</p>\r\n<p>Three</p>";
  p.project.Views.UserViews["Home_Scripts"] = "one();\rtwo();\r\nthree();";
  p.project.Views.UserViews["Home_CSS"] = "h1 {\r  color: red;\r}";
  p.project.Settings.chkServiceWorker = true;
  p.project.Settings.Service_Worker = "// worker\rself.addEventListener('fetch', () => {});\r";
  p.project.Settings.ApplicationDescription = "First line\rsecond line";
  // A copy, compared at the end to show that line ends are converted on the way out and not in the
  // project.
  const ProjectViews before = p.project.Views;
  const std::string binary = p.project.Assets[1].Bytes;
  p.project.Assets.push_back({"cr.txt", "kept\ras\r\nthe user wrote it", nullptr});

  FolderItem exported = p.dir.Child("exported");
  ASSERT_TRUE(p.Publish(false, exported));
  for (const std::string &root : {p.dir.Path() + "/htdocs", exported.NativePath()}) {
    const std::string scripts = ReadFile(root + "/assets/app-scripts.js");
    EXPECT_NE(scripts.find("one();\ntwo();\nthree();"), std::string::npos) << root;
    EXPECT_NE(ReadFile(root + "/assets/app-styles.css").find("h1 {\n  color: red;\n}"),
              std::string::npos)
        << root;
    const std::string page = ReadFile(root + "/index.html");
    EXPECT_NE(page.find("<h1>One</h1>\n<p>Two</p>\n<p>Three</p>"), std::string::npos) << root;
    EXPECT_NE(ReadFile(root + "/service-worker.js").find("// worker\nself.addEventListener"),
              std::string::npos)
        << root;
    // Beyond the samples above, no carriage return may remain anywhere in a generated file.
    for (const char *name : {"index.html", "assets/app-scripts.js", "assets/app-styles.css",
                             "manifest.json", "service-worker.js"})
      EXPECT_EQ(ReadFile(root + "/" + name).find('\r'), std::string::npos) << root << "/" << name;
    // The user's own assets are copied as they are.
    EXPECT_EQ(ReadFile(root + "/assets/cr.txt"), "kept\ras\r\nthe user wrote it") << root;
    EXPECT_EQ(ReadFile(root + "/assets/data.bin"), binary) << root;
  }
  EXPECT_EQ(p.project.Views.UserViews, before.UserViews);
  EXPECT_EQ(p.project.Settings.Service_Worker,
            "// worker\rself.addEventListener('fetch', () => {});\r");
}

// The published app as a browser runs it: each view's script looks up the element its view
// type made for it by the view's name.
class PublishedPage : public platform::testing::WebViewFixture<400, 300> {};

// The template's placeholder is located before the name is filled in, and its offset moves along
// with the text. With the name "x{{content}}" a search afterwards would hit the id attribute first
// and put the markup there, and the script would find no element.
TEST_F(PublishedPage, AViewNameHoldingTheContentPlaceholderKeepsItsElement) {
  for (const std::string name : {"x{{content}}", "X{{CONTENT}}", "{{Content}}"}) {
    SCOPED_TRACE(name);
    Published p;
    p.project.Sources.Libraries.clear(); // nothing to fetch from outside
    // Replaces the fixture's views, so that the counts taken from the page concern this view
    // alone.
    p.project.Views.lstViews = {
        {name, nullptr, "<div id=\"$name\" class=\"page\">{{content}}</div>"}};
    p.project.Views.UserViews = {
        {name + "_Code", "<p class=\"inner\">Hello</p>"},
        {name + "_Scripts", "window.found = document.getElementById('" + name +
                                "');"
                                "window.found.querySelector('p.inner').textContent += ' there';"}};
    ASSERT_TRUE(p.Publish(false, {})) << p.publisher.LastError();
    // The count carries over from the names tried before, so the wait is for a load beyond this
    // value.
    const int before = completed;
    viewer->LoadPage(p.dir.Child("htdocs").Child("index.html"));
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return completed > before; }, 30000));
    // One element of the view, with the view's markup inside and nothing of it spilled outside.
    EXPECT_EQ(Evaluate("[document.querySelectorAll('.page').length,"
                       " window.found ? window.found.innerHTML : 'no element',"
                       " document.querySelectorAll('p.inner').length].join('|')"),
              "1|<p class=\"inner\">Hello there</p>|1")
        << ReadFile(p.dir.Path() + "/htdocs/index.html");
  }
}

} // namespace
