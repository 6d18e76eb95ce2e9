/*
 * Turns on the four side locks of one canvas object through its setters, and throws before
 * touching anything when given none.
 */
#include "canvas/QRVAdvancedCanvasExtensions.h"

#include "canvas/CanvasObject.h"
#include "platform/core/Exceptions.h"

namespace QRVAdvancedCanvasExtensions {

void LockAllSides(const std::shared_ptr<CanvasObject> &object) {
  if (!object)
    throw platform::NilObjectException("LockAllSides: no object");
  object->SetLockBottom(true);
  object->SetLockLeft(true);
  object->SetLockTop(true);
  object->SetLockRight(true);
}

} // namespace QRVAdvancedCanvasExtensions
