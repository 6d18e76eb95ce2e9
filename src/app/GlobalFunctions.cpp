/*
 * Helpers for files, windows and controls that keep no state apart from the launcher
 * RevealFolderItem starts programs with. The pointer overloads check for null, raise
 * NilObjectException if they find it, and otherwise pass on to the reference overloads. Writing
 * and revealing absorb IOException, so a caller learns of a failed write only from the result.
 */
#include "app/GlobalFunctions.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Launch.h"

using platform::FolderItem;

std::string LoadFile(const FolderItem &file) {
  if (file.IsEmpty())
    throw platform::NilObjectException("LoadFile needs a file");
  // An absent file and an empty one give the same result; a caller that must tell them apart has
  // to test first.
  if (!file.Exists() || file.IsFolder())
    return {};
  return platform::ReadTextFile(file);
}

bool WriteToFile(const FolderItem &file, std::string_view text) {
  if (file.IsEmpty())
    return false;
  // Only IOException becomes false; other exceptions pass through.
  try {
    // Beside the file and renamed over it: a failure leaves the old content whole.
    platform::WriteFileAtomically(file, text);
    return true;
  } catch (const platform::IOException &) {
    return false;
  }
}

void ShowCentered(platform::DesktopWindow &window, const platform::DesktopWindow &reference) {
  // Dividing by 2.0 keeps the half until the sum is cut: with Left -300 and widths 801 and 400,
  // -300 + 200.5 = -99.5 is set as -99.
  double left = reference.Left() + (reference.Width() - window.Width()) / 2.0;
  window.SetLeft(static_cast<int>(std::trunc(left)));
  double top = reference.Top() + (reference.Height() - window.Height()) / 2.0;
  window.SetTop(static_cast<int>(std::trunc(top)));
}

void ShowCentered(platform::DesktopWindow *window, const platform::DesktopWindow *reference) {
  if (!window || !reference)
    throw platform::NilObjectException("ShowCentered needs a window and a reference window");
  ShowCentered(*window, *reference);
}

namespace {
std::function<void(const std::vector<std::string> &)> &Launcher() {
  // Empty by default and after SetRevealLauncher(nullptr); RevealFolderItem then calls
  // StartDetached.
  static std::function<void(const std::vector<std::string> &)> launcher;
  return launcher;
}
} // namespace

void SetRevealLauncher(std::function<void(const std::vector<std::string> &argv)> launcher) {
  Launcher() = std::move(launcher);
}

std::string FindProgramInPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos)
    return {};
  const char *path = std::getenv("PATH");
  for (const std::string &dir : platform::Split(path ? path : "", ":")) {
    // An empty entry is skipped, not read as the current directory.
    if (dir.empty())
      continue;
    std::string candidate = dir + "/" + std::string(name);
    FolderItem item(candidate);
    // access with X_OK can also succeed on a folder, hence the folder test.
    if (item.Exists() && !item.IsFolder() && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

void RevealFolderItem(const FolderItem &item) {
  if (item.IsEmpty() || !item.Exists())
    return;
  std::vector<std::string> argv;
  // The path found is not used; the check only decides which program is named. xdg-open gets the
  // parent because, given the file, it would open the file itself.
  if (!FindProgramInPath("nautilus").empty())
    argv = {"nautilus", item.URLPath()};
  else
    argv = {"xdg-open", item.Parent().NativePath()};
  try {
    if (Launcher())
      Launcher()(argv);
    else
      platform::StartDetached(argv);
  } catch (const platform::IOException &) {
    // A file manager that does not start goes unnoticed, as the caller expects.
  }
}

std::string Extension(std::string_view text) {
  if (!text.empty() && text.back() == '/')
    return {};
  // Without a dot the whole text comes back: "Makefile" gives "Makefile", while "a.tar.gz" gives
  // "gz" and "name." gives "".
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos)
    return std::string(text);
  return std::string(text.substr(dot + 1));
}

void SelectByText(platform::PopupMenu &menu, std::string_view text) {
  // No match leaves the selection as it was.
  for (int i = 0; i <= menu.LastRowIndex(); ++i)
    if (platform::EqualsCI(menu.RowValueAt(i), text))
      menu.SetSelectedRowIndex(i);
}

void SelectByText(platform::PopupMenu *menu, std::string_view text) {
  if (!menu)
    throw platform::NilObjectException("SelectByText needs a pop-up menu");
  SelectByText(*menu, text);
}

bool ScrollBarVisible(const platform::ListBox *list) {
  if (!list)
    throw platform::NilObjectException("ScrollBarVisible needs a list");
  return ScrollBarVisible(*list);
}

bool ScrollBarVisible(const platform::ListBox &list) {
  if (!list.HasVerticalScrollbar())
    return false;
  // A bar that does not hide itself counts as showing even with no rows; the row count matters
  // only for the hiding kind.
  if (!list.AllowAutoHideScrollbars())
    return true;
  if (list.RowCount() < 1)
    return false;
  // The list can tell directly whether its scroll bar is on screen, which is what probing the
  // strip beside the right edge for a column found out.
  return list.VerticalScrollbarShown();
}
