#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

struct fz_context;
struct fz_document;

// One PDF document opened through MuPDF: counts its pages, renders a page into
// an image fitted to a box, and prints an image into a one-page PDF file.
//
// Not thread-safe: the context has no lock callbacks, so one thread at a time
// uses an entity. Entities on different threads are independent.
class PdfEntity {
public:
    PdfEntity();
    explicit PdfEntity(const QString& file_path);
    ~PdfEntity();
    PdfEntity(const PdfEntity&) = delete;
    PdfEntity& operator=(const PdfEntity&) = delete;

    // Opens the file and counts its pages. False when the file cannot be
    // opened or counted, or has no page; the entity then holds no document.
    bool Open();

    // Renders one page scaled to fit the box (a portrait page fits the box
    // turned upright). Premultiplied RGBA with the page's true colours; what
    // the page leaves unpainted stays transparent. An empty image when the
    // page cannot be rendered.
    QImage RenderPage(int page_index, const QSize& box);

    // Writes a one-page PDF showing the image from the top-left corner of the
    // printable area, the page as many millimetres as the image has pixels.
    // Safe on any thread. False when the image is empty or the file cannot be
    // written.
    static bool WritePixmapToPdf(const QImage& image, const QString& file_path);

    int page_count = 0;
    int current_page_index = 0;

private:
    struct ContextDeleter {
        void operator()(fz_context* context) const;
    };
    struct DocumentDeleter {
        fz_context* context;  // value-initialised to null by unique_ptr
        void operator()(fz_document* document) const;
    };
    using ContextPtr = std::unique_ptr<fz_context, ContextDeleter>;
    using DocumentPtr = std::unique_ptr<fz_document, DocumentDeleter>;

    QString file_path_;
    // Declared before the document so that the document is dropped first.
    ContextPtr context_;
    DocumentPtr document_;
};
