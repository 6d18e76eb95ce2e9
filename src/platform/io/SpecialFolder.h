#pragma once
// The desktop's well-known folders. Every call reads the environment afresh (HOME, XDG_*), so a
// test that points HOME elsewhere gets its own folders.
#include "platform/io/FolderItem.h"

namespace platform {

class SpecialFolder {
public:
  static FolderItem Home();            // $HOME, else the password entry
  static FolderItem Documents();       // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
  static FolderItem Desktop();         // XDG_DESKTOP_DIR, else ~/Desktop
  static FolderItem Temporary();       // $TMPDIR, else /tmp
  static FolderItem ApplicationData(); // $XDG_CONFIG_HOME, else ~/.config
  static FolderItem UserData();        // $XDG_DATA_HOME, else ~/.local/share
  static FolderItem UserState();       // $XDG_STATE_HOME, else ~/.local/state
  static FolderItem Cache();           // $XDG_CACHE_HOME, else ~/.cache
  static FolderItem Trash();           // UserData()/Trash/files
  static FolderItem ExecutableFile();  // /proc/self/exe, resolved
  static FolderItem ExecutableFolder();
  // "resources" beside the executable, else $ZENTAVO_RESOURCES, else
  // <install prefix>/share/zentavo-studio/resources.
  static FolderItem Resources();
  // Moves an item into the trash (freedesktop layout with its .trashinfo); returns its new place.
  static FolderItem MoveToTrash(const FolderItem &item);
};

} // namespace platform
