// The wizards' rules without a window: the recent list, quick-create checks and view types, and
// the view-template reader and import over a headless project.
#include <gtest/gtest.h>

#include "generate/IconSet.h"

#include <unistd.h>

#include <fstream>

#include "app/Pictures.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "project/ProjectCommands.h"
#include "testing/TestSupport.h"
#include "wizards/ModelWizardHost.h"
#include "wizards/QuickCreate.h"
#include "wizards/RecentProjectRows.h"
#include "wizards/ViewTemplate.h"
#include "wizards/WizardsTestSupport.h"

namespace {

using platform::FolderItem;
using wizardtest::PngBytes;
using wizardtest::Write;

// The target is stored as plain text and resolved from the link's own folder, so linking
// "view.css" to "view.css" makes a loop. A failed ASSERT leaves just this helper; the calling test
// runs on.
void Link(const FolderItem &link, const std::string &target) {
  link.Parent().CreateFolderRecursive();
  ASSERT_EQ(symlink(target.c_str(), link.NativePath().c_str()), 0) << link.NativePath();
}

TEST(RecentProjectRows, OneRowPerNonEmptyLineTakenAsWritten) {
  ::testing::TempFolder dir;
  FolderItem there = dir.Child("there.app_project");
  Write(there, "x");
  dir.Child("folder.app_project").CreateFolder();
  // Mixes the three line ends. The doubled CR LF leaves an empty line that must give no row, the
  // lone CR after "a.app_project" must still split off "rel/x", and the last LF must not add a row
  // at the end.
  std::string text = there.NativePath() + "\r\n\r\n" + "C:\\p\\a.app_project\r" + "rel/x\n" +
                     "/gone/b.app_project \n" + there.NativePath() + "\n" + "/p/ends\\\n" +
                     dir.Child("folder.app_project").NativePath() + "\n";
  auto rows = RecentProjectRowsOf(text);
  struct Want {
    std::string text, path;
    bool valid, missing;
  };
  // The trailing blank of "/gone/b.app_project " survives in both fields, and "/p/ends\" has
  // nothing after its backslash, hence the empty text. Both are valid paths whose files are
  // missing, which shows that ValidPath does not depend on the disk.
  std::vector<Want> want = {
      {there.NativePath(), there.NativePath(), true, false},
      {"a.app_project", "C:\\p\\a.app_project", false, true},
      {"rel/x", "rel/x", false, true},
      {"/gone/b.app_project ", "/gone/b.app_project ", true, true},
      {there.NativePath(), there.NativePath(), true, false}, // duplicates stay
      {"", "/p/ends\\", true, true},
      {dir.Child("folder.app_project").NativePath(), dir.Child("folder.app_project").NativePath(),
       true, true}, // a folder is no project file
  };
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Text, want[i].text);
    EXPECT_EQ(rows[i].Path, want[i].path);
    EXPECT_EQ(rows[i].ValidPath, want[i].valid);
    EXPECT_EQ(rows[i].Missing, want[i].missing);
  }
  // A missing list and an unreadable one both end as no rows, so the caller needs no error
  // handling here.
  EXPECT_TRUE(ReadRecentProjectRows(dir.Item()).empty()); // no "recent.log"
  Write(dir.Child("recent.log"), "/a\n");
  EXPECT_EQ(ReadRecentProjectRows(dir.Item()).size(), 1u);
}

TEST(QuickCreate, ChecksInOrderOnTheTrimmedName) {
  // Records each name the check looks up. The list at the end proves that the lookup comes last
  // and gets the trimmed name.
  std::vector<std::string> asked;
  auto exists = [&](const std::string &name) {
    asked.push_back(name);
    return name == "home" || name == "Home"; // the views list compares without case
  };
  struct Case {
    int row;
    std::string typed, key;
  };
  // Row 0 means that no type is chosen, and it wins over the name, even a good one like "fine". An
  // empty key stands for no problem. " . " is invalid because it is judged after trimming. The
  // name with a NUL is built with its length, since a plain literal would end at "a".
  for (const Case &c : std::vector<Case>{{0, "", "ViewSelectType"},
                                         {0, "fine", "ViewSelectType"},
                                         {2, "", "ViewEnterName"},
                                         {2, "  \t ", "ViewEnterName"},
                                         {2, "a/b", "ViewNameInvalid"},
                                         {2, "..", "ViewNameInvalid"},
                                         {2, " . ", "ViewNameInvalid"},
                                         {2, "a\nb", "ViewNameInvalid"},
                                         {2, std::string("a\0b", 3), "ViewNameInvalid"},
                                         {2, "Home", "ViewNameExists"},
                                         {1, " about ", ""},
                                         {3, "index.html", ""}}) {
    SCOPED_TRACE(c.typed);
    auto problem = CheckQuickCreate(c.row, c.typed, exists);
    EXPECT_EQ(problem ? problem->Key : "", c.key);
  }
  // Three of the twelve cases get as far as the lookup; the others stop at an earlier check. "
  // about " arrives without its blanks.
  EXPECT_EQ(asked, (std::vector<std::string>{"Home", "about", "index.html"}));
  EXPECT_EQ(CheckQuickCreate(2, "a/b", exists)->Text, kViewNameInvalidText);
}

// Works by character and not by byte: the two bytes of "é" stay as one letter, and the three bytes
// of "❓" become a single "_". Quotes and angle brackets are replaced too, so the result can stand
// inside a quoted attribute.
TEST(QuickCreate, IdFormKeepsLettersDigitsUnderscoreAndHyphen) {
  for (auto [name, id] :
       std::vector<std::pair<std::string, std::string>>{{"index.html", "index_html"},
                                                        {"my view", "my_view"},
                                                        {"a-b_C9", "a-b_C9"},
                                                        {"caf\xC3\xA9", "caf\xC3\xA9"},
                                                        {"x\"y'z<w>", "x_y_z_w_"},
                                                        {"\xE2\x9D\x93", "_"}})
    EXPECT_EQ(ViewNameIdForm(name), id) << name;
}

// Ids and the script take the id form; the text the app shows takes the name as typed.
TEST(QuickCreate, ViewTypePartsFillTheIdFormOfTheNameAndShowTheNameAsTyped) {
  ::testing::TempFolder dir;
  FolderItem types = dir.Child("viewtypes");
  // "$NAME", "$name" and "$Name" are all filled, so the placeholder is matched without regard to
  // case. The first stands in an attribute and takes the id form, the other two in text.
  Write(types.Child("Page").Child("view.ctl"), "<ons-page id=\"pg_$NAME\">$name $Name</ons-page>");
  Write(types.Child("Page").Child("view.script"), "// $name");
  // Lies one level above the types folder, where a type named ".." would find it. The check on
  // ".." below would get "outside" if that name were followed.
  Write(dir.Child("view.ctl"), "outside");

  ViewTypeParts parts = ReadViewTypeParts(types, "Page", " about ");
  EXPECT_EQ(parts.Markup, "<ons-page id=\"pg_about\">about about</ons-page>");
  EXPECT_EQ(parts.Script, "// about");
  EXPECT_EQ(parts.CSS, ""); // no "view.css"
  EXPECT_EQ(ReadViewTypeParts(types, "Page", "index.html").Markup,
            "<ons-page id=\"pg_index_html\">index.html index.html</ons-page>");
  EXPECT_EQ(ReadViewTypeParts(types, "Page", "index.html").Script, "// index_html");
  // An unknown type gives empty parts and no error, just as a single missing file does.
  EXPECT_EQ(ReadViewTypeParts(types, "None", "a").Markup, "");
  EXPECT_EQ(ReadViewTypeParts(types, "..", "a").Markup, ""); // no type outside the folder

  // Opening a link to itself fails for every user, root included, which a file without read
  // permission would not guarantee. It separates "there but unreadable", which throws, from "not
  // there", which gives an empty part.
  Link(types.Child("Loop").Child("view.css"), "view.css"); // exists, cannot be read
  Write(types.Child("Loop").Child("view.ctl"), "x");
  try {
    ReadViewTypeParts(types, "Loop", "a");
    // Reached when nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "an unreadable view type was read";
  } catch (const ViewTypeReadError &error) {
    EXPECT_EQ(error.FileName, "view.css");
  }
}

// Where each "$name" of a view type's markup stands decides its form.
TEST(QuickCreate, MarkupShowsTheNameAsTypedOnlyInItsText) {
  const std::string name = "My <Shop>.html";
  // In "My <Shop>.html" the blank, both brackets and the dot each become "_", which gives
  // "My__Shop__html"; in text the brackets are escaped instead. The rows try places where a simple
  // scan for "<" and ">" would go wrong: a ">" inside a quoted attribute, a comment, "a<b" in a
  // script and a ">" selector in a style sheet.
  for (auto [markup, filled] : std::vector<std::pair<std::string, std::string>>{
           {"<h1 title=\"$name\">$name</h1>", "<h1 title=\"My__Shop__html\">My &lt;Shop&gt;.html</h1>"},
           {"<a data-x='>$name'>$NAME</a>", "<a data-x='>My__Shop__html'>My &lt;Shop&gt;.html</a>"},
           {"<!-- $name --><p>$name</p>", "<!-- My__Shop__html --><p>My &lt;Shop&gt;.html</p>"},
           {"<script>var v = \"$name\"; if (a<b) {}</script>$name",
            "<script>var v = \"My__Shop__html\"; if (a<b) {}</script>My &lt;Shop&gt;.html"},
           {"<style>#$name > p {}</style><i>$name</i>",
            "<style>#My__Shop__html > p {}</style><i>My &lt;Shop&gt;.html</i>"}})
    EXPECT_EQ(FillViewTypeMarkup(markup, name), filled) << markup;
}

TEST(QuickCreate, CreatesTheTrimmedViewOrSaysWhyNot) {
  ::testing::TempFolder dir;
  FolderItem types = dir.Child("viewtypes");
  Write(types.Child("Page").Child("view.ctl"), "<p id=\"pg_$name\"></p>");
  Write(types.Child("Page").Child("view.css"), "#pg_$name {}");
  // The script links to itself, so this type exists but fails to read.
  Link(types.Child("Broken").Child("view.script"), "view.script");
  // The project and the recent list are declared before the commands and the host that are built
  // on them, so they also outlive them.
  ProjectModel project;
  project.Views.ViewTypes = types;
  RecentProjects recent{dir.Item()};
  ProjectCommands commands{project, recent};
  ModelWizardHost host{nullptr, project, commands};

  EXPECT_EQ(CreateViewFromType(host, types, 2, "Page", " about "), std::nullopt);
  // Row 1 makes a plain view without reading a type folder for its caption; "Keine" has none here.
  EXPECT_EQ(CreateViewFromType(host, types, 1, "Keine", "plain"), std::nullopt);
  // "ABOUT" collides with the "about" made two calls earlier, because names are compared without
  // case.
  auto taken = CreateViewFromType(host, types, 2, "Page", "ABOUT");
  // The read error comes back as a message with the file's name in its last field, and no view may
  // be left behind.
  auto broken = CreateViewFromType(host, types, 3, "Broken", "x");
  EXPECT_EQ(taken, (WizardMessage{"ViewNameExists", "This view name already exists.", {}}));
  EXPECT_EQ(broken, (WizardMessage{"ViewTypeReadFailed",
                                   "The view type could not be read:", "view.script"}));

  // Two of the four calls made a view; the taken name and the broken type added no row.
  ASSERT_EQ(project.Views.lstViews.size(), 2u);
  auto &views = project.Views.UserViews;
  EXPECT_EQ(project.Views.lstViews[0].Name, "about");
  EXPECT_EQ(views["about_Code"], "<p id=\"pg_about\"></p>");
  // The "Page" type here has no "view.script", so the view starts with an empty script.
  EXPECT_EQ(views["about_Scripts"], "");
  EXPECT_EQ(views["about_CSS"], "#pg_about {}");
  EXPECT_EQ(views["plain_Type"], "None"); // row 1 whatever its caption
  EXPECT_TRUE(commands.IsDirty());
}

TEST(ViewTemplate, FolderNamesAndViewNamesOfFiles) {
  ::testing::TempFolder dir;
  FolderItem templates = dir.Child("templates");
  templates.Child("Apps").Child("Blank").CreateFolderRecursive();
  templates.Child("Forms").CreateFolderRecursive();
  // A plain file among the categories, which must not be listed as one.
  Write(templates.Child("readme.txt"), "x");
  EXPECT_EQ(SubFolderNames(templates), (std::vector<std::string>{"Apps", "Forms"}));
  EXPECT_EQ(SubFolderNames(templates.Child("Apps")), std::vector<std::string>{"Blank"});
  EXPECT_TRUE(SubFolderNames(templates.Child("Gone")).empty());

  // " Main  Page .page" shows the order of the steps: the blanks left at both ends once the
  // extension is gone are trimmed, then just the first inner blank becomes "_", so the second one
  // stays in "main_ page".
  for (auto [file, view] :
       std::vector<std::pair<std::string, std::string>>{{"About Us.html", "about_us"},
                                                        {"index.js", "index"},
                                                        {" Main  Page .page", "main_ page"},
                                                        {"a.b.css", "a.b"},
                                                        {"memo.", "memo"},
                                                        {"noext", "noext"}})
    EXPECT_EQ(CodeFileViewName(file), view) << file;
  EXPECT_TRUE(IsViewPartFile("x.JS"));
  EXPECT_TRUE(IsViewPartFile("x.css"));
  EXPECT_FALSE(IsViewPartFile("x.dialog"));
}

// Gives each test a fresh project without a window, with one view type and three library rows. The
// members depend on each other in the order they are declared: the temporary folder first, then
// the project, the recent list, the commands and the host.
class TemplateImport : public ::testing::Test {
protected:
  void SetUp() override {
    project.Views.ViewTypes = dir.Child("viewtypes");
    // This text is expected in the Tag of the imported "index" view, which gets the type "Page".
    Write(dir.Child("viewtypes").Child("Page").Child("view.template"), "<template>{{content}}");
    // The second row carries the help marker, so "onsenui" is found only if the import strips it
    // before comparing.
    project.lstLibraries = {{false, "jquery"}, {false, "onsenui \xE2\x9D\x93"}, {false, "other"}};
  }

  // A template with every kind of line and entry the reader must sort out.
  FolderItem Fixture() {
    FolderItem t = dir.Child("templates").Child("Apps").Child("Demo");
    FolderItem tmp = t.Child("tmp");
    // " index.js " counts once trimmed. "../s.js", "/etc/passwd", "linkout.js" and the folder
    // "sub" must be dropped, and "missing.html" must become an empty view.
    Write(t.Child("template.morrin_template"),
          "index.html\r\n\r\n index.js \r\n../s.js\r\n/etc/passwd\r\nlinkout.js\r\nmissing.html\r\n"
          "About Us.template\r\nsub\r\n");
    Write(tmp.Child("index.html"), "<p>index</p>");
    Write(tmp.Child("index.js"), "var index = 1;");
    Write(tmp.Child("About Us.template"), "<p>about</p>");
    // The files outside "tmp" really exist, so their absence from the project comes from the path
    // rules and not from a failed lookup.
    Write(t.Child("s.js"), "secret");
    Write(dir.Child("outside.js"), "outside");
    Link(tmp.Child("linkout.js"), dir.Child("outside.js").NativePath());
    tmp.Child("sub").CreateFolderRecursive();
    // One name that matches a row without its marker, one spoilt by a trailing blank, one unknown,
    // and an empty line that is dropped.
    Write(t.Child("required.libs"), "onsenui\njquery \nnope\n\n");
    Write(tmp.Child("assets").Child("pic.png"), picture);
    Write(tmp.Child("assets").Child("style.css"), "body{}");
    // Sits in a folder below "assets", so it must not be imported.
    Write(tmp.Child("assets").Child("deeper").Child("x.png"), picture);
    Link(tmp.Child("assets").Child("escape.txt"), dir.Child("outside.js").NativePath());
    return t;
  }

  ::testing::TempFolder dir;
  ProjectModel project;
  RecentProjects recent{dir.Item()};
  ProjectCommands commands{project, recent};
  ModelWizardHost host{nullptr, project, commands};
  std::string picture = PngBytes(40, 10);
};

TEST_F(TemplateImport, AddsTheViewsInsideTmpTicksLibrariesAndAppendsFileAssets) {
  auto result = ImportViewTemplate(Fixture(), host);
  ASSERT_EQ(result.Outcome, TemplateImportResult::Outcomes::Imported);

  std::vector<std::string> names;
  for (const ViewRow &row : project.Views.lstViews)
    names.push_back(row.Name);
  // Views appear in the order of the list. "index.js" adds no row of its own but fills the script
  // of "index".
  EXPECT_EQ(names, (std::vector<std::string>{"index", "missing", "about_us"}));
  auto &views = project.Views.UserViews;
  EXPECT_EQ(views["index_Code"], "<p>index</p>");
  EXPECT_EQ(views["index_Type"], "Page");
  EXPECT_EQ(views["index_Scripts"], "var index = 1;");
  EXPECT_EQ(views["missing_Code"], "");
  // The type follows the file's extension: ".template" gives "Template", while ".html" gave "Page"
  // above.
  EXPECT_EQ(views["about_us_Type"], "Template");
  EXPECT_EQ(project.Views.lstViews[0].Tag, "<template>{{content}}");
  // Uses count because indexing would insert the very key whose absence is being checked.
  for (const char *key : {"s_Scripts", "passwd_Code", "linkout_Scripts", "sub_Code"})
    EXPECT_EQ(views.count(key), 0u) << key;

  EXPECT_FALSE(project.lstLibraries[0].Ticked); // "jquery " is not "jquery"
  EXPECT_TRUE(project.lstLibraries[1].Ticked);  // found without its " ❓"
  EXPECT_FALSE(project.lstLibraries[2].Ticked);
  // Names are reported as the template wrote them, with the trailing blank of "jquery " kept.
  EXPECT_EQ(result.MissingLibraries, (std::vector<std::string>{"jquery ", "nope"}));

  // Two of the four entries in "assets" remain; the sub-folder and the link that leads out are
  // left out.
  ASSERT_EQ(project.tvAssets.size(), 2u);
  EXPECT_EQ(project.tvAssets[0].Name, "pic.png");
  EXPECT_EQ(project.tvAssets[0].Bytes, picture);
  ASSERT_TRUE(project.tvAssets[0].Picture);
  // The 40 by 10 picture is scaled to 20 wide and keeps its proportions, so its height halves from
  // 10 to 5.
  EXPECT_EQ(project.tvAssets[0].Picture->Width(), 20);
  EXPECT_EQ(project.tvAssets[0].Picture->Height(), 5);
  EXPECT_EQ(project.tvAssets[0].Picture->PixelAt(10, 2), platform::Color(200, 30, 30));
  EXPECT_EQ(project.tvAssets[1].Name, "style.css");
  EXPECT_EQ(project.tvAssets[1].Bytes, "body{}");
  // "style.css" is no picture, so its thumbnail must match the generic one in width and in a
  // sampled pixel.
  auto generic = ThumbnailImage(file(), 20);
  ASSERT_TRUE(generic && project.tvAssets[1].Picture);
  EXPECT_EQ(project.tvAssets[1].Picture->Width(), generic->Width());
  EXPECT_EQ(project.tvAssets[1].Picture->PixelAt(10, 10), generic->PixelAt(10, 10));
  EXPECT_TRUE(commands.IsDirty());
}

TEST_F(TemplateImport, ASecondImportOrAnUnreadableFileChangesNothing) {
  FolderItem t = Fixture();
  ASSERT_EQ(ImportViewTemplate(t, host).Outcome, TemplateImportResult::Outcomes::Imported);
  // Counts taken after the first import, with the dirty flag cleared next, so that any trace of a
  // refused import would show.
  size_t views = project.Views.lstViews.size(), entries = project.Views.UserViews.size();
  commands.SetIsDirty(false);

  auto again = ImportViewTemplate(t, host);
  EXPECT_EQ(again.Outcome, TemplateImportResult::Outcomes::ViewsExist);
  // "index" is reported once although both its markup and its script meet the existing view.
  EXPECT_EQ(again.ExistingViews, (std::vector<std::string>{"index", "missing", "about_us"}));
  EXPECT_EQ(project.Views.lstViews.size(), views);
  EXPECT_EQ(project.Views.UserViews.size(), entries);
  EXPECT_EQ(project.tvAssets.size(), 2u);
  EXPECT_FALSE(commands.IsDirty());

  // One unreadable listed file stops the whole import of a fresh template.
  FolderItem bad = dir.Child("templates").Child("Apps").Child("Bad");
  // The good file is listed first, so an import that added views while still reading would leave
  // "fresh" behind. The library and the asset below would likewise leave a tick and a third asset.
  Write(bad.Child("template.morrin_template"), "fresh.html\nloop.js\n");
  Write(bad.Child("tmp").Child("fresh.html"), "<p/>");
  Link(bad.Child("tmp").Child("loop.js"), "loop.js");
  Write(bad.Child("required.libs"), "other\n");
  Write(bad.Child("tmp").Child("assets").Child("a.txt"), "a");
  auto failed = ImportViewTemplate(bad, host);
  EXPECT_EQ(failed.Outcome, TemplateImportResult::Outcomes::ReadFailed);
  // The name is the one written in the list, not a full path.
  EXPECT_EQ(failed.ReadFailedName, "loop.js");
  EXPECT_FALSE(project.Views.PageExists("fresh"));
  EXPECT_FALSE(project.lstLibraries[2].Ticked);
  EXPECT_EQ(project.tvAssets.size(), 2u);
  EXPECT_FALSE(commands.IsDirty());
}

TEST_F(TemplateImport, MarkupNamedTwiceOrAssetsLinkedOutOrNothingToImport) {
  FolderItem twice = dir.Child("t").Child("Twice");
  // "a.html" and "A.page" both make the view "a", while "a.js" only belongs to it. The project is
  // still empty, so the conflict lies within the template itself. The files are not created,
  // because a missing name inside "tmp" still counts as a view.
  Write(twice.Child("template.morrin_template"), "a.html\na.js\nA.page\n");
  EXPECT_EQ(ImportViewTemplate(twice, host).ExistingViews, std::vector<std::string>{"a"});
  EXPECT_TRUE(project.Views.lstViews.empty());

  FolderItem linked = dir.Child("t").Child("Linked");
  Write(dir.Child("elsewhere").Child("secret.txt"), "secret");
  linked.Child("tmp").CreateFolderRecursive();
  // Here the assets folder itself is the link, not a file in it, so the whole folder has to be
  // ignored.
  Link(linked.Child("tmp").Child("assets"), dir.Child("elsewhere").NativePath());
  auto result = ImportViewTemplate(linked, host);
  // The template has neither a view list nor "required.libs". Both read as empty, so the import
  // succeeds with nothing to add.
  EXPECT_EQ(result.Outcome, TemplateImportResult::Outcomes::Imported);
  EXPECT_TRUE(project.tvAssets.empty());
  EXPECT_FALSE(result.Changed);

  // A template folder that is gone behaves like an empty one: the outcome is Imported, but Changed
  // stays false and the project is not marked dirty.
  auto vanished = ImportViewTemplate(dir.Child("t").Child("Gone"), host);
  EXPECT_EQ(vanished.Outcome, TemplateImportResult::Outcomes::Imported);
  EXPECT_FALSE(vanished.Changed);
  EXPECT_FALSE(commands.IsDirty());
}

} // namespace
