#pragma once
#include <memory>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class Picture;

// Shows a picture centred in the control, scaled down to fit when larger.
class ImageViewer : public DesktopUIControl {
public:
  ImageViewer();
  std::string ClassName() const override { return "ImageViewer"; }

  std::shared_ptr<Picture> Image() const { return image_; }
  void SetImage(std::shared_ptr<Picture> pic);

private:
  std::shared_ptr<Picture> image_;
};

} // namespace platform
