// The main window's file routines, status report, removal question and thumbnails, and its side
// bar: painted bars and page switches with the build-tools warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "mainwindow/shell/ShellTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Rectangle.h"
#include "platform/io/BinaryStream.h"

using platform::Color;
using platform::FolderItem;
using platform::ScriptedAnswers;

namespace {

// Runs the main window's utility routines and side bar handlers against real files, controls and
// painted pictures. Tests take a window from the fixture, work on files under its temporary folder
// and queue scripted answers before a call that will ask something. StandIn supplies controls by
// name, which the window's code then finds as it would its own. SideBar builds on the same fixture
// for painting and page switches.
class Utilities : public shell_testing::MainWindowFixture {
protected:
  // A control that already exists is returned with its own size; width and height apply only to a
  // new one. The new control is named and added to the window so that lookups by name reach it.
  template <class C>
  std::shared_ptr<C> StandIn(class winMain &w, const char *name, int width, int height) {
    // The layout's own control where it has one.
    if (auto existing = w.Find<C>(name))
      return existing;
    auto c = std::make_shared<C>();
    c->SetName(name);
    c->SetBounds(10, 10, width, height);
    w.AddControl(c);
    return c;
  }
  const std::string kErrorWriting =
      "There was an error writing to this path. Please save the file to a writable path.";
};

TEST_F(Utilities, WriteToFileReplacesTheWholeFileAndAFailureKeepsTheOldOne) {
  auto w = winMain();
  FolderItem file = dir.Item().Child("page.txt");
  // The old text is longer than the new, so a write that did not cut the file short would leave a
  // tail behind.
  platform::WriteTextFile(file, "a much longer old text");
  EXPECT_TRUE(w->WriteToFile(file, "new"));
  EXPECT_EQ(platform::ReadFileBytes(file), "new");
  EXPECT_TRUE(w->WriteToFile(file, ""));
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(platform::ReadFileBytes(file), "");
  // No file: nothing happens, nothing is asked, and nothing was written.
  EXPECT_FALSE(w->WriteToFile(FolderItem(), "nothing"));

  // A folder in the way of the file: the message, a failure for the caller, and the folder stays.
  FolderItem inTheWay = dir.Item().Child("in-the-way");
  inTheWay.CreateFolder();
  platform::WriteTextFile(inTheWay.Child("kept.txt"), "old");
  // The answer has to be queued before the call, because the error message is asked from inside
  // WriteToFile.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_FALSE(w->WriteToFile(inTheWay, "new"));
  EXPECT_EQ(LastMessage(), kErrorWriting);
  EXPECT_EQ(platform::ReadFileBytes(inTheWay.Child("kept.txt")), "old");
  // A folder that is not there.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_FALSE(w->WriteToFile(dir.Item().Child("missing").Child("page.txt"), "new"));
  EXPECT_EQ(LastMessage(), kErrorWriting);

  // A folder that takes no new files: the old text is still there after the failure.
  if (geteuid() == 0)
    return; // this user may write anywhere
  FolderItem locked = dir.Item().Child("locked");
  locked.CreateFolder();
  FolderItem kept = locked.Child("kept.txt");
  platform::WriteTextFile(kept, "old");
  // Mode 0555 stops new entries in the folder, yet kept.txt itself stays writable. Overwriting it
  // in place would succeed, so the expected failure pins a write that first needs a new file
  // beside the old one.
  chmod(locked.NativePath().c_str(), 0555);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_FALSE(w->WriteToFile(kept, "new"));
  // Write permission comes back before the checks, so the folder can be emptied and removed
  // afterwards.
  chmod(locked.NativePath().c_str(), 0755);
  EXPECT_EQ(LastMessage(), kErrorWriting);
  EXPECT_EQ(platform::ReadFileBytes(kept), "old");
}

TEST_F(Utilities, AppendToFileAddsOneLineEachAndMakesAMissingFile) {
  auto w = winMain();
  FolderItem file = dir.Item().Child("colors.txt");
  w->AppendToFile(file, "#112233");
  w->AppendToFile(file, "#445566");
  // The last line carries its line end too, so the next append starts on a line of its own.
  EXPECT_EQ(platform::ReadFileBytes(file), "#112233\n#445566\n");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  // A missing file is made, but a missing folder is not: that gives the same message as a failed
  // write.
  w->AppendToFile(dir.Item().Child("missing").Child("colors.txt"), "#000000");
  EXPECT_EQ(LastMessage(), kErrorWriting);
}

TEST_F(Utilities, FastLoadFileGivesTheBytesOrEmptyTextForWhatItCannotOpen) {
  auto w = winMain();
  FolderItem file = dir.Item().Child("clip.txt");
  // The length is given because the text holds a zero byte; without it the string would stop after
  // 14 of its 20 bytes.
  const std::string bytes = std::string("line one\r\nline\0two\xC3\xA9", 20);
  platform::WriteTextFile(file, bytes);
  EXPECT_EQ(w->FastLoadFile(file), bytes);
  FolderItem empty = dir.Item().Child("empty.txt");
  platform::WriteTextFile(empty, "");
  FolderItem readOnly = dir.Item().Child("readonly.txt");
  platform::WriteTextFile(readOnly, "text");
  chmod(readOnly.NativePath().c_str(), 0444);
  // In turn: an empty file, a folder, no file at all and a name that does not exist. An empty
  // result therefore does not tell an empty file from a failure.
  for (const FolderItem &f : {empty, dir.Item(), FolderItem(), dir.Item().Child("none.txt")})
    EXPECT_EQ(w->FastLoadFile(f), "") << f.NativePath();
  // Read permission alone is not enough for FastLoadFile. Root is left out because mode bits do
  // not hold it back.
  if (geteuid() != 0) {
    EXPECT_EQ(w->FastLoadFile(readOnly), "");
  }
}

TEST_F(Utilities, SetStatusShowsTheTextAndShowsTheBarForEveryPercentButZero) {
  auto w = winMain();
  auto status = StandIn<platform::Label>(*w, "lStatus", 300, 20);
  auto progress = StandIn<platform::ProgressBar>(*w, "pProgress", 100, 20);
  progress->SetMaximumValue(100);
  // Hidden at the start, so the first row proves that SetStatus itself shows the bar.
  progress->SetVisible(false);
  struct Row {
    const char *text;
    int percent;
    bool barShown;
  };
  // The row with -5 pins the test as "not zero" and not "above zero". The last row is zero, which
  // the check of the value after the loop relies on.
  for (Row r : {Row{"Loading", 40, true}, Row{"Done", 0, false}, Row{"Full", 100, true},
                Row{"Odd", -5, true}, Row{"", 0, false}}) {
    w->SetStatus(r.text, r.percent);
    EXPECT_EQ(status->Text(), r.text);
    EXPECT_EQ(progress->Visible(), r.barShown) << r.percent;
  }
  EXPECT_EQ(progress->Value(), 0);
  // Marking the project as changed empties the line and hides the bar.
  w->SetStatus("Saving", 60);
  w->SetIsDirty(true);
  EXPECT_EQ(status->Text(), "");
  EXPECT_FALSE(progress->Visible());
}

TEST_F(Utilities, AskToDeleteItemIsTrueOnlyForTheRemoveButton) {
  auto w = winMain();
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(w->AskToDeleteItem());
  // Read before the next question, which would take its place as the last one asked.
  auto asked = ScriptedAnswers::LastAsked();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->Message, "Are you sure you want to remove this?");
  EXPECT_EQ(asked->Explanation, "Removing this item will be permanent and cannot be undone.");
  EXPECT_EQ(asked->Buttons, (std::vector<std::string>{"Yes, Remove", "No, Cancel"}));
  ScriptedAnswers::QueueButton("No, Cancel");
  EXPECT_FALSE(w->AskToDeleteItem());
  // Dismissing the question counts as a refusal, just like the second button.
  ScriptedAnswers::QueueCancel();
  EXPECT_FALSE(w->AskToDeleteItem());
}

TEST_F(Utilities, ThumbnailImageScalesTheLongerSideToTheSize) {
  struct Row {
    int w, h, size, expectW, expectH;
  };
  // The shorter side is cut down to whole pixels: 3x2 at 20 gives 2 * 20 / 3 = 13.3, so 13. For
  // 1000x1 it would be 0.02, so 0, and the thumbnail becomes a 20x20 square instead. The last row
  // pins 125 although 882 * 167 / 1169 is exactly 126, so reordering the arithmetic can change the
  // outcome.
  const Row rows[] = {{200, 100, 20, 20, 10}, {100, 200, 20, 10, 20}, {100, 100, 48, 48, 48},
                      {3, 2, 20, 20, 13},     {1000, 1, 20, 20, 20},  {882, 1169, 167, 125, 167}};
  for (const Row &r : rows) {
    auto source = std::make_shared<platform::Picture>(r.w, r.h);
    auto thumb = winMain::ThumbnailImage(source, r.size);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), r.expectW) << r.w << "x" << r.h;
    EXPECT_EQ(thumb->Height(), r.expectH) << r.w << "x" << r.h;
  }
  EXPECT_EQ(winMain::ThumbnailImage(nullptr, 20), nullptr);
  // The square fallback stretches the source: a red line fills the whole square.
  auto line = std::make_shared<platform::Picture>(1000, 1);
  line->Graphics().SetDrawingColor(Color(255, 0, 0));
  line->Graphics().FillRectangle(0, 0, 1000, 1);
  auto square = winMain::ThumbnailImage(line, 20);
  // Row 18 lies near the bottom, where a line drawn at its true proportions would not reach.
  EXPECT_EQ(square->PixelAt(10, 18).Red, 255);
  EXPECT_THROW(winMain::ThumbnailImage(line, 0), platform::OutOfBoundsException);
}

// Gives the side bar tests a suite name of their own while keeping StandIn and the window fixture.
class SideBar : public Utilities {};

TEST_F(SideBar, BarsArePaintedAsGradientsWithTheirEdgeLines) {
  auto w = winMain();
  // cSidebarLeft: 9 pixels wide, lines at x = 1 and x = 8 over the gradient.
  auto sidebar =
      w->cSidebarLeft ? w->cSidebarLeft : StandIn<platform::Canvas>(*w, "cSidebarLeft", 9, 799);
  auto holder = StandIn<platform::Canvas>(*w, "ciHolder", 200, 60);
  w->BindShellHandlers();
  auto left = sidebar->PaintToPicture();
  ASSERT_EQ(left->Width(), 9);
  EXPECT_EQ(left->PixelAt(1, 20), Color(175, 175, 175));
  EXPECT_EQ(left->PixelAt(8, 20), Color(175, 175, 175));
  // Column 0 lies outside the edge line and shows the gradient's start; 240 is the light pair, so
  // the test expects a light appearance.
  EXPECT_EQ(left->PixelAt(0, 20), Color(240, 240, 240));
  // The splitter is painted the same way.
  auto splitter = w->SideSplitter->PaintToPicture();
  EXPECT_EQ(splitter->PixelAt(1, 20), Color(175, 175, 175));
  EXPECT_EQ(splitter->PixelAt(splitter->Width() - 1, 20), Color(175, 175, 175));
  // ciHolder: lines along y = 0 and y = 59, the bottom one from x = 1.
  auto pic = holder->PaintToPicture();
  EXPECT_EQ(pic->PixelAt(100, 0), Color(175, 175, 175));
  EXPECT_EQ(pic->PixelAt(100, 59), Color(175, 175, 175));
  EXPECT_NE(pic->PixelAt(0, 59), Color(175, 175, 175));
  // Light at the top, darker towards the bottom.
  EXPECT_GE(pic->PixelAt(100, 1).Red, 238);
  // The 40 steps from 240 to 200 spread over 60 rows, about 0.7 a row: near 239 at y = 1 and near
  // 201 at y = 58. The bounds leave a little room for rounding.
  EXPECT_LE(pic->PixelAt(100, 58).Red, 202);
}

TEST_F(SideBar, PageSwitchesSelectThePageAndTheBuilderWarnsOfMissingTools) {
  auto w = winMain();
  auto cover = StandIn<platform::Rectangle>(*w, "Rectangle1", 239, 829);
  // Hidden first, so the switch to the builder page has to bring it up.
  cover->SetVisible(false);
  const char *none = "Cordova and the Android SDK were not found. Check your installation and "
                     "environment paths. You will not be able to compile native applications "
                     "without these dependencies.";
  const char *noCordova = "Cordova was not found. Check your installation and environment "
                          "paths. You will not be able to compile native applications without "
                          "this dependency.";
  const char *noAndroid = "Android SDK was not found. Check your installation and environment "
                          "paths. You will not be able to compile native applications without "
                          "this dependency.";
  struct Row {
    const char *cordova, *android, *message; // nullptr: no warning
  };
  // Blanks and a lone line end must count as missing, and a version with a line end after it as
  // present.
  for (Row r : {Row{"", "", none}, Row{"  ", "\n", none}, Row{"", "/opt/sdk", noCordova},
                Row{"12.0.0\n", "", noAndroid}, Row{"12.0.0", "/opt/sdk", nullptr}}) {
    w->CordovaVersion = r.cordova;
    w->AndroidPath = r.android;
    int pageWhenAsked = -1;
    // Clears what earlier rows asked, so the check for no question at all sees this row only.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetResponder([&](const platform::AskedQuestion &) {
      // The responder runs while the message is being asked, so the page noted here proves that
      // the switch came before the warning; -1 would mean it did not run.
      pageWhenAsked = w->TabPanel2->SelectedPanelIndex();
      return ScriptedAnswers::Answer{
          ScriptedAnswers::Answer::Kinds::Button, ScriptedAnswers::Buttons::Action, "", {}, {}};
    });
    EXPECT_FALSE(w->cSaveAppAsSingleInterface2_MouseDown(5, 5));
    EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 2);
    EXPECT_FALSE(w->mnuBar->Visible());
    EXPECT_TRUE(cover->Visible());
    if (r.message) {
      EXPECT_EQ(LastMessage(), r.message);
      EXPECT_EQ(pageWhenAsked, 2);
    } else {
      EXPECT_TRUE(ScriptedAnswers::Asked().empty());
    }
    // Going back to the editor page also resets the page, bar and cover for the next row.
    EXPECT_FALSE(w->cSaveAppAsSingleInterface3_MouseDown(5, 5));
    EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);
    EXPECT_TRUE(w->mnuBar->Visible());
    EXPECT_FALSE(cover->Visible());
  }
  // The responder refers to a local of the loop body, so it must not stay installed after the
  // loop.
  ScriptedAnswers::SetResponder(nullptr);
  // A press on the switch itself.
  auto settings = StandIn<platform::Canvas>(*w, "cSaveAppAsSingleInterface1", 64, 48);
  w->BindShellHandlers();
  // Stops the test here if nothing was bound, since calling an empty handler would throw.
  ASSERT_TRUE(settings->MouseDown);
  EXPECT_EQ(settings->MouseCursor(), platform::MouseCursors::FingerPointer);
  EXPECT_FALSE(settings->MouseDown(5, 5));
  EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 1);
  EXPECT_FALSE(w->mnuBar->Visible());
  EXPECT_TRUE(cover->Visible());
}

} // namespace
