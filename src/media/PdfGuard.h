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
// GuardStream), the image-decode hook, and the image decoders it calls
// (PdfImageDecoders.cpp). Once a call is past its deadline or cancelled, or
// an image too large to decode in memory is met, the call is spoilt: the
// cookie's abort flag stops the content interpreter at its next operator, the
// file reads as ended and allocations are refused, so the call returns soon
// after, and the caller drops what it made.
//
// An image is too large when its pixels, four bytes each, pass the memory
// bound: by its dictionary or by the header of its own codestream, which is
// what its decoder goes by. A decode runs without a check of the clock or
// the cancel flag unless its decoder offers a hook, so this bound is also
// what bounds the time of one decode.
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
    // The hook and the decoders' entry points are in PdfImageDecoders.cpp,
    // which the link routes MuPDF's calls of openjpeg, jbig2dec and libjpeg
    // through (src/CMakeLists.txt).
    void Install(fz_context* context);
    // A stream reading `file` (which it takes over) in small pieces, each
    // read checking the call's bounds. Throws as MuPDF's calls do.
    fz_stream* GuardStream(fz_context* context, fz_stream* file);

    // Starts a call: its deadline lies `time_bound_ms` ahead; `cancelled`,
    // when not null, is polled until End. Until End the guard is the one of
    // this thread's call (Current).
    void Begin(int time_bound_ms, const std::atomic_bool* cancelled);
    void End();
    // The guard of the call under way on this thread; null outside a call.
    // For the decoders, which MuPDF calls without its context.
    static PdfGuard* Current();
    // For the call's fz_run_page.
    fz_cookie* cookie() { return &cookie_; }

    // Whether the call is spoilt, reading the clock: for decoders that ask
    // as they go.
    bool Stopped() { return Spoilt(1); }
    // Whether an image of that many pixels by its own header may be decoded;
    // when not, the call is spoilt.
    bool AdmitImage(std::uint64_t pixels);
    // Memory a decoder holds outside the allocator, counted as held until it
    // is released (at End at the latest). When it does not fit, even once
    // MuPDF's caches are emptied, the call is spoilt and the result false.
    bool Reserve(std::uint64_t bytes);
    void Release(std::uint64_t bytes);
    // Between the two, a JBIG2 decode runs: each allocation of its own is a
    // bitmap, or the data of one, and may be no larger than an image the
    // bound admits at one bit a pixel; the clock is read at each.
    void BeginBitmapDecode() { in_bitmap_decode_ = in_call_; }
    void EndBitmapDecode() { in_bitmap_decode_ = false; }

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
    // Whether an allocation of that size may be made now, spoiling the call
    // when it is too large a bitmap.
    bool MayAllocate(std::size_t size);

    fz_alloc_context allocator_;
    const std::size_t memory_bound_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
    bool memory_refused_ = false;
    fz_context* context_ = nullptr;  // the one Install was given
    std::size_t reserved_ = 0;       // of held_, what decoders hold themselves
    bool in_bitmap_decode_ = false;

    bool in_call_ = false;
    std::chrono::steady_clock::time_point deadline_;
    const std::atomic_bool* cancelled_ = nullptr;
    unsigned asks_ = 0;
    Verdict verdict_ = Verdict::kNone;
    fz_cookie cookie_{};
};
