#pragma once
// Drawing onto the pages of a PDF file, as printing draws onto a printer's pages.
#include <memory>

#include "platform/io/FolderItem.h"

namespace platform {

class Graphics;

class PdfDocument {
public:
  // Pages of width x height points. IOException when the file cannot be made.
  PdfDocument(const FolderItem &file, double width, double height);
  ~PdfDocument();
  PdfDocument(const PdfDocument &) = delete;
  PdfDocument &operator=(const PdfDocument &) = delete;

  platform::Graphics &Graphics() { return *graphics_; }
  void NextPage();
  // Writes the file out; drawing afterwards does nothing.
  void Close();

private:
  void *surface_ = nullptr; // cairo_surface_t
  void *cr_ = nullptr;      // cairo_t
  std::unique_ptr<platform::Graphics> graphics_;
};

} // namespace platform
