// The views side panel of the main window at work under the display: adding, selecting, renaming,
// retyping, reordering, removing, importing and exporting views; the code-part tabs; and the
// inspector lists following the markup as it is edited.
#include "mainwindow/views/ViewsPane.h"

#include <gtest/gtest.h>

#include "canvas/CanvasObject.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "editor/control/CodeEditField.h"
#include "localization/KQLocalization.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using namespace platform;
using platform::testing::RenderControl;

namespace {

// The ids stand in document order, so the element list shows pgHome, b1, box and name as rows 0 to
// 3, and the tests pick elements by these row numbers. The b1 tag starts on the second line behind
// two blanks, which separates the position of a tag from the start of its line.
const char *const kHomeMarkup =
    "<ons-page id=\"pgHome\">\n"
    "  <ons-button id=\"b1\" title=\"go\" modifier=\"large\">Go</ons-button>\n"
    "  <div id=\"box\">\n    <input id=\"name\">\n  </div>\n"
    "</ons-page>";
// The functions stand in the order init, go, the reverse of the sorted function list. The text
// init() also occurs in the body of go, so a search for the row text has a definition and a call
// to tell apart.
const char *const kHomeScript = "function init() {\n}\n\nfunction go(e) {\n  init();\n}\n";
// Just box has a rule here: a double press on box in the CSS part must add nothing, while one on
// pgHome must write a stub.
const char *const kHomeCSS = "#box {\n  color: red;\n}\n";

// Keeps the scripts for the two preview targets apart, in the order they were sent. The pane holds
// its viewers by weak pointer, so a test has to keep its own shared pointer for as long as it
// expects scripts.
class RecordingViewers : public PreviewViewers {
public:
  std::vector<std::string> app, simulator;
  void ExecuteInAppViewer(const std::string &s) override { app.push_back(s); }
  void ExecuteInDeviceSimulator(const std::string &s) override { simulator.push_back(s); }
};

// Brings text to plain newlines, so that comparisons with the literals above do not depend on the
// line ending the editor or the stored part uses.
std::string Lf(const std::string &s) {
  return ReplaceLineEndings(s, "\n");
}

// Reads one column of a list from top to bottom, so that one comparison checks the number, the
// order and the text of the rows. In the attribute editor column 0 holds the names and column 1
// the values.
std::vector<std::string> Rows(ListBox &list, int column = 0) {
  std::vector<std::string> out;
  for (int i = 0; i < list.RowCount(); ++i)
    out.push_back(list.CellTextAt(i, column));
  return out;
}

class ViewsPaneTest : public ::testing::Test {
protected:
  // The order counts: window and views must exist before BeforeAttach sets handlers on them, and
  // Attach must come after that, since it chains onto the handlers it finds. Resizing and showing
  // come last, when the pane is already bound and can build its tabs for the real width.
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    window = std::make_shared<winMain>();
    // The window's texts come from its localisation object, as in the studio; with no language
    // files here every text is its English default.
    window->KQLocalize =
        std::make_shared<KQLocalization>(window, localization.Item(), "winMain", "en-us");
    views.ViewTypes = FolderItem(std::string(ZS_SOURCE_DIR) + "/src/views/testdata/viewtypes");
    // Set before Attach, so the count takes in whatever reports a change from the first view on.
    views.Changed = [this] { ++changes; };
    BeforeAttach();
    pane = ViewsPane::Attach(*window, views);
    // From here the window refers to the pane as well as the fixture, and TearDown has to let go
    // of both references.
    window->ViewsPaneHandlers = pane;
    window->SetBounds(20, 20, 1518, 910);
    window->Show();
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1518, 910));
  }
  // The pane keeps plain references to the window and the views, so it is released before the
  // window. The views are a member of the fixture and outlive both. The bright theme is set again
  // because the painting test leaves the dark one on.
  void TearDown() override {
    if (window && window->IsOpen())
      window->Close();
    window->ViewsPaneHandlers.reset();
    pane.reset();
    window.reset();
    ScriptedAnswers::Reset();
    platform::testing::PreferDarkTheme(false);
    platform::testing::ProcessEvents();
  }
  // Handlers other parts of the window set before the pane is attached.
  virtual void BeforeAttach() {}
  // Adding a view also selects it, so after this call home is the shown view, opened on its
  // markup, and changes has gone up by one.
  void AddHome() { views.AddNewView("home", "Page", kHomeMarkup, kHomeScript, kHomeCSS, false); }
  // Tab 0 is the markup, 1 the script and 2 the CSS; the pane's CodeTypeFlag follows as _Code,
  // _Scripts and _CSS.
  void ShowPart(int tab) { window->CodeView->SelectObject(tab); }
  std::string Editor() { return Lf(window->txtCode->Text()); }

  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  ::testing::TempFolder localization;
  std::shared_ptr<winMain> window;
  ProjectViews views;
  std::shared_ptr<ViewsPane> pane;
  // Counts the calls of the views' Changed. Some tests set it back to 0 to count from a known
  // point.
  int changes = 0;
};

// Follows the panel from no view to two views and back to no selection, checking at each stop that
// the controls, the stored parts and the change count agree.
TEST_F(ViewsPaneTest, AddingSelectingAndRemovingViews) {
  EXPECT_TRUE(window->clogo->Visible());
  EXPECT_FALSE(window->cEditorHolder->Visible());
  EXPECT_FALSE(window->txtViewName->Enabled());
  EXPECT_FALSE(window->CodeView->Enabled());
  // Row 0 is the caption and row 1 is None; the remaining three are Dialog, Page and Template,
  // taken from the test's view types folder.
  ASSERT_EQ(window->pmViewType->RowCount(), 5);
  EXPECT_EQ(window->pmViewType->RowValueAt(2), "Dialog");
  EXPECT_EQ(window->pmViewType->SelectedRowIndex(), 0);
  EXPECT_EQ(window->pmViewType->Height(), 26);
  // The first build of the tabs: localised captions.
  ASSERT_EQ(window->CodeView->ObjectCount(), 3);
  EXPECT_EQ(window->CodeView->CanvasObjects[2]->Caption, "View CSS Styles");

  AddHome();
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"home"}));
  EXPECT_EQ(window->lstViews->SelectedRowIndex(), 0);
  EXPECT_TRUE(window->cEditorHolder->Visible());
  EXPECT_FALSE(window->clogo->Visible());
  EXPECT_TRUE(window->cmdRemoveView->Enabled());
  EXPECT_EQ(window->txtViewName->Text(), "home");
  EXPECT_EQ(window->pmViewType->SelectedRowValue(), "Page");
  EXPECT_EQ(pane->CodeTypeFlag, "_Code");
  EXPECT_EQ(Editor(), kHomeMarkup);
  EXPECT_EQ(Rows(*window->lbObjects), (std::vector<std::string>{"pgHome", "b1", "box", "name"}));
  // The functions come out sorted and without the word function or the brace, whereas the elements
  // above keep their document order.
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"go(e)", "init()"}));
  EXPECT_EQ(changes, 1);

  // The script has no closing brace and its function is listed all the same, so the search goes by
  // the opening line and does not need a complete body.
  views.AddNewView("about", "Dialog", "<p id=\"a\"></p>", "function about() {", "", false);
  EXPECT_EQ(window->pmViewType->SelectedRowValue(), "Dialog");
  // The list merges the functions of both views, not just those of the selected one.
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"about()", "go(e)", "init()"}));
  // Coming back to a view of another type shows its type and changes nothing.
  platform::testing::ClickCell(*window->lstViews, 0, 0);
  EXPECT_EQ(views.SelectedIndex(), 0);
  EXPECT_EQ(window->pmViewType->SelectedRowValue(), "Page");
  EXPECT_EQ(Editor(), kHomeMarkup);
  // Still 2, one for each added view. Showing the type of home moves the pop-up from Dialog to
  // Page, which must not count as the user choosing a new type.
  EXPECT_EQ(changes, 2);

  // Answers have to be queued before the press, because the question is asked and answered inside
  // it. Alternate stands for "No, Cancel", and Action further down for "Yes, Remove".
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  window->cmdRemoveView->Pressed();
  auto asked = ScriptedAnswers::LastAsked();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->Message, "Are you sure you want to remove this?");
  EXPECT_EQ(asked->Buttons, (std::vector<std::string>{"Yes, Remove", "No, Cancel"}));
  EXPECT_EQ(views.lstViews.size(), 2u);
  EXPECT_EQ(changes, 2);

  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  window->cmdRemoveView->Pressed();
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"about"}));
  EXPECT_EQ(views.UserViews.count("home_Code"), 0u);
  // The remaining view does not take over the selection; the panel goes back to its state without
  // a view.
  EXPECT_EQ(window->lstViews->SelectedRowIndex(), -1);
  EXPECT_EQ(pane->CodeTypeFlag, "");
  EXPECT_EQ(window->txtCode->Text(), "");
  EXPECT_TRUE(window->clogo->Visible());
  EXPECT_FALSE(window->cmdRemoveView->Enabled());
  EXPECT_EQ(window->pmViewType->SelectedRowIndex(), 0);
  EXPECT_EQ(window->lbObjects->RowCount(), 0);
  // Empty although about still has a function in its script: without a selected view the function
  // list shows nothing.
  EXPECT_EQ(window->lstMethodsAll->RowCount(), 0);
  EXPECT_EQ(changes, 3);
}

TEST_F(ViewsPaneTest, RenamingRetypingAndReordering) {
  AddHome();
  // The second view takes the selection, so the click below goes back to home before the count is
  // reset.
  views.AddNewView("about", "Page", "", "", "", false);
  platform::testing::ClickCell(*window->lstViews, 0, 0);
  changes = 0;

  window->txtViewName->SetText("start");
  // An ordinary key leaves the model alone; the name is taken over on Return, which arrives as
  // "\r".
  window->txtViewName->KeyUp("a");
  EXPECT_EQ(views.lstViews[0].Name, "home");
  window->txtViewName->KeyUp("\r");
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"start", "about"}));
  // The parts are stored under the view's name plus a suffix, so a rename has to move them, here
  // from home_Code to start_Code.
  EXPECT_EQ(views.UserViews["start_Code"], kHomeMarkup);
  EXPECT_EQ(changes, 1);
  // Later edits go to the new name.
  window->txtCode->SetText("<p id=\"z\"></p>");
  EXPECT_EQ(Lf(views.UserViews["start_Code"]), "<p id=\"z\"></p>");

  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  // Differs from the other view's name in case alone and is still refused, so names are compared
  // without regard to case. The field then goes back to the name in force.
  window->txtViewName->SetText("ABOUT");
  window->txtViewName->KeyUp("\r");
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message,
            "A view with the same name already exists. Please enter a unique name.");
  EXPECT_EQ(window->txtViewName->Text(), "start");
  // Still 1: neither the stored edit of the markup nor the refused rename goes through Changed.
  EXPECT_EQ(changes, 1);

  // The type pop-up: a type, then the caption row, which means "None".
  window->pmViewType->SetSelectedRowIndex(2);
  EXPECT_EQ(views.UserViews["start_Type"], "Dialog");
  // The view's tag holds the wrapper of its type, with $name and {{content}} still unfilled.
  EXPECT_EQ(views.lstViews[0].Tag, "<ons-dialog id=\"$name\">{{content}}</ons-dialog>");
  // The caption row cannot stay selected: the pop-up moves on to row 1, and the view loses the
  // picture and the wrapper that came with Dialog.
  window->pmViewType->SetSelectedRowIndex(0);
  EXPECT_EQ(window->pmViewType->SelectedRowIndex(), 1);
  EXPECT_EQ(views.UserViews["start_Type"], "None");
  EXPECT_EQ(views.lstViews[0].Picture, nullptr);
  EXPECT_EQ(views.lstViews[0].Tag, "");
  // One from the rename and at least one for each of the two type changes. The move from row 0 to
  // row 1 is a selection too, so the exact number is left open.
  EXPECT_GE(changes, 3);

  changes = 0;
  // The drag works on rows as they are displayed, so they must be there before it starts.
  ASSERT_TRUE(platform::testing::WaitForRows(*window->lstViews));
  platform::testing::ListDragRow(*window->lstViews, 0, 1);
  EXPECT_EQ(views.lstViews[1].Name, "start");
  EXPECT_EQ(views.lstViews[0].Name, "about");
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"about", "start"}));
  // The selection stays with the view and not with the row number: start was selected in row 0 and
  // is now selected in row 1.
  EXPECT_EQ(views.lstViews[views.SelectedIndex()].Name, "start");
  EXPECT_EQ(changes, 1);
}

TEST_F(ViewsPaneTest, TabsShowEachPartAndEditsAreStored) {
  AddHome();
  // Kept to compare with the definition used for the script part. It must not be null, or the
  // comparison would prove nothing.
  auto markupSyntax = window->txtCode->SyntaxDefinition();
  ASSERT_NE(markupSyntax, nullptr);
  ShowPart(1);
  EXPECT_EQ(pane->CodeTypeFlag, "_Scripts");
  EXPECT_EQ(Editor(), kHomeScript);
  ASSERT_NE(window->txtCode->SyntaxDefinition(), nullptr);
  EXPECT_NE(window->txtCode->SyntaxDefinition(), markupSyntax);
  window->txtCode->SetText(std::string(kHomeScript) + "function zz() {\n}\n");
  // Inserts a blank as a step that can be undone. If the key-up that refreshes the lists also put
  // the stored text back into the editor, that step would be gone.
  window->txtCode->SetSelStart(window->txtCode->TextLength());
  window->txtCode->SetSelText(" ");
  ASSERT_TRUE(window->txtCode->CanUndo());
  window->txtCode->KeyUp(" ");
  EXPECT_TRUE(window->txtCode->CanUndo()) << "the editor's text is not reloaded";
  // Takes the blank out again, so that the stored script checked below ends exactly with the zz
  // function.
  window->txtCode->Undo();
  window->txtCode->SetSelStart(12);
  window->txtCode->KeyUp(" ");
  EXPECT_EQ(window->txtCode->SelStart(), 12); // the caret stays where it was typed
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"go(e)", "init()", "zz()"}));
  EXPECT_EQ(Lf(views.UserViews["home_Scripts"]), std::string(kHomeScript) + "function zz() {\n}\n");

  // The first line holding the row text gets the caret: the definition of init(), not its call.
  window->lstMethodsAll->SetSelectedRowIndex(1);
  EXPECT_EQ(window->txtCode->SelStart(), 0);
  // Moves the caret off its place first, so that its new position can come from the row selection
  // alone.
  window->txtCode->SetSelStart(10);
  window->lstMethodsAll->SetSelectedRowIndex(0);
  // Row 0 is go(e), defined on the line with index 3. With one-character line ends that is offset
  // 18 + 2 + 1 = 21.
  EXPECT_EQ(window->txtCode->SelStart(), window->txtCode->LineOffset(3));

  // A missing part is created empty when shown.
  views.UserViews.erase("home_CSS");
  ShowPart(2);
  EXPECT_EQ(pane->CodeTypeFlag, "_CSS");
  EXPECT_EQ(views.UserViews.count("home_CSS"), 1u);
  EXPECT_EQ(window->txtCode->Text(), "");

  // After a resize the tabs are laid out again and the part and caret stay.
  ShowPart(1);
  window->txtCode->SetSelStart(7);
  // The tab strip may get its new width later than the window does, so the loop further down waits
  // until it differs from this one.
  int before = window->CodeView->Width();
  window->SetBounds(20, 20, 1700, 980);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1700, 980));
  ::testing::RunLoopUntil([&] { return window->CodeView->Width() != before; });
  auto &tabs = window->CodeView->CanvasObjects;
  ASSERT_EQ(tabs.size(), 3u);
  int width = window->CodeView->Width();
  EXPECT_NE(width, before);
  // The tabs split the width in thirds, cut to whole pixels: a width of 1000 puts them at 0, 333
  // and 666. The second factor is applied before the cut, so the last tab does not gather two
  // rounding losses.
  EXPECT_EQ(tabs[1]->Left(), static_cast<int>(width / 3.0));
  EXPECT_EQ(tabs[2]->Left(), static_cast<int>(width / 3.0 * 2));
  EXPECT_EQ(tabs[1]->Caption, "View JavaScript"); // the caption shown before
  EXPECT_EQ(tabs[2]->ObjectSuper, "_CSS");
  EXPECT_EQ(window->CodeView->SelectedObject(), tabs[1]);
  EXPECT_EQ(pane->CodeTypeFlag, "_Scripts");
  EXPECT_EQ(window->txtCode->SelStart(), 7);

  // A newly selected view opens on its markup.
  views.AddNewView("about", "Page", "<p/>", "", "", false);
  EXPECT_EQ(pane->CodeTypeFlag, "_Code");
  EXPECT_EQ(window->CodeView->SelectedObject(), tabs[0]);
}

// Handlers that were there before the pane: each still runs, after the pane's own.
class ViewsPaneOverEarlierHandlers : public ViewsPaneTest {
protected:
  // Each handler records something the pane has to bring up to date first: the function row count,
  // the name field or the current part. The recorded text thus tells which of the two ran earlier.
  void BeforeAttach() override {
    window->txtCode->TextChanged = [this] { earlier.push_back("text " + Editor()); };
    window->txtCode->KeyUp = [this](const std::string &key) {
      earlier.push_back("key " + key + " " + std::to_string(window->lstMethodsAll->RowCount()));
    };
    views.SelectionChanged = [this] { earlier.push_back("view " + window->txtViewName->Text()); };
    window->CodeView->ObjectSelected = [this](const std::shared_ptr<CanvasObject> &) {
      // The pane selects a tab while it is being attached, before the test holds it.
      earlier.push_back("part " + (pane ? pane->CodeTypeFlag : std::string("?")));
    };
  }
  std::vector<std::string> earlier;
};

TEST_F(ViewsPaneOverEarlierHandlers, RunAfterThePanesOwn) {
  AddHome();
  // The pane has shown the view (and its markup) when the earlier handlers run.
  ASSERT_FALSE(earlier.empty());
  // The name field already reads home, so the pane had filled it before the earlier handler was
  // called.
  EXPECT_EQ(earlier.back(), "view home");
  ShowPart(1);
  EXPECT_EQ(earlier.back(), "part _Scripts");
  earlier.clear();
  window->txtCode->SetText("function one() {\n}\n");
  // Exactly one entry: a single change of text reaches the earlier handler once and causes no
  // second text event.
  EXPECT_EQ(earlier, (std::vector<std::string>{"text function one() {\n}\n"}));
  EXPECT_EQ(Lf(views.UserViews["home_Scripts"]), "function one() {\n}\n");
  window->txtCode->KeyUp(" ");
  // The key is itself a blank, hence three blanks before the number. The view started with two
  // functions, so a count of 1 can only come from the refilled list.
  EXPECT_EQ(earlier.back(), "key   1") << "the pane refilled the function list first";
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"one()"}));
}

// The function list is refilled only when the functions of the views change: switching between
// views whose scripts stay as they are keeps the list (and its selected row) as it is.
TEST_F(ViewsPaneTest, FunctionListIsRebuiltOnlyWhenAScriptChanges) {
  views.AddNewView("a", "Page", "<p id=\"pa\"></p>", "function alpha() {\n}\n", "", false);
  views.AddNewView("b", "Page", "<p id=\"pb\"></p>", "function beta(x) {\n}\n", "", false);
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"alpha()", "beta(x)"}));
  // Taken after both views are in, so a higher number later means a refill caused by switching
  // alone.
  const int builds = pane->FunctionListBuilds();
  // A refill would drop this selection, which makes the row a second witness besides the build
  // counter.
  window->lstMethodsAll->SetSelectedRowIndex(1);
  // View b is selected when the loop starts, so each of the three steps is a real change of view.
  // The element list has to follow every time while the function list stays.
  for (int row : {0, 1, 0}) {
    pane->SelectView(row);
    EXPECT_EQ(Rows(*window->lbObjects), (std::vector<std::string>{row ? "pb" : "pa"}));
  }
  EXPECT_EQ(pane->FunctionListBuilds(), builds);
  EXPECT_EQ(window->lstMethodsAll->SelectedRowIndex(), 1);

  // A changed script (here changed behind the editor's back, as a tool window does) shows at the
  // next selection; a view removed takes its functions along.
  views.UserViews["b_Scripts"] = "function beta(x) {\n}\nfunction gamma() {\n}\n";
  pane->SelectView(1);
  EXPECT_EQ(Rows(*window->lstMethodsAll),
            (std::vector<std::string>{"alpha()", "beta(x)", "gamma()"}));
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pane->cmdRemoveView_Pressed();
  // The removal leaves no view selected and thus an empty function list; selecting the remaining
  // view fills it again, now without beta and gamma.
  pane->SelectView(0);
  EXPECT_EQ(Rows(*window->lstMethodsAll), (std::vector<std::string>{"alpha()"}));
}

// Gives the name and not the index, because rows shift when views are added or removed. An empty
// result means that no view is selected.
std::string SelectedNameOf(const ProjectViews &v) {
  return v.SelectedIndex() < 0 ? "" : v.lstViews[v.SelectedIndex()].Name;
}

TEST_F(ViewsPaneTest, ElementListAttributesAndMarkingFollowTheMarkup) {
  auto viewers = std::make_shared<RecordingViewers>();
  pane->Viewers = viewers;
  // Row 0 sends the marking scripts to the app viewer alone; row 1, used at the end, sends them to
  // the simulator as well.
  window->pmCastLocation->SetSelectedRowIndex(0);
  pane->SelectedToolboxControl = [] { return std::string("Button"); };
  // Up to the dashes each line gives a property and its kind; the block after them lists the
  // choices of an options property. Here modifier offers large and quiet, and ripple is a bool
  // without a list.
  pane->ControlDefinition = [](const std::string &c) {
    return c == "Button"
               ? std::string("modifier|options\nripple|bool\n---\n<<<modifier\nlarge\nquiet\n>>>")
               : std::string();
  };
  AddHome();

  // The refresh button puts the stored markup back, the caret at its start.
  window->txtCode->SetSelStart(20);
  EXPECT_FALSE(window->cmdRefreshPageControls->MouseDown(3, 3));
  EXPECT_EQ(window->txtCode->SelStart(), 0);
  EXPECT_EQ(Editor(), kHomeMarkup);

  // Typing an element and a space lists it.
  CodeEditField &editor = *window->txtCode;
  editor.SetSelStart(editor.TextLength());
  editor.SetSelText("\n<p id=\"typed\"></p>");
  // The key-up is what makes the pane read the markup again. It inserts no character itself, so
  // the text stays as set above.
  editor.KeyUp(" ");
  EXPECT_EQ(Rows(*window->lbObjects),
            (std::vector<std::string>{"pgHome", "b1", "box", "name", "typed"}));

  // No element was marked before, so the script that unmarks the previous one goes out with an
  // empty id. The marking of b1 follows it.
  window->lbObjects->SetSelectedRowIndex(1);
  EXPECT_EQ(viewers->app, (std::vector<std::string>{"$('#').removeClass('selected');",
                                                    "$('#b1').addClass('selected');"}));
  EXPECT_TRUE(viewers->simulator.empty());
  EXPECT_EQ(pane->previousControl, "b1");
  std::string text = Lf(editor.Text());
  // The stored position counts from 1 and points at the tag: 22 characters, a newline and two
  // blanks come before it, so find gives 25 and the field holds 26. The caret goes to the start of
  // that line instead.
  EXPECT_EQ(pane->CodeSelectionStart, static_cast<int64_t>(text.find("<ons-button")) + 1);
  EXPECT_EQ(editor.SelStart(), editor.LineOffset(1));
  // The tag's own attributes come first in their written order, then those known from the
  // definition alone. So modifier appears once, with its value, and ripple is added with an empty
  // one.
  EXPECT_EQ(Rows(*window->lstProperties),
            (std::vector<std::string>{"id", "title", "modifier", "ripple"}));
  EXPECT_EQ(Rows(*window->lstProperties, 1), (std::vector<std::string>{"b1", "go", "large", ""}));
  EXPECT_EQ(std::any_cast<std::string>(window->lstProperties->RowTagAt(2)), "options");

  // Editing the title in place writes it into the tag, and the element list is rebuilt.
  auto &props = *window->lstProperties;
  props.SetSelectedRowIndex(1);
  ASSERT_TRUE(props.CellPressed(1, 1, 5, 5));
  // Holds the attribute as it now stands in the tag, which is the text the coming edit has to
  // replace. After the edit it holds the new text, ready for a further one.
  EXPECT_EQ(pane->CodeSelectionData, "title=\"go\"");
  // The end of the edit as the list reports it (a real edit ends when another window of the
  // shared display takes the focus, so it is not typed here).
  props.SetCellTextAt(1, 1, "stop");
  props.CellAction(1, 1);
  // The searched text runs on into modifier, so it also proves that the neighbouring attributes
  // kept their place.
  EXPECT_NE(Lf(views.UserViews["home_Code"]).find("<ons-button id=\"b1\" title=\"stop\" modifier"),
            std::string::npos);
  EXPECT_EQ(pane->CodeSelectionData, "title=\"stop\"");
  EXPECT_EQ(window->lbObjects->RowCount(), 5);

  // An options row offers its values in a menu.
  ScriptedAnswers::QueueMenuItem("quiet");
  // Selecting b1 again fills the attribute rows afresh after the rebuild of the element list; row
  // 2 is modifier.
  window->lbObjects->SetSelectedRowIndex(1);
  props.SetSelectedRowIndex(2);
  ASSERT_TRUE(pane->lstProperties_CellPressed(2, 1, 5, 5));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Buttons, (std::vector<std::string>{"large", "quiet"}));
  EXPECT_EQ(props.CellTextAt(2, 1), "quiet");

  // The multi-device emulator gets the scripts too; an empty selection unmarks.
  window->pmCastLocation->SetSelectedRowIndex(1);
  // Just the app list needs clearing. The simulator has received nothing so far, and the
  // comparison below would fail if it had.
  viewers->app.clear();
  window->lbObjects->SetSelectedRowIndex(-1);
  EXPECT_EQ(viewers->app, (std::vector<std::string>{"$('#b1').removeClass('selected');"}));
  EXPECT_EQ(viewers->simulator, viewers->app);
  EXPECT_EQ(pane->previousControl, "");
  EXPECT_EQ(props.RowCount(), 0);
}

// The same double press does different things by part: nothing in the markup, a function stub in
// the script, and rules in the CSS where the element has none.
TEST_F(ViewsPaneTest, DoublePressWritesStubsInTheScriptAndCSSParts) {
  AddHome();
  window->lbObjects->SetSelectedRowIndex(1); // b1
  pane->lbObjects_DoublePressed();           // the markup: nothing
  EXPECT_EQ(Editor(), kHomeMarkup);

  ShowPart(1);
  window->lbObjects->SetSelectedRowIndex(1);
  pane->lbObjects_DoublePressed();
  // The stub goes behind the existing script, and its name is built from the element's id, so b1
  // gives b1_FUNCTIONNAME.
  EXPECT_EQ(Lf(views.UserViews["home_Scripts"]),
            std::string(kHomeScript) + "\n\nfunction b1_FUNCTIONNAME() {\n\n\t\n}");
  auto menu = std::make_shared<DesktopMenuItem>();
  pane->lbObjects_ConstructContextualMenu(menu);
  ASSERT_EQ(menu->Count(), 1u);
  EXPECT_EQ(menu->ItemAt(0)->Text(), "Add Event Handlers");
  int shown = 0;
  pane->ShowEventHandlers = [&] { ++shown; };
  pane->lbObjects_ContextualMenuItemSelected(menu->ItemAt(0));
  EXPECT_EQ(shown, 1);

  ShowPart(2);
  window->lbObjects->SetSelectedRowIndex(2); // box has a rule
  pane->lbObjects_DoublePressed();
  EXPECT_EQ(Lf(views.UserViews["home_CSS"]), kHomeCSS);
  window->lbObjects->SetSelectedRowIndex(0); // pgHome has none
  pane->lbObjects_DoublePressed();
  EXPECT_EQ(Lf(views.UserViews["home_CSS"]),
            std::string(kHomeCSS) + "\n\n#pgHome {\n\t\n}\n\n#pgHome .page__background {\n\t\n}");
  auto none = std::make_shared<DesktopMenuItem>();
  pane->lbObjects_ConstructContextualMenu(none);
  EXPECT_EQ(none->Count(), 0u);
}

TEST_F(ViewsPaneTest, ContextMenuDropAndExport) {
  ::testing::TempFolder tmp;
  auto file = [&](const std::string &name, const std::string &text) {
    WriteTextFile(tmp.Child(name), text);
    return tmp.Child(name);
  };
  // Builds a new menu on each call, since its entries depend on whether a view is selected at that
  // moment.
  auto items = [&] {
    auto base = std::make_shared<DesktopMenuItem>();
    pane->lstViews_ConstructContextualMenu(base);
    std::vector<std::string> texts;
    for (size_t i = 0; i < base->Count(); ++i)
      texts.push_back(base->ItemAt(i)->Text());
    return texts;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"Add View"}));
  int newViewWindows = 0;
  pane->ShowNewViewWindow = [&] { ++newViewWindows; };
  // A freshly made item is enough to trigger the action, so the pane recognises the choice by its
  // text and not by the item it added.
  pane->lstViews_ContextualMenuItemSelected(std::make_shared<DesktopMenuItem>("Add View"));
  EXPECT_EQ(newViewWindows, 1);

  // Dropped files: the parts of one view in any order, a page, a dialog; no web address.
  std::vector<std::string> uris;
  for (const FolderItem &f :
       {file("Home Page.js", "function a() {"), file("Home Page.page", "<p id=\"x\"></p>"),
        file("Home Page.css", "#x {}"), file("about.dialog", "<d/>")})
    uris.push_back(f.URLPath());
  // Placed between the files and not at the end, so that skipping it must not stop the import of
  // those behind it.
  uris.insert(uris.begin() + 1, "https://example.com/x.page");
  window->lstViews->HandleDroppedURIs(uris);
  // Home Page becomes home_page, in lower case with an underscore, and its three files meet in one
  // view although the script comes before the page.
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"home_page", "about"}));
  EXPECT_EQ(SelectedNameOf(views), "about"); // none was selected: the last row
  EXPECT_EQ(views.UserViews["home_page_Scripts"], "function a() {");
  // One for each of the four files, also where a file just adds a part to a view already there;
  // the web address counts for nothing.
  EXPECT_EQ(changes, 4);
  platform::testing::ClickCell(*window->lstViews, 0, 0);
  EXPECT_EQ(Rows(*window->lbObjects), (std::vector<std::string>{"x"}));

  // The wizard's template import: the row shows at once, the selection stays.
  pane->AddCodeByType(file("contact.template", "<t/>"));
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"home_page", "about", "contact"}));
  EXPECT_EQ(SelectedNameOf(views), "home_page");
  pane->SelectView(2);
  EXPECT_EQ(window->txtViewName->Text(), "contact");
  EXPECT_EQ(window->pmViewType->SelectedRowValue(), "Template");
  pane->SelectView(0);

  // A name already listed is refused with a message.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pane->lstViews_DropObject({file("ABOUT.page", "<x/>")});
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message,
            "A view with the same name already exists. Please enter a unique name.");
  EXPECT_EQ(views.lstViews.size(), 3u);
  EXPECT_EQ(SelectedNameOf(views), "home_page");

  EXPECT_EQ(items(), (std::vector<std::string>{"Remove View", "-",
                                               "Export View/Javascript/CSS as Template"}));
  FolderItem out = tmp.Child("out");
  out.CreateFolder();
  // Two answers are used in this order: the folder choice, then the button of the success message.
  ScriptedAnswers::QueueFile(out);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pane->lstViews_ContextualMenuItemSelected(
      std::make_shared<DesktopMenuItem>("Export View/Javascript/CSS as Template"));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Export successful.");
  EXPECT_EQ(ReadTextFile(out.Child("home_page.page")), "<p id=\"x\"></p>");
  EXPECT_EQ(ReadTextFile(out.Child("home_page.css")), "#x {}");
  // A cancelled folder choice writes nothing and says nothing.
  size_t asked = ScriptedAnswers::Asked().size();
  ScriptedAnswers::QueueCancel();
  pane->lstViews_ContextualMenuItemSelected(
      std::make_shared<DesktopMenuItem>("Export View/Javascript/CSS as Template"));
  // One more question, the folder choice itself. A success message would have made it two.
  EXPECT_EQ(ScriptedAnswers::Asked().size(), asked + 1);

  int before = changes;
  ScriptedAnswers::QueueMenuItem("Remove View");
  window->lstViews->ShowContextualMenu(5, 5);
  EXPECT_EQ(Rows(*window->lstViews), (std::vector<std::string>{"about", "contact"}));
  EXPECT_EQ(window->lstViews->SelectedRowIndex(), -1);
  EXPECT_EQ(changes, before + 1);
}

TEST_F(ViewsPaneTest, PageButtonsAndPainting) {
  // The lit button is not always the pressed one: 0 and 1 light button 0, 2 and 3 light button 3.
  // The page goes by the pressed button, 1 for the odd ones and 0 for the even ones.
  struct Case {
    int button;
    bool values[4];
    int page;
  } cases[] = {{1, {true, false, false, false}, 1},
               {3, {false, false, false, true}, 1},
               {2, {false, false, false, true}, 0},
               {0, {true, false, false, false}, 0}};
  std::shared_ptr<BevelButton> buttons[] = {window->btpInfo0, window->btpInfo1, window->btpInfo2,
                                            window->btpInfo3};
  AddHome();
  for (const Case &c : cases) {
    buttons[c.button]->Pressed();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(buttons[i]->Value(), c.values[i]) << c.button << " " << i;
    EXPECT_EQ(window->tpInfo->SelectedPanelIndex(), c.page) << c.button;
  }
  EXPECT_EQ(window->lbObjects->RowCount(), 4);

  // The new view takes the selection, so the picture of the list has one row in the selection blue
  // and one without it.
  views.AddNewView("about", "Dialog", "", "", "", false);
  platform::testing::ProcessEvents();
  auto bar = RenderControl(*window->SimActBar5);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(platform::testing::Near(Color(240, 240, 240), 6)(bar->PixelAt(0, 0)));
  // The bottom row of pixels is a darker line, so the bar is checked at both ends.
  EXPECT_TRUE(platform::testing::Near(Color(200, 200, 200), 6)(bar->PixelAt(0, bar->Height() - 1)));
  auto list = RenderControl(*window->lstViews);
  ASSERT_TRUE(list);
  // The first colour is the list's bright background, the second the blue of the selected row.
  // Lower limits are used because text and pictures cover part of both areas.
  EXPECT_GT(platform::testing::CountPixels(*list, platform::testing::Near(Color(209, 215, 223), 4)),
            1000);
  EXPECT_GT(platform::testing::CountPixels(*list, platform::testing::Near(Color(63, 116, 193), 20)),
            200);
  ::testing::RunLoopFor(300);
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  // The picture is for looking at and is not compared; the checks are those on single controls.
  shot->Save(::testing::InBuildFolder("winMain-views-bright.png"));

  platform::testing::PreferDarkTheme(true);
  platform::testing::ProcessEvents();
  auto darkBar = RenderControl(*window->SimActBar5);
  EXPECT_TRUE(platform::testing::Near(Color(80, 80, 80), 6)(darkBar->PixelAt(0, 0)));
  auto darkList = RenderControl(*window->lstViews);
  // Not one pixel of the bright background may be left, so the list has to pick its colour anew
  // each time it paints and not keep the one from the start.
  EXPECT_EQ(
      platform::testing::CountPixels(*darkList, platform::testing::Near(Color(209, 215, 223), 4)),
      0);
  ::testing::RunLoopFor(300);
  platform::testing::WindowShot(*window)->Save(::testing::InBuildFolder("winMain-views-dark.png"));
}

} // namespace
