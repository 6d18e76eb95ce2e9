// winMain's resources pane on a fixture data folder, driven through its controls' events.
#include "mainwindow/resources/ResourcesPane.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxDragInput.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/web/HTMLViewer.h"
#include "resources/ResourceCatalogue.h"
#include "resources/ResourcesFixture.h"
#include "testing/LoopbackHTTPS.h"
#include "widgets/QRVLibraryListbox.h"
#include "widgets/SimColorSlider.h"

namespace {

using platform::FolderItem;
using resources_testing::DataFolder;
using resources_testing::Put;
namespace T = platform::testing;

// The selected view's parts and the dirty flag, as the views model will hold them.
struct FakeViews : MainViewParts {
  std::map<std::string, std::string> parts;
  int dirty = 0;
  std::string SelectedViewName() const override { return "Home"; }
  std::string CodeTypeFlag() const override { return "_Code"; }
  std::optional<std::string> ViewPart(const std::string &key) const override {
    auto it = parts.find(key);
    return it == parts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void SetViewPart(const std::string &key, const std::string &text) override { parts[key] = text; }
  std::string EditorText() const override { return ""; }
  void SetEditorText(const std::string &) override {}
  void SetDirty() override { ++dirty; }
};

std::string Tag(const platform::ListBox &list, int row) {
  const std::any &tag = list.RowTagAt(row);
  return tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : "";
}

class ResourcesPaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    T::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    views = std::make_shared<FakeViews>();
    ToolHooks::Current().Views = views;
    InstallResourcesPane();
    w = std::make_shared<winMain>();
    pane = w->Resources;
    ASSERT_TRUE(pane);
    pane->Folders = {data.Framework(), data.Controls(), data.Clips(), data.Libraries()};
    pane->ShowMessage = [this](const std::string &text) { messages.push_back(text); };
    pane->OpenAddress = [this](const std::string &a) { opened.push_back(a); };
    pane->ShowAddElement = [this] {
      ++dialogs;
      if (!nextName.empty()) {
        w->CreateControlName = nextName;
        w->CreateControlProps = {{"text", "Hi"}, {"textcolor", "red"}};
      }
    };
    pane->LoadAll();
  }
  void TearDown() override {
    if (w && w->IsOpen())
      w->Close();
    pane.reset();
    w.reset();
    ToolHooks::Current() = ToolHooks();
    platform::ScriptedAnswers::Reset();
    T::ProcessEvents();
  }
  void Show() {
    w->SetBounds(20, 20, 1518, 910);
    w->Show();
    ASSERT_TRUE(T::WaitForLayout(*w, 1518, 910));
  }
  void Segment(int n) {
    w->segToolsPanel->PressSegment(n);
    // The page comes on screen on a later turn; events sent before would miss its controls.
    std::shared_ptr<platform::DesktopUIControl> onPage[] = {w->tvAssets, w->cCopyColorCode1,
                                                            w->QRVLibraryListbox1, w->lstLibraries};
    ASSERT_TRUE(T::WaitUntil([&] { return T::IsOnScreen(*onPage[n]); })) << n;
    T::ProcessEvents();
  }

  DataFolder data;
  std::shared_ptr<FakeViews> views;
  std::shared_ptr<winMain> w;
  std::shared_ptr<ResourcesPane> pane;
  std::vector<std::string> messages, opened;
  std::string nextName;
  int dialogs = 0;
};

TEST_F(ResourcesPaneTest, LoadersFillEveryListWithoutMarkingTheProjectChanged) {
  auto &toolbox = *w->LbControls;
  ASSERT_EQ(toolbox.RowCount(), 2);
  EXPECT_EQ(toolbox.CellTextAt(0, 0), "Button");
  EXPECT_EQ(Tag(toolbox, 0), "<button>Go</button>");
  EXPECT_EQ(w->lblToolboxCount->Text(), "(2)");
  EXPECT_EQ(pane->ControlProperties.count("card"), 1u);
  EXPECT_EQ(pane->ControlProperties.count("Button"), 0u);

  ASSERT_EQ(w->pmFilters->RowCount(), 4);
  EXPECT_EQ(w->pmFilters->RowValueAt(0), "- Show All Toolbox Items -");
  EXPECT_EQ(w->pmFilters->RowValueAt(2), "layout");
  EXPECT_EQ(w->pmFilters->SelectedRowIndex(), 0);

  // Clips: a header per category, the loose file skipped, the later "same.txt" wins.
  auto &clips = *w->QRVLibraryListbox1;
  ASSERT_EQ(clips.RowCount(), 5);
  EXPECT_EQ(Tag(clips, 0), ">base");
  EXPECT_EQ(Tag(clips, 2), ">Web");
  EXPECT_EQ(pane->scripts.at("same.txt"), "web version");
  EXPECT_EQ(pane->scripts.count("stray.txt"), 0u);

  auto &libs = *w->lstLibraries;
  ASSERT_EQ(libs.RowCount(), 3);
  EXPECT_EQ(libs.CellTextAt(0, 1), "jquery \xE2\x9D\x93");
  EXPECT_EQ(libs.CellTextAt(1, 1), "ui");
  EXPECT_EQ(Tag(libs, 1), "<script src=ui></script>");
  EXPECT_FALSE(libs.CellCheckBoxValueAt(0, 0));
  EXPECT_TRUE(libs.CellCheckBoxValueAt(2, 0)); // Zepto, a default

  ASSERT_EQ(w->lstUserColors->RowCount(), 2);
  EXPECT_EQ(Tag(*w->lstUserColors, 1), "#00ff00 ");
  EXPECT_EQ(w->lstUserColors->SelectedRowIndex(), 0);
  EXPECT_EQ(w->txtColor->Text(), "#FF0000");
  ASSERT_EQ(w->lstCSSRules->RowCount(), 2);
  EXPECT_EQ(w->lstCSSRules->CellTextAt(0, 1), "Text colour");

  EXPECT_EQ(views->dirty, 0);

  // The filter popup and the refresh button reload the toolbox.
  w->pmFilters->SetSelectedRowIndex(2);
  ASSERT_EQ(toolbox.RowCount(), 1);
  EXPECT_EQ(toolbox.CellTextAt(0, 0), "card");
  EXPECT_EQ(w->lblToolboxCount->Text(), "(1)");
  w->cmdControlToolbox_refresh->Pressed();
  EXPECT_EQ(w->pmFilters->SelectedRowIndex(), 0);
  EXPECT_EQ(toolbox.RowCount(), 2);
}

TEST_F(ResourcesPaneTest, ToolboxInsertsPlainAndNamedControlsThroughItsEvents) {
  Show();
  auto &toolbox = *w->LbControls;
  toolbox.SetEnabled(true); // as the code part tabs leave it while a view's markup shows
  ASSERT_TRUE(T::WaitForRows(toolbox));

  // No "$name": inserted as it stands, without the dialog; the project is changed.
  T::ClickCell(toolbox, 0, 0, 2);
  EXPECT_EQ(w->txtCode->Text(), "<button>Go</button>");
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(views->dirty, 1);
  EXPECT_TRUE(views->parts.empty());

  // "$NAME" asks; Cancel inserts and changes nothing.
  T::ClickCell(toolbox, 1, 0, 2);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(w->txtCode->Text(), "<button>Go</button>");
  EXPECT_TRUE(views->parts.empty());
  EXPECT_EQ(views->dirty, 1);

  // A double click under one name, then Return after type-ahead under another.
  w->txtCode->SetText("");
  nextName = "card1";
  T::ClickCell(toolbox, 1, 0, 2);
  nextName = "card2";
  toolbox.SetSelectedRowIndex(0);
  T::PressKey(toolbox, "C");
  EXPECT_EQ(toolbox.SelectedRowIndex(), 1);
  T::PressKey(toolbox, "Return");
  T::ProcessEvents();
  EXPECT_EQ(dialogs, 3);
  EXPECT_NE(w->txtCode->Text().find("<div id=\"card1\" data-c=\"red\">Hi</div>"),
            std::string::npos);
  EXPECT_NE(w->txtCode->Text().find("<div id=\"card2\""), std::string::npos);
  EXPECT_EQ(views->parts["Home_Scripts"], "\ninit('card1');\ninit('card2');");
  EXPECT_EQ(views->parts["Home_CSS"], "/*--<<cards>>--*/\n.card{}");
  ASSERT_GE(w->lbObjects->RowCount(), 2);
  EXPECT_EQ(w->lbObjects->CellTextAt(w->lbObjects->RowCount() - 1, 0), "card2");
  EXPECT_EQ(w->lbObjects->SelectedRowIndex(), w->lbObjects->RowCount() - 1);
  // jquery ticked despite its mark; the missing ones named once per insertion.
  EXPECT_TRUE(w->lstLibraries->CellCheckBoxValueAt(0, 0));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Install the following libraries; They could not be found, and are "
                         "required:\nmissing1\nmissing2");
  // The assets come with the double click and with Return alike.
  ASSERT_EQ(w->tvAssets->RowCount(), 4);
  EXPECT_EQ(w->tvAssets->CellTextAt(0, 0), "a.txt");
  EXPECT_EQ(Tag(*w->tvAssets, 1), "B");
  EXPECT_EQ(Tag(*w->tvAssets, 3), "B");
  EXPECT_EQ(views->dirty, 3);
  EXPECT_TRUE(w->CreateControlName.empty());

  // With no row selected nothing happens.
  toolbox.SetSelectedRowIndex(-1);
  pane->InsertSelectedControl(true);
  EXPECT_EQ(dialogs, 3);
}

TEST_F(ResourcesPaneTest, LibraryTicksDefaultsAndHelpLinks) {
  int rebuilt = 0;
  pane->LibrariesChanged = [&] { ++rebuilt; };
  Show();
  Segment(3);
  EXPECT_EQ(w->tpanResources->SelectedPanelIndex(), 3);
  auto &libs = *w->lstLibraries;
  ASSERT_TRUE(T::WaitForRows(libs));
  T::ClickCell(libs, 1, 0);
  T::ProcessEvents();
  EXPECT_TRUE(libs.CellCheckBoxValueAt(1, 0));
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(views->dirty, 1);
  // A reload keeps the user's ticks and raises nothing.
  w->cmdRefreshLibraries->Pressed();
  EXPECT_TRUE(libs.CellCheckBoxValueAt(1, 0));
  EXPECT_EQ(rebuilt, 1);

  const FolderItem defaults = data.Framework().Child("libraries.default");
  EXPECT_EQ(pane->DefaultItemText("ui"), "Add to Default Startup Libraries");
  pane->ChooseLibraryMenuItem("Add to Default Startup Libraries", "ui");
  EXPECT_EQ(resources::ReadWholeFile(defaults), "Zepto\nui\n");
  EXPECT_EQ(messages.back(), "ui was successfully added to the default startup libraries.");
  EXPECT_EQ(pane->DefaultItemText("UI"), "Remove from Defualt Startup Libraries");
  pane->ChooseLibraryMenuItem("Remove from Defualt Startup Libraries", "zepto");
  EXPECT_EQ(resources::ReadWholeFile(defaults), "ui\n");
  EXPECT_EQ(messages.back(), "zepto was successfully removed from the default startup libraries.");
  pane->ChooseLibraryMenuItem("Remove from Defualt Startup Libraries", "zepto");
  EXPECT_EQ(messages.back(), "zepto is no longer a default startup library.");

  // A data folder that cannot be written: the error, no success message.
  pane->Folders.Framework = data.root.Child("gone");
  messages.clear();
  pane->ChooseLibraryMenuItem("Add to Default Startup Libraries", "jquery");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("There was an error writing the default libraries file.", 0), 0u);
  EXPECT_EQ(resources::ReadWholeFile(defaults), "ui\n");

  // The contextual menu: the default item, then the help entries of a library that has them.
  libs.SetSelectedRowIndex(-1);
  EXPECT_FALSE(pane->LibraryMenu());
  libs.SetSelectedRowIndex(1); // "ui.min.txt" is no "ui.txt": an empty menu
  ASSERT_TRUE(pane->LibraryMenu());
  EXPECT_EQ(pane->LibraryMenu()->Count(), 0u);
  libs.SetSelectedRowIndex(2); // Zepto, without help
  auto plain = pane->LibraryMenu();
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->Count(), 1u);
  EXPECT_EQ(plain->ItemAt(0)->Text(), "Add to Default Startup Libraries");
  libs.SetSelectedRowIndex(0);
  auto menu = pane->LibraryMenu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->Count(), 3u);
  EXPECT_EQ(menu->ItemAt(1)->Text(), "-");
  EXPECT_EQ(menu->ItemAt(2)->Text(), "References and Help");
  EXPECT_EQ(menu->ItemAt(2)->Count(), 2u);
  platform::ScriptedAnswers::QueueMenuItem("Docs");
  libs.ContextualPress(5, 5);
  EXPECT_EQ(opened, std::vector<std::string>{"https://api.example.com/"});
  opened.clear();

  // Help entries open only web addresses.
  auto help = pane->SelectedLibraryHelp();
  ASSERT_EQ(help.size(), 2u);
  pane->ChooseLibraryMenuItem(help[0].first, help[0].second);
  pane->ChooseLibraryMenuItem("x", "smb://x");
  pane->ChooseLibraryMenuItem(help[1].first, help[1].second);
  EXPECT_EQ(opened, std::vector<std::string>{"https://api.example.com/"});
}

TEST_F(ResourcesPaneTest, ClipsAndPageSwitch) {
  Show();
  for (int n : {0, 1, 2, 3}) {
    Segment(n);
    EXPECT_EQ(w->tpanResources->SelectedPanelIndex(), n);
  }
  Segment(2);
  auto &clips = *w->QRVLibraryListbox1;
  ASSERT_TRUE(T::WaitForRows(clips));
  w->txtCode->SetText("");
  clips.SetSelectedRowIndex(1); // base/same.txt: the table holds the later one
  clips.DoublePressed(1, 0);
  EXPECT_EQ(w->txtCode->Text(), "web version");
  EXPECT_EQ(views->dirty, 1) << "an inserted clip is an edit of the project";
}

TEST_F(ResourcesPaneTest, AssetsSelectRenameRemoveAndReference) {
  Show();
  auto &assets = *w->tvAssets;
  pane->AddAsset("a.JPG", std::string("\xFF\xD8", 2));
  pane->AddAsset("png", "P");
  pane->AddAsset("a.txt", "T");
  pane->AddAsset("p.svg", "<svg>\n<g/>\r\n</svg>");
  ASSERT_TRUE(T::WaitForRows(assets));

  T::ClickCell(assets, 0, 0);
  EXPECT_EQ(assets.Height(), 157);
  EXPECT_TRUE(w->hImageWell->Visible());
  EXPECT_EQ(w->txtAssetName->Text(), "a.JPG");
  EXPECT_TRUE(w->txtAssetName->Enabled());
  T::ClickCell(assets, 2, 0);
  EXPECT_EQ(assets.Height(), 310);
  EXPECT_FALSE(w->hImageWell->Visible());
  EXPECT_EQ(views->dirty, 0);

  w->txtAssetName->SetText("");
  EXPECT_EQ(assets.CellTextAt(2, 0), "");
  EXPECT_EQ(views->dirty, 1);
  w->txtAssetName->SetText("b.css");
  w->txtCode->SetText("");
  T::ClickCell(assets, 2, 0, 2);
  EXPECT_EQ(w->txtCode->Text(), "assets/b.css");
  EXPECT_EQ(views->dirty, 3) << "an inserted reference is an edit of the project";

  std::vector<std::string> asked;
  pane->AskToRemoveAsset = [&](const std::string &name) {
    asked.push_back(name);
    return asked.size() > 1;
  };
  w->cmdRemoveAsset->Pressed(); // "No, Cancel"
  EXPECT_EQ(assets.RowCount(), 4);
  w->cmdRemoveAsset->Pressed();
  EXPECT_EQ(assets.RowCount(), 3);
  EXPECT_EQ(asked, (std::vector<std::string>{"b.css", "b.css"}));
  EXPECT_EQ(assets.SelectedRowIndex(), -1);
  EXPECT_FALSE(w->txtAssetName->Enabled());
  w->cmdRemoveAsset->Pressed();
  EXPECT_EQ(asked.size(), 2u); // nothing selected: no question
  EXPECT_EQ(views->dirty, 4);
}

TEST_F(ResourcesPaneTest, DropAddsRowsInOrderAndDownloadsWithoutBlocking) {
  ::testing::LoopbackHTTPS server;
  Put(server.Root().Child("logo.png"), "PNGBYTES");
  pane->Limits.CAFile = server.CAFile();
  pane->Limits.TotalSeconds = 2;
  pane->Limits.MaxBytes = 1000;
  Put(server.Root().Child("big.bin"), std::string(5000, 'b'));
  Put(data.root.Child("one.txt"), "1");
  Put(data.root.Child("two.bin"), std::string("\0\1", 2));
  Show();

  auto picture = platform::Picture::Create(4, 4, 32);
  std::vector<DroppedItem> drop(8);
  drop[0].File = data.root.Child("one.txt");
  drop[1].File = data.Clips(); // a folder
  drop[2].Text = server.URL("/logo.png");
  drop[3].File = data.root.Child("two.bin");
  drop[4].Text = server.URL("/missing.png");
  drop[5].Text = "file:///etc/hostname#http";
  drop[6].Text = " " + server.URL("/big.bin") + " ";
  drop[7].Picture = picture;
  drop[7].Text = server.URL("/stall/x");
  pane->DropOnAssets(drop);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Directories are not currently supported.");
  EXPECT_EQ(w->tvAssets->RowCount(), 0);
  EXPECT_TRUE(pane->DropWaiting());
  // The window keeps painting while the downloads run.
  auto shot = T::WindowShot(*w);
  ASSERT_TRUE(shot);

  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !pane->DropWaiting(); }, 60000));
  auto &assets = *w->tvAssets;
  ASSERT_EQ(assets.RowCount(), 4);
  EXPECT_EQ(assets.CellTextAt(0, 0), "one.txt");
  EXPECT_EQ(assets.CellTextAt(1, 0), "logo.png");
  EXPECT_EQ(Tag(assets, 1), "PNGBYTES");
  EXPECT_EQ(assets.CellTextAt(2, 0), "two.bin");
  EXPECT_EQ(Tag(assets, 2), std::string("\0\1", 2));
  EXPECT_EQ(assets.CellTextAt(3, 0).rfind("Image", 0), 0u);
  EXPECT_EQ(views->dirty, 1);
  ASSERT_EQ(messages.size(), 2u);
  const std::string &failed = messages[1];
  EXPECT_EQ(failed.rfind("The following addresses could not be downloaded:\n", 0), 0u);
  EXPECT_NE(failed.find("/missing.png (404)"), std::string::npos);
  EXPECT_NE(failed.find("/big.bin"), std::string::npos);
  EXPECT_NE(failed.find("/stall/x"), std::string::npos);
  EXPECT_EQ(failed.find("file:"), std::string::npos);

  // The list's own drop event: a file manager's files and a dropped picture.
  platform::ListBox::DragItem file, dropped;
  file.HasFile = true;
  file.FilePath = data.root.Child("one.txt").NativePath();
  dropped.PictureData = platform::Picture::Create(3, 3, 32)->ToData();
  assets.DropObject(std::vector<platform::ListBox::DragItem>{file, dropped});
  ASSERT_EQ(assets.RowCount(), 6);
  EXPECT_EQ(assets.CellTextAt(4, 0), "one.txt");
  EXPECT_EQ(assets.CellTextAt(5, 0).substr(0, 5), "Image");
  EXPECT_EQ(views->dirty, 2);

  // A drop still waiting when the studio is cleared adds nothing.
  pane->DropOnAssets({DroppedItem{std::nullopt, server.URL("/stall/y"), nullptr}});
  pane->CancelDrop();
  ::testing::RunLoopFor(200);
  EXPECT_EQ(assets.RowCount(), 6);
  EXPECT_EQ(views->dirty, 2);
}

TEST_F(ResourcesPaneTest, ColourToolKeepsItsFormsInStep) {
  // The pane follows the window's activation; from here on the test says when it is active, as
  // the colour dialogs below may take the focus from it at any moment.
  ASSERT_TRUE(w->Deactivated && w->Activated);
  w->Deactivated();
  EXPECT_FALSE(pane->IsWindowActive());
  w->Activated();
  EXPECT_TRUE(pane->IsWindowActive());
  bool active = true;
  pane->IsWindowActive = [&] { return active; };
  Show();
  Segment(1);
  EXPECT_EQ(w->txtR->Text(), "255"); // the opening decimal fields
  w->txtColor->SetText("#FF8000");
  EXPECT_EQ(w->simRed->Value(), 255);
  EXPECT_EQ(w->simGreen->Value(), 128);
  EXPECT_EQ(w->simBlue->Value(), 0);
  EXPECT_EQ(w->txtR->Text(), "255");
  EXPECT_EQ(w->txtG->Text(), "128");
  EXPECT_EQ(w->txtB->Text(), "0");
  EXPECT_EQ(w->txtColor->Text(), "#FF8000");
  auto swatch = w->cPicker->Backdrop();
  ASSERT_TRUE(swatch);
  platform::Color middle = swatch->PixelAt(swatch->Width() / 2, swatch->Height() / 2);
  EXPECT_EQ(middle.Red, 255);
  EXPECT_EQ(middle.Green, 128);
  EXPECT_EQ(middle.Blue, 0);
  platform::Color edge = swatch->PixelAt(0, 0);
  EXPECT_EQ(edge.Red + edge.Green + edge.Blue, 0);

  w->txtColor->SetText("#zz");
  EXPECT_EQ(w->simGreen->Value(), 128);
  EXPECT_EQ(w->txtG->Text(), "128");

  // A decimal field: its slider, then the colour text, whose own update then writes the field
  // the channel it stands for.
  w->txtG->SetText("300");
  EXPECT_EQ(w->simGreen->Value(), 255);
  EXPECT_EQ(w->txtColor->Text(), "#FFFF00");
  EXPECT_EQ(w->txtG->Text(), "255");
  // A slider: the colour text and every decimal field.
  w->simBlue->SetValue(16);
  w->simBlue->ValueChange(16);
  EXPECT_EQ(w->txtColor->Text(), "#FFFF10");
  EXPECT_EQ(w->txtB->Text(), "16");
  EXPECT_EQ(w->txtG->Text(), "255");

  // While the window is not active the fields follow nothing.
  active = false;
  w->txtR->SetText("1");
  EXPECT_EQ(w->simRed->Value(), 255);
  EXPECT_EQ(w->txtColor->Text(), "#FFFF10");
  active = true;

  // The palette: added twice, two lines.
  w->cmdAddColorToUserProfile->Pressed();
  w->cmdAddColorToUserProfile->Pressed();
  EXPECT_EQ(w->lstUserColors->RowCount(), 4);
  auto lines = resources::LoadPaletteLines(data.Framework());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "#FFFF10");

  // Copying: the rgb form of the fields as they stand.
  w->txtR->SetText("12");
  w->txtG->SetText("0");
  w->txtB->SetText("255");
  auto &copyRGB = *w->cCopyColorCode1;
  EXPECT_EQ(copyRGB.Tooltip(),
            "Single-click to copy to clipboard / Double-click to insert (RGB Code)");
  EXPECT_TRUE(copyRGB.MouseDown(5, 5));
  copyRGB.MouseUp(5, 5);
  EXPECT_EQ(platform::Clipboard::Text(), "rgb(12, 0, 255)");
  EXPECT_EQ(copyRGB.Tooltip(), "Color copied to clipboard.");
  copyRGB.MouseExit();
  EXPECT_EQ(copyRGB.Tooltip(), "Single-click to copy to clipboard / Double-click to insert");
  w->txtCode->SetText("");
  w->cCopyColorCode->DoublePressed(5, 5);
  EXPECT_EQ(w->txtCode->Text(), w->txtColor->Text());

  // The swatch opens the colour dialog; the wheel, the picker; each choice comes back.
  platform::ScriptedAnswers::QueueColor(platform::Color(0x12, 0x34, 0x56));
  EXPECT_FALSE(w->cPicker->MouseDown(5, 5));
  ASSERT_TRUE(T::WaitUntil([&] { return w->txtColor->Text() == "#123456"; }, 5000));
  EXPECT_EQ(w->txtB->Text(), "86");
  platform::ScriptedAnswers::QueueColor(platform::Color(1, 2, 3));
  EXPECT_FALSE(w->cColorWheel1->MouseDown(5, 5));
  ASSERT_TRUE(T::WaitUntil([&] { return w->txtColor->Text() == "#010203"; }, 5000));
  EXPECT_EQ(w->simGreen->Value(), 2);

  // The colour grabber reaches the tool through its hook.
  auto tool = ToolHooks::Current().ColorTool.lock();
  ASSERT_TRUE(tool);
  tool->SetColorText("#0A0B0C");
  EXPECT_EQ(w->txtColor->Text(), "#0A0B0C");
  EXPECT_EQ(tool->PickerWidth(), w->cPicker->Width());

  T::ProcessEvents();
  T::WaitUntil([] { return false; }, 300);
  auto shot = T::WindowShot(*w);
  ASSERT_TRUE(shot);
  shot->Save(FolderItem(ZS_BINARY_DIR "/resources-pane.png"));
}

} // namespace

namespace {

// A drag from another program, through the display's drag protocol: the list asks for the data
// and the pane makes its rows.
TEST_F(ResourcesPaneTest, FilesAndTextDraggedOntoTheAssetsListBecomeAssets) {
  Put(data.root.Child("one.txt"), "1");
  Put(data.root.Child("two words.css"), "p{}");
  Show();
  Segment(0);
  auto &assets = *w->tvAssets;
  ASSERT_TRUE(T::WaitForRows(assets));
  const std::string files = data.root.Child("one.txt").URLPath() + "\r\n" +
                            data.root.Child("two words.css").URLPath() + "\r\n";
  ASSERT_TRUE(T::DropOnList(assets, "text/uri-list", files));
  ASSERT_EQ(assets.RowCount(), 2);
  EXPECT_EQ(assets.CellTextAt(0, 0), "one.txt");
  EXPECT_EQ(assets.CellTextAt(1, 0), "two words.css");
  EXPECT_EQ(Tag(assets, 1), "p{}");
  EXPECT_EQ(views->dirty, 1);
  // Dragged text that is no web address makes nothing and asks for nothing; the drop itself
  // still counts as a change, as every drop does.
  ASSERT_TRUE(T::DropOnList(assets, "text/plain;charset=utf-8", "just words"));
  EXPECT_EQ(assets.RowCount(), 2);
  EXPECT_FALSE(pane->DropWaiting());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(views->dirty, 2);
  // A dragged address is fetched: nobody listens on this port, so it fails with one message.
  ASSERT_TRUE(T::DropOnList(assets, "text/plain;charset=utf-8", " http://127.0.0.1:9/a.png "));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !pane->DropWaiting(); }, 30000));
  EXPECT_EQ(assets.RowCount(), 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\nhttp://127.0.0.1:9/a.png ("), std::string::npos) << messages[0];
  EXPECT_EQ(views->dirty, 3) << "a drop whose download failed is marked once, at its end";
  // Folders only: the message, no row, one change.
  ASSERT_TRUE(T::DropOnList(assets, "text/uri-list", data.Clips().URLPath() + "\r\n"));
  EXPECT_EQ(assets.RowCount(), 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Directories are not currently supported.");
  EXPECT_EQ(views->dirty, 4);
  // The same file again is a row of its own.
  ASSERT_TRUE(T::DropOnList(assets, "text/uri-list", data.root.Child("one.txt").URLPath()));
  ASSERT_EQ(assets.RowCount(), 3);
  EXPECT_EQ(assets.CellTextAt(2, 0), "one.txt");
  EXPECT_EQ(views->dirty, 5);
}

TEST_F(ResourcesPaneTest, TypingIntoTheColourFieldKeepsToItsMask) {
  pane->IsWindowActive = [] { return true; }; // other programs' windows may take the focus
  Show();
  Segment(1);
  auto &field = *w->txtColor;
  field.SetText("");
  // The fixed "#" comes with the first digit; then letters and digits up to eight places, no
  // signs. What is typed stays as typed while the colour follows it.
  T::TypeText(field, "ff#8000-zz9");
  EXPECT_EQ(field.Text(), "#ff8000zz");
  // The colour applied while it was one: "#ff8000"; the longer texts change nothing.
  EXPECT_EQ(w->simRed->Value(), 255);
  EXPECT_EQ(w->simGreen->Value(), 128);
  EXPECT_EQ(w->simBlue->Value(), 0);
  EXPECT_EQ(w->txtG->Text(), "128");
  // A "#" typed first is the fixed one.
  field.SetText("");
  T::TypeText(field, "#00ff00");
  EXPECT_EQ(field.Text(), "#00ff00");
  EXPECT_EQ(w->simGreen->Value(), 255);
}

TEST_F(ResourcesPaneTest, ToolboxAndAssetRowsShowTheirThumbnails) {
  auto solid = [](int side, const platform::Color &c) {
    auto picture = platform::Picture::Create(side, side, 32);
    picture->Graphics().SetDrawingColor(c);
    picture->Graphics().FillRectangle(0, 0, side, side);
    return picture->ToData();
  };
  const FolderItem png = data.Controls().Child("card").Child("card.png");
  Put(png, solid(48, platform::Color(255, 0, 0)));
  pane->LoadUserControls();
  Show();
  auto &toolbox = *w->LbControls;
  ASSERT_EQ(toolbox.CellTextAt(1, 0), "card");
  EXPECT_FALSE(toolbox.RowPictureAt(0)); // Button has no picture file
  ASSERT_TRUE(toolbox.RowPictureAt(1));
  EXPECT_EQ(toolbox.RowPictureAt(1)->Width(), 20);
  // What the row shows: the red thumbnail at its left, centred in the row's height.
  auto redAt = [&](platform::ListBox &list, int row, int dx) {
    ::testing::RunLoopFor(50);
    auto shot = T::RenderControl(list);
    const platform::Rect cell = list.CellBoundsAt(row, 0);
    const platform::Color c = shot->PixelAt(cell.Left + dx, cell.Top + cell.Height / 2);
    return c.Red > 200 && c.Green < 60 && c.Blue < 60;
  };
  EXPECT_TRUE(redAt(toolbox, 1, 10));
  EXPECT_FALSE(redAt(toolbox, 0, 10));
  // A changed picture file is read again; an unchanged one keeps its thumbnail.
  auto first = toolbox.RowPictureAt(1);
  pane->LoadUserControls();
  EXPECT_EQ(toolbox.RowPictureAt(1), first);
  Put(png, solid(40, platform::Color(0, 0, 255)));
  pane->LoadUserControls();
  EXPECT_NE(toolbox.RowPictureAt(1), first);
  EXPECT_FALSE(redAt(toolbox, 1, 10));

  // Assets: a picture's own thumbnail, the generic file picture for other bytes; the toolbox's
  // assets that are no picture have none.
  Segment(0);
  pane->DropOnAssets({DroppedItem{png, std::nullopt, nullptr}});
  Put(data.root.Child("red.png"), solid(30, platform::Color(255, 0, 0)));
  pane->DropOnAssets({DroppedItem{data.root.Child("red.png"), std::nullopt, nullptr}});
  auto &assets = *w->tvAssets;
  ASSERT_EQ(assets.RowCount(), 2);
  EXPECT_TRUE(redAt(assets, 1, 10));
  pane->AddAsset("notes.txt", "plain", ResourcesPane::AssetPicture("plain", true));
  pane->AddAsset("b.txt", "B", ResourcesPane::AssetPicture("B", false));
  ASSERT_TRUE(assets.RowPictureAt(2));
  EXPECT_LE(std::max(assets.RowPictureAt(2)->Width(), assets.RowPictureAt(2)->Height()), 20);
  EXPECT_FALSE(assets.RowPictureAt(3));
  w->LbControls->SetSelectedRowIndex(1);
  nextName = "card1";
  pane->InsertSelectedControl(true);
  ASSERT_EQ(assets.RowCount(), 6);
  EXPECT_FALSE(assets.RowPictureAt(4)); // a.txt and b.txt of the control
  EXPECT_FALSE(assets.RowPictureAt(5));
  const int element = w->lbObjects->LastRowIndex();
  EXPECT_EQ(w->lbObjects->CellTextAt(element, 0), "card1");
  EXPECT_TRUE(w->lbObjects->RowPictureAt(element));
  ::testing::RunLoopFor(300); // the new rows are laid out on idle turns
  if (auto shot = T::WindowShot(*w))
    shot->Save(::testing::InBuildFolder("resources-pane-thumbnails.png"));
}

TEST_F(ResourcesPaneTest, RowsPaintTheirOwnGroundAndNothingInDarkMode) {
  Show();
  // The toolbox's header bar: light grey at the top, darker at the bottom.
  auto bar = T::RenderControl(*w->SimActBar7);
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->PixelAt(bar->Width() / 2, 0).Red, 240, 4);
  EXPECT_NEAR(bar->PixelAt(bar->Width() / 2, bar->Height() - 1).Red, 200, 4);
  auto &assets = *w->tvAssets;
  pane->AddAsset("a.txt", "A");
  pane->AddAsset("b.txt", "B");
  assets.SetSelectedRowIndex(1);
  ASSERT_TRUE(T::WaitForRows(assets));
  auto Pixel = [](platform::ListBox &list, int row, int dy) {
    auto shot = T::RenderControl(list);
    platform::Rect cell = list.CellBoundsAt(row, 0);
    return shot->PixelAt(cell.Left + cell.Width / 2, cell.Top + dy);
  };
  platform::Color plain = Pixel(assets, 0, 2);
  EXPECT_EQ(plain.Red, 209);
  EXPECT_EQ(plain.Green, 215);
  EXPECT_EQ(plain.Blue, 223);
  platform::Color top = Pixel(assets, 1, 0);
  EXPECT_NEAR(top.Red, 39, 6);
  EXPECT_NEAR(top.Blue, 175, 6);
  platform::Color below = Pixel(assets, 3, 2); // the empty area below the rows
  EXPECT_EQ(below.Red, 209);

  // The palette's swatch at 5, 3 in the row's colour.
  Segment(1);
  auto &palette = *w->lstUserColors;
  ASSERT_TRUE(T::WaitForRows(palette));
  auto shot = T::RenderControl(palette);
  platform::Rect cell = palette.CellBoundsAt(1, 0);
  platform::Color green = shot->PixelAt(cell.Left + 12, cell.Top + 10);
  EXPECT_EQ(green.Red, 0);
  EXPECT_EQ(green.Green, 255);

  Segment(0);
  T::PreferDarkTheme(true);
  T::ProcessEvents();
  platform::Color dark = Pixel(assets, 0, 2);
  // The bar's gradient, kept between paints, follows the dark theme and the bar's size.
  auto darkBar = T::RenderControl(*w->SimActBar7);
  T::PreferDarkTheme(false);
  EXPECT_FALSE(dark.Red == 209 && dark.Green == 215 && dark.Blue == 223);
  ASSERT_TRUE(darkBar);
  EXPECT_NEAR(darkBar->PixelAt(darkBar->Width() / 2, 0).Red, 80, 4);
  EXPECT_NEAR(darkBar->PixelAt(darkBar->Width() / 2, darkBar->Height() - 1).Red, 0, 4);
  const platform::Rect was = w->SimActBar7->Bounds();
  w->SimActBar7->SetBounds(was.Left, was.Top, was.Width + 30, was.Height + 6);
  T::ProcessEvents();
  auto wider = T::RenderControl(*w->SimActBar7);
  w->SimActBar7->SetBounds(was.Left, was.Top, was.Width, was.Height);
  ASSERT_TRUE(wider);
  ASSERT_EQ(wider->Width(), was.Width + 30);
  for (int x : {0, wider->Width() - 1}) {
    EXPECT_NEAR(wider->PixelAt(x, 0).Red, 240, 4) << x;
    EXPECT_NEAR(wider->PixelAt(x, wider->Height() - 1).Red, 200, 4) << x;
  }
}

} // namespace
