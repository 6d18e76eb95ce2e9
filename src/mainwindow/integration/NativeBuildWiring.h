#pragma once
// Ties the native build page to the parts of an opened main window that it needs but cannot link
// to itself: the web-app generator for the pre-compile step, the window's localisation, the
// project save (which stamps the app version into config.xml) and the reset for a new project.
class winMain;

// Wires window's page once its project and commands exist; earlier handlers are kept and run too.
void WireNativeBuildHooks(winMain &window);
