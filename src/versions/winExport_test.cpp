// The export dialog and the exported-text window, driven through the window's Export Changelog
// item, the dialog's keys and buttons and scripted answers.
#include "app/GlobalFunctions.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/HighlightDefinition.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/RadioGroup.h"
#include "platform/gui/TextArea.h"
#include "versions/VersionsTestSupport.h"
#include "versions/winExport.h"
#include "versions/winText.h"
#include "widgets/ctlEditor.h"

using platform::FolderItem;
using platform::ScriptedAnswers;
using namespace platform::testing;

namespace {

// Runs the export from the menu item to its result. Answers to later questions have to be queued
// before the export starts, because the dialog is modal and the menu call returns only after it
// has closed.
class ExportDialog : public VersionsWindowTest {
protected:
  std::shared_ptr<class winVersionTracking> WithFixture() {
    auto w = Window();
    FolderItem file = dir.Child("fixture.vt");
    Write(file, TestData("fixture.version_tracking"));
    EXPECT_TRUE(OpenFile(*w, file));
    return w;
  }
  // Runs Export Changelog with fn driving the dialog once it shows.
  void Export(class winVersionTracking &w, std::function<void(class winExport &)> fn) {
    // winExport() hands out the shared instance, so this is the same dialog the menu item shows a
    // moment later. Holding it here also keeps it alive for the IsOpen check, after its Closed
    // handler has dropped the shared pointer.
    auto dialog = winExport();
    // Registered before the menu call, which does not return while the dialog is up.
    WhenShown(*dialog, [dialog, fn] { fn(*dialog); });
    EXPECT_TRUE(Menu(w, "FileExportChangelog"));
    EXPECT_FALSE(dialog->IsOpen());
  }
  // Collects the text windows among all windows; the cast gives null for other kinds, which are
  // skipped. Callers do not rely on the order.
  std::vector<std::shared_ptr<class winText>> TextWindows() {
    std::vector<std::shared_ptr<class winText>> out;
    for (auto &win : platform::DesktopWindow::Windows())
      if (auto t = std::dynamic_pointer_cast<class winText>(win))
        out.push_back(t);
    return out;
  }
};

TEST_F(ExportDialog, AsTextTwiceOpensTwoWindowsEachWithItsLog) {
  auto w = WithFixture();
  Export(*w, [](class winExport &d) {
    EXPECT_EQ(d.Title(), "Changelog Export");
    Shot(d, "changelog-export");
    EXPECT_FALSE(d.CheckBox1->Visible());
    d.rgFormat->SetSelectedIndex(1);
    d.btnExport->Press();
  });
  Export(*w, [](class winExport &d) {
    // Each showing starts again with "HTML" and "as file".
    EXPECT_EQ(d.pmType->SelectedRowValue(), "HTML");
    EXPECT_EQ(d.rgFormat->SelectedIndex(), 0);
    // Row 3 is MarkDown, so the two windows must hold different logs.
    d.pmType->SetSelectedRowIndex(3);
    d.rgFormat->SetSelectedIndex(1);
    d.btnExport->Press();
  });
  auto texts = TextWindows();
  ASSERT_EQ(texts.size(), 2u);
  // As a set, the comparison does not depend on window order, yet it fails if both windows hold
  // the same log.
  std::set<std::string> logs = {texts[0]->Data(), texts[1]->Data()};
  EXPECT_EQ(logs, (std::set<std::string>{TestData("fixture.HTML.golden"),
                                         TestData("fixture.MarkDown.golden")}));
  EXPECT_EQ(texts[0]->Title(), "Data Export");
  auto html = texts[0]->Data() == TestData("fixture.HTML.golden") ? texts[0] : texts[1];
  ASSERT_TRUE(WaitForLayout(*html, 700, 600));
  auto editor = html->txtDataExport->txtCode();
  EXPECT_EQ(editor->Text(), html->Data());
  // The log's markup takes the tag colour of "XML extended" (a purple), drawn on screen.
  ASSERT_TRUE(editor->SyntaxDefinition());
  EXPECT_EQ(editor->SyntaxDefinition()->Name(), "XML extended");
  // Purple means red and blue each more than 50 above green. Black, white and grey text cannot
  // pass: with all channels at 255, 255 > 305 is false.
  EXPECT_TRUE(WaitForPixels(
      *editor,
      [](const platform::Color &c) { return c.Red > c.Green + 50 && c.Blue > c.Green + 50; }, 4))
      << "no tag was coloured";
  Shot(*html, "data-export");
  EXPECT_TRUE(ScriptedAnswers::Asked().size() == 1u); // only the open dialog: nothing asked here
}

TEST_F(ExportDialog, EscapeExportsNothingAndReturnExportsToTheChosenFile) {
  auto w = WithFixture();
  // Opening the fixture has already asked for a file, so later counts are taken relative to this
  // one.
  size_t asked = ScriptedAnswers::Asked().size();
  Export(*w, [](class winExport &d) { PressKeyInWindow(d, "Escape"); });
  EXPECT_EQ(ScriptedAnswers::Asked().size(), asked);
  EXPECT_TRUE(TextWindows().empty());

  FolderItem out = dir.Child("log.html");
  ScriptedAnswers::QueueFile(out);
  // Answers the success message that follows the file question.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  Export(*w, [](class winExport &d) { PressKeyInWindow(d, "Return"); });
  EXPECT_EQ(Read(out), TestData("fixture.HTML.golden"));
  auto all = ScriptedAnswers::Asked();
  // Two new questions: the save dialog at index asked, the message at asked + 1.
  ASSERT_EQ(all.size(), asked + 2);
  EXPECT_EQ(all[asked].Kind, platform::AskedQuestion::Kinds::SaveFile);
  EXPECT_EQ(all[asked].SuggestedFileName, "untitled.html");
  EXPECT_EQ(all[asked].Filter, "text/html");
  EXPECT_EQ(all[asked + 1].Message, "Exported Successfully");
}

// Runs each format through the file path and compares the result with its golden file, then
// cancels the save dialog once.
TEST_F(ExportDialog, EveryFormatGoesToItsFileAndACancelledDialogWritesNone) {
  auto w = WithFixture();
  for (const auto &f : ChangeLog::AllFormats()) {
    FolderItem out = dir.Child(std::string("out-") + f.DefaultFileName);
    ScriptedAnswers::QueueFile(out);
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    std::string name = f.Name;
    Export(*w, [name](class winExport &d) {
      SelectByText(*d.pmType, name);
      d.btnExport->Press();
    });
    // The golden file's name has no space where the menu row has one.
    std::string golden = name == "Plain Text" ? "PlainText" : name;
    EXPECT_EQ(Read(out), TestData("fixture." + golden + ".golden")) << name;
    // The last question is the success message, so the file question is the one before it.
    EXPECT_EQ(ScriptedAnswers::Asked().end()[-2].SuggestedFileName, f.DefaultFileName);
    EXPECT_EQ(ScriptedAnswers::Asked().end()[-2].Filter, f.Html ? "text/html" : "text/plain");
  }
  // Counted after the loop's files exist; the cancelled export must leave the number unchanged.
  size_t files = dir.Item().Children().size();
  ScriptedAnswers::QueueCancel();
  Export(*w, [](class winExport &d) { d.btnExport->Press(); });
  EXPECT_EQ(dir.Item().Children().size(), files);
  // The save dialog being the last question shows that no success message followed the cancel.
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::SaveFile);
}

TEST_F(ExportDialog, ARowOfNoKnownNameExportsNothing) {
  auto w = WithFixture();
  Export(*w, [](class winExport &d) {
    // Row 1 is the preselected one, so the export runs with this changed text and matches no
    // format. The text window is made before the search and therefore still appears, empty.
    d.pmType->SetRowValueAt(1, "HTML (translated)");
    d.rgFormat->SetSelectedIndex(1);
    d.btnExport->Press();
  });
  auto texts = TextWindows();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Data(), "");
}

TEST_F(ExportDialog, TheTextWindowCopiesItsDataNotWhatWasTyped) {
  auto text = winText::Create();
  ASSERT_TRUE(WaitForLayout(*text, 700, 600));
  text->SetData("<li>Fixed: a < b</li>\n");
  // Changes the editor only; the window's own copy from SetData stays as it was.
  text->txtDataExport->txtCode()->SetText("typed over");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  text->btnCopytoClipboard->Press();
  EXPECT_EQ(platform::Clipboard::Text(), "<li>Fixed: a < b</li>\n");
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Data copied successfully.");
  EXPECT_TRUE(text->IsOpen());
  // Bigger window, bigger text; the buttons keep to the corner.
  text->SetBounds(text->Left(), text->Top(), 800, 650);
  ASSERT_TRUE(WaitForLayout(*text, 800, 650));
  // The window grows by 100 and 50 from 700 by 600. The editor, locked on all sides, goes from 660
  // to 760 wide and from 531 to 581 high; the Close button, locked right and bottom, moves from
  // 600 to 700 and from 555 to 605.
  EXPECT_EQ(text->txtDataExport->Width(), 760);
  EXPECT_EQ(text->txtDataExport->Height(), 581);
  EXPECT_EQ(text->btnClose->Left(), 700);
  EXPECT_EQ(text->btnClose->Top(), 605);
  // Close is the cancel button, so Escape presses it.
  PressKeyInWindow(*text, "Escape");
  EXPECT_FALSE(text->IsOpen());
}

} // namespace
