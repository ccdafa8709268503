#include "PdfGuard.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size ahead of what MuPDF gets, which stays aligned
// as malloc's own blocks are.
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(std::size_t), "the header holds a size");

// The file is handed to MuPDF this much at a time: content that inflates a
// thousandfold still reaches a check every megabyte or so.
constexpr std::size_t kFilePiece = 1024;

// Allocations come fast; the clock is read at every 32nd.
constexpr unsigned kClockEveryAllocations = 32;

// What MuPDF decodes of an image, four bytes a pixel at most.
constexpr std::uint64_t kBytesPerPixel = 4;

std::size_t& BlockSize(void* raw)
{
    return *static_cast<std::size_t*>(raw);
}

void* RawOf(void* block)
{
    return static_cast<char*>(block) - kHeader;
}

void* BlockOf(void* raw)
{
    return static_cast<char*>(raw) + kHeader;
}

struct GuardedFile {
    PdfGuard* guard;
    fz_stream* file;
};

}  // namespace

PdfGuard::PdfGuard(std::size_t memory_bound)
    : allocator_{this, &PdfGuard::Malloc, &PdfGuard::Realloc, &PdfGuard::Free}, memory_bound_(memory_bound)
{
}

void PdfGuard::Install(fz_context* context)
{
    fz_tune_image_decode(context, &PdfGuard::DecodeImage, this);
}

void PdfGuard::Begin(int time_bound_ms, const std::atomic_bool* cancelled)
{
    in_call_ = true;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_bound_ms);
    cancelled_ = cancelled;
    asks_ = 0;
    verdict_ = Verdict::kNone;
    memory_refused_ = false;
    cookie_ = fz_cookie{};
}

void PdfGuard::End()
{
    in_call_ = false;
    cancelled_ = nullptr;
}

bool PdfGuard::Spoilt(unsigned every)
{
    if (!in_call_)
        return false;
    if (verdict_ != Verdict::kNone)
        return true;
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed)) {
        Spoil(Verdict::kCancelled);
        return true;
    }
    if (++asks_ % every == 0 && std::chrono::steady_clock::now() >= deadline_) {
        Spoil(Verdict::kTimeBound);
        return true;
    }
    return false;
}

void PdfGuard::Spoil(Verdict verdict)
{
    verdict_ = verdict;
    // Read by the content interpreter before each operator, on this thread.
    cookie_.abort = 1;
}

bool PdfGuard::Admit(std::size_t more)
{
    if (more > memory_bound_ - held_) {
        // MuPDF empties its cache of decoded resources and asks again.
        memory_refused_ = true;
        return false;
    }
    held_ += more;
    peak_ = std::max(peak_, held_);
    return true;
}

void* PdfGuard::Malloc(void* user, std::size_t size)
{
    auto* guard = static_cast<PdfGuard*>(user);
    if (size > SIZE_MAX - kHeader || guard->Spoilt(kClockEveryAllocations) || !guard->Admit(size))
        return nullptr;
    void* raw = std::malloc(kHeader + size);
    if (!raw) {
        guard->held_ -= size;
        return nullptr;
    }
    BlockSize(raw) = size;
    return BlockOf(raw);
}

void* PdfGuard::Realloc(void* user, void* block, std::size_t size)
{
    if (!block)
        return Malloc(user, size);
    auto* guard = static_cast<PdfGuard*>(user);
    if (size == 0) {
        Free(user, block);
        return nullptr;
    }
    if (size > SIZE_MAX - kHeader)
        return nullptr;
    const std::size_t old_size = BlockSize(RawOf(block));
    const std::size_t growth = size > old_size ? size - old_size : 0;
    if (growth > 0 && (guard->Spoilt(kClockEveryAllocations) || !guard->Admit(growth)))
        return nullptr;
    void* raw = std::realloc(RawOf(block), kHeader + size);
    if (!raw) {
        guard->held_ -= growth;
        return nullptr;
    }
    guard->held_ -= old_size - std::min(old_size, size);
    BlockSize(raw) = size;
    return BlockOf(raw);
}

void PdfGuard::Free(void* user, void* block)
{
    if (!block)
        return;
    auto* guard = static_cast<PdfGuard*>(user);
    void* raw = RawOf(block);
    guard->held_ -= BlockSize(raw);
    std::free(raw);
}

void PdfGuard::DecodeImage(void* user, int w, int h, int, fz_irect* subarea)
{
    auto* guard = static_cast<PdfGuard*>(user);
    const std::uint64_t wide = static_cast<std::uint64_t>(std::max(w, 0));
    const std::uint64_t high = static_cast<std::uint64_t>(std::max(h, 0));
    // No check can stop MuPDF while it decodes an image, and it may need the
    // whole image in memory: one that could not fit spoils the call.
    if (guard->in_call_ && guard->verdict_ == Verdict::kNone &&
        wide * high * kBytesPerPixel > guard->memory_bound_)
        guard->Spoil(Verdict::kHugeImage);
    if (guard->Spoilt(1)) {
        // The call's result is dropped: decode no more than a corner.
        subarea->x0 = 0;
        subarea->y0 = 0;
        subarea->x1 = std::min(w, 1);
        subarea->y1 = std::min(h, 1);
        return;
    }
    // MuPDF's own rule: an area of nine tenths or more decodes the whole
    // image, edges within a hundredth of the border move onto it.
    const std::int64_t area = std::int64_t(subarea->x1 - subarea->x0) * (subarea->y1 - subarea->y0);
    if (area >= std::int64_t(w) * h / 10 * 9) {
        *subarea = fz_irect{0, 0, w, h};
        return;
    }
    if (subarea->x0 <= w / 100)
        subarea->x0 = 0;
    if (subarea->y0 <= h / 100)
        subarea->y0 = 0;
    if (subarea->x1 >= std::int64_t(w) * 99 / 100)
        subarea->x1 = w;
    if (subarea->y1 >= std::int64_t(h) * 99 / 100)
        subarea->y1 = h;
}

fz_stream* PdfGuard::GuardStream(fz_context* context, fz_stream* file)
{
    auto* state = new (std::nothrow) GuardedFile{this, file};
    if (!state) {
        fz_drop_stream(context, file);
        fz_throw(context, FZ_ERROR_MEMORY, "cannot guard the document's file");
    }
    // Drops the state, and with it the file, when it fails.
    fz_stream* stream = fz_new_stream(context, state, &PdfGuard::NextPiece, &PdfGuard::DropStream);
    stream->seek = &PdfGuard::Seek;
    return stream;
}

int PdfGuard::NextPiece(fz_context* context, fz_stream* stream, std::size_t)
{
    auto* state = static_cast<GuardedFile*>(stream->state);
    // MuPDF takes a read that fails for the end of the data, as it takes this.
    if (state->guard->Spoilt(1)) {
        stream->rp = stream->wp = nullptr;
        return EOF;
    }
    // The file's own buffer, a piece at a time, as MuPDF's filters pass data on.
    const std::size_t available = std::min(fz_available(context, state->file, kFilePiece), kFilePiece);
    stream->rp = state->file->rp;
    stream->wp = stream->rp + available;
    state->file->rp = stream->wp;
    stream->pos += static_cast<int64_t>(available);
    if (available == 0)
        return EOF;
    return *stream->rp++;
}

void PdfGuard::Seek(fz_context* context, fz_stream* stream, int64_t offset, int whence)
{
    auto* state = static_cast<GuardedFile*>(stream->state);
    if (state->guard->Spoilt(1))
        fz_throw(context, FZ_ERROR_ABORT, "reading the document was stopped");
    fz_seek(context, state->file, offset, whence);
    stream->pos = fz_tell(context, state->file);
    stream->rp = stream->wp = nullptr;
}

void PdfGuard::DropStream(fz_context* context, void* state)
{
    auto* guarded = static_cast<GuardedFile*>(state);
    fz_drop_stream(context, guarded->file);
    delete guarded;
}
