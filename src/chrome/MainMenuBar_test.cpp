/*
 * Compares the shared menu bar with a complete table of the expected menus, entry by entry and in
 * order, then looks entries up by name. The table repeats the captions and shortcuts instead of
 * sharing them with the code that builds the bar, so a change to a menu has to be made in both
 * places.
 */
#include "chrome/MainMenuBar.h"

#include <gtest/gtest.h>

#include "app/Pictures.h"
#include "testing/TestSupport.h"

namespace {

TEST(MainMenuBar, OneBarWithTheNamedEntriesInOrder) {
  testing::InitRuntimeOnce();
  auto bar = MainMenuBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(MainMenuBar(), bar);

  struct Menu {
    const char *name, *text;
    std::vector<std::vector<std::string>> entries; // name, caption, shortcut
  } menus[] = {
      {"FileMenu",
       "&File",
       {{"FileNewProject", "&New Project", "Ctrl+N"},
        {"FileOpen", "&Open", "Ctrl+O"},
        {"FileOpenRecent", "Open Recent", ""},
        {"FileSave", "&Save", "Ctrl+S"},
        {"FileSaveAs", "Save As", "Ctrl+Shift+S"},
        {"UntitledSeparator", "-", ""},
        {"FileQuit", "&Quit", "Ctrl+Q"}}},
      {"EditMenu",
       "&Edit",
       {{"EditUndo", "&Undo", "Ctrl+Z"},
        {"EditSeparator1", "-", ""},
        {"EditCut", "Cu&t", "Ctrl+X"},
        {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"},
        {"EditClear", "&Delete", ""},
        {"EditSeparator2", "-", ""},
        {"EditFindReplace", "Find / Replace", "Ctrl+F"},
        {"EditSelectAll", "Select &All", "Ctrl+A"}}},
      {"ToolsMenu",
       "&Tools",
       {{"ToolsMinifier", "HTML / JavaScript Minifier", ""},
        {"ToolsCSSMiniferJavaScriptObfuscator", "CSS Minifer && JavaScript Obfuscator", ""},
        {"ToolsVersionTracking", "Version Tracking", ""},
        {"ToolsFontAwesomeCheatsheet", "FontAwesome Cheatsheet", ""},
        {"mnuPlatformDependencies", "Platforms Dependency Tool", ""},
        {"ToolsGenerateAndroidKeyStore", "Generate Android KeyStore", ""}}},
      {"HelpMenu",
       "Help",
       {{"mnuLanguage", "Language", ""},
        {"UntitledSeparator1", "-", ""},
        {"HelpZentavoForums", "Zentavo Forums", ""},
        {"HelpAboutCheckforUpdates", "Check for Updates", ""},
        {"HelpAboutFileBugReportFeatureRequest", "File Bug Report / Feature Request", ""},
        {"UntitledSeparator0", "-", ""},
        {"AboutMenu", "About", ""}}},
  };
  // Checked first because the Language entry is compared with this picture below: if both were
  // null, that comparison would pass without proving anything.
  ASSERT_TRUE(mnuLanguageIcon());
  // This stops the test on a mismatch, since the loop indexes four menus on both sides.
  ASSERT_EQ(bar->Count(), 4u);
  int separators = 0;
  for (size_t m = 0; m < 4; ++m) {
    auto menu = bar->ItemAt(m);
    EXPECT_EQ(menu->Name(), menus[m].name);
    EXPECT_EQ(menu->Text(), menus[m].text);
    EXPECT_FALSE(menu->Icon());
    // The inner loop runs to the menu's own count but also indexes the table, so a surplus entry
    // would read past the end of the vector if the test went on.
    ASSERT_EQ(menu->Count(), menus[m].entries.size()) << menus[m].name;
    for (size_t i = 0; i < menu->Count(); ++i) {
      auto item = menu->ItemAt(i);
      const auto &e = menus[m].entries[i];
      EXPECT_EQ(item->Name(), e[0]);
      EXPECT_EQ(item->Text(), e[1]) << e[0];
      EXPECT_EQ(item->Shortcut(), e[2]) << e[0];
      EXPECT_TRUE(item->Visible());
      EXPECT_TRUE(item->Enabled());
      // Only the Language entry carries a picture: the very one its accessor keeps.
      EXPECT_EQ(item->Icon(), e[0] == "mnuLanguage" ? mnuLanguageIcon() : nullptr) << e[0];
      // Adds 1 for a separator and 0 otherwise. The expected 5 is one in File, two in Edit, none
      // in Tools and two in Help.
      separators += item->IsSeparator();
    }
  }
  EXPECT_EQ(separators, 5);
  // Found by name at any depth; the two submenus start empty.
  EXPECT_EQ(bar->FindItem("EditSelectAll")->Parent(), bar->Child("EditMenu"));
  EXPECT_EQ(bar->FindItem("FileOpenRecent")->Count(), 0u);
  EXPECT_EQ(bar->FindItem("mnuLanguage")->Count(), 0u);
  // An unknown name gives a null item.
  EXPECT_FALSE(bar->FindItem("NoSuchEntry"));
}

} // namespace
