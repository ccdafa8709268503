#pragma once

#include "media/PdfEntity.h"

#include <QImage>
#include <QString>

#include <atomic>

// The slide image of one report page, as the setting forms and the
// pre-posted report manager keep it in the page folder.
namespace report_page {

// The box every page is rendered to fit.
inline constexpr int kPageWidth = 1920;
inline constexpr int kPageHeight = 1080;

// The image at `png_path` when a run wrote it whole, otherwise a new
// rendering of the page, written there whole (a file that no reader accepts
// is rendered again). Null when the page cannot be rendered, or `cancelled`
// is set while it renders: PdfEntity::failure says which. Usable off the GUI
// thread.
QImage PageImage(PdfEntity& pdf, int page_index, const QString& png_path,
                 const std::atomic_bool* cancelled = nullptr);

// Renders the first page of the one-page PDF at `pdf_path` into the image
// beside it ("<n>.pdf" to "<n>.png"). kNone when it did; otherwise why the
// PDF does not open or the page cannot be rendered.
PdfEntity::Failure RenderPagePdf(const QString& pdf_path);

}  // namespace report_page
