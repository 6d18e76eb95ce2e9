/*
 * Builds the File and Edit menus from tables of name, text and shortcut. The accessor
 * MainMenuBar1() creates the bar on its first call and runs Constructor, which has Build add File
 * and then Edit; later calls return the same bar.
 */
#include "versions/MainMenuBar1.h"

#include <initializer_list>

namespace {

struct Entry {
  const char *Name, *Text, *Shortcut;
};

void Build(platform::DesktopMenuBar &bar, const Entry &menu, std::initializer_list<Entry> items) {
  auto top = std::make_shared<platform::DesktopMenuItem>();
  top->SetName(menu.Name);
  top->SetText(menu.Text);
  top->SetAutoEnabled(true);
  bar.AddMenu(top);
  for (const Entry &e : items) {
    auto item = std::make_shared<platform::DesktopMenuItem>();
    item->SetName(e.Name);
    item->SetText(e.Text);
    item->SetAutoEnabled(true);
    // Asked only after the name and text are set, so the answer reflects the entry; a separator
    // gets no shortcut.
    if (!item->IsSeparator())
      item->SetShortcut(e.Shortcut);
    top->AddMenu(item);
  }
}

} // namespace

void MainMenuBar1::Constructor() {
  Untitled0();
  Untitled1();
}

void MainMenuBar1::Untitled0() {
  Build(*this, {"FileMenu", "&File", ""},
        {{"FileNew", "New", ""},
         {"FileOpen", "Open", ""},
         {"FileSave", "Save", ""},
         {"FileExportChangelog", "Export Changelog", ""},
         {"UntitledSeparator", "-", ""},
         {"FileExit", "Exit", ""}});
}

void MainMenuBar1::Untitled1() {
  Build(*this, {"EditMenu", "&Edit", ""},
        {{"EditUndo", "&Undo", "Ctrl+Z"},
         {"EditSeparator1", "-", ""},
         {"EditCut", "Cu&t", "Ctrl+X"},
         {"EditCopy", "&Copy", "Ctrl+C"},
         {"EditPaste", "&Paste", "Ctrl+V"},
         {"EditClear", "&Delete", ""},
         {"EditSeparator2", "-", ""},
         {"EditSelectAll", "Select &All", "Ctrl+A"}});
}

// The function has the class's name and hides it, so the type must be written with "class"
// wherever both are visible.
std::shared_ptr<class MainMenuBar1> MainMenuBar1() {
  // The lambda runs once, so the menus cannot be added a second time.
  static std::shared_ptr<class MainMenuBar1> bar = [] {
    auto b = std::make_shared<class MainMenuBar1>();
    b->Constructor();
    return b;
  }();
  return bar;
}
