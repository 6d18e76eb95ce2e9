/*
 * Forwards what a wizard asks for to the project model and the project commands. Views go through
 * model_.Views, libraries and assets straight to the model's lists, and opening a project and the
 * dirty mark through commands_. Model and commands are held by reference and have to outlive the
 * host. AddAsset and TickLibrary leave the dirty mark to the caller's SetIsDirty.
 */
#include "wizards/ModelWizardHost.h"

#include "app/GlobalFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "wizards/ViewTemplate.h"

using platform::FolderItem;

ModelWizardHost::ModelWizardHost(platform::DesktopWindow *mainWindow, ProjectModel &model,
                                 ProjectCommands &commands)
    : main_(mainWindow), model_(model), commands_(commands) {
  // Hooks that are already set are kept. Those set here capture this and stay in the model, so the
  // host must live as long as the model may call them.
  if (!model_.Views.Changed)
    model_.Views.Changed = [this] { commands_.SetIsDirty(true); };
  if (!model_.Views.ShowLocalizedMessage)
    model_.Views.ShowLocalizedMessage = [this](const std::string &key, const std::string &text) {
      platform::MessageBox(LocalizeMain(key, text));
    };
}

platform::DesktopWindow &ModelWizardHost::MainWindow() {
  // A host made without a window ends in this throw, so work without windows must not ask for one.
  if (!main_)
    throw platform::NilObjectException("No main window");
  return *main_;
}

std::string ModelWizardHost::LocalizeMain(const std::string &key, const std::string &fallback) {
  return Localize ? Localize(key, fallback) : fallback;
}

void ModelWizardHost::mnuOpenProjectByName(const std::string &path) {
  commands_.mnuOpenProjectByName(path);
}

void ModelWizardHost::mnuOpenProject() {
  commands_.mnuOpenProject();
}

void ModelWizardHost::SetApplicationName(const std::string &text) {
  ApplicationName = text;
  commands_.SetIsDirty(true);
}

void ModelWizardHost::SetApplicationIdentifier(const std::string &text) {
  ApplicationIdentifier = text;
  commands_.SetIsDirty(true);
}

void ModelWizardHost::LoadViewTypes(platform::PopupMenu &menu) {
  // Row 0 is the caption, row 1 "None", and the types start at row 2. CreateViewFromType depends
  // on this order: it refuses row 0 and takes row 1 as "None" whatever its text.
  menu.RemoveAllRows();
  menu.AddRow(LocalizeMain("ViewType", "View Type"));
  menu.AddRow(LocalizeMain("None", "None"));
  for (const std::string &type : SubFolderNames(model_.Views.ViewTypes))
    menu.AddRow(type);
  menu.SetSelectedRowIndex(0);
}

bool ModelWizardHost::PageExists(const std::string &name) {
  return model_.Views.PageExists(name);
}

void ModelWizardHost::AddNewView(const std::string &name, const std::string &type,
                                 const std::string &markup, const std::string &script,
                                 const std::string &css, bool markupIsBase64) {
  model_.Views.AddNewView(name, type, markup, script, css, markupIsBase64);
}

void ModelWizardHost::AddCodeByType(const FolderItem &file) {
  std::string text = LoadTextFile(file);
  std::string view = CodeFileViewName(file.Name());
  std::string ext = Extension(file.Name());
  ProjectViews &views = model_.Views;
  // A script or style file adds no row to lstViews: for a view Shop it sets Shop_Scripts or
  // Shop_CSS, replacing what stood there.
  if (platform::EqualsCI(ext, "js")) {
    views.UserViews[view + "_Scripts"] = text;
    return;
  }
  if (platform::EqualsCI(ext, "css")) {
    views.UserViews[view + "_CSS"] = text;
    return;
  }
  std::string type = platform::EqualsCI(ext, "template") ? "Template"
                     : platform::EqualsCI(ext, "dialog") ? "Dialog"
                                                         : "Page";
  views.UserViews[view + "_Code"] = text;
  views.UserViews[view + "_Type"] = type;
  views.lstViews.push_back({view, nullptr, {}});
  // The row must be in the list before its type is applied; with three views after the push, its
  // index is 2.
  views.ApplyViewType(static_cast<int>(views.lstViews.size()) - 1, type);
}

int ModelWizardHost::ViewCount() {
  return static_cast<int>(model_.Views.lstViews.size());
}

void ModelWizardHost::SelectView(int row) {
  model_.Views.SetSelectedIndex(row);
}

int ModelWizardHost::LibraryCount() {
  return static_cast<int>(model_.lstLibraries.size());
}

std::string ModelWizardHost::LibraryName(int row) {
  // at() throws std::out_of_range for a row past the end, and for a negative row too, since the
  // cast makes it a huge number.
  return model_.lstLibraries.at(static_cast<size_t>(row)).Name;
}

bool ModelWizardHost::LibraryTicked(int row) {
  return model_.lstLibraries.at(static_cast<size_t>(row)).Ticked;
}

void ModelWizardHost::TickLibrary(int row) {
  model_.lstLibraries.at(static_cast<size_t>(row)).Ticked = true;
}

void ModelWizardHost::AddAsset(const std::string &name, const std::string &bytes,
                               const std::shared_ptr<platform::Picture> &thumbnail) {
  model_.tvAssets.push_back({name, bytes, thumbnail});
}

void ModelWizardHost::SetIsDirty() {
  commands_.SetIsDirty(true);
}
