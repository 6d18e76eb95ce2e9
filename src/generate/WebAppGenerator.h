#pragma once
// BuildApp: turns the project into a runnable web app in the served folder: the project's
// assets, the icon set and the app's script and style files, and the texts of the page, the
// manifest and the service worker, which its callers store. After every call the folder holds
// exactly what this generation produced (plus the top-level files its callers write); a file
// whose content did not change is not written again, and every file that is written replaces
// the old one in one step, so a browser reading the folder never sees half a file.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generate/IconSet.h"
#include "generate/WebAppSettings.h"
#include "platform/io/FolderItem.h"

struct AssetRow;
class ProjectModel;

// What the generator reads of the project besides the settings.
struct WebAppSources {
  const std::vector<AssetRow> *Assets = nullptr;
  // The include texts of the ticked libraries, in row order.
  std::vector<std::string> Libraries;
};

// The include texts of the project's ticked libraries: each library's file "<name>.txt" in the
// libraries folder (a missing file gives an empty text).
std::vector<std::string> TickedLibraryTexts(const ProjectModel &project,
                                            const platform::FolderItem &librariesFolder);

// The outside addresses (http, https or protocol-relative) that a library's include text loads
// through src or href attributes, in order, each once.
std::vector<std::string> OutsideFilesOf(const std::vector<std::string> &libraryTexts);

// A name that is one plain file name: not empty, ".", "..", and without "/" or NUL.
bool IsPlainFileName(std::string_view name);

class WebAppGenerator {
public:
  explicit WebAppGenerator(platform::FolderItem htdocs);

  const platform::FolderItem &HTDocs() const { return htdocs_; }

  // Fills the served folder and returns the page. manifest is set only while the manifest
  // option is on (otherwise left as passed); serviceWorker is always set. A folder that cannot be
  // made raises IOException; a file that cannot be written is reported through WriteFailed and
  // the generation goes on.
  std::string BuildApp(const WebAppSettings &settings, const WebAppSources &sources,
                       const std::string &body, const std::string &scripts,
                       const std::string &styles, bool withConsoleHook, std::string &manifest,
                       std::string &serviceWorker, bool separateFiles);

  // The app as the studio previews it, which the server then serves in place of the published
  // one: BuildApp with the console hook and the scripts and styles in files, but without the
  // manifest and the worker. The page neither links nor registers them, and the folder keeps
  // neither, so that a browser finds every file the page asks for.
  std::string BuildPreviewApp(const WebAppSettings &settings, const WebAppSources &sources,
                              const std::string &body, const std::string &scripts,
                              const std::string &styles);

  // A top-level file of the served folder that a caller writes: written like the generated files.
  // Later generations keep "index.html", "manifest.json" and "service-worker.js" (CallerFiles);
  // any other lasts until the next generation. False when it could not be written (reported
  // through WriteFailed).
  bool WriteFile(std::string_view name, std::string_view bytes);
  // Removes a top-level file that a caller wrote before (a manifest that is switched off).
  void RemoveFile(std::string_view name);
  // Writes the project's assets alone into the folder's "assets" folder, as BuildApp does: for a
  // preview page based in the folder whose scripts make markup that refers to them at run time
  // (the preview puts the data of the references in the view's markup, but not of those).
  void WriteAssets(const WebAppSources &sources);

  // A file could not be written (the main window shows its "ErrorWriting" message).
  std::function<void(const platform::FolderItem &file, const std::string &error)> WriteFailed;

  // Counts since the last BuildApp began.
  size_t FilesWritten() const { return written_; }
  size_t Failures() const { return failures_; }

  // The top-level names that callers write and generations keep.
  static const std::set<std::string> &CallerFiles();

private:
  std::string Generate(const WebAppSettings &settings, const WebAppSources &sources,
                       const std::string &body, const std::string &scripts,
                       const std::string &styles, bool withConsoleHook, std::string &manifest,
                       std::string &serviceWorker, bool separateFiles, bool withAppFiles);
  struct Written {
    size_t hash = 0;
    size_t size = 0;
  };
  bool WriteIfChanged(const std::string &relative, std::string_view bytes);
  void RemoveStale(const std::map<std::string, std::string_view> &produced, bool withIcons);
  void EnsureFolder(const platform::FolderItem &folder);

  platform::FolderItem htdocs_;
  IconSetCache icons_;
  std::unordered_map<std::string, Written> written_files_;
  size_t written_ = 0;
  size_t failures_ = 0;
};
