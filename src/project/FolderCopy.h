#pragma once
// Copies the contents of one folder into another, subfolders included; links are copied as
// links, never followed. Failures are raised, never shown.
#include "platform/io/FolderItem.h"

// An empty item stands for a missing reference.
void Backup(const platform::FolderItem &source, const platform::FolderItem &destination);
