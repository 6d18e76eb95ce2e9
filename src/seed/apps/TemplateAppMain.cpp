// zentavo-template-app SEED TEMPLATE OUT: writes the page of the app that the view template in
// folder TEMPLATE gives (with SEED's view types and libraries) into the file OUT.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <cstdlib>
#include <string>

#include "platform/core/Text.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "seed/apps/TemplateApp.h"

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zentavo-template-app SEED TEMPLATE OUT\n");
    return 2;
  }
  try {
    platform::FolderItem out(argv[3]);
    // The generator's served folder is of no use here: a private one, removed afterwards.
    std::string pattern = "/tmp/zentavo-template-app-XXXXXX";
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("no scratch folder");
    platform::FolderItem scratch(pattern);
    seed::TemplateApp app = seed::BuildTemplateApp(platform::FolderItem(argv[1]),
                                                   platform::FolderItem(argv[2]), scratch);
    // The seed's text files use LF alone; the generator's page template ends lines with CR LF.
    platform::WriteTextFile(
        out, platform::ReplaceAll(platform::ReplaceAll(app.page, "\r\n", "\n"), "\r", "\n"));
    if (scratch.Exists())
      scratch.RemoveRecursive();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "zentavo-template-app: %s\n", e.what());
    return 1;
  }
  return 0;
}
