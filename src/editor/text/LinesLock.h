#pragma once

#include <memory>
#include <mutex>

class EditFieldServices;
class LineManager;

// Scoped guard of an editor's line table: entering takes the table's re-entrant critical
// section (made on first use), leaving releases the very section that was entered, even when the
// table's section was replaced meanwhile. Never copied.
class LinesLock {
public:
  // A null editor raises NilObjectException and enters nothing.
  explicit LinesLock(EditFieldServices *editor);
  explicit LinesLock(const std::shared_ptr<EditFieldServices> &editor) : LinesLock(editor.get()) {}
  ~LinesLock();
  LinesLock(const LinesLock &) = delete;
  LinesLock &operator=(const LinesLock &) = delete;

private:
  std::shared_ptr<LineManager> mLineMgr;
  std::shared_ptr<std::recursive_mutex> mSection;
};
