#include "preview/LivePreview.h"

#include "app/GlobalFunctions.h"
#include "app/Pictures.h"
#include "platform/gui/Canvas.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"

namespace LivePreview {

platform::FolderItem ShowLiveLoad(const std::string &pageText, const platform::FolderItem &htdocs,
                                  int castLocation, QRVAdvancedHTMLViewer &appViewer,
                                  const FileWriter &write) {
  // The live page is the served app until the next publishing run: what the emulator shows is
  // what the development server hands a browser.
  const platform::FolderItem index = htdocs.Child("index.html");
  if (write)
    write(index, pageText);
  else
    WriteToFile(index, pageText);
  // A failed write is reported by the writer; the viewers show what is on disk then.
  if (castLocation == IDEEmulator || castLocation == MultiDeviceEmulator)
    appViewer.LoadPage(index);
  if (castLocation == MultiDeviceEmulator)
    winDeviceSimulatorInstance()->AppViewer->LoadPage(index);
  return index;
}

void ShowInDeviceSimulator(const std::string &pageText, const platform::FolderItem &htdocs) {
  winDeviceSimulatorInstance()->AppViewer->LoadPage(pageText, htdocs);
}

void PushScript(int castLocation, QRVAdvancedHTMLViewer &appViewer, const std::string &script) {
  if (castLocation != IDEEmulator && castLocation != MultiDeviceEmulator)
    return;
  appViewer.ExecuteJavaScript(script);
  if (castLocation == MultiDeviceEmulator)
    winDeviceSimulatorInstance()->AppViewer->ExecuteJavaScript(script);
}

void CastLocationChanged(int castLocation, platform::Canvas &cPhoneViewer) {
  if (castLocation == IDEEmulator)
    cPhoneViewer.SetBackdrop(devices48disabled());
  else if (castLocation == MultiDeviceEmulator)
    cPhoneViewer.SetBackdrop(devices48());
}

bool PhoneViewerPressed(
    platform::Canvas &cPhoneViewer,
    const std::function<std::string(const std::string &, const std::string &)> &localize) {
  // The button's picture is its state (the accessors hand out one object per picture).
  if (cPhoneViewer.Backdrop() == devices48disabled()) {
    const std::string hint =
        "Change the 'Cast Location' to 'Multi-Device Emulator,' then try again.";
    cPhoneViewer.SetTooltip(localize ? localize("ChangeCastLocation", hint) : hint);
    return false;
  }
  cPhoneViewer.SetTooltip("");
  return true;
}

} // namespace LivePreview
