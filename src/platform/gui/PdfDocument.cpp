#include "platform/gui/PdfDocument.h"

#include <cairo-pdf.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"

namespace platform {

PdfDocument::PdfDocument(const FolderItem &file, double width, double height) {
  cairo_surface_t *surface = cairo_pdf_surface_create(file.NativePath().c_str(), width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw IOException("the PDF file " + file.NativePath() + " could not be made");
  }
  surface_ = surface;
  cairo_t *cr = cairo_create(surface);
  cr_ = cr;
  graphics_ = std::make_unique<platform::Graphics>(cr, int(width), int(height));
}

PdfDocument::~PdfDocument() {
  Close();
  graphics_.reset();
  cairo_destroy(static_cast<cairo_t *>(cr_));
  cairo_surface_destroy(static_cast<cairo_surface_t *>(surface_));
}

void PdfDocument::NextPage() {
  cairo_show_page(static_cast<cairo_t *>(cr_));
}

void PdfDocument::Close() {
  cairo_surface_finish(static_cast<cairo_surface_t *>(surface_));
}

} // namespace platform
