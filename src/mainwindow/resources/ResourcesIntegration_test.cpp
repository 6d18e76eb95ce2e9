// The resources pane inside the real main window: its lists and the open project, the preview,
// the cleared studio and the hosts of the wizards and the code dialogs.
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/resources/ResourcesPane.h"

#include <gtest/gtest.h>

#include "dialogs/DialogHost.h"
#include "generate/WebAppGenerator.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/TextStream.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "resources/ResourcesFixture.h"
#include "testing/LoopbackHTTPS.h"
#include "tools/MainWindowHooks.h"
#include "widgets/QRVLibraryListbox.h"
#include "wizards/WizardHost.h"

void InstallPreviewWiring();

namespace {

using platform::FolderItem;
using platform::ScriptedAnswers;

class ResourcesInWindow : public shell_testing::MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped())
      return;
    InstallPreviewWiring();
    InstallResourcesPane();
    MainWindowIntegration::Install();
    InstallResourcesIntegration();
    w = ShownWindow();
    pane = w->Resources;
    ASSERT_TRUE(pane);
    pane->ShowMessage = [this](const std::string &text) { messages.push_back(text); };
  }
  void TearDown() override {
    pane.reset();
    w.reset();
    MainWindowFixture::TearDown();
    ToolHooks::Current() = ToolHooks();
  }
  int LibraryIndex(const std::string &name) const {
    for (int r = 0; r < w->lstLibraries->RowCount(); ++r)
      if (w->lstLibraries->CellTextAt(r, 1).rfind(name, 0) == 0)
        return r;
    return -1;
  }
  const ::LibraryRow *ProjectLibrary(const std::string &name) const {
    for (const auto &row : w->Project->lstLibraries)
      if (row.Name.rfind(name, 0) == 0)
        return &row;
    return nullptr;
  }
  std::vector<std::string> AssetNames() const {
    std::vector<std::string> names;
    for (int r = 0; r < w->tvAssets->RowCount(); ++r)
      names.push_back(w->tvAssets->CellTextAt(r, 0));
    return names;
  }

  std::shared_ptr<class winMain> w;
  std::shared_ptr<ResourcesPane> pane;
  std::vector<std::string> messages;
};

TEST_F(ResourcesInWindow, ATickReachesTheProjectAndRebuildsThePreview) {
  const int row = LibraryIndex("chartjs");
  ASSERT_GE(row, 0);
  ASSERT_FALSE(w->lstLibraries->CellCheckBoxValueAt(row, 0));
  // The project starts with the list's rows and the default ticks.
  ASSERT_EQ(w->Project->lstLibraries.size(), static_cast<size_t>(w->lstLibraries->RowCount()));
  ASSERT_TRUE(ProjectLibrary("chartjs"));
  EXPECT_FALSE(ProjectLibrary("chartjs")->Ticked);
  ASSERT_FALSE(w->Generator->HTDocs().IsEmpty());
  const FolderItem page = w->Generator->HTDocs().Child("index.html");
  if (page.Exists())
    page.Remove();
  w->SetIsDirty(false);

  w->lstLibraries->SetCellCheckBoxValueAt(row, 0, true); // as a click on the box does
  EXPECT_TRUE(ProjectLibrary("chartjs")->Ticked);
  EXPECT_TRUE(w->IsDirty());
  // The emulator shows the view's one-page document with the library, based in the served folder
  // (where the viewer takes the page's console lines); nothing is written.
  ASSERT_TRUE(w->PreviewViewer);
  EXPECT_TRUE(previewtest::PageGives(*w->PreviewViewer, "typeof Chart", "function"));
  EXPECT_EQ(w->PreviewViewer->URL(), "file://" + w->Generator->HTDocs().NativePath() + "/");
  EXPECT_FALSE(page.Exists());
}

TEST_F(ResourcesInWindow, SavedAndOpenedProjectsCarryTheListsAndAClearCancelsADrop) {
  const FolderItem folder = dir.Item();
  resources_testing::Put(folder.Child("logo.png"), platform::Picture::Create(8, 8, 32)->ToData());
  resources_testing::Put(folder.Child("notes.txt"), "plain");
  pane->DropOnAssets({DroppedItem{folder.Child("logo.png"), std::nullopt, nullptr},
                      DroppedItem{folder.Child("notes.txt"), std::nullopt, nullptr}});
  w->lstLibraries->SetCellCheckBoxValueAt(LibraryIndex("chartjs"), 0, true);
  ASSERT_EQ(w->Project->tvAssets.size(), 2u);
  EXPECT_EQ(w->Project->tvAssets[1].Bytes, "plain");

  WizardHost::Current()->AddNewView("home", "Page", "<p></p>", "", "", false);
  const FolderItem file = folder.Child("saved.zsproj");
  ScriptedAnswers::QueueFile(file);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // "... was saved successfully."
  w->Commands->mnuSaveProjectAs();
  ASSERT_TRUE(file.Exists());

  // A drop waiting for its download when the studio is cleared adds nothing later.
  ::testing::LoopbackHTTPS server;
  pane->Limits.CAFile = server.CAFile();
  pane->DropOnAssets({DroppedItem{std::nullopt, server.URL("/stall/c"), nullptr}});
  ASSERT_TRUE(pane->DropWaiting());
  w->Commands->ClearIDE(false);
  EXPECT_FALSE(pane->DropWaiting());
  EXPECT_TRUE(AssetNames().empty());
  ::testing::RunLoopFor(300);
  EXPECT_TRUE(AssetNames().empty());

  w->lstLibraries->SetCellCheckBoxValueAt(LibraryIndex("chartjs"), 0, false);
  w->SetIsDirty(false);
  w->Commands->mnuOpenProjectByName(file.NativePath());
  EXPECT_EQ(AssetNames(), (std::vector<std::string>{"logo.png", "notes.txt"}));
  ASSERT_EQ(w->tvAssets->RowCount(), 2);
  // Thumbnails: the picture itself, and the generic file picture for the text.
  auto thumbnail = w->tvAssets->RowPictureAt(0);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->Width(), 20);
  EXPECT_TRUE(w->tvAssets->RowPictureAt(1));
  EXPECT_TRUE(w->lstLibraries->CellCheckBoxValueAt(LibraryIndex("chartjs"), 0));
  EXPECT_FALSE(w->IsDirty()); // the program's ticks mark nothing
}

TEST_F(ResourcesInWindow, TheWizardsAndTheCodeDialogsReachThePanesLists) {
  auto wizards = WizardHost::Current();
  ASSERT_TRUE(wizards);
  ASSERT_EQ(wizards->LibraryCount(), w->lstLibraries->RowCount());
  const int row = LibraryIndex("chartjs");
  EXPECT_EQ(wizards->LibraryName(row), w->lstLibraries->CellTextAt(row, 1));
  EXPECT_FALSE(wizards->LibraryTicked(row));
  wizards->TickLibrary(row);
  EXPECT_TRUE(w->lstLibraries->CellCheckBoxValueAt(row, 0));
  EXPECT_TRUE(wizards->LibraryTicked(row));
  wizards->AddAsset("from-template.css", "p{}", nullptr);
  EXPECT_EQ(AssetNames(), (std::vector<std::string>{"from-template.css"}));
  EXPECT_TRUE(w->tvAssets->RowPictureAt(0)); // the generic file picture

  auto dialogs = DialogHost::Current().lock();
  ASSERT_TRUE(dialogs);
  ASSERT_GT(w->LbControls->RowCount(), 0);
  w->LbControls->SetSelectedRowIndex(0);
  const std::string control = w->LbControls->CellTextAt(0, 0);
  EXPECT_EQ(dialogs->SelectedControlName(), control);
  pane->ControlProperties[control] = "text|Hi";
  EXPECT_EQ(dialogs->ControlPropertiesText(control), "text|Hi");
  EXPECT_EQ(dialogs->ControlPropertiesText("no such control"), "");
  // The clip manager's save: the clip list is read again from the clips folder.
  const int clips = w->QRVLibraryListbox1->RowCount();
  const FolderItem category = app->ClipsPath().Child("Zz Test");
  category.CreateFolder();
  platform::WriteTextFile(category.Child("one.txt"), "clip");
  dialogs->LoadControls();
  EXPECT_EQ(w->QRVLibraryListbox1->RowCount(), clips + 2); // a heading and its clip
  EXPECT_EQ(pane->scripts["one.txt"], "clip");
}

} // namespace
