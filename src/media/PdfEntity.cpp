#include "PdfEntity.h"

#include "PdfGuard.h"
#include "common/DocumentSettings.h"
#include "common/Logging.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <mupdf/fitz.h>

namespace {

// Owns a MuPDF handle of the context it was made in.
template <typename T, void (*Drop)(fz_context*, T*)>
struct Dropper {
    fz_context* context;
    void operator()(T* handle) const { Drop(context, handle); }
};
template <typename T, void (*Drop)(fz_context*, T*)>
using Owned = std::unique_ptr<T, Dropper<T, Drop>>;

using StreamPtr = Owned<fz_stream, fz_drop_stream>;
using PagePtr = Owned<fz_page, fz_drop_page>;
using PixmapPtr = Owned<fz_pixmap, fz_drop_pixmap>;
using DevicePtr = Owned<fz_device, fz_drop_device>;

// One guarded call: opening the document or rendering a page.
class GuardedCall {
public:
    GuardedCall(PdfGuard& guard, const std::atomic_bool* cancelled) : guard_(guard)
    {
        guard_.Begin(DocumentSettings::PageTimeBoundMs(), cancelled);
    }
    ~GuardedCall() { guard_.End(); }
    GuardedCall(const GuardedCall&) = delete;
    GuardedCall& operator=(const GuardedCall&) = delete;

private:
    PdfGuard& guard_;
};

}  // namespace

void PdfEntity::ContextDeleter::operator()(fz_context* context) const
{
    fz_drop_context(context);
}

void PdfEntity::DocumentDeleter::operator()(fz_document* document) const
{
    fz_drop_document(context, document);
}

PdfEntity::PdfEntity() = default;

PdfEntity::PdfEntity(const QString& file_path)
    : file_path_(file_path), guard_(std::make_unique<PdfGuard>(DocumentSettings::MemoryBoundBytes()))
{
    // fz_new_context passes the headers' own FZ_VERSION: the library refuses a
    // context asked for with any other version text.
    fz_context* context = fz_new_context(guard_->allocator(), nullptr, FZ_STORE_UNLIMITED);
    if (!context) {
        qCDebug(lcMedia, "cannot create mupdf context");
        return;
    }
    context_.reset(context);
    guard_->Install(context);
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

PdfEntity::Failure PdfEntity::FailureOfCall(bool threw) const
{
    switch (guard_->verdict()) {
        case PdfGuard::Verdict::kTimeBound:
            return Failure::kTooSlow;
        case PdfGuard::Verdict::kCancelled:
            return Failure::kCancelled;
        case PdfGuard::Verdict::kHugeImage:
            return Failure::kTooLarge;
        case PdfGuard::Verdict::kNone:
            break;
    }
    // MuPDF makes room by emptying its caches and asks again: only a refusal
    // that it could not get past is the document's size.
    if (threw)
        return guard_->memory_refused() ? Failure::kTooLarge : Failure::kUnreadable;
    return Failure::kNone;
}

void PdfEntity::LogStopped(const char* what) const
{
    switch (failure_) {
        case Failure::kTooLarge:
            if (guard_->verdict() == PdfGuard::Verdict::kHugeImage)
                qCWarning(lcMedia, "%s stopped: one of its images needs more than the document's %lld MiB",
                          what, static_cast<long long>(DocumentSettings::MemoryBoundBytes() >> 20));
            else
                qCWarning(lcMedia, "%s stopped: the document needs more than its %lld MiB of memory", what,
                          static_cast<long long>(DocumentSettings::MemoryBoundBytes() >> 20));
            break;
        case Failure::kTooSlow:
            qCWarning(lcMedia, "%s stopped: it takes longer than %d ms", what,
                      DocumentSettings::PageTimeBoundMs());
            break;
        case Failure::kCancelled:
            qCDebug(lcMedia, "%s cancelled", what);
            break;
        case Failure::kNone:
        case Failure::kUnreadable:
            break;
    }
}

bool PdfEntity::Open(const std::atomic_bool* cancelled)
{
    failure_ = Failure::kUnreadable;
    if (!context_)
        return false;
    fz_context* context = context_.get();
    const QByteArray path = QFile::encodeName(file_path_);

    StreamPtr file(nullptr, {context});
    DocumentPtr document(nullptr, DocumentDeleter{context});
    int count = 0;
    bool opened = false;
    bool threw = false;
    {
        const GuardedCall call(*guard_, cancelled);
        fz_var(file);
        fz_var(document);
        fz_var(count);
        fz_var(opened);
        fz_var(threw);
        fz_try(context)
        {
            // The document reads its file through the guard, so that a read
            // that goes on too long stops.
            file.reset(guard_->GuardStream(context, fz_open_file(context, path.constData())));
            document.reset(fz_open_document_with_stream(context, path.constData(), file.get()));
            opened = true;
            count = fz_count_pages(context, document.get());
        }
        fz_catch(context)
        {
            threw = true;
            if (opened)
                qCDebug(lcMedia, "cannot count number of pages: %s", fz_caught_message(context));
            else
                qCDebug(lcMedia, "cannot open document. %s", fz_caught_message(context));
        }
        failure_ = FailureOfCall(threw);
    }
    LogStopped("opening the document");
    // MuPDF repairs what it can of a broken file; what is left without a
    // single page cannot be shown.
    if (failure_ == Failure::kNone && count <= 0) {
        qCDebug(lcMedia, "cannot open document. %s has no page", path.constData());
        failure_ = Failure::kUnreadable;
    }
    if (failure_ != Failure::kNone) {
        // The handles go before the context they were made in.
        document.reset();
        file.reset();
        context_.reset();
        return false;
    }
    document_ = std::move(document);
    page_count = count;
    return true;
}

QImage PdfEntity::RenderPage(int page_index, const QSize& box, const std::atomic_bool* cancelled)
{
    failure_ = Failure::kUnreadable;
    if (!document_ || box.isEmpty())
        return QImage();
    fz_context* context = context_.get();
    fz_document* document = document_.get();

    PagePtr page(nullptr, {context});
    PixmapPtr pixmap(nullptr, {context});
    DevicePtr device(nullptr, {context});
    bool threw = false;
    {
        const GuardedCall call(*guard_, cancelled);
        fz_var(page);
        fz_var(pixmap);
        fz_var(device);
        fz_var(threw);
        fz_try(context)
        {
            page.reset(fz_load_page(context, document, page_index));
            // The page's size at 72 dpi, rounded as a pixmap of it would be.
            const fz_rect bounds = fz_bound_page(context, page.get());
            const fz_irect measured = fz_round_rect(bounds);
            const int w = measured.x1 - measured.x0;
            const int h = measured.y1 - measured.y0;
            if (w <= 0 || h <= 0)
                fz_throw(context, FZ_ERROR_GENERIC, "page %d has no area", page_index);
            // A portrait or square page fits the box turned upright.
            const int box_w = w > h ? box.width() : box.height();
            const int box_h = w > h ? box.height() : box.width();
            const float sx = static_cast<float>(static_cast<double>(box_w) / w);
            const float sy = static_cast<float>(static_cast<double>(box_h) / h);
            const fz_matrix scale = fz_scale(qMin(sx, sy), qMin(sx, sy));
            // Drawn as fz_new_pixmap_from_page draws, with the cookie that
            // stops the page's content when the guard spoils the call.
            pixmap.reset(fz_new_pixmap_with_bbox(context, fz_device_rgb(context),
                                                 fz_round_rect(fz_transform_rect(bounds, scale)), nullptr,
                                                 1));
            fz_clear_pixmap(context, pixmap.get());
            device.reset(fz_new_draw_device(context, scale, pixmap.get()));
            fz_run_page(context, page.get(), device.get(), fz_identity, guard_->cookie());
            fz_close_device(context, device.get());
        }
        fz_catch(context)
        {
            threw = true;
            qCDebug(lcMedia, "cannot render page %d: %s", page_index, fz_caught_message(context));
        }
        failure_ = FailureOfCall(threw);
    }
    if (failure_ != Failure::kNone) {
        LogStopped(qPrintable(QStringLiteral("rendering page %1").arg(page_index)));
        return QImage();
    }

    // MuPDF's samples are R, G, B and premultiplied alpha, byte by byte.
    QImage image;
    if (fz_pixmap_components(context, pixmap.get()) == 4) {
        const QImage samples(fz_pixmap_samples(context, pixmap.get()), fz_pixmap_width(context, pixmap.get()),
                             fz_pixmap_height(context, pixmap.get()), fz_pixmap_stride(context, pixmap.get()),
                             QImage::Format_RGBA8888_Premultiplied);
        image = samples.copy();
    }
    if (image.isNull())
        failure_ = Failure::kUnreadable;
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
