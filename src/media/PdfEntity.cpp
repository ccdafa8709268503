#include "PdfEntity.h"

#include "common/Logging.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <mupdf/fitz.h>

void PdfEntity::ContextDeleter::operator()(fz_context* context) const
{
    fz_drop_context(context);
}

void PdfEntity::DocumentDeleter::operator()(fz_document* document) const
{
    fz_drop_document(context, document);
}

PdfEntity::PdfEntity() = default;

PdfEntity::PdfEntity(const QString& file_path) : file_path_(file_path)
{
    // fz_new_context passes the headers' own FZ_VERSION: the library refuses a
    // context asked for with any other version text.
    fz_context* context = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (!context) {
        qCDebug(lcMedia, "cannot create mupdf context");
        return;
    }
    context_.reset(context);
    fz_try(context)
    {
        fz_register_document_handlers(context);
    }
    fz_catch(context)
    {
        qCDebug(lcMedia, "cannot register document handlers: %s", fz_caught_message(context));
        context_.reset();
    }
}

PdfEntity::~PdfEntity() = default;

bool PdfEntity::Open()
{
    if (!context_)
        return false;
    fz_context* context = context_.get();
    const QByteArray path = QFile::encodeName(file_path_);

    fz_document* document = nullptr;
    fz_var(document);
    fz_try(context)
    {
        document = fz_open_document(context, path.constData());
    }
    fz_catch(context)
    {
        qCDebug(lcMedia, "cannot open document. %s", fz_caught_message(context));
        context_.reset();
        return false;
    }
    document_ = DocumentPtr(document, DocumentDeleter{context});

    int count = 0;
    fz_var(count);
    fz_try(context)
    {
        count = fz_count_pages(context, document);
    }
    fz_catch(context)
    {
        qCDebug(lcMedia, "cannot count number of pages: %s", fz_caught_message(context));
        document_.reset();
        context_.reset();
        return false;
    }
    // MuPDF repairs what it can of a broken file; what is left without a
    // single page cannot be shown.
    if (count <= 0) {
        qCDebug(lcMedia, "cannot open document. %s has no page", path.constData());
        document_.reset();
        context_.reset();
        return false;
    }
    page_count = count;
    return true;
}

QImage PdfEntity::RenderPage(int page_index, const QSize& box)
{
    if (!document_ || box.isEmpty())
        return QImage();
    fz_context* context = context_.get();
    fz_document* document = document_.get();

    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_try(context)
    {
        page = fz_load_page(context, document, page_index);
        // The page's size at 72 dpi, rounded as a pixmap of it would be.
        const fz_irect measured = fz_round_rect(fz_bound_page(context, page));
        const int w = measured.x1 - measured.x0;
        const int h = measured.y1 - measured.y0;
        if (w <= 0 || h <= 0)
            fz_throw(context, FZ_ERROR_GENERIC, "page %d has no area", page_index);
        // A portrait or square page fits the box turned upright.
        const int box_w = w > h ? box.width() : box.height();
        const int box_h = w > h ? box.height() : box.width();
        const float sx = static_cast<float>(static_cast<double>(box_w) / w);
        const float sy = static_cast<float>(static_cast<double>(box_h) / h);
        const float scale = qMin(sx, sy);
        pixmap = fz_new_pixmap_from_page(context, page, fz_scale(scale, scale), fz_device_rgb(context), 1);
    }
    fz_catch(context)
    {
        qCDebug(lcMedia, "cannot render page %d: %s", page_index, fz_caught_message(context));
        fz_drop_page(context, page);
        return QImage();
    }

    // MuPDF's samples are R, G, B and premultiplied alpha, byte by byte.
    QImage image;
    if (fz_pixmap_components(context, pixmap) == 4) {
        const QImage samples(fz_pixmap_samples(context, pixmap), fz_pixmap_width(context, pixmap),
                             fz_pixmap_height(context, pixmap), fz_pixmap_stride(context, pixmap),
                             QImage::Format_RGBA8888_Premultiplied);
        image = samples.copy();
    }
    fz_drop_pixmap(context, pixmap);
    fz_drop_page(context, page);
    return image;
}

bool PdfEntity::WritePixmapToPdf(const QImage& image, const QString& file_path)
{
    if (image.isNull())
        return false;
    // QPdfWriter rather than QPrinter: it needs no print system and may be
    // used on a pool thread. 1200 dpi is what a high-resolution printer gives.
    QPdfWriter writer(file_path);
    writer.setResolution(1200);
    writer.setPageSize(
        QPageSize(QSizeF(image.size()), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // A whole-number scale keeps the pixels sharp; the picture may end a
    // little short of the printable width.
    const int factor = qMax(1, painter.viewport().width() / image.width());
    painter.scale(factor, factor);
    painter.drawImage(0, 0, image);
    return painter.end();
}
