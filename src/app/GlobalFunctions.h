#pragma once
// Small stateless helpers that windows all over the studio share: whole-file text, centring a
// window, revealing a file in the file manager, a file name's extension, choosing a pop-up row by
// its text and telling whether a list's vertical scroll bar shows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class DesktopWindow;
class PopupMenu;
class ListBox;
} // namespace platform

// The whole content as UTF-8, line ends untouched; "" for a missing file or a folder. An empty
// item is a NilObjectException; a read failure passes on as IOException.
std::string LoadFile(const platform::FolderItem &file);

// Creates or replaces the file with exactly text (no line end added, no byte-order mark). An
// empty item does nothing. Input/output failures are not raised; the result tells whether the
// text was written.
bool WriteToFile(const platform::FolderItem &file, std::string_view text);

// Centres window over reference (Left first, then Top; halves cut toward zero). It does not
// show the window.
void ShowCentered(platform::DesktopWindow &window, const platform::DesktopWindow &reference);
void ShowCentered(platform::DesktopWindow *window, const platform::DesktopWindow *reference);

// Shows the item in the desktop's file manager: "nautilus" with the item's URL when it is on the
// search path, else "xdg-open" with the folder that holds it. Programs are started with
// argument lists; no shell ever reads a path. A missing item starts nothing.
void RevealFolderItem(const platform::FolderItem &item);
// The starter RevealFolderItem uses (tests put their own in; nullptr restores the real one).
void SetRevealLauncher(std::function<void(const std::vector<std::string> &argv)> launcher);
// Finds a program on $PATH; "" when there is none.
std::string FindProgramInPath(std::string_view name);

// The text after the last "." of the whole text; "" when the text ends with "/".
std::string Extension(std::string_view text);

// Selects every row whose text equals text (case-blind), so the last such row stays selected.
void SelectByText(platform::PopupMenu &menu, std::string_view text);
void SelectByText(platform::PopupMenu *menu, std::string_view text); // nullptr: NilObjectException

// Whether the list's vertical scroll bar is showing.
bool ScrollBarVisible(const platform::ListBox &list);
bool ScrollBarVisible(const platform::ListBox *list); // nullptr: NilObjectException
