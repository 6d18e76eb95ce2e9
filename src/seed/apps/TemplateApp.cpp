/*
 * Turns a view template folder into a finished app page held in memory. Files named in the
 * template's list are imported into a local view collection, while assets and library texts are
 * read into the generator's sources. CollectViews then gives the markup, scripts and styles that
 * BuildApp combines, filling in the manifest and service worker through its reference arguments.
 * The sources only point at the asset rows, so the rows must outlive that call; they are also used
 * afterwards to put asset contents into the page.
 */
#include "seed/apps/TemplateApp.h"

#include "generate/AppPageBuilder.h"
#include "generate/WebAppGenerator.h"
#include "generate/WebAppPublisher.h"
#include "platform/core/Text.h"
#include "platform/io/BinaryStream.h"
#include "project/ProjectModel.h"
#include "project/ProjectViews.h"
#include "views/ViewOperations.h"

using platform::FolderItem;

namespace seed {

namespace {

// A missing file counts as empty: without required.libs there are no libraries, and a listed
// library that has no text file adds an empty entry instead of stopping the build.
std::string ReadOrEmpty(const FolderItem &file) {
  return file.Exists() ? platform::ReadFileBytes(file) : std::string();
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  // A CR LF pair becomes two line ends here; the blank line between them is dropped below, so
  // "a\r\nb" still gives just "a" and "b".
  for (const std::string &line : platform::Split(platform::ReplaceAll(text, "\r", "\n"), "\n"))
    if (!platform::Trim(line).empty())
      lines.push_back(platform::Trim(line));
  return lines;
}

} // namespace

TemplateApp BuildTemplateApp(const FolderItem &seed, const FolderItem &templateFolder,
                             const FolderItem &scratch) {
  ProjectViews views;
  views.ViewTypes = seed.Child("viewtypes");
  ViewOperations import(views);
  const FolderItem tmp = templateFolder.Child("tmp");
  for (const std::string &name :
       Lines(ReadOrEmpty(templateFolder.Child("template.morrin_template"))))
    import.AddCodeByType(tmp.Child(name));

  std::vector<AssetRow> assets;
  const FolderItem assetFolder = tmp.Child("assets");
  if (assetFolder.Exists())
    for (const FolderItem &file : assetFolder.Children())
      if (!file.IsFolder())
        assets.push_back({file.Name(), platform::ReadFileBytes(file), nullptr});

  WebAppSources sources;
  sources.Assets = &assets;
  for (const std::string &library : Lines(ReadOrEmpty(templateFolder.Child("required.libs"))))
    sources.Libraries.push_back(ReadOrEmpty(seed.Child("libraries").Child(library + ".txt")));

  WebAppSettings settings;
  settings.ApplicationName = settings.ApplicationTitle = settings.txtAppName =
      templateFolder.Name();
  const ViewCollection collected = CollectViews(views);
  WebAppGenerator generator(scratch);
  TemplateApp app;
  app.page = generator.BuildApp(settings, sources, collected.Markup, collected.Scripts,
                                collected.Styles, false, app.manifest, app.serviceWorker, false);
  // Loaded from text, the page has no folder to fetch its assets from.
  for (const AssetRow &asset : assets)
    app.page = platform::ReplaceAll(app.page, "assets/" + asset.Name,
                                    InlinedAsset(asset.Name, asset.Bytes));
  return app;
}

} // namespace seed
