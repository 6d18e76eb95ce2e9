#pragma once
// What the build page's controls do: the Cordova project's creation, run, build and bundle lines
// for the one build shell, its output, the plug-in lists, the project's "config.xml" and the
// tool probe. The main window owns one and wires it at construction (WireNativeBuildPage).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

class winMain;
class BuildShell;
class ToolProbe;
namespace platform {
class DesktopMenuItem;
class Graphics;
class ListBox;
} // namespace platform

class NativeBuildPage {
public:
  explicit NativeBuildPage(winMain &window);
  ~NativeBuildPage();

  // Binds every handler of the page to its control.
  void Wire();

  // What the generator, the shell and the project model provide; unset, each does nothing
  // (GenerateWebApp then fails the pre-compile step).
  std::function<bool(const platform::FolderItem &www)> GenerateWebApp; // reads BuildCordova
  // Whether GenerateWebApp can make the app now (the window has its served folder); unset: yes.
  std::function<bool()> WebAppReady;
  std::function<void()> MarkDirty;
  std::function<std::string(const std::string &key, const std::string &fallback)> Localize;
  // Milliseconds each tool of the probe may take.
  int ProbeTimeoutMs = 10000;

  // The state the other parts of the window read. The SDK folder and Cordova's version that the
  // probe found are the window's own (winMain::AndroidPath, winMain::CordovaVersion).
  bool BuildCordova = false;
  std::string NodeVersion, NpmVersion, JavaVersion, GradleVersion;
  std::string buildProjectConfigXML, buildProjectAndroidXML, buildProjectInfoPlist;
  // The most text the output area keeps (its end).
  int OutputLimit = 2 * 1024 * 1024;
  // The most bytes one tick of the shell timer inserts; the rest waits for the next ticks.
  int OutputChunk = 128 * 1024;

  // Handlers, by control and event.
  void PushButton1_Pressed();
  void pbPreCompileProject_Pressed();
  void pbRunApp_Pressed();
  void pbSimulator_Pressed();
  void pbBuildApp_Pressed();
  void pbBundleApp_Pressed();
  bool InputField_KeyDown(const std::string &key);
  void ShellTimer_Action();
  void txtBuildDirectory_TextChanged();
  void lstAvailablePlugins_SelectionChanged();
  void lstAvailablePlugins_DoublePressed();
  void lstPluginsInUse_SelectionChanged();
  void lstPluginsInUse_DoublePressed();
  void pbAdd_Pressed();
  void pbRemove_Pressed();
  bool PaintPluginCellBackground(platform::ListBox &list, platform::Graphics &g, int row);
  void cmbPlatform_TextChanged();
  void codeConfigEditor_TextChanged();
  void segCodeEditor_Pressed(int segment);
  bool cReloadConfigXML_MouseDown();
  void btnSaveConfig_Pressed();
  void pbAdmin_AddPlugins_Pressed(const platform::FolderItem &frameworkFolder);
  void thVersions_UserInterfaceUpdate(const std::string &sdkPath, const std::string &cordova);
  // Both plug-in lists' contextual menu: "View Documentation" opens the selected package's page
  // of the package registry.
  bool PluginList_ConstructContextualMenu(const std::shared_ptr<platform::DesktopMenuItem> &base);
  bool PluginList_ContextualMenuItemSelected(platform::ListBox &list,
                                             const platform::DesktopMenuItem &item);
  // Opens the maker's setup page in the browser, then the dependency tool (modal).
  void cmdInstallBaseNecessities_Pressed();

  static constexpr const char *kViewDocumentation = "View Documentation";
  // The addresses ("PackageRegistry", "SetupPage" in the section "Addresses" of the studio's
  // settings, else these).
  static constexpr const char *kPackageRegistry = "https://www.npmjs.com";
  static constexpr const char *kSetupPage = "https://www.zentavo.com/setup/";
  // The registry's page of a package: its address + "/package/" + the name, percent-encoded.
  static std::string PluginDocumentationAddress(const std::string &packageName);
  static std::string SetupPageAddress();

  // The creation of the project: checks, then the create and each add as marked lines, one after
  // the other; false when refused or while another creation runs.
  bool MakeProjectandAddPlugins();
  // Empties "www", generates the app into it and stamps "config.xml".
  bool CopySourceAndIcon();
  // Stamps the app version into "config.xml" (after a project save).
  void SaveVersion();
  // The reset for another project: every plug-in in use back to the available list, the
  // configuration texts and the editor emptied, its save button disabled; no change is marked.
  void ResetForNewProject();
  // The rows of the plug-ins in use, as a project file keeps them, and those of a file put back:
  // each row whose plug-in is not in use yet moves out of the available list.
  std::vector<std::string> PluginsInUse() const;
  void ShowPluginsInUse(const std::vector<std::string> &rows);
  // Writes a line into the build shell when its program is there; false (with a line in the
  // output) when it is missing. kind: a marker after the line ("" for none).
  bool IssueCommand(const std::string &line, const std::string &program,
                    const std::string &kind = "");
  void AddLog(const std::string &line);
  // Starts the tool probe on thVersions.
  void StartToolProbe();
  // The labels and the placard as the last probe found the tools, in the window's language.
  void ShowProbedTools();

  BuildShell *Shell() const { return shell_.get(); }
  // Output read from the shell and not inserted yet (bytes).
  size_t OutputWaiting() const { return backlog_.size(); }
  bool PreCompileWaiting() const { return creation_ && creation_->fill; }
  // Whether a creation (or the completion of a project) is under way.
  bool Creating() const { return creation_.has_value(); }

private:
  std::optional<platform::FolderItem> Project(bool tell);
  std::string L(const std::string &key, const std::string &fallback) const;
  void Dirty();
  void Message(const std::string &key, const std::string &fallback);
  void NameMissingAndroidTools();
  void MovePlugin(platform::ListBox &from, platform::ListBox &to, bool dirty);
  // Adds the row unless its plug-in is in use already; the plug-in leaves the available list.
  void AddPluginInUse(const std::string &row);
  void NextPluginView();
  // The creation runs one step at a time: each step's end marker starts the next, so that one
  // failed add does not keep the others from running.
  struct CreationRun {
    std::vector<std::string> lines; // the create line (when creating) and the adds
    size_t next = 0;                // the next line to write
    bool creating = false;
    std::vector<std::string> platforms, pluginRows; // what the page asked for
    bool fill = false; // Pre-Compile: fill "www" once the project is complete
    int failures = 0;
  };
  bool StartCreation(CreationRun run);
  void CreationStepFinished(const std::string &kind, int status);
  void EndCreation();
  void ShowFrameworksPlacard(bool cordovaMissing, bool sdkMissing);
  // Reads config.xml of the project into the editor; false when there is none to read.
  bool LoadConfigXML(const platform::FolderItem &project);
  std::vector<std::string> CheckedPlatforms() const;

  winMain &w_;
  std::unique_ptr<BuildShell> shell_;
  std::unique_ptr<ToolProbe> probe_;
  std::optional<CreationRun> creation_;
  bool reading_ = false; // the reader fills the page: no change is the user's
  bool probed_ = false;
  bool inTick_ = false;     // the timer's own change of the output area
  std::string backlog_;     // read, waiting for the next ticks
  int staleCharacters_ = 0; // leading characters of the area older than dropped output
  // The plug-in list writer's queue.
  struct PluginViews;
  std::shared_ptr<PluginViews> pluginViews_;
};

// Makes every main window built from now on wire its native build page (once; later calls change
// nothing).
void InstallNativeBuildPage();
