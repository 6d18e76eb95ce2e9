// Help > Check for Updates, and the Help > Language and File > Open Recent submenus.
#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "app/Pictures.h"
#include "app/VersionCompare.h"
#include "chrome/LanguageMenuItem.h"
#include "chrome/winUpdater.h"
#include "localization/KQLocalization.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/ShellSettings.h"
#include "mainwindow/shell/UpdateCheck.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "project/RecentProjects.h"

bool winMain::UpdateAvailable(const std::string &currentVersion,
                              const std::string &offeredVersion) {
  if (platform::Split(currentVersion, ".").size() != platform::Split(offeredVersion, ".").size())
    return false;
  App().SetUpdateVersion(platform::Trim(offeredVersion));
  bool newer = VersionCompare::IsNewer(currentVersion, offeredVersion);
  App().SetUpdateAvailable(newer);
  return newer;
}

bool winMain::UpdateCheckRunning() const {
  return updateCheck_ && updateCheck_->Busy();
}

bool winMain::HelpAboutCheckforUpdates_Action() {
  // One check at a time: a second choice while one runs waits for its answer.
  if (UpdateCheckRunning())
    return true;
  if (!updateCheck_) {
    updateCheck_ = std::make_shared<UpdateCheck>();
    std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
    updateCheck_->VersionOffered = [weak](const std::string &offered) {
      if (auto self = weak.lock())
        self->ShowUpdateAnswer(offered);
    };
    updateCheck_->Unreachable = [weak] {
      if (auto self = weak.lock())
        platform::MessageBox(self->LocalizeString("UpdateServerUnReachable",
                                                  "The update server could not be reached. "
                                                  "Please check your network connection and "
                                                  "try again."));
    };
  }
  const auto &settings = ShellSettings::Current();
  const std::string address = settings.UpdateAddress();
  // No server set: there is nobody to ask, which the user is told as for a server that is down.
  if (address.empty()) {
    updateCheck_->Unreachable();
    return true;
  }
  updateCheck_->Start(address, settings.UpdateTimeoutSeconds);
  return true;
}

void winMain::ShowUpdateAnswer(const std::string &offered) {
  if (UpdateAvailable(App().Version(), offered)) {
    winUpdater()->ShowModal(*this);
  } else {
    platform::MessageBox(LocalizeString("NoNewUpdatesAvailable", "No new updates are available."));
  }
}

void winMain::LoadLanguages() {
  auto menu = mnuLanguage();
  if (!menu)
    throw platform::NilObjectException("The menu bar has no Language menu");
  menu->RemoveAll();
  std::string text = LoadFile(App().FrameworkPath().Child("localization").Child("languages.txt"));
  text = platform::ReplaceAll(platform::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
  recentlistlanguage = platform::Split(text, "\n");
  // A final line end ends the last line; it starts no further, empty language.
  if (!recentlistlanguage.empty() && recentlistlanguage.back().empty())
    recentlistlanguage.pop_back();
  WireLanguageEntries();
  for (const std::string &line : recentlistlanguage) {
    auto fields = platform::Split(line, "|");
    auto item = std::make_shared<LanguageMenuItem>();
    item->SetText(fields[0]);
    item->SetTag(fields.size() > 1 ? fields[1] : std::string());
    item->SetEnabled(true);
    menu->AddMenu(item);
  }
}

void winMain::WireLanguageEntries() {
  // The entries reach this window; the views pane adds the tab strip's redraw when it is there.
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  auto &main = LanguageMenuItem::Main;
  main.WriteToFile = [weak](const platform::FolderItem &file, const std::string &text) {
    auto self = weak.lock();
    return self && self->WriteToFile(file, text);
  };
  main.UpdateLocalization = [weak](const std::string &code) {
    auto self = weak.lock();
    if (!self || !self->KQLocalize)
      return;
    self->KQLocalize->UpdateLocalization(code);
    for (const auto &show : self->LanguageApplied)
      show();
  };
  main.ViewCount = [weak] {
    auto self = weak.lock();
    return self && self->lstViews ? self->lstViews->RowCount() : 0;
  };
  main.SelectFirstView = [weak] {
    auto self = weak.lock();
    if (!self || !self->lstViews)
      return;
    // Row 0 shown again even when it was selected: the tab strip was just rebuilt with no part.
    self->lstViews->SetSelectedRowIndex(-1);
    self->lstViews->SetSelectedRowIndex(0);
  };
}

void winMain::LoadRecentList() {
  if (auto recent = FileOpenRecent())
    Recent->LoadRecentList(*recent, unavailable());
}
