/*
 * Turns four literal tables into the menu bar. Constructor calls the four UntitledN methods in the
 * order the menus stand in the bar; each passes one menu and its entries to Build, which creates
 * the items and attaches them. The accessor at the end makes the bar on its first call and returns
 * that same shared object afterwards.
 */
#include "chrome/MainMenuBar.h"

#include <string_view>

#include "app/Pictures.h"

void MainMenuBar::Constructor() {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
}

// Entries appear in the order of the list. The Shortcut field of the menu itself is not read: a
// top-level menu gets an empty shortcut whatever the table holds.
void MainMenuBar::Build(const Entry &menu, std::initializer_list<Entry> entries) {
  auto top = std::make_shared<platform::DesktopMenuItem>();
  top->SetName(menu.Name);
  top->SetAutoEnabled(true);
  top->SetText(menu.Text);
  top->SetVisible(true);
  top->SetShortcut("");
  // The menu has to be in the bar before the loop runs, because each entry is attached through
  // Child(menu.Name), a lookup by name.
  AddMenu(top);
  for (const Entry &e : entries) {
    auto item = std::make_shared<platform::DesktopMenuItem>();
    item->SetName(e.Name);
    item->SetAutoEnabled(true);
    item->SetText(e.Text);
    item->SetVisible(true);
    if (!item->IsSeparator())
      item->SetShortcut(e.Shortcut);
    // The string_view makes this a comparison of characters; two const char pointers would compare
    // addresses.
    if (std::string_view(e.Name) == "mnuLanguage")
      item->SetIcon(mnuLanguageIcon());
    Child(menu.Name)->AddMenu(item);
  }
}

void MainMenuBar::Untitled0() {
  Build({"FileMenu", "&File", ""}, {{"FileNewProject", "&New Project", "Ctrl+N"},
                                    {"FileOpen", "&Open", "Ctrl+O"},
                                    {"FileOpenRecent", "Open Recent", ""},
                                    {"FileSave", "&Save", "Ctrl+S"},
                                    {"FileSaveAs", "Save As", "Ctrl+Shift+S"},
                                    {"UntitledSeparator", "-", ""},
                                    {"FileQuit", "&Quit", "Ctrl+Q"}});
}

void MainMenuBar::Untitled1() {
  Build({"EditMenu", "&Edit", ""}, {{"EditUndo", "&Undo", "Ctrl+Z"},
                                    {"EditSeparator1", "-", ""},
                                    {"EditCut", "Cu&t", "Ctrl+X"},
                                    {"EditCopy", "&Copy", "Ctrl+C"},
                                    {"EditPaste", "&Paste", "Ctrl+V"},
                                    {"EditClear", "&Delete", ""},
                                    {"EditSeparator2", "-", ""},
                                    {"EditFindReplace", "Find / Replace", "Ctrl+F"},
                                    {"EditSelectAll", "Select &All", "Ctrl+A"}});
}

void MainMenuBar::Untitled2() {
  Build({"ToolsMenu", "&Tools", ""},
        {{"ToolsMinifier", "HTML / JavaScript Minifier", ""},
         {"ToolsCSSMiniferJavaScriptObfuscator", "CSS Minifer && JavaScript Obfuscator", ""},
         {"ToolsVersionTracking", "Version Tracking", ""},
         {"ToolsFontAwesomeCheatsheet", "FontAwesome Cheatsheet", ""},
         {"mnuPlatformDependencies", "Platforms Dependency Tool", ""},
         {"ToolsGenerateAndroidKeyStore", "Generate Android KeyStore", ""}});
}

void MainMenuBar::Untitled3() {
  Build({"HelpMenu", "Help", ""},
        {{"mnuLanguage", "Language", ""},
         {"UntitledSeparator1", "-", ""},
         {"HelpZentavoForums", "Zentavo Forums", ""},
         {"HelpAboutCheckforUpdates", "Check for Updates", ""},
         {"HelpAboutFileBugReportFeatureRequest", "File Bug Report / Feature Request", ""},
         {"UntitledSeparator0", "-", ""},
         {"AboutMenu", "About", ""}});
}

// The function has the same name as the class, so the type needs the word class in front of it.
// The static is initialised once, even with several threads calling, and it keeps the bar alive
// until the process exits.
std::shared_ptr<class MainMenuBar> MainMenuBar() {
  static std::shared_ptr<class MainMenuBar> bar = [] {
    auto made = std::make_shared<class MainMenuBar>();
    made->Constructor();
    return made;
  }();
  return bar;
}
