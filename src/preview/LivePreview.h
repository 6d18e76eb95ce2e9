#pragma once
// The preview steps that come after the generator: where a generated page goes by the cast
// location, and the multi-device button's state. The main window calls these from its handlers
// (the fire button, the multi-device button, the cast-location popup, the live edits) once it
// has built the page with BuildApp.
#include <functional>
#include <memory>
#include <string>

#include "platform/io/FolderItem.h"

class QRVAdvancedHTMLViewer;

namespace platform {
class Canvas;
}

namespace LivePreview {

// The rows of the cast-location popup.
constexpr int IDEEmulator = 0;
constexpr int MultiDeviceEmulator = 1;

// Writes a file; false when it could not (the main window's WriteToFile reports the failure).
using FileWriter = std::function<bool(const platform::FolderItem &, const std::string &)>;

// The live load after BuildApp: writes pageText (the page with the console hook) as
// "index.html" into the served folder and loads that file into the emulator, and for the
// multi-device row then into the emulator window (opened when closed). Any other row loads
// nothing. Returns the file written.
platform::FolderItem ShowLiveLoad(const std::string &pageText, const platform::FolderItem &htdocs,
                                  int castLocation, QRVAdvancedHTMLViewer &appViewer,
                                  const FileWriter &write = nullptr);

// The multi-device preview after BuildApp: the page text goes to the emulator window only, with
// the served folder as its base, so the files BuildApp wrote there load with it.
void ShowInDeviceSimulator(const std::string &pageText, const platform::FolderItem &htdocs);

// A live edit: runs script in the emulator, and for the multi-device row then in the emulator
// window (opened when closed).
void PushScript(int castLocation, QRVAdvancedHTMLViewer &appViewer, const std::string &script);

// The cast-location popup changed: the multi-device button shows whether it can be used.
void CastLocationChanged(int castLocation, platform::Canvas &cPhoneViewer);
// A press on the multi-device button: false (and the hint in its tool tip) while the cast
// location is not the emulator window; true (tool tip cleared) when the page is to be built and
// shown with ShowInDeviceSimulator.
bool PhoneViewerPressed(
    platform::Canvas &cPhoneViewer,
    const std::function<std::string(const std::string &, const std::string &)> &localize = nullptr);

} // namespace LivePreview
