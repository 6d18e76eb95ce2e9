/*
 * Attaches a code pane to the window, which keeps it in CodePaneHandlers.
 */
#include "mainwindow/codepane/CodePane.h"
#include "mainwindow/shell/winMain.h"

void winMain::WireCodePane(const CodePaneHost &host) {
  CodePaneHandlers = CodePane::Attach(*this, host);
}
