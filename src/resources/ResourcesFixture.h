#pragma once
// A small data folder for the resources tests: controls, clips, libraries, palette, filters and
// CSS properties, with the awkward cases the loaders must get right.
#include <fstream>
#include <string>

#include "platform/io/FolderItem.h"
#include "testing/TestSupport.h"

namespace resources_testing {

inline void Put(const platform::FolderItem &file, const std::string &bytes) {
  file.Parent().CreateFolderRecursive();
  std::ofstream(file.NativePath(), std::ios::binary) << bytes;
}

// framework/ with controls/, clips/, libraries/, "filters.txt", "colors.txt", css/properties.txt.
struct DataFolder {
  ::testing::TempFolder root;
  platform::FolderItem Framework() const { return root.Child("framework"); }
  platform::FolderItem Controls() const { return Framework().Child("controls"); }
  platform::FolderItem Clips() const { return Framework().Child("clips"); }
  platform::FolderItem Libraries() const { return Framework().Child("libraries"); }

  DataFolder() {
    auto controls = Controls();
    // Button: a plain definition, no name wanted.
    Put(controls.Child("Button").Child("Button.ctl"), "<button>Go</button>");
    Put(controls.Child("Button").Child("Button.filter"), "Forms, Basic");
    // card: named, with properties, script, CSS section, required libraries and assets.
    Put(controls.Child("card").Child("card.ctl"),
        "<div id=\"$NAME\" data-c=\"$textcolor\">$text</div>");
    Put(controls.Child("card").Child("card.props"), "text|string\ntextcolor|string\n");
    Put(controls.Child("card").Child("card.filter"), "layout");
    Put(controls.Child("card").Child("card.script"), "init('$name');");
    Put(controls.Child("card").Child("card.css"), "/*--<<cards>>--*/\n.card{}");
    Put(controls.Child("card").Child("required.libs"), "\n  jquery \r\n\r\nmissing1\nmissing2\n");
    Put(controls.Child("card").Child("assets").Child("b.txt"), "B");
    Put(controls.Child("card").Child("assets").Child("a.txt"), "A");
    // A folder without its ".ctl", and a plain file: neither is a control.
    Put(controls.Child("Broken").Child("other.ctl"), "x");
    Put(controls.Child("loose.ctl"), "x");
    // Library help files live beside the controls: jquery has help, ui a blank one.
    Put(controls.Child("jquery").Child("jquery.help"),
        "Docs | https://api.example.com/ | x\nno bar\n");
    Put(controls.Child("ui").Child("ui.help"), "  \r\n ");

    Put(Libraries().Child("jquery.txt"), "<script src=jq></script>");
    Put(Libraries().Child("ui.min.txt"), "<script src=ui></script>");
    Put(Libraries().Child("Zepto.txt"), "<script src=z></script>");
    Put(Framework().Child("libraries.default"), "Zepto\n");

    Put(Clips().Child("Web").Child("alert.txt"), "alert(1);");
    Put(Clips().Child("Web").Child("same.txt"), "web version");
    Put(Clips().Child("base").Child("same.txt"), "base version");
    Put(Clips().Child("stray.txt"), "not in a category");

    Put(Framework().Child("filters.txt"), "Forms\r\nlayout\rMedia\n");
    Put(Framework().Child("colors.txt"), "#FF0000\r\n\r\n  \n#00ff00 \n");
    Put(Framework().Child("css").Child("properties.txt"),
        "color|Text colour|c\r\nmargin|Space outside\n\n");
  }
};

} // namespace resources_testing
