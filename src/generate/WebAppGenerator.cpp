/*
 * Turns a project's settings, sources and view texts into a web app: icons, assets and optional
 * script and style files go into the served folder, while the page, manifest and service worker
 * are returned as text for the caller to store. Generate does the work for BuildApp and
 * BuildPreviewApp. It collects its files in a map from relative path to bytes, writes them through
 * WriteIfChanged and then lets RemoveStale delete what the map does not name, except the caller's
 * files. written_files_ remembers the hash and size of each file last written, so unchanged files
 * are left alone.
 */
#include "generate/WebAppGenerator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "generate/AppTemplates.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "project/ProjectModel.h"

using namespace platform;
using namespace AppTemplates;

namespace {

// Replaces the placeholders in one pass from left to right (without regard to case), so that a
// value holding a placeholder's text is never replaced again.
std::string FillPlaceholders(std::string_view text,
                             const std::vector<std::pair<std::string_view, std::string>> &values) {
  std::string out;
  out.reserve(text.size() + 256);
  size_t i = 0;
  while (i < text.size()) {
    size_t best = npos;
    const std::pair<std::string_view, std::string> *hit = nullptr;
    // Every placeholder is searched from i on and the leftmost hit wins; at the same position the
    // one listed first wins, because the comparison is strict.
    for (const auto &value : values) {
      size_t at = FindCaseless(text, value.first, i);
      if (at != npos && (best == npos || at < best)) {
        best = at;
        hit = &value;
      }
    }
    if (!hit) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, best - i));
    out.append(hit->second);
    i = best + hit->first.size();
  }
  return out;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c == '\n' || c == '\r')
      c = ' ';
  return out;
}

std::string WithoutHelpMarker(const std::string &name) {
  std::string n = name;
  const std::string marker = " \u2753";
  size_t at = n.find(marker);
  if (at != std::string::npos)
    n.erase(at, marker.size());
  return Trim(n);
}

// The error number is a parameter because callers clean up first, and close or unlink may change
// errno.
[[noreturn]] void FailWrite(const std::string &path, int err) {
  throw IOException("Cannot write \"" + path + "\": " + std::strerror(err), err);
}

// Writes beside the file and renames over it: a reader sees the old or the new content, never a
// part. The served folder is rebuilt from the project at will, so nothing is synced to disk.
void ReplaceFile(const std::string &path, std::string_view bytes) {
  const size_t slash = path.rfind('/');
  // For "/srv/img/icon.png" and process 42 this is "/srv/img/.~icon.png.42.tmp". The same folder
  // keeps both names on one file system, which rename needs.
  const std::string temp = path.substr(0, slash + 1) + ".~" + path.substr(slash + 1) + "." +
                           std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0)
    FailWrite(path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      FailWrite(path, err);
    }
    done += static_cast<size_t>(n);
  }
  // The rename happens only after close succeeded, as close can still report a write error.
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    FailWrite(path, err);
  }
}

} // namespace

// A ticked library without a usable file name or folder still adds an empty text, so the result
// has one entry per ticked row, in row order.
std::vector<std::string> TickedLibraryTexts(const ProjectModel &project,
                                            const FolderItem &librariesFolder) {
  std::vector<std::string> texts;
  for (const auto &row : project.lstLibraries) {
    if (!row.Ticked)
      continue;
    std::string name = WithoutHelpMarker(row.Name);
    texts.push_back(IsPlainFileName(name + ".txt") && !librariesFolder.IsEmpty()
                        ? LoadTextFile(librariesFolder.Child(name + ".txt"))
                        : std::string());
  }
  return texts;
}

// Collects the quoted addresses after src= and href= that lead to another host. Within one text
// the src addresses come first, and repeats are dropped. A value such as "assets/a.js" is passed
// over because it starts with neither a web scheme nor two slashes.
std::vector<std::string> OutsideFilesOf(const std::vector<std::string> &libraryTexts) {
  std::vector<std::string> urls;
  for (const auto &text : libraryTexts) {
    for (std::string_view attribute : {"src=", "href="}) {
      size_t at = 0;
      while ((at = FindCaseless(text, attribute, at)) != npos) {
        // Moves past the attribute before any test, so each continue makes progress and the loop
        // ends.
        at += attribute.size();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
          continue;
        const char quote = text[at];
        size_t end = text.find(quote, at + 1);
        if (end == std::string::npos)
          break;
        std::string url = text.substr(at + 1, end - at - 1);
        if (StartsWithCI(url, "http://") || StartsWithCI(url, "https://") ||
            url.rfind("//", 0) == 0) {
          bool known = false;
          for (const auto &u : urls)
            known = known || u == url;
          if (!known)
            urls.push_back(url);
        }
        at = end + 1;
      }
    }
  }
  return urls;
}

// Keeps a name inside its folder: with a slash or as ".." it could point elsewhere, and a zero
// byte would cut the path short in system calls.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == npos &&
         name.find('\0') == npos;
}

WebAppGenerator::WebAppGenerator(FolderItem htdocs) : htdocs_(std::move(htdocs)) {}

const std::set<std::string> &WebAppGenerator::CallerFiles() {
  // The live load writes "index.html" too (and removes the other two); a publishing run writes
  // all three again.
  static const std::set<std::string> names = {"index.html", "manifest.json", "service-worker.js"};
  return names;
}

// lstat does not follow links, so even a link to a folder is removed and a real folder takes its
// place.
void WebAppGenerator::EnsureFolder(const FolderItem &folder) {
  struct stat st;
  if (::lstat(folder.NativePath().c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    folder.Remove(); // a file or a link where the folder belongs
  folder.CreateFolder();
}

// Returns true for a write and for a skipped one, false after a failed write. A write is skipped
// when hash and size match the record and the path is still a regular file of that size; the
// content on disk is not read back. The folder part of relative must exist already.
bool WebAppGenerator::WriteIfChanged(const std::string &relative, std::string_view bytes) {
  const std::string path = htdocs_.NativePath() + "/" + relative;
  const size_t hash = std::hash<std::string_view>{}(bytes);
  auto known = written_files_.find(relative);
  struct stat st;
  if (known != written_files_.end() && known->second.hash == hash &&
      known->second.size == bytes.size() && ::lstat(path.c_str(), &st) == 0 &&
      S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size())
    return true;
  try {
    ReplaceFile(path, bytes);
  } catch (const IOException &e) {
    // Without the record the next generation tries this file again, even with the same bytes. The
    // failure is counted and reported but not passed on, so the remaining files are still written.
    written_files_.erase(relative);
    ++failures_;
    if (WriteFailed)
      WriteFailed(FolderItem(path), e.what());
    return false;
  }
  written_files_[relative] = {hash, bytes.size()};
  ++written_;
  return true;
}

bool WebAppGenerator::WriteFile(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name))
    throw InvalidArgumentException("Not a file name of the served folder: " + std::string(name));
  return WriteIfChanged(std::string(name), bytes);
}

void WebAppGenerator::RemoveFile(std::string_view name) {
  if (!IsPlainFileName(name))
    return;
  written_files_.erase(std::string(name));
  FolderItem file = htdocs_.Child(name);
  if (file.Exists())
    file.RemoveRecursive();
}

// Refreshes only the assets and removes nothing, so files of deleted assets stay until the next
// generation. Names that are not plain file names are passed over.
void WebAppGenerator::WriteAssets(const WebAppSources &sources) {
  if (htdocs_.IsEmpty() || !sources.Assets)
    return;
  EnsureFolder(htdocs_);
  EnsureFolder(htdocs_.Child("assets"));
  for (const auto &asset : *sources.Assets)
    if (IsPlainFileName(asset.Name))
      WriteIfChanged("assets/" + asset.Name, asset.Bytes);
}

// Looks at the top level and, inside "assets" and "img", one level deeper. Without icons "img"
// counts as stale and goes as a whole.
void WebAppGenerator::RemoveStale(const std::map<std::string, std::string_view> &produced,
                                  bool withIcons) {
  namespace fs = std::filesystem;
  auto removeEntry = [&](const fs::path &path, const std::string &relative) {
    // Records of files inside a folder removed as a whole stay behind; the lstat in WriteIfChanged
    // then finds those files gone and they are written again.
    written_files_.erase(relative);
    FolderItem(path.string()).RemoveRecursive();
  };
  auto entries = [](const fs::path &folder) {
    // The entries are gathered first, so that deleting does not disturb a running directory
    // iteration; a folder that cannot be opened gives an empty list.
    std::vector<fs::directory_entry> list;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      list.push_back(*it);
    return list;
  };
  for (const auto &entry : entries(htdocs_.NativePath())) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    // is_directory follows links, so the second test keeps a link to a folder from counting as
    // one.
    const bool isFolder = entry.is_directory(ec) && !entry.is_symlink(ec);
    if (isFolder && (name == "assets" || (name == "img" && withIcons))) {
      for (const auto &inner : entries(entry.path())) {
        const std::string relative = name + "/" + inner.path().filename().string();
        if (!produced.count(relative) || inner.is_symlink(ec) || inner.is_directory(ec))
          removeEntry(inner.path(), relative);
      }
      continue;
    }
    if (!isFolder && (produced.count(name) || CallerFiles().count(name)))
      continue;
    removeEntry(entry.path(), name);
  }
}

std::string WebAppGenerator::BuildApp(const WebAppSettings &settings, const WebAppSources &sources,
                                      const std::string &body, const std::string &scripts,
                                      const std::string &styles, bool withConsoleHook,
                                      std::string &manifest, std::string &serviceWorker,
                                      bool separateFiles) {
  return Generate(settings, sources, body, scripts, styles, withConsoleHook, manifest,
                  serviceWorker, separateFiles, true);
}

// The preview always links the script and style files and has the console hook. Its manifest and
// worker texts are discarded, and the files of an earlier full run are removed here because
// RemoveStale spares them.
std::string WebAppGenerator::BuildPreviewApp(const WebAppSettings &settings,
                                             const WebAppSources &sources, const std::string &body,
                                             const std::string &scripts,
                                             const std::string &styles) {
  std::string manifest, serviceWorker;
  const std::string page = Generate(settings, sources, body, scripts, styles, true, manifest,
                                    serviceWorker, true, false);
  RemoveFile("manifest.json");
  RemoveFile("service-worker.js");
  return page;
}

std::string WebAppGenerator::Generate(const WebAppSettings &settings, const WebAppSources &sources,
                                      const std::string &body, const std::string &scripts,
                                      const std::string &styles, bool withConsoleHook,
                                      std::string &manifest, std::string &serviceWorker,
                                      bool separateFiles, bool withAppFiles) {
  if (htdocs_.IsEmpty())
    throw NilObjectException("The served folder is not set");
  written_ = 0;
  failures_ = 0;

  // The served folder and its "assets" folder.
  EnsureFolder(htdocs_);
  EnsureFolder(htdocs_.Child("assets"));

  // What this generation puts into the folder; a later entry of one name replaces an earlier.
  std::map<std::string, std::string_view> produced;
  std::vector<std::string> assetNames;
  if (sources.Assets)
    for (const auto &asset : *sources.Assets)
      if (IsPlainFileName(asset.Name)) {
        // The map only views the bytes, so the assets, the icon cache and the script and style
        // texts must stay unchanged until the files are written.
        produced["assets/" + asset.Name] = asset.Bytes;
        assetNames.push_back(asset.Name);
      }

  const std::string markedBody =
      ReplaceBodyMarkers(body, settings.txtAppName, settings.txtAppVersion);

  const auto &icons = icons_.Files(settings.AppIcon);
  const bool withIcons = !icons.empty();
  if (withIcons)
    EnsureFolder(htdocs_.Child("img"));
  for (const auto &[relative, bytes] : icons)
    produced[relative] = bytes;

  const std::string trimmedName = Trim(settings.ApplicationName);
  if (settings.chkAppManifest) {
    // Each value becomes one line before it is escaped, so a description of "First line" and
    // "second line" reads "First line second line" instead of holding an escaped line break.
    std::string filled = FillPlaceholders(
        ManifestTemplate(),
        {{"name$", EscapeJSONString(OneLine(trimmedName))},
         {"description$", EscapeJSONString(OneLine(Trim(settings.ApplicationDescription)))},
         {"orientation$", EscapeJSONString(OneLine(settings.Orientation))},
         {"themecolor$", EscapeJSONString(OneLine(settings.ThemeColor))},
         {"background$", EscapeJSONString(OneLine(settings.tBackgroundColor))},
         {"display$", EscapeJSONString(OneLine(settings.Display))}});
    manifest = OneLine(filled);
  }

  // The service worker caches the app's own files as one, and the rest one by one.
  std::vector<std::string> shell = {".", "index.html"};
  if (settings.chkAppManifest)
    shell.push_back("manifest.json");
  if (separateFiles) {
    shell.push_back("assets/app-scripts.js");
    shell.push_back("assets/app-styles.css");
  }
  for (const auto &entry : icons)
    shell.push_back(entry.first);
  // With separate files, app-scripts.js and app-styles.css are already in the shell list, so
  // assets of those names are left out here.
  std::vector<std::string> extra;
  for (const auto &name : assetNames)
    if (!(separateFiles && (name == "app-scripts.js" || name == "app-styles.css")))
      extra.push_back("assets/" + EncodeURLComponent(name));
  for (const auto &url : OutsideFilesOf(sources.Libraries))
    extra.push_back(url);
  // The app's own markers are filled before the file lists go in, so this step does not search the
  // lists for them.
  std::string worker =
      ReplaceScriptMarkers(settings.Service_Worker, settings.txtAppName, settings.txtAppVersion);
  worker = ReplaceAllCaseless(worker, AppShellFilesMarker, EscapeScriptString(Join(shell, "\n")));
  serviceWorker =
      ReplaceAllCaseless(worker, AppExtraFilesMarker, EscapeScriptString(Join(extra, "\n")));

  // A page without the manifest and the worker neither links nor registers them.
  std::string headBlock;
  if (settings.chkMobileViewport)
    headBlock = (withAppFiles ? ViewportLines() : ViewportLine()) +
                FillPlaceholders(HeadBlockTemplate(),
                                 {{"$statusbarcolor", EscapeHTML(settings.ThemeColor)},
                                  {"$appname", EscapeHTML(trimmedName)},
                                  {"$tilecolor", EscapeHTML(settings.MicrosoftTileColor)},
                                  {"$themecolor", EscapeHTML(settings.ThemeColor)}});
  if (settings.chkServiceWorker && withAppFiles)
    headBlock += "\n<script>" +
                 ReplaceScriptMarkers(settings.Service_Worker_External, settings.txtAppName,
                                      settings.txtAppVersion) +
                 "</script>";

  // Every view's script and style belong to the app, whichever view the editor shows.
  std::string scriptElement, styleElement;
  if (separateFiles) {
    scriptElement = ScriptLink;
    styleElement = StylesheetLink;
  } else {
    scriptElement = "<script>" + scripts + "</script>";
    styleElement = "<style>" + styles + "</style>";
  }

  // Library texts are HTML and go in as they are, while the title is plain text and gets escaped.
  // The head block is added after both replacements, so its text is not searched for "$title".
  std::string head = ReplaceFirstCI(PageTemplate(), "$header", Join(sources.Libraries, "\n"));
  head = ReplaceFirstCI(head, "$title", EscapeHTML(settings.ApplicationTitle));
  head += "\n" + headBlock + "\n" + styleElement + "\n";

  // What leaves the studio for browsers, servers and the system's tools ends its lines with line
  // feeds; the project keeps the editor's own delimiter.
  const std::string scriptFile = ReplaceLineEndings(scripts, "\n");
  const std::string styleFile = ReplaceLineEndings(styles, "\n");
  if (separateFiles) {
    // Assigned after the assets, so the app's own script and style win over an asset of the same
    // name.
    produced["assets/app-scripts.js"] = scriptFile;
    produced["assets/app-styles.css"] = styleFile;
  }
  for (const auto &[relative, bytes] : produced)
    WriteIfChanged(relative, bytes);
  RemoveStale(produced, withIcons);

  std::string page;
  page.reserve(head.size() + markedBody.size() + 4096);
  page += head;
  if (withConsoleHook)
    page += ConsoleHookBlock();
  page += HeadEndBodyStart;
  page += markedBody;
  page += scriptElement;
  page += settings.BuildCordova ? CordovaFooter : PageFooter;
  serviceWorker = ReplaceLineEndings(serviceWorker, "\n");
  manifest = ReplaceLineEndings(manifest, "\n");
  // If the page still holds EmptyTitle, its first occurrence becomes a title with ApplicationName.
  // Line endings are converted last, so the body and inline scripts are covered as well.
  return ReplaceLineEndings(
      ReplaceFirstCI(page, EmptyTitle,
                     "<title>" + EscapeHTML(settings.ApplicationName) + "</title>"),
      "\n");
}
