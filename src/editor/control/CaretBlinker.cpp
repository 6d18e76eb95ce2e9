/*
 * Construction arms the timer itself; once the editor is gone, the weak reference locks to null
 * and a tick does nothing.
 */
#include "editor/control/CaretBlinker.h"

#include "editor/control/CodeEditField.h"

CaretBlinker::CaretBlinker(const std::shared_ptr<CodeEditField> &owner) : Reference(owner) {
  SetPeriod(500);
  SetRunMode(RunModes::Multiple);
  SetEnabled(true);
  Action = [this] {
    if (auto o = this->owner())
      o->RedrawCaret();
  };
}
