#pragma once
// Makes every main window built from now on wire its settings page, publishing, live preview,
// emulator and console panes (once; later calls change nothing).
void InstallPreviewWiring();
