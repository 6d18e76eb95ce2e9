/*
 * Pins down the shared helpers for files, for showing a file in the file manager, and for windows
 * and lists. The file tests work in a temporary folder and check results with the platform's own
 * text functions, so a helper is not checked against itself. The reveal test swaps in a launcher
 * that records command lines instead of starting programs. The window tests share a fixture that
 * skips them without a display.
 */
#include "app/GlobalFunctions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

TEST(SharedFileFunctions, LoadFile) {
  testing::TempFolder dir;
  // An empty item throws, while a missing file or a folder below just reads as empty text.
  EXPECT_THROW(LoadFile(FolderItem()), platform::NilObjectException);
  EXPECT_EQ(LoadFile(dir.Child("missing.txt")), "");
  EXPECT_EQ(LoadFile(dir.Item()), "");
  FolderItem empty = dir.Child("empty.txt");
  platform::WriteTextFile(empty, "");
  EXPECT_EQ(LoadFile(empty), "");
  FolderItem crlf = dir.Child("crlf.txt");
  // Line ends and the two UTF-8 bytes of the last letter must come back unchanged.
  platform::WriteTextFile(crlf, "one\r\ntwo\r\n\xC3\xA4");
  EXPECT_EQ(LoadFile(crlf), "one\r\ntwo\r\n\xC3\xA4");
}

TEST(SharedFileFunctions, WriteToFile) {
  testing::TempFolder dir;
  EXPECT_FALSE(WriteToFile(FolderItem(), "x"));
  FolderItem f = dir.Child("default.txt");
  EXPECT_TRUE(WriteToFile(f, "de-de\nmore"));
  EXPECT_EQ(platform::ReadTextFile(f), "de-de\nmore");
  EXPECT_TRUE(WriteToFile(f, "fr"));
  EXPECT_EQ(platform::ReadTextFile(f), "fr"); // replaced, not appended
  EXPECT_TRUE(WriteToFile(f, ""));
  EXPECT_EQ(f.Length(), 0);
  // Failures come back quietly and leave nothing behind.
  EXPECT_FALSE(WriteToFile(dir.Child("no-folder").Child("x.txt"), "x"));
  EXPECT_FALSE(dir.Child("no-folder").Exists());
  EXPECT_FALSE(WriteToFile(dir.Item(), "x"));
  EXPECT_TRUE(dir.Item().IsFolder());
}

TEST(SharedFileFunctions, Extension) {
  // The result is what follows the last dot, even across a slash, as "lib.d/file" shows. A name
  // without a dot comes back whole, but one ending in a slash gives nothing.
  struct Case {
    const char *text, *ext;
  } cases[] = {{"archive.tar.gz", "gz"}, {"README", "README"}, {"name.", ""},
               {".profile", "profile"},  {"folder/", ""},      {"", ""},
               {"lib.d/file", "d/file"}, {"view.HTML", "HTML"}};
  for (const auto &c : cases)
    EXPECT_EQ(Extension(c.text), c.ext) << c.text;
}

TEST(SharedFileFunctions, RevealFolderItemStartsTheFileManagerWithArguments) {
  testing::TempFolder dir;
  FolderItem bin = dir.Child("bin");
  bin.CreateFolder();
  // A shell would change the quotes, the dollar sign and the blanks; the path has to arrive as one
  // plain argument.
  FolderItem tricky = dir.Child("it's $(rm -rf x) \"here\"");
  tricky.CreateFolder();
  FolderItem file = tricky.Child("a b.txt");
  platform::WriteTextFile(file, "x");

  std::vector<std::vector<std::string>> started;
  SetRevealLauncher([&](const std::vector<std::string> &argv) { started.push_back(argv); });
  {
    // Only the still empty bin folder is searched, so file managers installed on the machine
    // cannot change the outcome.
    testing::ScopedEnv path("PATH", bin.NativePath());
    RevealFolderItem(file);
    RevealFolderItem(dir.Child("gone"));
    RevealFolderItem(FolderItem());
    // Of three calls only the first starts something: a missing file and an empty item are
    // ignored.
    ASSERT_EQ(started.size(), 1u);
    // xdg-open is handed the folder, since giving it the file would open the file in its
    // application.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", tricky.NativePath()}));

    FolderItem nautilus = bin.Child("nautilus");
    platform::WriteTextFile(nautilus, "#!/bin/sh\n");
    chmod(nautilus.NativePath().c_str(), 0755);
    // With an executable "nautilus" on PATH the call picks it and passes the URL of the file
    // instead of its folder.
    RevealFolderItem(file);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], (std::vector<std::string>{"nautilus", file.URLPath()}));
  }
  // A launcher that cannot start anything is not the caller's problem.
  SetRevealLauncher(
      [](const std::vector<std::string> &) { throw platform::IOException("Cannot start"); });
  EXPECT_NO_THROW(RevealFolderItem(file));
  // Takes out the throwing launcher, which would otherwise stay set for tests that run later.
  SetRevealLauncher(nullptr);
}

class WindowFunctions : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
  }
};

TEST_F(WindowFunctions, ShowCenteredCutsHalvesTowardZero) {
  auto reference = std::make_shared<platform::DesktopWindow>();
  auto window = std::make_shared<platform::DesktopWindow>();
  reference->SetBounds(100, 40, 500, 300);
  window->SetBounds(0, 0, 301, 101);
  ShowCentered(*window, *reference);
  EXPECT_EQ(window->Left(), 199); // 100 + 99.5
  EXPECT_EQ(window->Top(), 139);  // 40 + 99.5
  EXPECT_FALSE(window->Visible());

  reference->SetBounds(0, 0, 200, 100);
  window->SetBounds(0, 0, 301, 201);
  ShowCentered(*window, *reference);
  // The fraction of (200 - 301) / 2 is cut toward zero; rounding down would give -51.
  EXPECT_EQ(window->Left(), -50); // -50.5
  EXPECT_EQ(window->Top(), -50);
  EXPECT_THROW(ShowCentered(nullptr, reference.get()), platform::NilObjectException);
}

TEST_F(WindowFunctions, SelectByTextLeavesTheLastMatchSelected) {
  platform::PopupMenu menu;
  SelectByText(menu, "b");
  EXPECT_EQ(menu.SelectedRowIndex(), -1);
  menu.AddRows({"a", "B", "b", "c"});
  menu.SetSelectedRowIndex(3);
  int changes = 0;
  menu.SelectionChanged = [&] { ++changes; };
  // Case does not matter, so rows 1 and 2 both match; each is selected in turn, which fires the
  // event twice.
  SelectByText(menu, "b");
  EXPECT_EQ(menu.SelectedRowIndex(), 2);
  EXPECT_EQ(changes, 2); // once for each match
  SelectByText(menu, "zzz");
  EXPECT_EQ(menu.SelectedRowIndex(), 2);
  EXPECT_THROW(SelectByText(nullptr, "a"), platform::NilObjectException);
}

TEST_F(WindowFunctions, ScrollBarVisible) {
  auto window = std::make_shared<platform::DesktopWindow>();
  window->SetBounds(10, 10, 300, 200);
  auto list = std::make_shared<platform::ListBox>();
  list->SetLeft(0);
  list->SetTop(0);
  list->SetWidth(200);
  list->SetHeight(100);
  window->AddControl(list);
  window->Show();

  EXPECT_FALSE(ScrollBarVisible(*list)); // hides automatically and has no rows
  EXPECT_THROW(ScrollBarVisible(nullptr), platform::NilObjectException);
  list->SetHasVerticalScrollbar(false);
  EXPECT_FALSE(ScrollBarVisible(*list));
  list->SetHasVerticalScrollbar(true);
  list->SetAllowAutoHideScrollbars(false);
  EXPECT_TRUE(ScrollBarVisible(*list)); // never hidden, whatever the rows
  list->SetAllowAutoHideScrollbars(true);
  list->AddRow(std::string("one"));
  testing::RunLoopFor(50);
  EXPECT_FALSE(ScrollBarVisible(*list));
  for (int i = 0; i < 60; ++i)
    list->AddRow({"row " + std::to_string(i)});
  // Sixty more rows exceed the height of 100, but the bar may need some turns of the loop to
  // appear, hence the wait.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return ScrollBarVisible(*list); }));
  window->Close();
}

} // namespace
