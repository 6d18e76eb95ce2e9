// The data folder's shipped view types and templates through the wizards' rules: every template
// imports whole into an empty project and all of them into one, and every view type makes a view
// with unique ids and a script that parses. Skipped while the seed ships none.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "app/GlobalFunctions.h"
#include "platform/core/Text.h"
#include "platform/sys/Shell.h"
#include "project/ProjectCommands.h"
#include "testing/TestSupport.h"
#include "wizards/ModelWizardHost.h"
#include "wizards/QuickCreate.h"
#include "wizards/ViewTemplate.h"

namespace {

using platform::FolderItem;

FolderItem Seed() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
}

// node --check of the script; empty when it parses, else what node said.
std::string ScriptProblem(const std::string &script) {
  ::testing::TempFolder dir;
  FolderItem file = dir.Child("script.js");
  // The stream is a temporary, so it is flushed and closed when this statement ends, before node
  // opens the file.
  std::ofstream(file.NativePath(), std::ios::binary) << script;
  platform::Shell shell;
  shell.Execute({"node", "--check", file.NativePath()});
  return shell.ExitCode() == 0 ? std::string() : shell.Result();
}

// Members are built in the order they are declared and destroyed in reverse. The commands take the
// model and the recent list, and the host takes the model and the commands, so this order must
// stay.
struct EmptyProject {
  ::testing::TempFolder dir;
  ProjectModel model;
  RecentProjects recent{dir.Item()};
  ProjectCommands commands{model, recent};
  ModelWizardHost host{nullptr, model, commands};
  EmptyProject() {
    model.Views.ViewTypes = Seed().Child("viewtypes");
    // Each ".txt" file of the seed becomes an unticked library row, so a template can find a
    // required library here only when the seed ships it.
    for (const FolderItem &lib : Seed().Child("libraries").Children())
      if (lib.Extension() == "txt")
        model.lstLibraries.push_back({false, lib.NameWithoutExtension()});
  }
};

// Walks category and template folders, two levels deep. A missing "templates" folder lists
// nothing, which the test below takes as a reason to skip.
std::vector<FolderItem> SeedTemplates() {
  std::vector<FolderItem> all;
  FolderItem root = Seed().Child("templates");
  for (const std::string &category : SubFolderNames(root))
    for (const std::string &name : SubFolderNames(root.Child(category)))
      all.push_back(root.Child(category).Child(name));
  return all;
}

TEST(SeedTemplates, EachImportsWholeAndAllTogetherIntoOneProject) {
  auto templates = SeedTemplates();
  if (templates.empty())
    GTEST_SKIP() << "the seed ships no templates yet";
  if (FindProgramInPath("node").empty())
    GTEST_SKIP() << "needs node";
  // This project collects the templates one after another, while each also goes into a fresh one.
  // A view name shared by two templates therefore passes alone and fails here with ViewsExist.
  EmptyProject together;
  for (const FolderItem &t : templates) {
    SCOPED_TRACE(t.NativePath());
    EmptyProject alone;
    auto result = ImportViewTemplate(t, alone.host);
    ASSERT_EQ(result.Outcome, TemplateImportResult::Outcomes::Imported);
    EXPECT_TRUE(result.MissingLibraries.empty()) << platform::Join(result.MissingLibraries, ",");
    EXPECT_FALSE(alone.model.Views.lstViews.empty());
    for (const ViewRow &row : alone.model.Views.lstViews) {
      // UserViews is keyed by view name plus a suffix. Indexing an absent key yields an empty
      // string, so a view without markup fails here, while one without a script just has node
      // check an empty file.
      EXPECT_FALSE(alone.model.Views.UserViews[row.Name + "_Code"].empty()) << row.Name;
      EXPECT_EQ(ScriptProblem(alone.model.Views.UserViews[row.Name + "_Scripts"]), "") << row.Name;
    }
    EXPECT_EQ(ImportViewTemplate(t, together.host).Outcome,
              TemplateImportResult::Outcomes::Imported);
  }
}

TEST(SeedViewTypes, EachMakesUniqueIdsAndAScriptThatParses) {
  auto types = SubFolderNames(Seed().Child("viewtypes"));
  if (types.empty())
    GTEST_SKIP() << "the seed ships no view types yet";
  if (FindProgramInPath("node").empty())
    GTEST_SKIP() << "needs node";
  // Group 1 is the value between the double quotes; it is what the set below compares.
  const std::regex id("\\bid=\"([^\"]*)\"");
  for (const std::string &type : types) {
    SCOPED_TRACE(type);
    ViewTypeParts parts = ReadViewTypeParts(Seed().Child("viewtypes"), type, "login");
    // A "$name" left in the markup would mean that a placeholder was not filled.
    EXPECT_EQ(parts.Markup.find("$name"), std::string::npos);
    std::set<std::string> seen;
    // The default-constructed iterator marks the end. Inserting an id that is already in the set
    // returns false as second, and the failure then prints that id.
    for (std::sregex_iterator m(parts.Markup.begin(), parts.Markup.end(), id), end; m != end; ++m)
      EXPECT_TRUE(seen.insert((*m)[1]).second) << (*m)[1];
    EXPECT_EQ(ScriptProblem(parts.Script), "");
  }
}

} // namespace
