#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

struct fz_context;
struct fz_document;
class PdfGuard;

// One PDF document opened through MuPDF: counts its pages, renders a page into
// an image fitted to a box, and prints an image into a one-page PDF file.
//
// A document may hold no more memory than the setting of DocumentSettings
// allows, and opening it or rendering one page may take no longer than its
// time bound: past either, the call fails and failure() says why. A caller
// may stop a call under way with its own flag.
//
// Not thread-safe: the context has no lock callbacks, so one thread at a time
// uses an entity. Entities on different threads are independent.
class PdfEntity {
public:
    // Why the last Open or RenderPage failed.
    enum class Failure {
        kNone,
        kUnreadable,  // missing, damaged, not a document, or no such page
        kTooLarge,    // it needs more memory than a document may hold
        kTooSlow,     // it takes longer than a page may
        kCancelled,   // the caller's flag was set
    };

    PdfEntity();
    explicit PdfEntity(const QString& file_path);
    ~PdfEntity();
    PdfEntity(const PdfEntity&) = delete;
    PdfEntity& operator=(const PdfEntity&) = delete;

    // Opens the file and counts its pages. False when the file cannot be
    // opened or counted, or has no page, and when `cancelled` (polled while
    // it works) is set; the entity then holds no document.
    bool Open(const std::atomic_bool* cancelled = nullptr);

    // Renders one page scaled to fit the box (a portrait page fits the box
    // turned upright). Premultiplied RGBA with the page's true colours; what
    // the page leaves unpainted stays transparent. An empty image when the
    // page cannot be rendered, or when `cancelled` is set while it renders.
    QImage RenderPage(int page_index, const QSize& box, const std::atomic_bool* cancelled = nullptr);

    Failure failure() const { return failure_; }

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

    // The failure of a call that threw (`threw`) or ran to its end.
    Failure FailureOfCall(bool threw) const;
    // Logs why a call was stopped, when it was.
    void LogStopped(const char* what) const;

    QString file_path_;
    Failure failure_ = Failure::kNone;
    // The context allocates through the guard: declared before it, so that
    // it is dropped after.
    std::unique_ptr<PdfGuard> guard_;
    // Declared before the document so that the document is dropped first.
    ContextPtr context_;
    DocumentPtr document_;
};
