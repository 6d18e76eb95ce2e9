/*
 * Keeps the registered host locked while the dialog runs, so it cannot be destroyed underneath.
 */
#include "dialogs/DialogHost.h"

#include "platform/gui/DesktopWindow.h"

void ShowModalOverMainWindow(platform::DesktopWindow &dialog) {
  auto host = DialogHost::Current().lock();
  if (host && host->Window())
    dialog.ShowModal(*host->Window());
  else
    dialog.ShowModal();
}
