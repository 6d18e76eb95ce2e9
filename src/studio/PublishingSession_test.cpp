// "Build / Package PWA Application" as a new user meets it: the real start-up and a new project,
// the project saved, the button pressed and the folder chosen in the real folder dialog; checked
// through the message the press ends with, the chosen folder and the desktop's trash.
#include "studio/StudioTestSupport.h"

#include <algorithm>
#include <memory>

#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"

namespace {

using namespace studio_testing;
using platform::FolderItem;
using platform::ScriptedAnswers;

// The package button pressed and folder chosen in the folder dialog; done gets the message that
// the press ended with.
std::vector<Step> ExportSteps(const std::string &name, const FolderItem &folder,
                              std::function<void(const std::string &message)> done) {
  auto asked = std::make_shared<size_t>(0);
  return {
      {name,
       {},
       [folder, asked] {
         auto w = MainWindow();
         w->BringToFront();
         Drawn(*w);
         *asked = ScriptedAnswers::Asked().size();
         pt::AnswerRealDialog("Select", folder.NativePath());
         ClickMiddle(*w->cSaveAppAsSingleInterface);
       }},
      {name + ": its message",
       [asked] {
         const auto &all = ScriptedAnswers::Asked();
         return all.size() >= *asked + 2 &&
                all.back().Kind == platform::AskedQuestion::Kinds::MessageBox;
       },
       [done = std::move(done)] {
         ASSERT_TRUE(pt::RealDialogAnswered()) << "the folder dialog";
         done(ScriptedAnswers::LastAsked()->Message);
       }},
  };
}

// The same folder twice: the second export replaces the first, which waits in the trash; the
// home folder, a folder above it and the folder of the open project are refused with the reason,
// and nothing of them moves.
TEST(PublishingSession, ExportingAgainReplacesTheLastExportThroughTheTrash) {
  testing::TempFolder work;
  // The home lies alone in a folder of the test's own, which is the "folder above it" chosen.
  testing::TempFolder outer;
  std::unique_ptr<testing::IsolatedHome> home;
  {
    testing::ScopedEnv tmp("TMPDIR", outer.Path());
    home = std::make_unique<testing::IsolatedHome>();
  }
  const FolderItem project = work.Child("shop").Child("Demo Shop.app_project");
  const FolderItem exported = work.Child("Bar Shop");
  project.Parent().CreateFolder();
  exported.CreateFolder();
  const FolderItem trash = home->Item().Child(".local/share/Trash");
  const std::string saved = "Application was successfully saved to the specified directory.";
  std::vector<std::string> firstExport;
  size_t inHome = 0;

  std::vector<Step> steps = {
      {"the project saved",
       {},
       [&] {
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
         pt::AnswerRealDialog("Save", project.NativePath());
         pt::ScreenKey("s", "ctrl");
       }},
      {"the first markup", [&] { return project.Exists() && !MainWindow()->IsDirty(); },
       [] { TypeIntoEditor("<p>The first export</p>"); }},
  };
  steps = Then(steps, ExportSteps("the first export", exported, [&](const std::string &message) {
                 EXPECT_EQ(message, saved);
                 EXPECT_NE(
                     platform::ReadTextFile(exported.Child("index.html")).find("The first export"),
                     std::string::npos);
                 firstExport = testing::ChildNames(exported);
                 EXPECT_FALSE(trash.Child("files").Exists() &&
                              !testing::ChildNames(trash.Child("files")).empty());
                 TypeIntoEditor("<p>The second export</p>");
               }));
  steps = Then(
      steps, ExportSteps("the second export", exported, [&](const std::string &message) {
        EXPECT_EQ(message, saved);
        // The folder holds the new copy alone, named as the chosen folder was.
        EXPECT_EQ(testing::ChildNames(exported), firstExport);
        const std::string index = platform::ReadTextFile(exported.Child("index.html"));
        EXPECT_NE(index.find("The second export"), std::string::npos);
        EXPECT_EQ(index.find("The first export"), std::string::npos);
        EXPECT_FALSE(exported.Child("Demo Shop").Exists());
        // The first, whole, in the trash, with where it came from.
        EXPECT_EQ(testing::ChildNames(trash.Child("files")), std::vector<std::string>{"Bar Shop"});
        EXPECT_EQ(testing::ChildNames(trash.Child("files").Child("Bar Shop")), firstExport);
        EXPECT_NE(platform::ReadTextFile(trash.Child("files").Child("Bar Shop").Child("index.html"))
                      .find("The first export"),
                  std::string::npos);
        EXPECT_NE(platform::ReadTextFile(trash.Child("info").Child("Bar Shop.trashinfo"))
                      .find("\nPath=" + exported.URLPath().substr(7) + "\n"),
                  std::string::npos);
        inHome = home->Item().Count();
      }));
  struct Refusal {
    std::string name;
    FolderItem folder;
    std::string reason;
  };
  for (const Refusal &r :
       {Refusal{"the home folder", home->Item(), "is your home folder or holds it"},
        Refusal{"a folder above the home", outer.Item(), "is your home folder or holds it"},
        Refusal{"the project's folder", project.Parent(),
                "holds the open project \"Demo Shop.app_project\""},
        Refusal{"a folder above the project's", work.Item(), "holds the open project"}})
    steps = Then(steps, ExportSteps(r.name, r.folder, [&, r](const std::string &message) {
                   EXPECT_EQ(message.find("The application could not be saved: The chosen folder " +
                                          r.reason),
                             0u)
                       << message;
                   EXPECT_TRUE(project.Exists());
                   EXPECT_EQ(home->Item().Count(), inHome);
                   EXPECT_EQ(testing::ChildNames(trash.Child("files")),
                             std::vector<std::string>{"Bar Shop"});
                 }));
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps), home.get()));
  EXPECT_TRUE(exported.Child("index.html").Exists());
}

} // namespace
