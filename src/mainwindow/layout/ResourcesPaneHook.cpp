// The resources pane's wiring hook: unset until the pane's library installs it.
#include "mainwindow/shell/winMain.h"

void (*winMain::ResourcesPaneWiring)(winMain &) = nullptr;
