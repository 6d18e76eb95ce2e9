#pragma once
// BuildAppPage: one self-contained document of the selected view, for a quick preview that needs
// no served folder: the ticked libraries in the head, the view's script and style inline, and
// every reference to a project asset in its markup replaced by the asset's data.
#include <string>
#include <string_view>
#include <vector>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"

class ProjectViews;

std::string BuildAppPage(const WebAppSettings &settings, const WebAppSources &sources,
                         const ProjectViews &views, bool withConsoleHook);

// What a reference "assets/<name>" becomes: a data address for pictures, PDF and SVG files,
// the data itself as text for any other kind.
std::string InlinedAsset(std::string_view name, std::string_view bytes);
