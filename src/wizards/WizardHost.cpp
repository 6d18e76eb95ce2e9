/*
 * Keeps the registered host in a function-local static, null until SetCurrent stores one, and
 * hands out owning copies.
 */
#include "wizards/WizardHost.h"

namespace {
std::shared_ptr<WizardHost> &Slot() {
  static std::shared_ptr<WizardHost> host;
  return host;
}
} // namespace

std::shared_ptr<WizardHost> WizardHost::Current() {
  return Slot();
}

void WizardHost::SetCurrent(std::shared_ptr<WizardHost> host) {
  Slot() = std::move(host);
}
