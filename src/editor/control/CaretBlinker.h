#pragma once
// The caret's blink timer: every 500 ms it asks its editor for a caret repaint; the paint itself
// decides whether the caret shows. It holds its editor weakly.
#include <memory>

#include "platform/sys/Timer.h"

class CodeEditField;

class CaretBlinker : public platform::Timer {
public:
  explicit CaretBlinker(const std::shared_ptr<CodeEditField> &owner);
  std::shared_ptr<CodeEditField> owner() const { return Reference.lock(); }

private:
  std::weak_ptr<CodeEditField> Reference;
};
