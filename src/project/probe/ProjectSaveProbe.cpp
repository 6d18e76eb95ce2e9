// Saves a project in a process of its own for the tests, and can die in the middle of the save:
//   project_save_probe FILE VIEWS GENERATION [KILL_AT]
// writes VIEWS views whose texts carry GENERATION, and with KILL_AT kills itself (SIGKILL) at
// that status report of the save, as a crash or a power cut would ("settings": once the
// settings row is written, before the assets).
#include <csignal>
#include <cstdlib>
#include <string>

#include "project/ProjectModel.h"

int main(int argc, char **argv) {
  if (argc < 4)
    return 2;
  ProjectModel model;
  int views = std::atoi(argv[2]);
  std::string gen = argv[3];
  int killAt = argc > 4 ? std::atoi(argv[4]) : -1;
  if (argc > 4 && std::string(argv[4]) == "settings")
    model.QRVSettingsDB->Saved = [] { raise(SIGKILL); };
  for (int i = 0; i < views; ++i)
    model.Views.AddNewView("view_" + std::to_string(i), "Page",
                           "<p>" + gen + "</p>" + std::string(5000, 'm'), "// " + gen,
                           "/* " + gen + " */", false);
  model.tvAssets.push_back({"a.bin", std::string(20000, gen[0]), nullptr});
  int reports = 0;
  model.SetStatus = [&](const std::string &, int) {
    if (++reports == killAt)
      raise(SIGKILL);
  };
  return model.SaveProject(platform::FolderItem(argv[1])) ? 0 : 1;
}
