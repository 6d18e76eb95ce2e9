/*
 * Assembles the preview page as one string: the template's head with libraries, title and style,
 * then an optional console hook, the view's markup and its script. The view's parts are looked up
 * by its name plus a suffix, and only the markup has asset references and markers replaced.
 */
#include "generate/AppPageBuilder.h"

#include "generate/AppTemplates.h"
#include "platform/core/Encoding.h"
#include "platform/core/Text.h"
#include "project/ProjectModel.h"
#include "project/ProjectViews.h"

using namespace platform;
using namespace AppTemplates;

std::string BuildAppPage(const WebAppSettings &settings, const WebAppSources &sources,
                         const ProjectViews &views, bool withConsoleHook) {
  const int selected = views.SelectedIndex();
  // With no valid selection the name is empty, and parts that are then not found simply drop out
  // of the page.
  const std::string name = selected >= 0 && selected < static_cast<int>(views.lstViews.size())
                               ? views.lstViews[static_cast<size_t>(selected)].Name
                               : std::string();
  auto part = [&](const char *suffix) -> const std::string * {
    auto found = views.UserViews.find(name + suffix);
    return found == views.UserViews.end() ? nullptr : &found->second;
  };
  std::string markup = part("_Code") ? *part("_Code") : std::string();
  // A part that exists but is empty still gives an empty element; only a missing one gives none.
  const std::string scriptElement =
      part("_Scripts") ? "<script>" + *part("_Scripts") + "</script>" : std::string();
  const std::string styleElement =
      part("_CSS") ? "<style>" + *part("_CSS") + "</style>" : std::string();

  std::string head = ReplaceFirstCI(PageTemplate(), "$header", Join(sources.Libraries, "\n"));
  head = ReplaceFirstCI(head, "$title", EscapeHTML(settings.ApplicationTitle));
  head += "\n" + styleElement + "\n";

  // Each asset works on the markup as the earlier ones left it; the data is encoded only for a
  // reference that is there.
  if (sources.Assets)
    for (const auto &asset : *sources.Assets) {
      const std::string reference = "assets/" + asset.Name;
      if (FindCaseless(markup, reference) != npos)
        markup = ReplaceAllCaseless(markup, reference, InlinedAsset(asset.Name, asset.Bytes));
    }
  // Markers are filled in after the assets, so the application's name and version are not searched
  // for asset references.
  markup = ReplaceBodyMarkers(markup, settings.txtAppName, settings.txtAppVersion);

  std::string page = head;
  if (withConsoleHook)
    page += ConsoleHookBlock();
  page += HeadEndBodyStart;
  page += markup;
  page += scriptElement;
  page += PageFooter;
  return page;
}
