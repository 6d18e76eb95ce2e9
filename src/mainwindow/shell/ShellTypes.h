/*
 * Declares in advance the classes that winMain.h holds by pointer or takes by reference, so that
 * including it does not bring in their headers.
 */
#pragma once
// What the shell's part of winMain.h names.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/io/FolderItem.h"
#include "project/ProjectViews.h"

namespace platform {
class DesktopMenuItem;
class Graphics;
class Picture;
class Shell;
class Timer;
} // namespace platform
class KQLocalization;
class MainViewParts;
class MorrinIdler;
class PrefixTrie;
class ProjectCommands;
class ProjectModel;
class RecentProjects;
class UpdateCheck;
