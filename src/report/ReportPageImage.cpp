/*
 * Supplies page images from the PNG kept on disk and falls back to rendering the PDF.
 * RenderPagePdf opens a one-page PDF and takes the same path, so a readable stored image saves the
 * rendering there too.
 */
#include "ReportPageImage.h"

#include "common/Logging.h"
#include "media/PageImageFile.h"
#include "media/PdfEntity.h"

#include <QFileInfo>
#include <QSaveFile>

namespace report_page {

QImage PageImage(PdfEntity& pdf, int page_index, const QString& png_path, const std::atomic_bool* cancelled)
{
    if (QFileInfo::exists(png_path)) {
        const QImage stored(png_path);
        if (!stored.isNull())
            return stored;
    }
    const QImage image = pdf.RenderPage(page_index, QSize(kPageWidth, kPageHeight), cancelled);
    if (image.isNull())
        return image;
    // A failed write costs only the stored copy: the caller still gets the image.
    QSaveFile file(png_path);
    if (file.open(QIODevice::WriteOnly) && WritePageImagePng(image, &file))
        file.commit();
    else
        qCWarning(lcReport) << "the page image cannot be written:" << png_path;
    return image;
}

PdfEntity::Failure RenderPagePdf(const QString& pdf_path)
{
    PdfEntity pdf(pdf_path);
    if (!pdf.Open())
        return pdf.failure();
    QString png_path = pdf_path;
    // Cuts exactly four characters, so the path must end in ".pdf": "3.pdf" becomes "3" and then
    // "3.png".
    png_path.chop(4);
    png_path += QStringLiteral(".png");
    return PageImage(pdf, 0, png_path).isNull() ? pdf.failure() : PdfEntity::Failure::kNone;
}

}  // namespace report_page
