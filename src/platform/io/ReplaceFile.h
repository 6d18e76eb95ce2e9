#pragma once
// Putting a finished file under a name that an older, large file holds. A rename over the older
// file would make the window wait twice: the file system first writes out the new file's data
// (ext4 does so whenever a rename replaces a file) and then frees every block of the old one,
// a few hundred milliseconds for a bundle of a few hundred megabytes. Here the two names swap
// places in one step, the older file gets a hidden name at once and its blocks are freed on a
// worker thread.
#include "platform/io/FolderItem.h"

namespace platform {

// Moves from onto to (both in one file system), replacing a file at to in one step: at every
// moment to names either the older file or the new one. A folder at to is refused. Throws
// IOException when nothing was moved.
void MoveReplacing(const FolderItem &from, const FolderItem &to);

// Removes a file on a worker thread; a failure leaves it where it is.
void RemoveInBackground(const FolderItem &file);
// Returns once every removal started so far has ended.
void WaitForBackgroundRemovals();

} // namespace platform
