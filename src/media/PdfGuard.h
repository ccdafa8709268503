#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include <mupdf/fitz.h>

// What reading one document may cost: the memory its MuPDF context holds
// (the context's allocator counts it), and, for one call at a time (opening
// the document, rendering a page), a deadline and the caller's cancel flag.
//
// MuPDF reaches the guard on the reading thread alone: through the
// allocator, each read of the document's file (the stream made by
// GuardStream) and the image-decode hook. Once a call is past its deadline or
// cancelled, or an image too large to decode in memory is met, the call is
// spoilt: the cookie's abort flag stops the content interpreter at its next
// operator, the file reads as ended and allocations are refused, so the call
// returns soon after, and the caller drops what it made.
//
// It must outlive the context made with its allocator.
class PdfGuard {
public:
    enum class Verdict {
        kNone,
        kTimeBound,  // the call ran past its deadline
        kCancelled,  // the caller's flag was set
        kHugeImage,  // an image whose pixels alone pass the memory bound
    };

    explicit PdfGuard(std::size_t memory_bound);
    PdfGuard(const PdfGuard&) = delete;
    PdfGuard& operator=(const PdfGuard&) = delete;

    // For fz_new_context.
    const fz_alloc_context* allocator() const { return &allocator_; }
    // Installs the image-decode hook on the context made with the allocator.
    void Install(fz_context* context);
    // A stream reading `file` (which it takes over) in small pieces, each
    // read checking the call's bounds. Throws as MuPDF's calls do.
    fz_stream* GuardStream(fz_context* context, fz_stream* file);

    // Starts a call: its deadline lies `time_bound_ms` ahead; `cancelled`,
    // when not null, is polled until End.
    void Begin(int time_bound_ms, const std::atomic_bool* cancelled);
    void End();
    // For the call's fz_run_page.
    fz_cookie* cookie() { return &cookie_; }

    // What spoilt the current or last call.
    Verdict verdict() const { return verdict_; }
    // Whether the current or last call was refused memory at least once.
    bool memory_refused() const { return memory_refused_; }
    std::size_t held() const { return held_; }
    std::size_t peak() const { return peak_; }

private:
    static void* Malloc(void* user, std::size_t size);
    static void* Realloc(void* user, void* block, std::size_t size);
    static void Free(void* user, void* block);
    static void DecodeImage(void* user, int w, int h, int l2factor, fz_irect* subarea);
    static int NextPiece(fz_context* context, fz_stream* stream, std::size_t wanted);
    static void Seek(fz_context* context, fz_stream* stream, int64_t offset, int whence);
    static void DropStream(fz_context* context, void* state);

    // Whether the call is spoilt, looking at the flag and, every `every`
    // asks, the clock.
    bool Spoilt(unsigned every);
    void Spoil(Verdict verdict);
    bool Admit(std::size_t more);

    fz_alloc_context allocator_;
    const std::size_t memory_bound_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
    bool memory_refused_ = false;

    bool in_call_ = false;
    std::chrono::steady_clock::time_point deadline_;
    const std::atomic_bool* cancelled_ = nullptr;
    unsigned asks_ = 0;
    Verdict verdict_ = Verdict::kNone;
    fz_cookie cookie_{};
};
