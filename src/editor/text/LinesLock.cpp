/*
 * Enters and leaves the critical section of an editor's line table. The constructor keeps both the
 * table and the section, so the destructor unlocks without asking the editor again.
 */
#include "editor/text/LinesLock.h"

#include "editor/text/EditFieldServices.h"
#include "editor/text/LineManager.h"
#include "platform/core/Exceptions.h"

LinesLock::LinesLock(EditFieldServices *editor) {
  if (!editor)
    throw platform::NilObjectException("LinesLock was given no editor.");
  // Both checks come before the lock: a constructor that throws runs no destructor, so nothing may
  // be held by then.
  std::shared_ptr<LineManager> lines = editor->private_lines();
  if (!lines)
    throw platform::NilObjectException("The editor has no line table.");
  std::shared_ptr<std::recursive_mutex> section = lines->EnsureLinesLock();
  section->lock();
  // Kept together: leaving releases this section, whatever the table holds by then.
  mSection = std::move(section);
  mLineMgr = std::move(lines);
}

LinesLock::~LinesLock() {
  if (mLineMgr && mSection)
    mSection->unlock();
}
