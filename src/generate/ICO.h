#pragma once
// Icon files in the ICO format whose images are stored as PNG data: a 6-byte header, a 16-byte
// directory entry per image and the PNG data of each image, in the order the images were added.
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class Picture;
}

class ICO {
public:
  void addImageToICO(std::shared_ptr<platform::Picture> picture);
  // The whole file. A missing picture fails with NilObjectException.
  std::string Operator_convert() const;

  std::vector<std::shared_ptr<platform::Picture>> images;
};

// Writes picture as a one-image icon file; an existing file is not replaced. False after an
// input/output failure (nothing is shown).
bool CreateIcon(const std::shared_ptr<platform::Picture> &picture,
                const platform::FolderItem &file);
