#include "generate/WebAppPublisher.h"

#include "app/GlobalFunctions.h"
#include "generate/AppTemplates.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HTMLEscape.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/io/SpecialFolder.h"
#include "platform/sys/Launch.h"
#include "platform/sys/Runtime.h"
#include "preview/DevServerControls.h"
#include "project/FolderCopy.h"
#include "project/ProjectViews.h"

using namespace platform;

std::string FillViewName(const std::string &viewTemplate, const std::string &name, size_t *at) {
  // A name may hold quotes and tags (from the new-view window or from any project file): each
  // "$name" gets the escaping of the place it lands, a script string inside script elements and
  // HTML text (attribute or content) everywhere else.
  const std::string asHTML = EscapeHTMLText(name),
                    asScript = AppTemplates::EscapeScriptString(name);
  std::string lower = viewTemplate; // ASCII only, so that offsets stay those of the template
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  std::string out;
  const size_t mark = at ? *at : std::string::npos;
  auto copy = [&](size_t from, size_t to) {
    if (mark >= from && mark < to)
      *at = out.size() + (mark - from);
    out.append(viewTemplate, from, to - from);
  };
  bool inScript = false;
  size_t i = 0;
  while (i < viewTemplate.size()) {
    const size_t marker = lower.find("$name", i); // in any letter case ("$Name")
    const size_t tag = lower.find(inScript ? "</script" : "<script", i);
    if (tag != std::string::npos && (marker == std::string::npos || tag < marker)) {
      const size_t end = tag + (inScript ? 8 : 7);
      copy(i, end);
      i = end;
      inScript = !inScript;
      continue;
    }
    if (marker == std::string::npos) {
      copy(i, viewTemplate.size());
      break;
    }
    copy(i, marker);
    out += inScript ? asScript : asHTML;
    i = marker + 5;
  }
  return out;
}

ViewCollection CollectViews(const ProjectViews &views) {
  std::vector<std::string> markup, scripts, styles;
  for (size_t row = 0; row < views.lstViews.size(); ++row) {
    const std::string &name = views.lstViews[row].Name;
    auto code = views.UserViews.find(name + "_Code");
    if (code == views.UserViews.end())
      throw KeyNotFoundException("The view " + name + " has no markup");
    // Placeholders match in any letter case ("$Name", "{{Content}}"). The template's own
    // "{{content}}" is found before the name goes in: a name may hold one too.
    const std::string &tpl = views.lstViews[row].Tag;
    size_t content = FindCI(tpl, "{{content}}");
    std::string filled = FillViewName(tpl, name, content == std::string::npos ? nullptr : &content);
    if (content != std::string::npos)
      filled.replace(content, std::string_view("{{content}}").size(), code->second);
    markup.push_back(Trim(filled).empty() ? code->second : filled);
    auto script = views.UserViews.find(name + "_Scripts");
    if (script != views.UserViews.end())
      scripts.push_back(script->second);
    auto style = views.UserViews.find(name + "_CSS");
    if (style != views.UserViews.end())
      styles.push_back(style->second);
  }
  return {Join(markup, "\n"), Join(scripts, "\n"), Join(styles, "\n")};
}

std::string WebAppPublisher::Text(const std::string &key, const std::string &defaultText) const {
  return Localize ? Localize(key, defaultText) : defaultText;
}

bool WebAppPublisher::Fail(const std::string &error) {
  lastError_ = error;
  return false;
}

FolderItem WebAppPublisher::ExportTarget(const FolderItem &chosen, const FolderItem &htdocs,
                                         const FolderItem &projectFile, std::string &error) {
  error.clear();
  if (chosen.IsEmpty()) {
    error = "No export folder was given.";
    return {};
  }
  // What goes to the trash is the folder as a whole: never one that would take the user's other
  // work with it.
  const std::string replaces = " An export replaces everything in its folder: choose a folder of "
                               "the app's own.";
  if (SpecialFolder::Home().IsInside(chosen)) {
    error = "The chosen folder is your home folder or holds it." + replaces;
    return {};
  }
  if (!htdocs.IsEmpty() && (chosen.IsInside(htdocs) || htdocs.IsInside(chosen))) {
    error = "The chosen folder holds the studio's served folder or lies inside it.";
    return {};
  }
  if (!projectFile.IsEmpty() && projectFile.IsInside(chosen)) {
    error = "The chosen folder holds the open project \"" + projectFile.Name() + "\"." + replaces;
    return {};
  }
  // A link stands for the folder it leads to: that one is replaced, not the link.
  const FolderItem target = chosen.IsAlias() ? chosen.Canonical() : chosen;
  if (target.Exists() && !target.IsFolder()) {
    error = "The chosen place is not a folder.";
    return {};
  }
  // The last export (or whatever else the folder held) stays recoverable from the trash.
  if (target.Exists() && target.Count() > 0) {
    try {
      SpecialFolder::MoveToTrash(target);
    } catch (const IOException &e) {
      error = "The chosen folder could not be moved to the trash: " + std::string(e.what());
      return {};
    }
  }
  target.CreateFolderRecursive();
  return target;
}

bool WebAppPublisher::LoadfromServer(const WebAppSettings &settings, const WebAppSources &sources,
                                     const ProjectViews &views, bool openBrowser,
                                     const FolderItem &exportFolder, bool revealFolder,
                                     const std::string &platform) {
  lastError_.clear();
  // The event loop runs in the middle: a second call then would fill the folder twice at once.
  if (busy_)
    return Fail("The web app is being published already.");
  busy_ = true;
  ScopeGuard done([this] { busy_ = false; });

  const ViewCollection views_ = CollectViews(views);
  std::string manifest, serviceWorker;
  const std::string page = generator_.BuildApp(settings, sources, views_.Markup, views_.Scripts,
                                               views_.Styles, false, manifest, serviceWorker, true);
  bool complete = generator_.Failures() == 0;
  if (!serviceWorker.empty())
    complete = generator_.WriteFile("service-worker.js", serviceWorker) && complete;
  else
    generator_.RemoveFile("service-worker.js");
  if (!manifest.empty())
    complete = generator_.WriteFile("manifest.json", manifest) && complete;
  else
    generator_.RemoveFile("manifest.json");
  complete = generator_.WriteFile("index.html", page) && complete;

  if (DoEvents)
    DoEvents();
  else
    Runtime::DoEvents();

  // A file that could not be written is told, and the rest goes on: the browser still opens on
  // what was written.
  const bool written = complete;
  if (!written)
    Fail("Some files of the web app could not be written.");

  if (openBrowser) {
    const std::string url = DevServerControls::ServerAddress(platform, true);
    if (OpenURL)
      OpenURL(url);
    else
      ShowURL(url);
  }

  // An export of an incomplete app would pass for the app; the failure stands instead.
  if (!written && !exportFolder.IsEmpty())
    return false;
  if (!exportFolder.IsEmpty()) {
    std::string error;
    FolderItem target = ExportTarget(exportFolder, generator_.HTDocs(),
                                     OpenProjectFile ? OpenProjectFile() : FolderItem(), error);
    if (target.IsEmpty())
      return Fail(error);
    try {
      Backup(generator_.HTDocs(), target);
    } catch (const RuntimeException &e) {
      return Fail(e.what());
    }
    if (revealFolder) {
      if (RevealFolder)
        RevealFolder(target);
      else
        RevealFolderItem(target);
    }
  }
  return written;
}

bool WebAppPublisher::PackagePressed(const WebAppSettings &settings, const WebAppSources &sources,
                                     const ProjectViews &views) {
  auto show = [&](const std::string &text) {
    if (ShowMessage)
      ShowMessage(text);
  };
  if (Trim(settings.ApplicationName).empty()) {
    show(Text("NameBeforeBuild",
              "Please enter your app name and settings before trying to build the application."));
    if (ShowSettingsPage)
      ShowSettingsPage();
    return false;
  }
  FolderItem folder = ChooseFolder ? ChooseFolder() : FolderItem();
  if (folder.IsEmpty())
    return false;
  const bool ok = LoadfromServer(settings, sources, views, false, folder, false, "");
  if (DoEvents)
    DoEvents();
  if (ok)
    show(Text("PWASavedSuccessfully",
              "Application was successfully saved to the specified directory."));
  else
    show(Text("PWANotSaved", "The application could not be saved: ") + lastError_);
  return false;
}
