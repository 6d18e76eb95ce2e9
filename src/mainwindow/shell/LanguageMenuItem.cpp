#include "mainwindow/shell/LanguageMenuItem.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "mainwindow/shell/MainWindow.h"
#include "platform/gui/ListBox.h"

LanguageMenuItem::LanguageMenuItem() {
  MenuItemSelected = [this] { return Choose(); };
}

std::string LanguageMenuItem::Code() const {
  if (const auto *code = std::any_cast<std::string>(&Tag()))
    return *code;
  return {};
}

bool LanguageMenuItem::Choose() {
  const std::string code = Code();
  App().SetLanguage(code);
  auto main = winMain();
  // A failed write has been reported; the language still changes for this run, only the next
  // start does not remember it.
  (void)main->WriteToFile(App().FrameworkPath().Child("localization").Child("default.txt"), code);
  if (main->KQLocalize)
    main->KQLocalize->UpdateLocalization(code);
  if (main->lstViews && main->lstViews->RowCount() > 0)
    main->lstViews->SetSelectedRowIndex(0);
  return true;
}
