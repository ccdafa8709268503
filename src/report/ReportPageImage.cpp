#include "ReportPageImage.h"

#include "common/Logging.h"
#include "media/PageImageFile.h"
#include "media/PdfEntity.h"

#include <QFileInfo>
#include <QSaveFile>

namespace report_page {

QImage PageImage(PdfEntity& pdf, int page_index, const QString& png_path)
{
    if (QFileInfo::exists(png_path)) {
        const QImage stored(png_path);
        if (!stored.isNull())
            return stored;
    }
    const QImage image = pdf.RenderPage(page_index, QSize(kPageWidth, kPageHeight));
    if (image.isNull())
        return image;
    QSaveFile file(png_path);
    if (file.open(QIODevice::WriteOnly) && WritePageImagePng(image, &file))
        file.commit();
    else
        qCWarning(lcReport) << "the page image cannot be written:" << png_path;
    return image;
}

bool RenderPagePdf(const QString& pdf_path)
{
    PdfEntity pdf(pdf_path);
    if (!pdf.Open() || pdf.page_count < 1)
        return false;
    QString png_path = pdf_path;
    png_path.chop(4);
    png_path += QStringLiteral(".png");
    return !PageImage(pdf, 0, png_path).isNull();
}

}  // namespace report_page
