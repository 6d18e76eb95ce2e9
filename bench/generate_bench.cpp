// links: generate testing_support
// Generating the served folder: a project of 200 views with 5 libraries, 10 assets and the
// default 512 x 512 app icon, published whole into an empty folder, and again after one view's
// script changed.
#include <benchmark/benchmark.h>

#include <string>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppPublisher.h"
#include "platform/gui/Picture.h"
#include "project/ProjectModel.h"
#include "project/ProjectViews.h"
#include "testing/TestSupport.h"

namespace {

// Times publishing a generated web app through WebAppPublisher into a WebAppGenerator's folder.
// BenchProject builds all the input in memory, and Publish hands it over and turns a failure into
// an exception. One benchmark takes a new folder, generator and publisher each round. The other
// keeps one set for the whole run and alters a single script between publishes, so its rounds
// depend on what the earlier ones left behind.
struct BenchProject {
  ProjectViews views;
  std::vector<AssetRow> assets;
  WebAppSources sources;
  WebAppSettings settings;
  BenchProject() {
    for (int i = 0; i < 200; ++i) {
      const std::string name = "View" + std::to_string(i);
      views.lstViews.push_back({name, nullptr, "<ons-page id=\"$name\">{{content}}</ons-page>"});
      std::string markup;
      for (int j = 0; j < 20; ++j)
        markup += "<div class=\"row\"><span>Item " + std::to_string(j) +
                  " of <!--AppName--></span><img src=\"assets/a1.png\"></div>\n";
      // Keys are the view's name plus _Code, _Scripts or _CSS. BM_GenerateAfterOneChange
      // overwrites "View100_Scripts", so that name has to stay among those made here.
      views.UserViews[name + "_Code"] = markup;
      views.UserViews[name + "_Scripts"] =
          "function init" + std::to_string(i) + "() {\n  console.log('view " + name +
          "');\n  document.getElementById('" + name + "').classList.add('ready');\n}\n";
      views.UserViews[name + "_CSS"] = "#" + name + " .row { padding: 4px; color: #333; }\n";
    }
    // Contents are filler, not real images: a0.png is 20000 times 'a' and a9.png 20000 times 'j'.
    // The markup above refers to a1.png.
    for (int i = 0; i < 10; ++i)
      assets.push_back(
          {"a" + std::to_string(i) + ".png", std::string(20000, char('a' + i)), nullptr});
    // Points into this same object, so a copied or moved BenchProject would still refer to the
    // first one's assets.
    sources.Assets = &assets;
    for (int i = 0; i < 5; ++i)
      sources.Libraries.push_back("<script src=\"https://cdn.example.org/lib" + std::to_string(i) +
                                  "/lib.min.js\"></script>");
    settings.ApplicationName = settings.txtAppName = "Bench App";
    settings.chkServiceWorker = true;
    testing::InitRuntimeOnce();
    settings.AppIcon = platform::Picture::Open(
        platform::FolderItem(std::string(ZS_SOURCE_DIR) + "/resources/pictures/slogo5121.png"));
  }
};

// Throws on failure, so a publish that did not succeed is never counted as a timing.
void Publish(WebAppPublisher &publisher, BenchProject &p) {
  if (!publisher.LoadfromServer(p.settings, p.sources, p.views, false, {}, false, ""))
    throw std::runtime_error(publisher.LastError());
}

void BM_GenerateWholeApp(benchmark::State &state) {
  BenchProject p;
  testing::TempFolder dir;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new name each round (htdocs0, htdocs1, ...) keeps one round's output from being there for
    // the next.
    auto folder = dir.Child("htdocs" + std::to_string(round++));
    state.ResumeTiming();
    WebAppGenerator generator(folder);
    WebAppPublisher publisher(generator);
    publisher.DoEvents = [] {};
    Publish(publisher, p);
    state.counters["files_written"] = static_cast<double>(generator.FilesWritten());
  }
}
BENCHMARK(BM_GenerateWholeApp)->Unit(benchmark::kMillisecond);

void BM_GenerateAfterOneChange(benchmark::State &state) {
  BenchProject p;
  testing::TempFolder dir;
  WebAppGenerator generator(dir.Child("htdocs"));
  WebAppPublisher publisher(generator);
  publisher.DoEvents = [] {};
  // Untimed first publish; without it the first round would write the whole app.
  Publish(publisher, p);
  int round = 0;
  size_t written = 0;
  for (auto _ : state) {
    // The counter makes the text differ from the round before (changed0, changed1, ...); a
    // constant text would be a change in the first round only.
    p.views.UserViews["View100_Scripts"] = "function changed" + std::to_string(round++) + "() {}";
    Publish(publisher, p);
    written = generator.FilesWritten();
  }
  state.counters["files_written"] = static_cast<double>(written);
}
BENCHMARK(BM_GenerateAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace
