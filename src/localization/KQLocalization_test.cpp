/*
 * Checks the localisation against real windows and real files in a temporary folder. A typical
 * test opens a window once so that its files are written, replaces them with edited ones, opens a
 * second window in the same language and compares what its controls hold. Others start from files
 * made by hand to pin the parsing rules, the error messages, language switches and folders that
 * cannot be used. Message boxes go through ScriptedAnswers, whose list of questions shows whether
 * a message appeared. The window builders are shared, so a change to one alters the expected texts
 * of the tests that use it.
 */
#include "localization/KQLocalization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gui/BevelButton.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/RadioGroup.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SearchField.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TabPanel.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "testing/TestSupport.h"

using namespace platform;

namespace {

// Every control kind whose texts the localisation carries, plus a text area that only has a tool
// tip and a label nested in a tab page.
struct EveryKind {
  // Has to exist before the constructor body runs, since Add puts the controls into it.
  std::shared_ptr<DesktopWindow> window = std::make_shared<DesktopWindow>();
  std::shared_ptr<Label> title, inner;
  std::shared_ptr<PushButton> close;
  std::shared_ptr<BevelButton> run;
  std::shared_ptr<PopupMenu> cast;
  std::shared_ptr<ComboBox> platform;
  std::shared_ptr<CheckBox> worker;
  std::shared_ptr<TabPanel> tabs;
  std::shared_ptr<SegmentedButton> code;
  std::shared_ptr<GroupBox> options;
  std::shared_ptr<TextField> name;
  std::shared_ptr<ListBox> libraries, plain;
  std::shared_ptr<TextArea> notes;
  std::shared_ptr<DesktopColorPicker> picker;
  // Kinds whose texts are not carried: they give no lines and take none.
  std::shared_ptr<RadioGroup> target;
  std::shared_ptr<PagePanel> pages;
  std::shared_ptr<SearchField> search;
  std::shared_ptr<DesktopContainer> box;
  std::shared_ptr<DesktopMenuItem> fileMenu, quitItem;

  // The window lists controls in the order of these calls, and the controls file follows that
  // order. Moving a call therefore means moving its lines in kEveryKindControls.
  template <class C> std::shared_ptr<C> Add(const std::string &controlName, int top) {
    auto c = std::make_shared<C>();
    c->SetName(controlName);
    c->SetBounds(10, top, 200, 24);
    window->AddControl(c);
    return c;
  }

  EveryKind() {
    window->SetBounds(40, 40, 600, 500);
    title = Add<Label>("lblTitle", 0);
    // Carries a two-character line end and a tab: the first must come out as one "\n" escape, the
    // second unchanged.
    title->SetText("Hello\r\nWorld\tTab");
    close = Add<PushButton>("cmdClose", 30);
    close->SetCaption("Close");
    // The same characters in a tool tip, where the tab is escaped too.
    close->SetTooltip("Closes\tthe window\nnow");
    run = Add<BevelButton>("bevRun", 60);
    run->SetCaption("Run");
    cast = Add<PopupMenu>("pmCast", 90);
    cast->AddRow("IDE Emulator");
    cast->AddRow("Multi-Device\tEmulator");
    platform = Add<ComboBox>("cmbPlatform", 120);
    for (const char *row : {"Select a Platform", "Android", "iOS", "Electron"})
      platform->AddRow(row);
    worker = Add<CheckBox>("chkSW", 150);
    worker->SetCaption("Service Worker");
    tabs = Add<TabPanel>("tabMain", 180);
    tabs->SetPanelCount(3);
    tabs->SetCaptionAt(0, "General");
    // A blank caption between two real ones shows that skipped tabs do not shift the index of
    // those after them.
    tabs->SetCaptionAt(1, " ");
    tabs->SetCaptionAt(2, "Build");
    code = Add<SegmentedButton>("segCode", 210);
    for (const char *caption : {"config.xml", "", "Info.plist"})
      code->AddSegment(std::make_shared<Segment>(caption));
    options = Add<GroupBox>("grpOptions", 240);
    options->SetCaption("Options");
    name = Add<TextField>("txtName", 270);
    name->SetHint("Your name");
    libraries = Add<ListBox>("lstLibraries", 300);
    libraries->SetColumnCount(2);
    libraries->SetHasHeader(true);
    // A blank heading in a visible header, which is still written, unlike a blank tab caption.
    libraries->SetHeaderAt(0, " ");
    libraries->SetHeaderAt(1, "Version");
    plain = Add<ListBox>("lstPlain", 330);
    // The heading is set but the header is not switched on, so this list must give no line.
    plain->SetHeaderAt(0, "Hidden heading");
    notes = Add<TextArea>("txtNotes", 360);
    notes->SetTooltip("Notes");
    picker = Add<DesktopColorPicker>("cpTheme", 390);
    picker->SetTooltip("Color Picker");
    picker->SetSelectedColor(Color(0, 128, 255));
    target = Add<RadioGroup>("rgTarget", 420);
    // The items and the search hint below are texts the user sees but the file does not carry; the
    // test later names these controls in a script and expects no change.
    target->AddItem("PWA");
    target->AddItem("Hybrid");
    pages = Add<PagePanel>("ppPages", 450);
    pages->SetPanelCount(2);
    search = Add<SearchField>("srchLibraries", 450);
    search->SetHint("Search");
    search->SetText("jquery");
    box = Add<DesktopContainer>("ccBox", 470);
    // Sits inside a tab page yet is listed by the window like the others. It is added last and so
    // gives the last line.
    inner = std::make_shared<Label>();
    inner->SetName("lblInner");
    inner->SetBounds(20, 210, 100, 20);
    inner->SetText("Inner");
    window->AddControl(inner, tabs, 0);

    auto bar = std::make_shared<DesktopMenuBar>();
    fileMenu = std::make_shared<DesktopMenuItem>("&File");
    fileMenu->SetName("FileMenu");
    quitItem = std::make_shared<DesktopMenuItem>("E&xit");
    quitItem->SetName("FileQuit");
    fileMenu->AddMenu(quitItem);
    bar->AddMenu(fileMenu);
    window->SetMenuBar(bar);
  }
};

// The exact controls file of EveryKind. The combo box appears twice because it is gathered both as
// a PopupMenu and as a ComboBox, tabMain(1) and segCode(1) are absent for being blank, and there
// is no line end after the last line.
const char *const kEveryKindControls =
    "Localize(\"lblTitle\", \"Hello\\nWorld\tTab\")\n"
    "Tooltip(\"cmdClose\", \"Closes\\tthe window\\nnow\")\n"
    "Localize(\"cmdClose\", \"Close\")\n"
    "Localize(\"bevRun\", \"Run\")\n"
    "Localize(\"pmCast\", \"IDE Emulator\\nMulti-Device\\tEmulator\")\n"
    "Localize(\"cmbPlatform\", \"Select a Platform\\nAndroid\\niOS\\nElectron\")\n"
    "Localize(\"cmbPlatform\", \"Select a Platform\\nAndroid\\niOS\\nElectron\")\n"
    "Localize(\"chkSW\", \"Service Worker\")\n"
    "Localize(\"tabMain(0)\", \"General\")\n"
    "Localize(\"tabMain(2)\", \"Build\")\n"
    "Localize(\"segCode(0)\", \"config.xml\")\n"
    "Localize(\"segCode(2)\", \"Info.plist\")\n"
    "Localize(\"grpOptions\", \"Options\")\n"
    "Localize(\"txtName\", \"Your name\")\n"
    "Localize(\"lstLibraries(0)\", \" \")\n"
    "Localize(\"lstLibraries(1)\", \"Version\")\n"
    "Tooltip(\"txtNotes\", \"Notes\")\n"
    "Tooltip(\"cpTheme\", \"Color Picker\")\n"
    "Localize(\"lblInner\", \"Inner\")";

// Opened as binary so that line ends are compared byte for byte.
std::string ReadAll(const FolderItem &file) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is closed when the function returns, so a localisation made in the next statement
// reads the complete text.
void WriteAll(const FolderItem &file, const std::string &text) {
  file.Parent().CreateFolderRecursive();
  std::ofstream out(file.NativePath(), std::ios::binary | std::ios::trunc);
  out << text;
}

// GoogleTest builds a new fixture object for each test, so each has its own TempFolder and two
// tests can both use "pt" without meeting each other's files.
class KQLocalizationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    // Reset before and after, so that neither queued answers nor recorded questions pass from one
    // test to the next.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true); // an unexpected message box fails the test
  }
  void TearDown() override { ScriptedAnswers::Reset(); }

  FolderItem File(const std::string &language, const std::string &name) const {
    return folder.Item().Child(language).Child(name);
  }
  std::string Read(const std::string &language, const std::string &name) const {
    return ReadAll(File(language, name));
  }
  void Write(const std::string &language, const std::string &name, const std::string &text) {
    WriteAll(File(language, name), text);
  }

  ::testing::TempFolder folder;
};

} // namespace

// Goes the whole way for every kind: the designed texts are written to the files, the files are
// replaced by German ones, and a new window must show these. It also looks at the drawn button,
// not just at its stored caption.
TEST_F(KQLocalizationTest, FirstOpeningWritesEveryKindAndTheSecondAppliesEditedFiles) {
  // What the close button shows, as ink on its picture.
  auto closeInk = [](EveryKind &w) {
    // Shows the window and waits for its layout before counting dark pixels, since the picture
    // depends on the button having its final size. The window stays open; the caller closes it.
    w.window->Show();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w.window, 600, 500));
    platform::testing::ProcessEvents();
    return platform::testing::CountPixels(*platform::testing::RenderControl(*w.close),
                                          platform::testing::IsDark);
  };
  int englishInk = 0;
  {
    // In a block of its own, so the first window and its localisation are gone before the files
    // are replaced.
    EveryKind first;
    KQLocalization loc(first.window, folder.Item(), "fixture", "de");
    englishInk = closeInk(first);
    first.window->Close();
    EXPECT_EQ(Read("de", "fixture.controls.loc"), kEveryKindControls);
    EXPECT_TRUE(File("de", "fixture.strings.loc").Exists());
    // No message has been asked for yet, so the strings file exists but is empty. It has to exist,
    // or the next opening would write both files again.
    EXPECT_EQ(Read("de", "fixture.strings.loc"), "");
    EXPECT_EQ(Read("de", "fixture.menu.loc"), "FileMenu=>&File\nFileQuit=>E&xit");
    // Written, not applied: the designed texts stay.
    EXPECT_EQ(first.title->Text(), "Hello\r\nWorld\tTab");
    EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  }

  // Uses two-character line ends and one line without a space after the comma, both of which must
  // be accepted. The literal is split before "en" because a hex escape takes as many hex digits as
  // follow, and "e" is one.
  Write("de", "fixture.controls.loc",
        "Localize(\"lblTitle\", \"Hallo\\nWelt\")\r\n"
        "Tooltip(\"cmdClose\", \"Schlie\xC3\x9Ft\\tdas\\nFenster\")\r\n"
        "Localize(\"cmdClose\", \"Schlie\xC3\x9F"
        "en\")\r\n"
        "Localize(\"bevRun\",\"Starten\")\r\n"
        "Localize(\"pmCast\", \"IDE-Emulator\\nMehrger\xC3\xA4te\\tEmulator\")\r\n"
        "Localize(\"cmbPlatform\", \"Plattform w\xC3\xA4hlen\\nAndroid\")\r\n"
        "Localize(\"chkSW\", \"Service-Worker\")\r\n"
        "Localize(\"tabMain(2)\", \"Erstellen\")\r\n"
        "Localize(\"segCode(2)\", \"Info-Liste\")\r\n"
        "Localize(\"grpOptions\", \"Optionen\")\r\n"
        "Localize(\"txtName\", \"Ihr Name\")\r\n"
        "Localize(\"lstLibraries(1)\", \"Fassung\")\r\n"
        "Tooltip(\"txtNotes\", \"Notizen\")\r\n"
        "Tooltip(\"cpTheme\", \"Farbw\xC3\xA4hler\")\r\n"
        "Localize(\"cpTheme\", \"ignored: a picker has no text\")\r\n"
        "Localize(\"rgTarget\", \"ignored\")\r\n"
        "Localize(\"ppPages(1)\", \"ignored\")\r\n"
        "Localize(\"srchLibraries\", \"ignored\")\r\n"
        "Localize(\"lblInner\", \"Innen\")");
  Write("de", "fixture.strings.loc", "Greeting=\"Guten Tag\"");
  Write("de", "fixture.menu.loc", "FileMenu=>&Datei\nFileQuit=>&Beenden");

  EveryKind second;
  KQLocalization loc(second.window, folder.Item(), "fixture", "de");
  EXPECT_EQ(second.title->Text(), "Hallo\nWelt");
  EXPECT_EQ(second.close->Tooltip(), "Schlie\xC3\x9Ft\tdas\nFenster");
  EXPECT_EQ(second.close->Caption(), "Schlie\xC3\x9F"
                                     "en");
  EXPECT_EQ(second.run->Caption(), "Starten");
  // The text of the line replaces the rows as a whole: two parts separated by "\n" give two rows.
  EXPECT_EQ(second.cast->RowCount(), 2);
  EXPECT_EQ(second.cast->RowValueAt(1), "Mehrger\xC3\xA4te\tEmulator");
  EXPECT_EQ(second.platform->InitialValue(), "Plattform w\xC3\xA4hlen\nAndroid");
  EXPECT_EQ(second.worker->Caption(), "Service-Worker");
  // The edited file has no line for tab 0, so it keeps the designed caption. The same goes for
  // segment 0 below.
  EXPECT_EQ(second.tabs->CaptionAt(0), "General");
  EXPECT_EQ(second.tabs->CaptionAt(2), "Erstellen");
  EXPECT_EQ(second.code->SegmentAt(0)->Caption(), "config.xml");
  EXPECT_EQ(second.code->SegmentAt(2)->Caption(), "Info-Liste");
  EXPECT_EQ(second.options->Caption(), "Optionen");
  EXPECT_EQ(second.name->Hint(), "Ihr Name");
  EXPECT_EQ(second.libraries->HeaderAt(1), "Fassung");
  EXPECT_EQ(second.notes->Tooltip(), "Notizen");
  EXPECT_EQ(second.inner->Text(), "Innen");
  EXPECT_EQ(second.picker->Tooltip(), "Farbw\xC3\xA4hler");
  // From here on the controls whose Localize lines have no matching branch: their colour, items,
  // hint and text must be as designed.
  EXPECT_EQ(second.picker->SelectedColor(), Color(0, 128, 255));
  EXPECT_EQ(second.target->ItemCaptionAt(1), "Hybrid");
  EXPECT_EQ(second.search->Hint(), "Search");
  EXPECT_EQ(second.search->Text(), "jquery");
  // The longer German caption is what the button draws.
  EXPECT_GT(closeInk(second), englishInk + 20);
  second.window->Close();
  EXPECT_EQ(second.fileMenu->Text(), "&Datei");
  EXPECT_EQ(second.quitItem->Text(), "&Beenden");
  // The key is found although its case differs, and the default is not used.
  EXPECT_EQ(loc.LocalizeString("GREETING", "Good day"), "Guten Tag");
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

namespace {

// Every text that the controls file carries, as the window shows it now.
std::vector<std::string> Texts(const EveryKind &w) {
  // Gives the texts in a fixed order, so two windows can be compared with a single equality.
  std::vector<std::string> texts{
      w.title->Text(),        w.close->Caption(),         w.close->Tooltip(),  w.run->Caption(),
      w.cast->InitialValue(), w.platform->InitialValue(), w.worker->Caption(), w.options->Caption(),
      w.name->Hint(),         w.notes->Tooltip(),         w.picker->Tooltip(), w.inner->Text()};
  for (int i = 0; i < w.tabs->PanelCount(); ++i)
    texts.push_back(w.tabs->CaptionAt(i));
  for (int i = 0; i < w.code->SegmentCount(); ++i)
    texts.push_back(w.code->SegmentAt(i)->Caption());
  for (int i = 0; i < w.libraries->ColumnCount(); ++i)
    texts.push_back(w.libraries->HeaderAt(i));
  return texts;
}

} // namespace

// Writing and replaying must cancel out. One window writes the files, a second one with some texts
// spoiled reads them, and both lists of texts have to be equal.
TEST_F(KQLocalizationTest, ReplayingTheWrittenFileLeavesEveryTextAsItWas) {
  EveryKind designed;
  designed.title->SetText("Hello\nWorld\tTab"); // the platform's line end, which replays as is
  // Taken before the localisation is made, so it holds the designed texts and nothing a script has
  // set.
  const std::vector<std::string> before = Texts(designed);
  KQLocalization written(designed.window, folder.Item(), "replay", "en-us");

  EveryKind replayed;
  replayed.title->SetText("Hello\nWorld\tTab");
  // Changed before the file runs, so that only the replay can bring the designed texts back.
  replayed.close->SetCaption("x");
  // One text for each way of storing: a plain caption, an escaped tool tip, rows, and the indexed
  // tabs, segments and headings.
  replayed.close->SetTooltip("x");
  replayed.cast->SetInitialValue("x");
  replayed.tabs->SetCaptionAt(2, "x");
  replayed.code->SegmentAt(0)->SetCaption("x");
  replayed.libraries->SetHeaderAt(1, "x");
  KQLocalization applied(replayed.window, folder.Item(), "replay", "en-us");
  EXPECT_EQ(Texts(replayed), before);
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

// Covers the cases with nothing to do: a control without texts, no folder, and no window. None of
// them may show a message.
TEST_F(KQLocalizationTest, EmptyWindowWritesEmptyFiles) {
  auto window = std::make_shared<DesktopWindow>();
  auto canvasLike = std::make_shared<TextArea>(); // no tool tip: nothing to gather
  canvasLike->SetName("txtPlain");
  window->AddControl(canvasLike);
  KQLocalization loc(window, folder.Item(), "empty", "en-us");
  EXPECT_EQ(Read("en-us", "empty.controls.loc"), "");
  EXPECT_EQ(Read("en-us", "empty.strings.loc"), "");
  EXPECT_EQ(loc.LanguageCode(), "en-us");
  EXPECT_EQ(loc.winName(), "empty");

  // Without a folder or a window there is nothing to read or write: defaults come back.
  KQLocalization noFolder(window, FolderItem(), "empty", "de");
  // The empty folder makes LanguageFolder throw, first while the language is applied and again
  // when the key is appended. Both are caught, so the default still comes back.
  EXPECT_EQ(noFolder.LocalizeString("Key", "Default"), "Default");
  // Window() throws at the menu step, before the controls file is reached, which is why that file
  // must not exist afterwards.
  KQLocalization noWindow(nullptr, folder.Item(), "gone", "de");
  EXPECT_EQ(noWindow.LocalizeString("Key", "Default"), "Default");
  EXPECT_FALSE(File("de", "gone.controls.loc").Exists());
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

// Follows one strings file through a hit, an empty hit and a miss, comparing the file's bytes
// after each stage.
TEST_F(KQLocalizationTest, LocalizeStringHitsEmptyHitsAndAppendsAMissOnce) {
  auto window = std::make_shared<DesktopWindow>();
  // Empty but needed: without a controls file the opening would count as the first one and replace
  // the strings file written below.
  Write("fr", "msgs.controls.loc", "");
  // Written whole by the localisation tool: no line end after the last line.
  Write("fr", "msgs.strings.loc", "Hit=\"Trouv\xC3\xA9\"\nEmpty=\"\"");
  KQLocalization loc(window, folder.Item(), "msgs", "fr");

  EXPECT_EQ(loc.LocalizeString("hit", "Found"), "Trouv\xC3\xA9");
  // An empty translation is an answer and must not fall back to the default.
  EXPECT_EQ(loc.LocalizeString("Empty", "Not empty"), "");
  EXPECT_EQ(Read("fr", "msgs.strings.loc"), "Hit=\"Trouv\xC3\xA9\"\nEmpty=\"\"");

  // The caller gets the default with its real line end and tab, while the file gets them escaped
  // so that the entry stays on one line.
  EXPECT_EQ(loc.LocalizeString("Missing", "Line one\nLine\ttwo"), "Line one\nLine\ttwo");
  // The second request, in another case, is answered from memory and adds no line.
  EXPECT_EQ(loc.LocalizeString("missing", "Line one\nLine\ttwo"), "Line one\nLine\ttwo");
  const std::string expected =
      "Hit=\"Trouv\xC3\xA9\"\nEmpty=\"\"\nMissing=\"Line one\\nLine\\ttwo\"\n";
  // A line end was put in before the new key, because the file did not end with one, and the
  // appended line brings its own.
  EXPECT_EQ(Read("fr", "msgs.strings.loc"), expected);

  // The next opening finds the appended key.
  KQLocalization again(window, folder.Item(), "msgs", "fr");
  // A different default shows that the text now comes from the file, with its escapes turned back.
  EXPECT_EQ(again.LocalizeString("Missing", "other default"), "Line one\nLine\ttwo");
  EXPECT_EQ(again.LocalizeString("Hit", "Found"), "Trouv\xC3\xA9");
  EXPECT_EQ(Read("fr", "msgs.strings.loc"), expected);
}

// Starts from an empty strings file, so there is no line end to add before the first key, and each
// appended line ends itself, which leaves the second nothing to add.
TEST_F(KQLocalizationTest, FirstOpeningLeavesDefaultsAndAppendsThem) {
  auto window = std::make_shared<DesktopWindow>();
  KQLocalization loc(window, folder.Item(), "about", "en-us");
  EXPECT_EQ(loc.LocalizeString("ViewAlreadyExists", "A view with the same name already exists."),
            "A view with the same name already exists.");
  EXPECT_EQ(loc.LocalizeString("Second", "Two"), "Two");
  EXPECT_EQ(Read("en-us", "about.strings.loc"),
            "ViewAlreadyExists=\"A view with the same name already exists.\"\nSecond=\"Two\"\n");
}

// With one of the two files missing, the opening is handled as a first one: the Italian caption is
// neither shown nor kept, and the file holds the designed "OK" afterwards.
TEST_F(KQLocalizationTest, ControlsFileWithoutStringsFileIsRewrittenAndNotApplied) {
  auto window = std::make_shared<DesktopWindow>();
  auto button = std::make_shared<PushButton>();
  button->SetName("cmdOK");
  button->SetCaption("OK");
  window->AddControl(button);
  Write("it", "partial.controls.loc", "Localize(\"cmdOK\", \"Va bene\")");
  KQLocalization loc(window, folder.Item(), "partial", "it");
  EXPECT_EQ(button->Caption(), "OK");
  EXPECT_EQ(Read("it", "partial.controls.loc"), "Localize(\"cmdOK\", \"OK\")");
  EXPECT_EQ(Read("it", "partial.strings.loc"), "");
}

namespace {

struct Targets {
  // Must stay the first member. Members are initialised in the order of their declaration, and the
  // initialisers below call Add, which uses the window.
  std::shared_ptr<DesktopWindow> window = std::make_shared<DesktopWindow>();
  std::shared_ptr<PushButton> button = Add<PushButton>("btn");
  std::shared_ptr<TabPanel> tabs = Add<TabPanel>("tabs");
  std::shared_ptr<ListBox> list = Add<ListBox>("lst");
  std::shared_ptr<SegmentedButton> seg = Add<SegmentedButton>("seg");
  std::shared_ptr<Label> label = Add<Label>("lbl");
  std::shared_ptr<PopupMenu> popup = Add<PopupMenu>("pop");
  std::shared_ptr<TextField> field = Add<TextField>("fld");
  std::shared_ptr<CheckBox> check = Add<CheckBox>("chk");
  std::shared_ptr<GroupBox> group = Add<GroupBox>("grp");

  // Sets the name before adding the control; the localisation later finds it by that name.
  template <class C> std::shared_ptr<C> Add(const std::string &name) {
    auto c = std::make_shared<C>();
    c->SetName(name);
    window->AddControl(c);
    return c;
  }
  Targets() {
    tabs->SetPanelCount(3);
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetHeaderAt(0, "h0");
    list->SetHeaderAt(1, "h1");
    for (const char *caption : {"s0", "s1"})
      seg->AddSegment(std::make_shared<Segment>(caption));
  }
};

} // namespace

// Pins how each class reads its line: which ones need an index, how odd indexes are taken, and
// which escapes are turned back.
TEST_F(KQLocalizationTest, ScriptLinesFollowClassPrecedenceAndIndexRules) {
  Targets t;
  Write("es", "targets.strings.loc", "");
  Write("es", "targets.controls.loc",
        "Localize(\"tabs\", \"no index\")\n"
        "Localize(\"tabs(1.9)\", \"one\")\n"
        "Localize(\"tabs( 2 )\", \"two\")\n"
        "Localize(\"tabs(x)\", \"zero\")\n"
        "Localize(\"lst\", \"no index\")\n"
        "Localize(\"lst(1)\", \"head\\nline\")\n"
        "Localize(\"seg\", \"first\")\n"
        "Localize(\"seg(1)\", \"second\")\n"
        "Localize(\"seg(9)\", \"no such segment\")\n"
        "Localize(\"btn(5)\", \"But\\nton\")\n"
        "Localize(\"lbl\", \"A\\nB\\tC\")\n"
        "Localize(\"pop\", \"R1\\tX\\nR2\")\n"
        "Localize(\"FLD\", \"hint \\n text\")\n"
        "Localize(\"chk\", \"tick \"this\" one\")\n"
        "Localize(\"grp\", \"group\")\n"
        "Tooltip(\"btn(3)\", \"Tip\\tA\\nB\")\n"
        "TOOLTIP(\"lbl\", \"label tip\")\n"
        "Localize(\"nosuch\", \"x\")\n"
        "Localize(\"nosuch(1)\", \"x\")\n"
        "Tooltip(\"nosuch\", \"x\")");
  KQLocalization loc(t.window, folder.Item(), "targets", "es");

  // The index "x" is not a number and counts as 0, "1.9" is cut to 1, and spaces around the 2 do
  // not matter. The line without an index changed nothing.
  EXPECT_EQ(t.tabs->CaptionAt(0), "zero");
  EXPECT_EQ(t.tabs->CaptionAt(1), "one");
  EXPECT_EQ(t.tabs->CaptionAt(2), "two");
  // A list needs an index just as the tabs do, so the first heading stays.
  EXPECT_EQ(t.list->HeaderAt(0), "h0");
  EXPECT_EQ(t.list->HeaderAt(1), "head\\nline"); // headings keep the two characters
  // A segmented button takes the line without an index as its first segment, and the line for
  // segment 9 passes without an error.
  EXPECT_EQ(t.seg->SegmentAt(0)->Caption(), "first");
  EXPECT_EQ(t.seg->SegmentAt(1)->Caption(), "second");
  // A button ignores the index and keeps the backslash and the "n" as two characters, whereas the
  // tool tip on the next line has both escapes turned back.
  EXPECT_EQ(t.button->Caption(), "But\\nton");
  EXPECT_EQ(t.button->Tooltip(), "Tip\tA\nB");
  EXPECT_EQ(t.label->Text(), "A\nB\\tC"); // labels turn only "\n" back
  EXPECT_EQ(t.label->Tooltip(), "label tip");
  EXPECT_EQ(t.popup->RowCount(), 2);
  EXPECT_EQ(t.popup->RowValueAt(0), "R1\tX");
  // The script wrote the name as "FLD", so this also shows that control names are matched without
  // regard to case.
  EXPECT_EQ(t.field->Hint(), "hint \\n text");
  EXPECT_EQ(t.check->Caption(), "tick \"this\" one"); // an inner quote stays text
  EXPECT_EQ(t.group->Caption(), "group");
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

// Two controls with one name give two lines, but the name leads to a single control in the map,
// the last one added.
TEST_F(KQLocalizationTest, ControlArrayMembersReplayOntoTheLastMember) {
  auto window = std::make_shared<DesktopWindow>();
  std::vector<std::shared_ptr<Label>> members;
  for (int i = 0; i < 2; ++i) {
    auto label = std::make_shared<Label>();
    label->SetName("lblItem");
    label->SetIndex(i);
    label->SetText(i == 0 ? "A" : "B");
    window->AddControl(label);
    members.push_back(label);
  }
  KQLocalization first(window, folder.Item(), "array", "nl");
  EXPECT_EQ(Read("nl", "array.controls.loc"),
            "Localize(\"lblItem\", \"A\")\nLocalize(\"lblItem\", \"B\")");

  Write("nl", "array.controls.loc", "Localize(\"lblItem\", \"A2\")\nLocalize(\"lblItem\", \"B2\")");
  KQLocalization second(window, folder.Item(), "array", "nl");
  // Both "A2" and "B2" went to the second label one after the other, so it shows "B2" and the
  // first label is unchanged.
  EXPECT_EQ(members[0]->Text(), "A");
  EXPECT_EQ(members[1]->Text(), "B2");
}

// The script is compiled as a whole before it runs, so the fault in the third line also keeps the
// two good lines before it from taking effect.
TEST_F(KQLocalizationTest, CompileErrorShowsItsLineAndAppliesNothing) {
  Targets t;
  t.button->SetCaption("Designed");
  Write("pt", "broken.strings.loc", "");
  Write("pt", "broken.controls.loc",
        "Localize(\"btn\", \"ok\")\r\nLocalize(\"lbl\", \"ok\")\r\nLocalize(\"lbl\" \"missing "
        "comma\")");
  // Queues the answer to the one message box this test expects; it has to be there before the
  // constructor runs the script.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  KQLocalization loc(t.window, folder.Item(), "broken", "pt");
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 1u);
  EXPECT_EQ(ScriptedAnswers::Asked()[0].Kind, AskedQuestion::Kinds::MessageBox);
  EXPECT_EQ(ScriptedAnswers::Asked()[0].Message, "Error at Line:3");
  EXPECT_EQ(t.button->Caption(), "Designed");
}

// The counterpart to the compile error: the script does start, so the first line takes effect, the
// second fails because there are just three tabs, and the third is not reached.
TEST_F(KQLocalizationTest, RuntimeErrorShowsTheDialogAndKeepsEarlierTexts) {
  Targets t;
  Write("pt", "late.strings.loc", "");
  Write("pt", "late.controls.loc",
        "Localize(\"btn\", \"before\")\nLocalize(\"tabs(7)\", \"no such tab\")\n"
        "Localize(\"chk\", \"after\")");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  KQLocalization loc(t.window, folder.Item(), "late", "pt");
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 1u);
  const AskedQuestion &asked = ScriptedAnswers::Asked()[0];
  EXPECT_EQ(asked.Kind, AskedQuestion::Kinds::MessageDialog);
  EXPECT_EQ(asked.Title, "Unhandled Exception");
  EXPECT_EQ(asked.Message, "Unhandled Exception");
  // Compares only the beginning, as the text after it is the exception's own message.
  EXPECT_EQ(asked.Explanation.rfind("A OutOfBoundsException was not caught. ", 0), 0u)
      << asked.Explanation;
  EXPECT_EQ(t.button->Caption(), "before");
  EXPECT_EQ(t.check->Caption(), "");
}

namespace {

// Makes an entry whose name, used as the key in the menu file, is separate from the caption it
// shows.
std::shared_ptr<DesktopMenuItem> Item(const std::string &name, const std::string &text) {
  auto item = std::make_shared<DesktopMenuItem>(text);
  item->SetName(name);
  return item;
}

// Two menus, one with a third level below "Language", and one label. Enough to see how deep the
// menu file goes and to follow a control text through a language switch.
struct MenuWindow {
  std::shared_ptr<DesktopWindow> window = std::make_shared<DesktopWindow>();
  std::shared_ptr<DesktopMenuBar> bar = std::make_shared<DesktopMenuBar>();
  std::shared_ptr<DesktopMenuItem> file = Item("FileMenu", "&File");
  std::shared_ptr<DesktopMenuItem> fileNew = Item("FileNew", "&New");
  std::shared_ptr<DesktopMenuItem> separator = Item("UntitledSeparator", "-");
  std::shared_ptr<DesktopMenuItem> quit = Item("FileQuit", "E&xit");
  std::shared_ptr<DesktopMenuItem> help = Item("HelpMenu", "&Help");
  std::shared_ptr<DesktopMenuItem> language = Item("HelpLanguage", "Language");
  std::shared_ptr<DesktopMenuItem> german = Item("LangDE", "Deutsch");
  // The variable is called about, but the entry has the name "FileNew", so one line of the menu
  // file has to change two entries.
  std::shared_ptr<DesktopMenuItem> about = Item("FileNew", "&About");
  std::shared_ptr<Label> label = std::make_shared<Label>();

  MenuWindow() {
    file->AddMenu(fileNew);
    file->AddMenu(separator);
    file->AddMenu(quit);
    help->AddMenu(language);
    language->AddMenu(german);
    help->AddMenu(about); // shares its name with an item of another menu
    bar->AddMenu(file);
    bar->AddMenu(help);
    window->SetMenuBar(bar);
    label->SetName("lblGreeting");
    label->SetText("Hello");
    window->AddControl(label);
  }
};

} // namespace

// First the file is written from the menu, then an edited file is applied to a fresh window with
// one extra menu.
TEST_F(KQLocalizationTest, MenuFileIsWrittenOnceAndAppliedOverTwoLevels) {
  // Names both levels in menu order, separator included. "Deutsch" is missing because it lies on
  // the third level.
  const char *written = "FileMenu=>&File\nFileNew=>&New\nUntitledSeparator=>-\nFileQuit=>E&xit\n"
                        "HelpMenu=>&Help\nHelpLanguage=>Language\nFileNew=>&About";
  {
    MenuWindow first;
    KQLocalization loc(first.window, folder.Item(), "main", "de");
    EXPECT_EQ(Read("de", "main.menu.loc"), written);
    EXPECT_EQ(first.file->Text(), "&File");
  }

  // Mixes names in other cases, a line without an arrow, an empty line, a second arrow in one
  // line, an unknown name and an entry named twice. None of these may stop the lines after it.
  const std::string german = "filemenu=>&Datei\r\nFILENEW=>&Neu\r\nno arrow here\r\n\r\n"
                             "HelpLanguage=>Sprache=>ignored\r\nLangDE=>changed\r\n"
                             "nosuchitem=>x\r\nFileMenu=>D&atei";
  Write("de", "main.menu.loc", german);
  MenuWindow second;
  second.window->MenuBar()->AddMenu(Item("ToolsMenu", "&Tools")); // gained after the file
  KQLocalization loc(second.window, folder.Item(), "main", "de");
  EXPECT_EQ(second.file->Text(), "D&atei"); // the last line naming it wins
  EXPECT_EQ(second.fileNew->Text(), "&Neu");
  EXPECT_EQ(second.about->Text(), "&Neu"); // every entry of that name
  // The caption ends at the second arrow, so "ignored" is dropped.
  EXPECT_EQ(second.language->Text(), "Sprache");
  EXPECT_EQ(second.german->Text(), "Deutsch"); // third level untouched
  EXPECT_EQ(second.quit->Text(), "E&xit");
  EXPECT_EQ(second.window->MenuBar()->ItemAt(2)->Text(), "&Tools");
  // The file lacks the new "ToolsMenu", yet an existing menu file is left exactly as it is.
  EXPECT_EQ(Read("de", "main.menu.loc"), german); // never rewritten
}

// Goes from German to French and back with one object. French has no files, so they must be made
// from the designed English texts, not from the German ones on screen.
TEST_F(KQLocalizationTest, SwitchToALanguageWithoutFilesWritesAndShowsTheEnglishTexts) {
  MenuWindow w;
  Write("de", "main.controls.loc", "Localize(\"lblGreeting\", \"Hallo\")");
  Write("de", "main.strings.loc", "Bye=\"Tsch\xC3\xBCss\"");
  Write("de", "main.menu.loc", "FileMenu=>&Datei");
  KQLocalization loc(w.window, folder.Item(), "main", "de");
  ASSERT_EQ(w.label->Text(), "Hallo");
  ASSERT_EQ(w.file->Text(), "&Datei");
  // Shows the German text but also records "Goodbye" as the default, which is where the French
  // file gets it from below.
  EXPECT_EQ(loc.LocalizeString("Bye", "Goodbye"), "Tsch\xC3\xBCss");
  EXPECT_EQ(loc.LocalizeString("Welcome", "Welcome!"), "Welcome!");

  loc.UpdateLocalization("fr");
  EXPECT_EQ(loc.LanguageCode(), "fr");
  EXPECT_EQ(Read("fr", "main.controls.loc"), "Localize(\"lblGreeting\", \"Hello\")");
  // Holds both messages asked for so far, including the one that German had translated. There is
  // no line end after the last line because this file was written whole.
  EXPECT_EQ(Read("fr", "main.strings.loc"), "Bye=\"Goodbye\"\nWelcome=\"Welcome!\"");
  EXPECT_EQ(Read("fr", "main.menu.loc").rfind("FileMenu=>&File\n", 0), 0u);
  EXPECT_EQ(w.label->Text(), "Hello");
  EXPECT_EQ(w.file->Text(), "&File");
  // Answered from the defaults that the switch put into memory.
  EXPECT_EQ(loc.LocalizeString("Bye", "Goodbye"), "Goodbye");

  // The German files still exist, so they are read again instead of being written, and the window
  // turns German once more.
  loc.UpdateLocalization("de");
  EXPECT_EQ(w.label->Text(), "Hallo");
  EXPECT_EQ(w.file->Text(), "&Datei");
  EXPECT_EQ(loc.LocalizeString("Bye", "Goodbye"), "Tsch\xC3\xBCss");
}

// Three kinds of folder: one that has to be made, ones that the language code may not name, and
// one that cannot be made because a file is in the way.
TEST_F(KQLocalizationTest, MissingLanguageFolderIsMadeAndUnwritableOnesAreReported) {
  auto window = std::make_shared<DesktopWindow>();
  auto label = std::make_shared<Label>();
  label->SetName("lblA");
  label->SetText("A");
  window->AddControl(label);
  {
    // Neither "not-yet" nor the folder "sv" inside it exists, so the write has to create both
    // levels.
    KQLocalization loc(window, folder.Item().Child("not-yet"), "made", "sv");
    EXPECT_EQ(ReadAll(folder.Item().Child("not-yet/sv/made.controls.loc")),
              "Localize(\"lblA\", \"A\")");
  }

  // A code that is no single folder name reads and writes nothing, inside the folder or out.
  for (const char *code : {"", "..", "../escaped", "de/../../x", "a\\b"}) {
    // Names the code in the output of a failed check, since the same checks run for each of them.
    SCOPED_TRACE(code);
    KQLocalization loc(window, folder.Item().Child("confined"), "made", code);
    EXPECT_EQ(loc.LocalizeString("Key", "Default"), "Default");
    // If the code had been used as part of a path, one of these three places would now exist.
    EXPECT_FALSE(folder.Item().Child("confined").Exists());
    EXPECT_FALSE(folder.Item().Child("escaped").Exists());
    EXPECT_FALSE(folder.Item().Child("x").Exists());
  }
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());

  // A file where the language folder should be: every write fails and says so, nothing throws.
  WriteAll(folder.Item().Child("ja"), "not a folder");
  // One answer for each expected message: the controls file, the strings file and the key appended
  // later. There is no menu bar and so no fourth write.
  for (int i = 0; i < 3; ++i)
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  KQLocalization loc(window, folder.Item(), "blocked", "ja");
  EXPECT_EQ(loc.LocalizeString("Key", "Default"), "Default");
  // The key stays in memory although the append failed, so no second write is tried.
  EXPECT_EQ(loc.LocalizeString("Key", "Default"), "Default"); // reported once, not per call
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 3u);
  for (const AskedQuestion &asked : ScriptedAnswers::Asked())
    EXPECT_EQ(asked.Message, "There was an error writing to this path. Please save the file to a "
                             "writable path.");
}

// Texts that contain the script's own quotes or a line end must still give a file that compiles.
TEST_F(KQLocalizationTest, QuotesAndLineEndsInTextsKeepTheFileValid) {
  // Hands the new controls back through its reference parameters, so the same two variables point
  // to the second window's controls after the second call.
  auto open = [&](std::shared_ptr<PushButton> &button, std::shared_ptr<Label> &label) {
    auto window = std::make_shared<DesktopWindow>();
    button = std::make_shared<PushButton>();
    button->SetName("cmdTwoLines");
    button->SetCaption("Line one\r\nLine two");
    window->AddControl(button);
    label = std::make_shared<Label>();
    label->SetName("lblQuote");
    // Ends in the same quote and bracket that close a script line. They are written without an
    // escape and must come back as part of the text.
    label->SetText("He said \"hi\")");
    window->AddControl(label);
    return window;
  };
  std::shared_ptr<PushButton> button;
  std::shared_ptr<Label> label;
  auto first = open(button, label);
  KQLocalization written(first, folder.Item(), "quotes", "en-us");
  EXPECT_EQ(Read("en-us", "quotes.controls.loc"),
            "Localize(\"cmdTwoLines\", \"Line one\\nLine two\")\n"
            "Localize(\"lblQuote\", \"He said \"hi\")\")");

  auto second = open(button, label);
  KQLocalization applied(second, folder.Item(), "quotes", "en-us");
  EXPECT_TRUE(ScriptedAnswers::Asked().empty()); // no "Error at Line"
  EXPECT_EQ(label->Text(), "He said \"hi\")");
  // The caption now holds a backslash and an "n" where the design had a line end, because Localize
  // sets button captions without turning escapes back.
  EXPECT_EQ(button->Caption(), "Line one\\nLine two"); // captions take "\n" as written
}
