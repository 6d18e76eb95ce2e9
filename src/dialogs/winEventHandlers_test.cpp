/*
 * Runs the event handlers dialog against a test host and compares the script text it leaves in the
 * editor. SetUp writes both event lists first, because a dialog reads them as it opens and keeps
 * its rows from then on. A test usually sets the script with Script(), calls Open(), chooses rows
 * and presses an Add button. host->textSets then tells how often the dialog wrote the script: 1
 * for an add of several rows, 0 when nothing may change.
 */
#include "dialogs/winEventHandlers.h"

#include <cstdlib>

#include "dialogs/DialogsTestSupport.h"
#include "dialogs/model/EventHandlerCode.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TabPanel.h"

namespace {

// The line ends are mixed on purpose: CR LF, an empty line and a lone CR at the end still have to
// give three rows. The parts between bars become the columns, so row 1, column 2 reads "Focus".
const char *const kWebEvents = "onclick|The element is clicked|Mouse\r\n"
                               "onblur|The element loses the focus|Focus\r\n"
                               "\r\n"
                               "onkeyup|A key is released|Keyboard\r";
// The fourth part is the line that goes inside the device ready function, its tab included; the
// fifth is the function added at the end of the script.
const char *const kCordovaEvents =
    "pause|The app goes into the background|Cordova|\tdocument.addEventListener(\"pause\", "
    "onPause, false);|function onPause() {\t}\n"
    "resume|The app comes back|Cordova|\tdocument.addEventListener(\"resume\", onResume, "
    "false);|function onResume() {\t}\n";

class EventHandlersDialog : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    WriteAll(app->FrameworkPath().Child("event_handlers.txt"), kWebEvents);
    WriteAll(app->FrameworkPath().Child("cordova_event_handlers.txt"), kCordovaEvents);
    ShowHost();
    // "btn1" can stand in a script as a name, "btn-go" cannot because of its hyphen. Tests pick
    // one by index through host->selected, where -1 means no element.
    host->elements = {"btn1", "btn-go"};
    host->selected = 0;
  }
  std::shared_ptr<winEventHandlers> Open() {
    ShowEventHandlers();
    auto w = winEventHandlersInstance();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 1130, 600));
    return w;
  }
  void Script(const std::string &text) {
    host->editor->txtCode()->SetText(text);
    // Cleared after the text is set, so that only the dialog's own writes count.
    host->textSets = 0;
  }
  // Whether node finds the script well formed.
  bool ScriptChecks(const std::string &script) {
    const platform::FolderItem file = dir.Child("check.js");
    WriteAll(file, script);
    // The check option parses without running, so a script may use btn1 although nothing defines
    // it. Without node on the path the command fails and the answer is false.
    return std::system(("node --check '" + file.NativePath() + "' 2>/dev/null").c_str()) == 0;
  }
  static void Select(platform::ListBox &list, std::initializer_list<int> rows) {
    for (int row : rows)
      list.SetRowSelectedAt(row, true);
  }
};

TEST_F(EventHandlersDialog, WebAddAppendsOneStubPerChosenEventAsOneUndoStep) {
  Script("var a = 1;");
  auto w = Open();
  EXPECT_EQ(w->Title(), "Add Event Handlers");
  EXPECT_EQ(w->TabPanel1->CaptionAt(1), "Cordova Primary Event Handlers");
  auto &list = *w->lstEventHandlers;
  ASSERT_EQ(list.RowCount(), 3) << "the empty line gives no row";
  EXPECT_EQ(list.CellTextAt(2, 0), "onkeyup");
  EXPECT_EQ(list.CellTextAt(1, 2), "Focus");
  EXPECT_EQ(w->lstCordovaEventHandlers->RowCount(), 2);
  Select(list, {0, 2});
  SaveDialogShot(*w, "winEventHandlers");
  platform::testing::ClickButton(*w->cmdAddEvents);
  EXPECT_FALSE(w->IsOpen());
  // Each stub begins and ends with a newline. The first one's opening newline therefore ends the
  // line "var a = 1;", and two stubs in a row have an empty line between them. Row 1 was not
  // chosen, so no onblur stub appears.
  const std::string expected = "var a = 1;\n"
                               "btn1.onclick = function() { btn1_onclick(); } \n\n"
                               "function btn1_onclick() {\n\t\n}\n"
                               "\n"
                               "btn1.onkeyup = function() { btn1_onkeyup(); } \n\n"
                               "function btn1_onkeyup() {\n\t\n}\n";
  EXPECT_EQ(host->EditorText(), expected);
  EXPECT_EQ(host->textSets, 1);
  EXPECT_EQ(host->reselected, 1);
  EXPECT_TRUE(ScriptChecks(expected));
  host->editor->txtCode()->Undo();
  EXPECT_EQ(host->EditorText(), "var a = 1;");
}

TEST_F(EventHandlersDialog, AnIdThatIsNoScriptNameIsReachedByIdAndTheScriptStillParses) {
  host->selected = 1;
  Script("");
  auto w = Open();
  ASSERT_TRUE(platform::testing::WaitForRows(*w->lstEventHandlers));
  // A double click adds the rows chosen then (the clicked one) and closes.
  platform::testing::ListDoubleClickCell(*w->lstEventHandlers, 1, 0);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !w->IsOpen(); }));
  // Written as btn-go.onblur this would be a subtraction, which cannot be assigned to, so the
  // element is looked up by its id. The function's name needs the same care: the hyphen becomes an
  // underscore, giving btn_go_onblur.
  EXPECT_EQ(host->EditorText(), "\ndocument.getElementById(\"btn-go\").onblur = function() { "
                                "btn_go_onblur(); } \n\nfunction btn_go_onblur() {\n\t\n}\n");
  EXPECT_TRUE(ScriptChecks(host->EditorText()));
}

TEST_F(EventHandlersDialog, ListsChooseSeveralRowsAndKeepOneOnceOneIsChosen) {
  auto w = Open();
  auto &list = *w->lstEventHandlers;
  // As ctrl-clicks choose and drop rows.
  list.SetRowSelectedAt(0, true);
  list.SetRowSelectedAt(2, true);
  EXPECT_EQ(list.SelectedRowCount(), 2);
  list.SetRowSelectedAt(2, false);
  // Dropping row 2 left one of two rows chosen; dropping row 0 as well would leave none, so the
  // list refuses it.
  list.SetRowSelectedAt(0, false);
  EXPECT_EQ(list.SelectedRowCount(), 1) << "the last chosen row stays chosen";
  EXPECT_TRUE(list.RowSelectedAt(0));
}

TEST_F(EventHandlersDialog, NothingChosenChangesNothingAndKeepsTheDialog) {
  Script("x();");
  auto w = Open();
  platform::testing::ClickButton(*w->cmdAddEvents);
  // The first press had an element but no row. This one has a row but no element, and the third,
  // on the Cordova tab, again has no row.
  host->selected = -1;
  Select(*w->lstEventHandlers, {0});
  platform::testing::ClickButton(*w->cmdAddEvents);
  w->TabPanel1->SetSelectedPanelIndex(1);
  platform::testing::ClickButton(*w->cmdAddEvents1);
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(host->textSets, 0);
  EXPECT_EQ(host->EditorText(), "x();");
  // Escape on the Cordova tab presses that tab's Cancel.
  platform::testing::PressKeyInWindow(*w, "Escape");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !w->IsOpen(); }));
  EXPECT_EQ(host->EditorText(), "x();");
}

TEST_F(EventHandlersDialog, CordovaAddBuildsTheDeviceReadyFunctionOnceAndFillsItInListOrder) {
  Script("");
  auto w = Open();
  w->TabPanel1->SetSelectedPanelIndex(1);
  Select(*w->lstCordovaEventHandlers, {0});
  SaveDialogShot(*w, "winEventHandlersCordova");
  platform::testing::ClickButton(*w->cmdAddEvents1);
  EXPECT_FALSE(w->IsOpen());
  std::string expected(kDeviceReadyBlock);
  const std::string opening = "function onDeviceReady() {";
  // An empty script first gets the whole block. The listener goes right behind the opening brace,
  // so it is the first line of the function's body.
  expected.insert(expected.find(opening) + opening.size(),
                  "\n\tdocument.addEventListener(\"pause\", onPause, false);");
  expected += "\n\n\nfunction onPause() {\t}";
  EXPECT_EQ(host->EditorText(), expected);
  EXPECT_EQ(host->textSets, 1);

  // Both rows on a script with its own opening: under it in list order, one undo step.
  const std::string before = "function ondeviceready(){\n}\n";
  Script(before);
  w = Open();
  Select(*w->lstCordovaEventHandlers, {0, 1});
  w->TabPanel1->SetSelectedPanelIndex(1);
  w->cmdAddEvents1->Press();
  EXPECT_EQ(host->EditorText(),
            "function ondeviceready(){\n\tdocument.addEventListener(\"pause\", onPause, false);\n"
            "\tdocument.addEventListener(\"resume\", onResume, false);\n}\n\n"
            "function onPause() {\t}\nfunction onResume() {\t}");
  EXPECT_EQ(host->textSets, 1);
  EXPECT_TRUE(ScriptChecks(host->EditorText()));
  host->editor->txtCode()->Undo();
  EXPECT_EQ(host->EditorText(), before);
}

TEST_F(EventHandlersDialog, AScriptNamingTheFunctionWithoutItsOpeningGetsNothing) {
  // The name occurs, so no new block is built, but no brace follows it, so there is no place for
  // the listener either. The dialog reports this and leaves the script alone.
  Script("// onDeviceReady() runs later\n");
  auto w = Open();
  Select(*w->lstCordovaEventHandlers, {1});
  w->cmdAddEvents1->Press();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"No \"onDeviceReady() {\" was found; nothing was added."}));
  EXPECT_EQ(host->EditorText(), "// onDeviceReady() runs later\n");
  EXPECT_EQ(host->textSets, 0);
}

TEST_F(EventHandlersDialog, AddWritesTheScriptPartWhenAnotherPartShows) {
  host->parts["_Scripts"] = "var s;";
  // The editor shows the CSS part while the script waits in parts. Adding has to store "body {}"
  // under its own part before the script takes its place in the editor.
  host->flag = "_CSS";
  Script("body {}");
  auto w = Open();
  Select(*w->lstEventHandlers, {0});
  w->cmdAddEvents->Press();
  EXPECT_EQ(host->flag, "_Scripts");
  EXPECT_EQ(host->parts["_CSS"], "body {}");
  EXPECT_EQ(host->EditorText(), AppendWebEventStubs("var s;", "btn1", {"onclick"}));
}

TEST_F(EventHandlersDialog, ListsAreReadAgainOnlyByAFreshDialog) {
  auto w = Open();
  WriteAll(app->FrameworkPath().Child("event_handlers.txt"), "onfocus|x|y");
  // The dialog is still open, so this brings back the same one with its three old rows. After
  // Cancel a new dialog reads the one-line file, and the removed Cordova file simply gives an
  // empty list.
  ShowEventHandlers();
  EXPECT_EQ(winEventHandlersInstance(), w);
  EXPECT_EQ(w->lstEventHandlers->RowCount(), 3);
  platform::testing::ClickButton(*w->cmdCancel);
  app->FrameworkPath().Child("cordova_event_handlers.txt").Remove();
  w = Open();
  EXPECT_EQ(w->lstEventHandlers->RowCount(), 1);
  EXPECT_EQ(w->lstCordovaEventHandlers->RowCount(), 0);
}

} // namespace
