#pragma once
// What ties the main window to the parts that were built apart from it: the views pane over the
// open project, the hosts of the wizards and of the code dialogs, the buttons that open them and
// the shell's hooks for new, cleared and opened projects. One per window, kept by the window.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class winMain;
class ViewsPane;
class MainViewParts;
class WizardHost;
class DialogHost;

class MainWindowIntegration {
public:
  // Sets the shell's hooks (once; hooks another part set first are kept and run as well). From
  // then on every main window that winMain() makes is wired by Wire.
  static void Install();
  // Wires one opened window and keeps what it made in window.Integration.
  static void Wire(winMain &window);
  // The integration of window (nullptr before Wire).
  static MainWindowIntegration *Of(winMain &window);

  explicit MainWindowIntegration(winMain &window);
  // Lets go of the wizards' host, which would outlive the window otherwise.
  ~MainWindowIntegration();

  // Rebuilds the main window's clip list (the toolbox's LoadControls, which the resources pane
  // brings); the clip manager calls it through the dialogs' host after a save.
  std::function<void()> LoadControls;
  // The toolbox's selected control and a control's ".props" text (resources pane; unset: none).
  std::function<std::string()> SelectedControlName;
  std::function<std::string(const std::string &control)> ControlPropertiesText;
  // The selected control's name: SelectedControlName's, else the toolbox row's text ("" for none).
  std::string SelectedControl() const;
  // A wizard ticked a library or added an asset in the project: the lists show it (resources
  // pane; unset: nothing).
  std::function<void()> ProjectListsChanged;

  std::shared_ptr<ViewsPane> Pane() const { return pane_; }
  std::shared_ptr<WizardHost> Wizards() const { return wizards_; }
  std::shared_ptr<DialogHost> Dialogs() const { return dialogs_; }

  // The shell's hooks for this window.
  void ClearWindow(bool reload);
  void ProjectOpened();
  void ResetCodeViewTabPanel();

private:
  void AttachViewsPane();
  // The code pane over the views pane, the preview and the shell (after the views pane: it
  // chains onto the editor handlers that one set).
  void AttachCodePane();
  void RegisterHosts();
  void BindOpeners();

  winMain &w_;
  std::shared_ptr<ViewsPane> pane_;
  std::shared_ptr<MainViewParts> viewParts_;
  std::shared_ptr<WizardHost> wizards_;
  std::shared_ptr<DialogHost> dialogs_;
};
