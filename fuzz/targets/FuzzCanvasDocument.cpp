// The canvas document loader: any text is either refused (not XML, or fewer objects than it
// announces) or loaded, painted, and written to a document that loads back to itself.
#include "FuzzTarget.h"

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"

ZS_FUZZ_TARGET(CanvasDocument) {
  static const bool ready = [] {
    platform::Runtime::Initialize();
    return true;
  }();
  (void)ready;
  QRVAdvancedCanvas canvas;
  canvas.SetBounds(0, 0, 240, 160);
  try {
    canvas.LoadDesignerXMLFromString(std::string(fuzzing::Bytes(data, size)));
  } catch (const platform::XmlException &) {
    return;
  } catch (const platform::NilObjectException &) {
    return;
  }
  canvas.PaintToPicture();
  const std::string written = canvas.GetDesignerXML();
  QRVAdvancedCanvas again;
  again.SetBounds(0, 0, 240, 160);
  again.LoadDesignerXMLFromString(written);
  fuzzing::Check(again.GetDesignerXML() == written, "the written document loads back to itself");
}
