#pragma once
// A PDF file drawn page by page through a Graphics (what a printer page is to the program).
#include <memory>
#include <string>

#include "platform/gui/GuiTypes.h"

namespace platform {

class Graphics;

class PdfDocument {
public:
  // Starts the file at path with pages of width x height points; IOException when it cannot.
  PdfDocument(const std::string &path, int width, int height);
  ~PdfDocument();
  PdfDocument(const PdfDocument &) = delete;
  PdfDocument &operator=(const PdfDocument &) = delete;

  platform::Graphics &Graphics() { return *graphics_; }
  // Ends the page drawn so far and starts a blank one.
  void NextPage();
  // Writes the last page and closes the file (the destructor does it too).
  void Close();

private:
  cairo_surface_t *surface_ = nullptr;
  cairo_t *cr_ = nullptr;
  std::unique_ptr<platform::Graphics> graphics_;
};

} // namespace platform
