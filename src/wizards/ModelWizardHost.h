#pragma once
// A wizard host over the headless project: the views model, the libraries and assets lists and
// the project commands of the main window, without its controls. The main window can wrap it
// (showing the lists after each change); the tests and the benchmark use it as it is.
#include <functional>
#include <string>

#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "wizards/WizardHost.h"

class ModelWizardHost : public WizardHost {
public:
  // mainWindow may be nullptr for work without windows (an import, a quick create).
  ModelWizardHost(platform::DesktopWindow *mainWindow, ProjectModel &model,
                  ProjectCommands &commands);

  platform::DesktopWindow &MainWindow() override;
  std::string LocalizeMain(const std::string &key, const std::string &fallback) override;
  void mnuOpenProjectByName(const std::string &path) override;
  void mnuOpenProject() override;
  void SetApplicationName(const std::string &text) override;
  void SetApplicationIdentifier(const std::string &text) override;
  void LoadViewTypes(platform::PopupMenu &menu) override;
  bool PageExists(const std::string &name) override;
  void AddNewView(const std::string &name, const std::string &type, const std::string &markup,
                  const std::string &script, const std::string &css, bool markupIsBase64) override;
  void AddCodeByType(const platform::FolderItem &file) override;
  int ViewCount() override;
  void SelectView(int row) override;
  int LibraryCount() override;
  std::string LibraryName(int row) override;
  bool LibraryTicked(int row) override;
  void TickLibrary(int row) override;
  void AddAsset(const std::string &name, const std::string &bytes,
                const std::shared_ptr<platform::Picture> &thumbnail) override;
  void SetIsDirty() override;

  // The settings page's two fields, as the wizards left them.
  std::string ApplicationName, ApplicationIdentifier;
  // The main window's localisation; unset, every key gives its English text.
  std::function<std::string(const std::string &key, const std::string &fallback)> Localize;

private:
  platform::DesktopWindow *main_;
  ProjectModel &model_;
  ProjectCommands &commands_;
};
