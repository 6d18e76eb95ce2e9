#pragma once
// The app that importing a view template gives, built as the studio builds an app: every file
// the template lists goes through the views' import, and the generator makes the page from the
// imported views, the template's libraries and its assets.
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace seed {

struct TemplateApp {
  // The page with every asset reference replaced by the asset itself, so that it runs from text.
  std::string page;
  std::string manifest;
  std::string serviceWorker;
};

// templateFolder holds template.morrin_template, tmp/ and required.libs; seed is the data folder
// whose view types and library blocks it uses; the generator's files go into scratch.
// IOException and the import's errors pass through.
TemplateApp BuildTemplateApp(const platform::FolderItem &seed,
                             const platform::FolderItem &templateFolder,
                             const platform::FolderItem &scratch);

} // namespace seed
