/*
 * Writes a PDF file through cairo: the constructor opens a surface on the path and a Graphics to
 * draw with, NextPage ends the current page, and Close completes the file.
 */
#include "platform/gui/PdfDocument.h"

#include <cairo-pdf.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

PdfDocument::PdfDocument(const std::string &path, int width, int height) {
  surface_ = cairo_pdf_surface_create(path.c_str(), width, height);
  // Cairo reports failure through the status, never by a null surface.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    throw IOException("Could not create the PDF file " + path);
  }
  cr_ = cairo_create(surface_);
  graphics_ = std::make_unique<platform::Graphics>(cr_, width, height);
}

PdfDocument::~PdfDocument() {
  Close();
}

void PdfDocument::NextPage() {
  if (cr_)
    cairo_show_page(cr_);
}

void PdfDocument::Close() {
  if (!surface_)
    return;
  // Released in reverse order of creation, since the Graphics was built on cr_ and cr_ on the
  // surface.
  graphics_.reset();
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

} // namespace platform
