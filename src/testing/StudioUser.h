#pragma once
// A user's hands on the studio's main window, from outside: clicks at places of its layout, its
// menus, the message boxes and file dialogs it opens, what a text control holds (read back
// through the clipboard) and pictures of its parts once they are drawn. Everything goes through
// the X server, as in StudioProcess.h.
#include <string>

#include "platform/io/FolderItem.h"
#include "testing/StudioProcess.h"

namespace testing {

// The main window's title while it holds the project file named project.
std::string MainTitle(const std::string &project = "Untitled.app_project");
// A desktop opener ("xdg-open") in folder, which the studio starts in place of the real one when
// folder comes first on its PATH; body is its shell script after the "#!/bin/sh" line.
void WriteDesktopOpener(const platform::FolderItem &folder, const std::string &body);

class StudioUser {
public:
  // The main window's design size; what its X window has above it is the menu bar.
  static constexpr int kMainWidth = 1518, kMainHeight = 910;

  explicit StudioUser(StudioProcess &studio) : studio_(studio) {}

  // The main window ("Zentavo Studio - [...]"); Id 0 when none shows.
  XWindowInfo Main();
  // A point of the main window's layout, clicked once, or twice as one double click.
  void ClickMain(int left, int top, int clicks = 1);
  // The menu bar's first menu opened, the keys going to it from then on; false when it did not
  // open.
  bool OpenMenuBar();
  // Menu by its place in the menu bar, item by its place in the menu (separators not counted);
  // false when the menu did not open.
  bool ChooseMenu(int menu, int item);
  // A point of the main window's layout where a menu or pop-up list opens, and the wait for it;
  // false when none opened.
  bool ClickMainForMenu(int left, int top, int button = 1);
  // The pointer out of the way (over the status bar), so that no tool tip covers what a picture
  // shows.
  void Park();
  // Waits for the window (by title or role), gives it the keys and waits for it to go.
  bool AnswerWindow(const std::string &titleOrRole, const std::string &keys);
  // A message box (a window without a title) answered with its default button.
  bool AnswerMessage() { return AnswerWindow("", "Return"); }
  // The toolkit's file dialog answered with a full path.
  bool AnswerFileDialog(const std::string &path);
  // What the focused text control holds, through its own Select All and Copy; the selection is
  // dropped again, with the caret at the end.
  std::string CopyAll();
  // A part of the main window's layout once it is drawn: the same picture twice in a row.
  ScreenPicture PictureOfMain(int left, int top, int width, int height);
  // The same for a part of another window (its own coordinates).
  ScreenPicture PictureOf(const XWindowInfo &window, int left, int top, int width, int height);

private:
  StudioProcess &studio_;
  XSession &x() { return studio_.X(); }
};

} // namespace testing
