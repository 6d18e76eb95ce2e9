#pragma once
// Operations on canvas objects that the framework offers as extensions.
#include <memory>

class CanvasObject;

namespace QRVAdvancedCanvasExtensions {
// Locks the bottom, left, top and right sides in this order, each recording its edge.
// NilObjectException for no object.
void LockAllSides(const std::shared_ptr<CanvasObject> &object);
} // namespace QRVAdvancedCanvasExtensions
