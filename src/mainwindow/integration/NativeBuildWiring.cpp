/*
 * Connects a window's native build page, project and commands through callbacks. The page's
 * callbacks reach back into the window by reference, so the window must outlive any call to them;
 * the project's and commands' callbacks hold the page weakly. Page callbacks are filled only where
 * empty, while save and clear wrap the earlier handler, so a second call would stack them.
 */
#include "mainwindow/integration/NativeBuildWiring.h"

#include <memory>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"
#include "localization/KQLocalization.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "platform/core/ScopeGuard.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"

#include "mainwindow/shell/MainWindow.h"

void WireNativeBuildHooks(class winMain &w) {
  if (!w.NativeBuild)
    return;
  // A strong pointer captured in GenerateWebApp, which the page itself stores, would keep the page
  // alive forever.
  std::weak_ptr<NativeBuildPage> weak = w.NativeBuild;
  NativeBuildPage &page = *w.NativeBuild;
  if (!page.Localize)
    page.Localize = [&w](const std::string &key, const std::string &fallback) {
      return w.KQLocalize ? w.KQLocalize->LocalizeString(key, fallback) : fallback;
    };
  if (!page.WebAppReady)
    page.WebAppReady = [&w] { return w.Generator && !w.Generator->HTDocs().IsEmpty(); };
  if (!page.GenerateWebApp)
    page.GenerateWebApp = [&w, weak](const platform::FolderItem &www) {
      auto self = weak.lock();
      if (!self || !w.AppSettings)
        return false;
      // The generator writes the Cordova page footer only while this is set: for this one
      // generation, and never left set when it fails.
      const bool wasSettings = w.AppSettings->BuildCordova, wasWindow = w.BuildCordova;
      w.AppSettings->BuildCordova = self->BuildCordova;
      w.BuildCordova = self->BuildCordova;
      // Runs after LoadfromServer has produced the result, putting back both flags on success,
      // failure or exception.
      platform::ScopeGuard restore([&] {
        w.AppSettings->BuildCordova = wasSettings;
        w.BuildCordova = wasWindow;
      });
      return w.LoadfromServer(false, www, false, "");
    };
  if (w.Project) {
    // Replaces any earlier handler; once the page is gone, the list is empty.
    w.Project->PluginsInUse = [weak] {
      auto self = weak.lock();
      return self ? self->PluginsInUse() : std::vector<std::string>();
    };
    w.Project->ShowPluginsInUse = [weak](const std::vector<std::string> &rows) {
      if (auto self = weak.lock())
        self->ShowPluginsInUse(rows);
    };
    auto earlier = w.Project->SaveVersion;
    // Captures the earlier handler by value, because the local is gone when a save runs.
    w.Project->SaveVersion = [weak, earlier] {
      if (earlier)
        earlier();
      if (auto self = weak.lock())
        self->SaveVersion();
    };
  }
  if (w.Commands) {
    auto earlier = w.Commands->ClearWindow;
    // The page resets first, then the earlier handler receives the same reload value.
    w.Commands->ClearWindow = [weak, earlier](bool reload) {
      if (auto self = weak.lock())
        self->ResetForNewProject();
      if (earlier)
        earlier(reload);
    };
  }
}
