#pragma once
// Publishing the project's web app: the views are joined into one page, the generator rebuilds
// the served folder, the top-level files are written, and then, as asked, the app opens in the
// desktop browser at the development server's address or is copied into an export folder.
// Success is reported only once every file has been written.
#include <functional>
#include <string>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"
#include "platform/io/FolderItem.h"

class ProjectViews;

// The markup, scripts and styles of every view in list order, each list joined with LF. A view
// without its "_Code" entry raises KeyNotFoundException.
struct ViewCollection {
  std::string Markup, Scripts, Styles;
};
ViewCollection CollectViews(const ProjectViews &views);
// A view type's template with every "$name" replaced by the view's name, escaped for the place
// it lands: a string inside a script element, HTML text elsewhere. With at, an offset into the
// template outside any "$name", it is moved to the offset of the same text in the result.
std::string FillViewName(const std::string &viewTemplate, const std::string &name,
                         size_t *at = nullptr);

class WebAppPublisher {
public:
  explicit WebAppPublisher(WebAppGenerator &generator) : generator_(generator) {}

  // True when the served folder (and the export folder, when given) received everything; false
  // with LastError() set otherwise. A call while another one is under way (the event loop runs
  // in the middle) is refused.
  bool LoadfromServer(const WebAppSettings &settings, const WebAppSources &sources,
                      const ProjectViews &views, bool openBrowser,
                      const platform::FolderItem &exportFolder, bool revealFolder,
                      const std::string &platform);

  // The "Build / Package PWA Application" button: asks for the name first, then for a folder,
  // publishes into it and says how it went. The press is never consumed (returns false).
  bool PackagePressed(const WebAppSettings &settings, const WebAppSources &sources,
                      const ProjectViews &views);

  // Makes the chosen folder ready for an export and returns it: a folder that holds anything is
  // moved to the desktop's trash as a whole (a link: the folder it leads to) and made again
  // empty, so that it then holds only the new copy of the app. Empty item, with error set, for a
  // folder whose removal would take the user's other work (the home folder or one above it, a
  // folder holding the open project file) and for the served folder, a folder inside it or one
  // holding it; nothing is moved then.
  static platform::FolderItem ExportTarget(const platform::FolderItem &chosen,
                                           const platform::FolderItem &htdocs,
                                           const platform::FolderItem &projectFile,
                                           std::string &error);

  const std::string &LastError() const { return lastError_; }

  // The desktop's default browser (the platform's by default).
  std::function<void(const std::string &url)> OpenURL;
  // Shows a folder in the file manager (the studio's RevealFolderItem by default).
  std::function<void(const platform::FolderItem &)> RevealFolder;
  // Lets the event loop run once (the runtime's by default).
  std::function<void()> DoEvents;
  // The folder selection dialog; an empty item when cancelled.
  std::function<platform::FolderItem()> ChooseFolder;
  // A modal message box.
  std::function<void(const std::string &text)> ShowMessage;
  // The main window's localised text for a key, or the default.
  std::function<std::string(const std::string &key, const std::string &defaultText)> Localize;
  // The open project's file (an empty item while it has none): an export never trashes it.
  std::function<platform::FolderItem()> OpenProjectFile;
  // Brings the application settings page to the front with the focus in the name field.
  std::function<void()> ShowSettingsPage;

private:
  std::string Text(const std::string &key, const std::string &defaultText) const;
  bool Fail(const std::string &error);
  WebAppGenerator &generator_;
  bool busy_ = false;
  std::string lastError_;
};
