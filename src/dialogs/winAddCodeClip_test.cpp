/*
 * Drives the snippet window through real clicks and keys against a small clips folder on disk,
 * then checks the files, the controls, the messages and the host's counters. Each case builds its
 * folder before calling Open, because categories are read when the window opens and files when a
 * category is chosen.
 */
#include "dialogs/winAddCodeClip.h"

#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/DialogsTestSupport.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowCloseBox.h"

namespace {

using platform::FolderItem;
using Strings = std::vector<std::string>;

// Every case starts with the categories "Web", holding two clips and a subfolder, and "Empty". The
// subfolder shows that folders are left out of the clip list, and the mixed case of "A.txt" and
// "b.md" goes with the sorting check.
class ClipManager : public DialogTest {
protected:
  void SetUp() override {
    // The base set-up comes first, since app is used right after it.
    DialogTest::SetUp();
    clips = app->ClipsPath();
    // The shipped clips go: the cases below need a folder of their own making.
    if (clips.Exists())
      clips.RemoveRecursive();
    clips.CreateFolderRecursive();
    web = clips.Child("Web");
    // Making the subfolder also makes "Web" itself, which the two writes below need.
    web.Child("sub").CreateFolderRecursive();
    WriteAll(web.Child("b.md"), "# b");
    WriteAll(web.Child("A.txt"), "alert(1);\r\nx();");
    clips.Child("Empty").CreateFolder();
  }
  std::shared_ptr<winAddCodeClip> Open() {
    ShowAddCodeClip();
    auto w = winAddCodeClipInstance();
    // The pixel checks and clicks depend on the final layout, so the window must have reached its
    // full size first.
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 1060, 600));
    return w;
  }
  static Strings Categories(winAddCodeClip &w) {
    Strings out;
    for (int i = 0; i < w.cbSnippet->RowCount(); ++i)
      out.push_back(w.cbSnippet->RowValueAt(i));
    return out;
  }
  static Strings Clips(winAddCodeClip &w) {
    Strings out;
    for (int i = 0; i < w.lstSnippets->RowCount(); ++i)
      out.push_back(w.lstSnippets->CellTextAt(i, 0));
    return out;
  }
  // Goes through the selection like a user's choice, so the list is refilled. An unknown category
  // changes nothing.
  static void Choose(winAddCodeClip &w, const std::string &category) {
    for (int i = 0; i < w.cbSnippet->RowCount(); ++i)
      if (w.cbSnippet->RowValueAt(i) == category)
        w.cbSnippet->SetSelectedRowIndex(i);
  }
  static void Pick(winAddCodeClip &w, int row) {
    // Rows must be laid out before a click can hit one. A failed ASSERT leaves only this helper,
    // not the calling test.
    ASSERT_TRUE(platform::testing::WaitForRows(*w.lstSnippets));
    platform::testing::ListClickCell(*w.lstSnippets, row, 0);
    EXPECT_EQ(w.lstSnippets->SelectedRowIndex(), row);
  }
  // Every file and folder below the clips folder, for telling that nothing was written.
  Strings Tree() const {
    Strings out;
    // A std::function, because a lambda held by auto could not call itself by name.
    std::function<void(const FolderItem &)> walk = [&](const FolderItem &f) {
      for (const FolderItem &c : f.Children()) {
        // The content stands beside the path, so an overwritten file shows up as well as a new
        // one.
        out.push_back(c.NativePath() + "=" + (c.IsFolder() ? "" : ReadAll(c)));
        // Links are listed but not entered, which keeps a link back to a parent from looping
        // forever.
        if (c.IsFolder() && !c.IsAlias())
          walk(c);
      }
    };
    walk(clips);
    return out;
  }
  // Starts with a blank because the window puts it straight after the quoted name.
  const std::string saved = " has been saved successfully.";
  FolderItem clips, web;
};

TEST_F(ClipManager, ListsCategoriesAndTheirFilesAndLoadsAClip) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Code Snippet Manager");
  EXPECT_EQ(Categories(*w), (Strings{"Empty", "Web"}));
  EXPECT_EQ(w->lstSnippets->RowCount(), 0);
  EXPECT_FALSE(w->pbCopy->Enabled());
  EXPECT_FALSE(w->cmdRemoveSnippet->Enabled());
  Choose(*w, "Web");
  EXPECT_EQ(Clips(*w), (Strings{"A.txt", "b.md"})) << "files only, sorted, whole names";
  EXPECT_EQ(w->currDir, web);
  Pick(*w, 0);
  EXPECT_EQ(w->ClipText(), "alert(1);\r\nx();");
  EXPECT_EQ(w->txtName->Text(), "A.txt");
  EXPECT_TRUE(w->pbCopy->Enabled());
  EXPECT_TRUE(w->cmdRemoveSnippet->Enabled());

  // Light appearance: the chosen row has the blue gradient, the others the grey-blue fill.
  platform::testing::ProcessEvents();
  auto shot = platform::testing::RenderControl(*w->lstSnippets);
  ASSERT_TRUE(shot);
  const auto top = w->lstSnippets->CellBoundsAt(0, 0), other = w->lstSnippets->CellBoundsAt(1, 0);
  // One pixel below the row's top edge the gradient is still close to (39, 90, 175); the tolerance
  // of 12 allows for the first steps of the blend. The other row is sampled at its middle, as its
  // fill is even.
  EXPECT_TRUE(platform::testing::Near(platform::Color(39, 90, 175),
                                      12)(shot->PixelAt(top.Left + 200, top.Top + 1)));
  EXPECT_TRUE(platform::testing::Near(platform::Color(209, 215, 223), 6)(
      shot->PixelAt(other.Left + 200, other.Top + other.Height / 2)));
  SaveDialogShot(*w, "winAddCodeClip");
  // Dark appearance: no row is painted by the window.
  platform::testing::PreferDarkTheme(true);
  platform::testing::ProcessEvents();
  shot = platform::testing::RenderControl(*w->lstSnippets);
  // Switched back before the ASSERT, so a failed rendering cannot leave the dark theme on for
  // later cases.
  platform::testing::PreferDarkTheme(false);
  ASSERT_TRUE(shot);
  EXPECT_FALSE(platform::testing::Near(platform::Color(209, 215, 223), 6)(
      shot->PixelAt(other.Left + 200, other.Top + other.Height / 2)));
  EXPECT_FALSE(platform::testing::Near(platform::Color(39, 90, 175),
                                       12)(shot->PixelAt(top.Left + 200, top.Top + 1)));

  // Another category empties the list: no clip chosen, editor and name kept.
  Choose(*w, "Empty");
  EXPECT_TRUE(Clips(*w).empty());
  EXPECT_FALSE(w->pbCopy->Enabled());
  EXPECT_TRUE(w->currFile.IsEmpty());
  EXPECT_EQ(w->txtName->Text(), "A.txt");
}

TEST_F(ClipManager, SavesANewClipInANewCategoryExactlyAndALoadedOneOverItself) {
  auto w = Open();
  Choose(*w, "Web");
  // Setting the text is like typing: the selection handler returns early, which is why the list
  // below still shows "Web".
  w->cbSnippet->SetText("New");
  w->txtName->SetText("x");
  w->ctlEditor1->txtCode()->SetText("line 1\nline 2");
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  EXPECT_EQ(ReadAll(clips.Child("New").Child("x.txt")), "line 1\nline 2");
  EXPECT_EQ(Categories(*w).back(), "New");
  EXPECT_EQ(Clips(*w), (Strings{"A.txt", "b.md"})) << "the list still shows the chosen category";
  EXPECT_EQ(Messages(), (Strings{"\"x\"" + saved}));

  // Loading the clip and saving it replaces the same file.
  Choose(*w, "New");
  Pick(*w, 0);
  EXPECT_EQ(w->txtName->Text(), "x.txt");
  w->ctlEditor1->txtCode()->SetText("again");
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  // Still one file: "x.txt" already has its ending and does not become "x.txt.txt".
  EXPECT_EQ(clips.Child("New").Children().size(), 1u);
  EXPECT_EQ(ReadAll(clips.Child("New").Child("x.txt")), "again");
  // "New" appears once, as the second save found its folder in place.
  EXPECT_EQ(Categories(*w), (Strings{"Empty", "Web", "New"}));
}

TEST_F(ClipManager, RefusesNamesThatLeaveTheirCategoryAndWritesNothing) {
  auto w = Open();
  const Strings before = Tree();
  // Bad names and bad categories are each paired with a good partner, so every refusal has one
  // cause. The single blank is trimmed to nothing and counts as empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Web", "../x"}, {"Web", ""},  {"Web", "a/b"}, {"..", "x"},
      {"", "x"},       {"a/b", "x"}, {" ", "x"},     {"Web", ".."}};
  for (const auto &[category, name] : cases) {
    w->cbSnippet->SetText(category);
    w->txtName->SetText(name);
    platform::testing::ClickButton(*w->cmdSaveSnippet);
  }
  EXPECT_EQ(Messages(),
            Strings(cases.size(), "Please enter a category and a clip name without \"/\"."));
  EXPECT_EQ(Tree(), before);
  // The refusal comes before the host is asked to write, so no write error is counted.
  EXPECT_EQ(host->writeErrors, 0);
}

TEST_F(ClipManager, UnreadableAndReadOnlyClips) {
  // The link's target does not exist, so the entry is listed but cannot be read.
  ASSERT_EQ(::symlink("/nonexistent/clip", web.Child("gone.txt").NativePath().c_str()), 0);
  ::chmod(web.Child("b.md").NativePath().c_str(), 0444);
  auto w = Open();
  Choose(*w, "Web");
  ASSERT_EQ(Clips(*w), (Strings{"A.txt", "b.md", "gone.txt"}));
  // A readable clip is loaded first; otherwise the empty editor checked below would prove nothing.
  Pick(*w, 0);
  Pick(*w, 2);
  EXPECT_EQ(Messages(), (Strings{"This clip could not be read."}));
  EXPECT_EQ(w->ClipText(), "") << "no text of the clip shown before";
  EXPECT_EQ(w->txtName->Text(), "gone.txt");
  EXPECT_FALSE(w->pbCopy->Enabled()) << "nothing was read to copy";
  EXPECT_TRUE(w->cmdRemoveSnippet->Enabled());
  // A read-only clip reads whole, and saving it back keeps its text.
  Pick(*w, 1);
  EXPECT_EQ(w->ClipText(), "# b");
  EXPECT_TRUE(w->pbCopy->Enabled());
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  EXPECT_EQ(ReadAll(web.Child("b.md.txt")), "# b") << "\"b.md\" is no clip name ending in .txt";
  EXPECT_EQ(ReadAll(web.Child("b.md")), "# b");
  // The unreadable clip can still be removed.
  Pick(*w, 2);
  // Row 2 is still "gone.txt", because saving "b.md.txt" did not refill the list.
  platform::testing::ClickButton(*w->cmdRemoveSnippet);
  EXPECT_FALSE(web.Child("gone.txt").IsAlias()) << "the link itself goes";
  EXPECT_EQ(Clips(*w), (Strings{"A.txt", "b.md"}));
}

TEST_F(ClipManager, WriteFailuresAreReportedWithoutTheSuccessText) {
  // The two obstacles fail at different steps: "Blocked" stops the making of the category folder,
  // while "dir.txt" is a folder where the clip file itself would go.
  WriteAll(clips.Child("Blocked"), "a file where a category would go");
  web.Child("dir.txt").CreateFolder();
  auto w = Open();
  w->ctlEditor1->txtCode()->SetText("text");
  w->cbSnippet->SetText("Blocked");
  w->txtName->SetText("x");
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  EXPECT_EQ(host->writeErrors, 1);
  // A plain file is not listed as a category, and the failed save adds no row for it.
  EXPECT_EQ(Categories(*w), (Strings{"Empty", "Web"}));
  w->cbSnippet->SetText("Web");
  w->txtName->SetText("dir");
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  EXPECT_EQ(host->writeErrors, 2);
  EXPECT_TRUE(web.Child("dir.txt").IsFolder());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ClipManager, WithoutAClipsFolderThereAreNoCategoriesAndSaveMakesIt) {
  // Removes the whole folder, so the save has to create both it and the category inside.
  clips.RemoveRecursive();
  auto w = Open();
  EXPECT_TRUE(Categories(*w).empty());
  w->cbSnippet->SetText("Mine");
  w->txtName->SetText("first.TXT");
  platform::testing::ClickButton(*w->cmdSaveSnippet);
  // Nothing was typed into the editor, so the clip is an empty file. Its ending counts in capitals
  // too and gets no second one.
  EXPECT_EQ(ReadAll(clips.Child("Mine").Child("first.TXT")), "");
  EXPECT_EQ(Messages(), (Strings{"\"first.TXT\"" + saved}));
}

TEST_F(ClipManager, RemoveDeletesTheFileAndRowAndCopyTakesTheWholeText) {
  auto w = Open();
  Choose(*w, "Web");
  Pick(*w, 0);
  // Copy with only part of the text selected still copies all of it.
  w->ctlEditor1->txtCode()->SetSelStart(2);
  w->ctlEditor1->txtCode()->SetSelLength(3);
  platform::testing::ClickButton(*w->pbCopy);
  EXPECT_EQ(platform::Clipboard::Text(), "alert(1);\r\nx();") << "the text as it stands";
  EXPECT_EQ(Messages(), (Strings{"Code has been copied to the Clipboard."}));

  platform::testing::ClickButton(*w->cmdRemoveSnippet);
  EXPECT_FALSE(web.Child("A.txt").Exists());
  EXPECT_EQ(Clips(*w), (Strings{"b.md"}));
  EXPECT_FALSE(w->cmdRemoveSnippet->Enabled());
  EXPECT_FALSE(w->pbCopy->Enabled());
  // Removing a clip leaves its text in the editor.
  EXPECT_EQ(w->ClipText(), "alert(1);\r\nx();");
  // A clip deleted behind the window's back only loses its row.
  w->lstSnippets->SetSelectedRowIndex(0);
  // Deleted only after the row was selected: currFile is already set, and loading the clip raised
  // no read failure.
  web.Child("b.md").Remove();
  platform::testing::ClickButton(*w->cmdRemoveSnippet);
  EXPECT_TRUE(Clips(*w).empty());
  EXPECT_EQ(host->writeErrors, 0);
}

TEST_F(ClipManager, EveryWayOfClosingRebuildsTheMainClipList) {
  auto w = Open();
  platform::testing::ClickButton(*w->cmdClose);
  EXPECT_EQ(host->clipListRebuilds, 1);
  // Each way of closing gets its own window and must add exactly one rebuild to the count.
  w = Open();
  platform::testing::PressKeyInWindow(*w, "Escape");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !w->IsOpen(); }));
  EXPECT_EQ(host->clipListRebuilds, 2);
  w = Open();
  platform::testing::PressCloseBox(*w);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !w->IsOpen(); }));
  EXPECT_EQ(host->clipListRebuilds, 3);
  // w still holds the closed window, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(winAddCodeClipInstance(), w) << "a closed window is made afresh";
}

} // namespace
