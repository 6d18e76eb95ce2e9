#include "mainwindow/shell/ShellSettings.h"

#include "platform/sys/Launch.h"

void ShellSettings::ShowURL(const std::string &url) const {
  if (OpenInBrowser)
    OpenInBrowser(url);
  else
    platform::ShowURL(url);
}
