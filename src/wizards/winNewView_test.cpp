/*
 * Drives the "New View" window with real presses, typing and list clicks, and checks what reaches
 * the project: the view rows, the stored code and scripts, the ticked libraries, the assets and
 * the dirty flag. Message boxes are answered from the shared ScriptedAnswers queue, so an answer
 * has to be queued before the press that raises the message, and the texts asked are compared
 * afterwards. The NewView tests cover the layout and the typed-name and main-page routes; the
 * Templates tests add template folders on disk and cover preview and import.
 */
#include "wizards/winNewView.h"

#include <unistd.h>

#include "localization/KQLocalization.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ProgressWheel.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextField.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "views/ViewOperations.h"
#include "wizards/WizardsTestSupport.h"

namespace {

using namespace wizardtest;
using platform::FolderItem;
using platform::ScriptedAnswers;
namespace pt = platform::testing;

// Fixture for the window without templates. Its helpers use the project and host set up by
// WizardTest, so what one window adds is still there when the same test opens the next.
class NewView : public WizardTest {
protected:
  // Shows the window without ShowModal, so the test body can go on working with it. The layout
  // check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value.
  std::shared_ptr<winNewView> Open() {
    auto w = winNewViewInstance();
    w->Show();
    EXPECT_TRUE(pt::WaitForLayout(*w, 548, 245));
    return w;
  }
  std::vector<std::string> ViewNames() {
    std::vector<std::string> names;
    for (const ViewRow &row : project->model.Views.lstViews)
      names.push_back(row.Name);
    return names;
  }
  // Presses the button; the message it shows is answered with OK and returned ("" for none).
  std::string PressAndRead(platform::PushButton &button) {
    // Messages from earlier presses stay in the list, so only growth past this count shows that
    // the present press asked something. One answer is queued, which suits presses that ask at
    // most once.
    size_t before = ScriptedAnswers::Asked().size();
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::ClickButton(button);
    std::string text;
    if (ScriptedAnswers::Asked().size() > before)
      text = ScriptedAnswers::Asked().back().Message;
    // The text has been copied by now, so clearing the script cannot affect it. An answer left
    // over because no message came must not serve a later press, and strict mode is set again
    // after the reset.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    return text;
  }
};

// Runs the window modally through both pages and back, then opens it a second time to show that no
// state carries over.
TEST_F(NewView, BothPagesHaveTheirSizesAndThePhoneFrame) {
  bool shownModal = false;
  auto w = winNewViewInstance();
  // Has to be registered before ShowModal, which returns only once the window is closed. The
  // checks therefore run inside the modal showing, and the Escape at their end is what lets the
  // test continue.
  pt::WhenShown(*w, [&] {
    shownModal = w->IsModal();
    EXPECT_EQ(w->Title(), "New View");
    EXPECT_EQ(w->Width(), 548);
    EXPECT_EQ(w->Height(), 245);
    // The main window counts as 1000 x 760 here. The offsets are (1000 - 548) / 2 = 226 and (760 -
    // 245) / 2 = 257, integer division dropping the half.
    EXPECT_EQ(w->Left(), main->Left() + (1000 - 548) / 2);
    EXPECT_EQ(w->Top(), main->Top() + (760 - 245) / 2);
    EXPECT_EQ(w->Focus(), w->txtViewName);
    EXPECT_EQ(w->sView->Left(), 174);
    EXPECT_EQ(w->pView->SelectedPanelIndex(), 0);
    SaveShot(*w, "winNewView-basic");

    w->sView->PressSegment(1);
    EXPECT_TRUE(pt::WaitForLayout(*w, 653, 650));
    EXPECT_EQ(w->pView->SelectedPanelIndex(), 1);
    // The switch is centred anew for each page width. 174 and 226 both fit a switch 200 wide: (548
    // - 200) / 2 = 174 and (653 - 200) / 2 = 226, rounded down.
    EXPECT_EQ(w->sView->Left(), 226);
    EXPECT_EQ(w->Left(), main->Left() + (1000 - 653) / 2);
    EXPECT_EQ(w->Top(), main->Top() + (760 - 650) / 2);
    // The phone frame ends at 307 + 345 = 652 and 44 + 605 = 649, one pixel inside the 653 x 650
    // page. Viewer and status bar share left edge and width, and the wheel is centred over them:
    // 471 + 8 = 317 + 162 = 479.
    EXPECT_EQ(w->cAppEmulator->Bounds(), (platform::Rect{307, 44, 345, 605}));
    EXPECT_EQ(w->AppViewer->Bounds(), (platform::Rect{317, 84, 324, 535}));
    EXPECT_EQ(w->cStatusBarEmulator->Bounds(), (platform::Rect{317, 66, 324, 22}));
    EXPECT_EQ(w->pWheel->Bounds(), (platform::Rect{471, 56, 16, 16}));
    EXPECT_EQ(w->lstTemplates->Height(), 503);
    EXPECT_EQ(w->pbLoadTemplate->Top(), 605);
    EXPECT_EQ(w->cmdCancel->Left(), 508);
    auto frame = w->cAppEmulator->PaintToPicture();
    // Two opposite corners are light grey while the middle and a point on the top edge are black,
    // so the frame is painted with its corners cut away.
    EXPECT_EQ(frame->PixelAt(2, 2), platform::Color(245, 245, 245));
    EXPECT_EQ(frame->PixelAt(342, 602), platform::Color(245, 245, 245));
    EXPECT_EQ(frame->PixelAt(172, 300), platform::Color(0, 0, 0));
    EXPECT_EQ(frame->PixelAt(40, 2), platform::Color(0, 0, 0));
    EXPECT_FALSE(w->pWheel->Visible());
    SaveShot(*w, "winNewView-templates");

    w->sView->PressSegment(0);
    EXPECT_TRUE(pt::WaitForLayout(*w, 548, 245));
    EXPECT_EQ(w->sView->Left(), 174);
    pt::PressKeyInWindow(*w, "Escape");
  });
  w->ShowModal(*main);
  // Proves that the callback ran; otherwise its expectations would be skipped without a failure.
  EXPECT_TRUE(shownModal);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_TRUE(ViewNames().empty());

  // The next showing starts afresh on "Basic", centred again.
  auto again = Open();
  // The first window is still held by w, so its address cannot be reused and different pointers do
  // mean a new instance.
  EXPECT_NE(again, w);
  EXPECT_TRUE(again->showImportMessage);
  EXPECT_EQ(again->Focus(), again->txtViewName);
  EXPECT_EQ(again->Left(), main->Left() + (1000 - 548) / 2);
}

// Goes through the refusals in one window, then adds one view by keyboard and another by button,
// checking how the type's files are filled in.
TEST_F(NewView, QuickCreateChecksTheNameThenAddsTheFilledType) {
  ViewType("Page", {{"view.ctl", "<ons-page id=\"pg_$NAME\">$name $Name</ons-page>"},
                    {"view.script", "// $name"},
                    {"view.template", "<template id=\"$name\">{{content}}</template>"}});
  // Gives the duplicate check something to find. The dirty flag is cleared afterwards, so that it
  // can show whether a refused attempt touched the project.
  host->AddNewView("home", "Page", "", "", "", false);
  project->commands.SetIsDirty(false);
  auto w = Open();
  ASSERT_EQ(w->pmViewType->RowCount(), 3);
  EXPECT_EQ(w->pmViewType->RowValueAt(0), "View Type");
  EXPECT_EQ(w->pmViewType->RowValueAt(1), "None");
  EXPECT_EQ(w->pmViewType->RowValueAt(2), "Page");
  EXPECT_EQ(w->pmViewType->SelectedRowIndex(), 0);

  struct Case {
    int row;
    std::string typed, message;
  };
  // The first case has neither type nor name and gets the type message, so the type is checked
  // first. Blanks alone count as no name, and "Home" clashes with "home" because case is ignored.
  // That case must stay last, since the focus and selection checks after the loop rely on it.
  for (const Case &c :
       std::vector<Case>{{0, "", "Please select a View Type first."},
                         {2, "   ", "Please enter a name for the view."},
                         {2, "a/b", kViewNameInvalidText},
                         {2, "..", kViewNameInvalidText},
                         // The app's navigator would read these as a list or an expression.
                         {2, "a,b", kViewNameInvalidText},
                         {2, "x}", kViewNameInvalidText},
                         {2, "${x}", kViewNameInvalidText},
                         {2, "Home", "This view name already exists."}}) {
    SCOPED_TRACE(c.typed);
    w->pmViewType->SetSelectedRowIndex(c.row);
    w->txtViewName->SetText("");
    pt::TypeText(*w->txtViewName, c.typed);
    EXPECT_EQ(PressAndRead(*w->cmdAdd), c.message);
    EXPECT_FALSE(w->IsClosed());
  }
  EXPECT_TRUE(w->txtViewName->HasFocus()); // after "already exists", ready for retyping
  EXPECT_EQ(w->txtViewName->SelStart(), 0);
  EXPECT_EQ(w->txtViewName->SelLength(), 4);
  EXPECT_EQ(ViewNames(), std::vector<std::string>{"home"});
  EXPECT_FALSE(project->commands.IsDirty());

  w->txtViewName->SetText("");
  // The blanks around the name are cut off before it is stored, so the view becomes "about".
  pt::TypeText(*w->txtViewName, " about ");
  pt::PressKeyInWindow(*w, "Return"); // the default button
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->IsClosed(); }));
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"home", "about"}));
  auto &views = project->model.Views.UserViews;
  EXPECT_EQ(views["about_Name"], "about");
  EXPECT_EQ(views["about_Type"], "Page");
  // The three spellings of the placeholder are all filled in the code, and the script gets the
  // name too.
  EXPECT_EQ(views["about_Code"], "<ons-page id=\"pg_about\">about about</ons-page>");
  EXPECT_EQ(views["about_Scripts"], "// about");
  EXPECT_EQ(views["about_CSS"], "");
  // The type's template text is kept with the row unfilled: "$name" and "{{content}}" are still in
  // it. The new view is row 1, after "home".
  EXPECT_EQ(project->model.Views.lstViews[1].Tag, "<template id=\"$name\">{{content}}</template>");
  EXPECT_TRUE(project->commands.IsDirty());

  auto page = Open();
  page->pmViewType->SetSelectedRowIndex(2);
  page->txtViewName->SetText("index.html");
  EXPECT_EQ(PressAndRead(*page->cmdAdd), "");
  // Only $NAME turns the dot into an underscore, giving the id "pg_index_html"; $name and $Name
  // keep "index.html" as typed.
  EXPECT_EQ(views["index.html_Code"],
            "<ons-page id=\"pg_index_html\">index.html index.html</ons-page>");
}

// Tries an unreadable type first and then "None" in the same window, with the name "x" left in the
// field between the two presses.
TEST_F(NewView, NoneIsStoredAsNoneAndAnUnreadableTypeAddsNothing) {
  app->SetLanguage("de-de");
  host->Localize = [](const std::string &key, const std::string &fallback) {
    return key == "None" ? std::string("Keine") : fallback;
  };
  ViewType("Broken", {{"view.script", "x"}});
  // The link points to itself, so opening it fails with a link loop whatever rights the user
  // running the test has. The type's script is readable, which shows that one bad file is enough
  // to stop the whole view.
  ASSERT_EQ(
      symlink("view.ctl", app->ViewTypes().Child("Broken").Child("view.ctl").NativePath().c_str()),
      0);

  auto w = Open();
  ASSERT_EQ(w->pmViewType->RowValueAt(1), "Keine");
  w->pmViewType->SetSelectedRowIndex(2); // "Broken"
  w->txtViewName->SetText("x");
  EXPECT_EQ(PressAndRead(*w->cmdAdd), "The view type could not be read:\nview.ctl");
  EXPECT_FALSE(w->IsClosed());
  EXPECT_TRUE(ViewNames().empty());

  w->pmViewType->SetSelectedRowIndex(1);
  EXPECT_EQ(PressAndRead(*w->cmdAdd), "");
  EXPECT_TRUE(w->IsClosed());
  // The stored type is the fixed word "None", not the translated "Keine" shown in the menu, so the
  // project does not depend on the interface language.
  EXPECT_EQ(project->model.Views.UserViews["x_Type"], "None");
  EXPECT_EQ(project->model.Views.UserViews["x_Code"], "");
}

// Unlike a refused typed name, which leaves the window open, a refused main page still closes it.
TEST_F(NewView, TheMainPageOnceThenTheMainWindowRefusesIt) {
  for (int showing = 0; showing < 2; ++showing) {
    auto w = Open();
    EXPECT_EQ(w->cCreateIndexPage->MouseCursor(), platform::MouseCursors::FingerPointer);
    // Only the second showing may ask something, so only then is an answer queued; the single
    // message checked at the end confirms it.
    if (showing == 1)
      ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::Click(*w->cCreateIndexPage, 30, 30);
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->IsClosed(); })) << showing;
  }
  EXPECT_EQ(ViewNames(), std::vector<std::string>{"index.html"});
  EXPECT_EQ(project->model.Views.UserViews["index.html_Type"], "Page");
  EXPECT_EQ(project->model.Views.UserViews["index.html_Code"], "");
  EXPECT_EQ(AskedMessages(), std::vector<std::string>{"This view name already exists."});
}

// Return through the display: on the "Templates" page it presses nothing, back on "Basic" it
// presses "Add View", whose first check asks for a view type. Each message would be answered,
// so a press on the first page would show as a second message.
TEST_F(NewView, ReturnPressesAddViewOnlyOnTheBasicPage) {
  if (!pt::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  auto w = Open();
  pt::FocusOnDisplay(*w);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  platform::SegmentedButton &pages = *w->sView;
  // Three quarters of the width falls in the right segment, "Templates"; one quarter, further
  // down, falls in "Basic".
  pt::ScreenClick(pages, pages.Width() * 3 / 4, pages.Height() / 2);
  ASSERT_TRUE(pt::WaitForLayout(*w, 653, 650));
  pt::ScreenKey("Return");
  pt::ScreenClick(pages, pages.Width() / 4, pages.Height() / 2);
  ASSERT_TRUE(pt::WaitForLayout(*w, 548, 245))
      << ::testing::PrintToString(AskedMessages()) << " asked on the Templates page";
  pt::ScreenKey("Return");
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !AskedMessages().empty(); }));
  EXPECT_EQ(AskedMessages(), std::vector<std::string>{"Please select a View Type first."});
  EXPECT_FALSE(w->IsClosed());
  EXPECT_TRUE(ViewNames().empty());
}

// Adds template folders to the fixture. "Demo" has preview, script, asset and libraries, "Plain"
// has no preview page, and "Unreadable" lists a file that cannot be opened.
class Templates : public NewView {
protected:
  void SetUp() override {
    NewView::SetUp();
    // A skip raised in the base SetUp only returns from that function, so this one has to stop by
    // itself.
    if (IsSkipped())
      return;
    FolderItem apps = app->TemplatePath().Child("Apps");
    Write(apps.Child("Demo").Child("index.html"), "<html><body><p>Demo</p></body></html>");
    // The list names the files to import from "tmp". Its Windows line ends and the blank line must
    // not turn into names; the "index.html" beside it is a separate page used for the preview.
    Write(apps.Child("Demo").Child("template.morrin_template"), "index.html\r\n\r\nindex.js\r\n");
    Write(apps.Child("Demo").Child("tmp").Child("index.html"), "<p>index</p>");
    Write(apps.Child("Demo").Child("tmp").Child("index.js"), "var i;");
    // The blank after "jquery" is deliberate: the line is compared with it, so it does not match
    // the project's "jquery" and is reported as missing.
    Write(apps.Child("Demo").Child("required.libs"), "onsenui\njquery \nnope\n");
    Write(apps.Child("Demo").Child("tmp").Child("assets").Child("logo.png"), PngBytes(30, 30));
    Write(apps.Child("Plain").Child("template.morrin_template"), "plain.page\n");
    Write(apps.Child("Plain").Child("tmp").Child("plain.page"), "<p>plain</p>");
    Write(apps.Child("Plain").Child("required.libs"), "onsenui\n");
    Write(apps.Child("Unreadable").Child("template.morrin_template"), "u.html\n");
    app->TemplatePath().Child("Forms").CreateFolderRecursive();
    Write(app->TemplatePath().Child("notes.txt"), "not a category");
    FolderItem loop = apps.Child("Unreadable").Child("tmp").Child("u.html");
    loop.Parent().CreateFolderRecursive();
    ASSERT_EQ(symlink("u.html", loop.NativePath().c_str()), 0);
    // "onsenui" must be found although the project's entry carries a symbol after the name.
    project->model.lstLibraries = {{false, "jquery"}, {false, "onsenui \xE2\x9D\x93"}};
  }
  std::vector<std::string> Rows(platform::ListBox &list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.RowCount(); ++i)
      rows.push_back(list.CellTextAt(i, 0));
    return rows;
  }
};

TEST_F(Templates, CategoriesTemplatesAndThePreviewWithItsWheel) {
  auto w = Open();
  w->sView->PressSegment(1);
  ASSERT_TRUE(pt::WaitForLayout(*w, 653, 650));
  ASSERT_EQ(w->pmCategory->RowCount(), 2);
  EXPECT_EQ(w->pmCategory->RowValueAt(0), "Apps");
  EXPECT_EQ(w->pmCategory->RowValueAt(1), "Forms");
  EXPECT_EQ(w->pmCategory->SelectedRowIndex(), 0);
  EXPECT_EQ(Rows(*w->lstTemplates), (std::vector<std::string>{"Demo", "Plain", "Unreadable"}));
  EXPECT_FALSE(w->pbLoadTemplate->Enabled());

  w->pmCategory->SetSelectedRowIndex(1);
  EXPECT_TRUE(Rows(*w->lstTemplates).empty());
  w->pmCategory->SetSelectedRowIndex(0);

  // The wheel turns from the start of a real load to its end.
  int begun = 0, completed = 0;
  bool turningWhileLoading = false;
  // The window's own handlers are kept and called first by the wrappers, so the wheel is read
  // after the window has reacted to the start of the load.
  auto begin = w->AppViewer->DocumentBegin, complete = w->AppViewer->DocumentComplete;
  w->AppViewer->DocumentBegin = [&](const std::string &url) {
    begin(url);
    ++begun;
    turningWhileLoading = w->pWheel->Visible();
  };
  w->AppViewer->DocumentComplete = [&](const std::string &url) {
    complete(url);
    ++completed;
  };
  ASSERT_TRUE(pt::WaitForRows(*w->lstTemplates));
  pt::ListClickCell(*w->lstTemplates, 0, 0);
  EXPECT_EQ(w->lstTemplates->SelectedRowIndex(), 0);
  EXPECT_TRUE(w->pbLoadTemplate->Enabled());
  EXPECT_EQ(w->fTemplate, app->TemplatePath().Child("Apps").Child("Demo"));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return completed == 1; }, 30000));
  EXPECT_EQ(begun, 1);
  EXPECT_TRUE(turningWhileLoading);
  EXPECT_FALSE(w->pWheel->Visible());
  SaveShot(*w, "winNewView-preview");

  pt::ListClickCell(*w->lstTemplates, 1, 0); // no "index.html": the last page stays
  EXPECT_EQ(w->fTemplate, app->TemplatePath().Child("Apps").Child("Plain"));
  ::testing::RunLoopFor(200);
  // The loop has run for a while by now, so a load started by this selection would have been
  // counted.
  EXPECT_EQ(begun, 1);
  EXPECT_FALSE(w->pWheel->Visible());

  // "Basic" and back: categories afresh, nothing selected, the viewer keeps its page.
  w->sView->PressSegment(0);
  w->sView->PressSegment(1);
  EXPECT_EQ(w->pmCategory->SelectedRowIndex(), 0);
  EXPECT_EQ(w->lstTemplates->SelectedRowIndex(), -1);
  EXPECT_FALSE(w->pbLoadTemplate->Enabled());
  EXPECT_TRUE(w->fTemplate.IsEmpty());
  EXPECT_EQ(begun, 1);
}

// Imports are tried in the order unreadable, good, repeated and different, each building on the
// project left by the one before.
TEST_F(Templates, ImportAllOrNothingWithItsMessages) {
  auto w = Open();
  w->sView->PressSegment(1);
  w->lstTemplates->SetSelectedRowIndex(2); // "Unreadable"
  EXPECT_EQ(PressAndRead(*w->pbLoadTemplate), "The template could not be read:\nu.html");
  EXPECT_TRUE(ViewNames().empty());
  EXPECT_FALSE(project->commands.IsDirty());

  w->lstTemplates->SetSelectedRowIndex(0); // "Demo"
  // This import asks twice, success first and then the missing libraries, so PressAndRead with its
  // single answer would not do.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pt::ClickButton(*w->pbLoadTemplate);
  EXPECT_EQ(AskedMessages(),
            (std::vector<std::string>{"Template imported successfully. You may close this window, "
                                      "or continue importing templates.",
                                      "Install the following libraries; They could not be found, "
                                      "and are required:\njquery \nnope"}));
  ScriptedAnswers::Reset();
  ScriptedAnswers::SetStrict(true);
  // Two listed files make one view: "index.html" gives the name and "index.js" its scripts.
  EXPECT_EQ(ViewNames(), std::vector<std::string>{"index"});
  EXPECT_EQ(project->model.Views.UserViews["index_Scripts"], "var i;");
  EXPECT_EQ(project->model.Views.UserViews["index_Type"], "Page");
  EXPECT_EQ(project->model.Views.SelectedIndex(), 0);
  EXPECT_FALSE(project->model.lstLibraries[0].Ticked);
  EXPECT_TRUE(project->model.lstLibraries[1].Ticked);
  ASSERT_EQ(project->model.tvAssets.size(), 1u);
  EXPECT_EQ(project->model.tvAssets[0].Bytes, PngBytes(30, 30));
  EXPECT_TRUE(project->commands.IsDirty());
  EXPECT_FALSE(w->IsClosed());
  EXPECT_FALSE(w->showImportMessage);

  // The same template is still selected. The name clash stops the import before anything is added,
  // so the asset count stays at one.
  EXPECT_EQ(PressAndRead(*w->pbLoadTemplate),
            "The project already has views of these names:\nindex");
  EXPECT_EQ(ViewNames(), std::vector<std::string>{"index"});
  EXPECT_EQ(project->model.tvAssets.size(), 1u);

  // Another template: no second success message, everything its libraries need is there.
  w->lstTemplates->SetSelectedRowIndex(1);
  // Clearing the selection shows that the import sets it itself. It goes to row 0, "index",
  // although the new view "plain" is row 1.
  project->model.Views.SetSelectedIndex(-1);
  EXPECT_EQ(PressAndRead(*w->pbLoadTemplate), "");
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"index", "plain"}));
  EXPECT_EQ(project->model.Views.SelectedIndex(), 0);

  // The changes are the project's: quitting now asks to save them.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  EXPECT_EQ(project->commands.SaveDirtyProject(), "Cancel");
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message,
            "Do you want to save changes to this project before closing?");
}

} // namespace
