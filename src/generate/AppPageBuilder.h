#pragma once
// BuildAppPage: one self-contained document of the selected view, for a quick preview that needs
// no served folder: the ticked libraries in the head, the view's script and style inline, and
// every reference to a project asset in its markup replaced by the asset's data.
#include <string>
#include <string_view>
#include <vector>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"
#include "resources/AssetAddress.h"

class ProjectViews;

std::string BuildAppPage(const WebAppSettings &settings, const WebAppSources &sources,
                         const ProjectViews &views, bool withConsoleHook);

// What a reference "assets/<name>" becomes: the one rule the resources pane and the live preview
// share.
using resources::InlinedAsset;
