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

// A JBIG2 bitmap holds eight pixels a byte; the bound admits a quarter of its
// bytes in pixels.
constexpr std::size_t kBitmapBytesPerBoundByte = 32;

thread_local PdfGuard* current_guard = nullptr;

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
    context_ = context;
    fz_tune_image_decode(context, &PdfGuard::DecodeImage, this);
}

PdfGuard* PdfGuard::Current()
{
    return current_guard;
}

void PdfGuard::Begin(int time_bound_ms, const std::atomic_bool* cancelled)
{
    current_guard = this;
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
    // A decoder stopped on its way out may not have said it let go.
    Release(reserved_);
    in_bitmap_decode_ = false;
    in_call_ = false;
    cancelled_ = nullptr;
    if (current_guard == this)
        current_guard = nullptr;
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

bool PdfGuard::MayAllocate(std::size_t size)
{
    if (!in_bitmap_decode_)
        return !Spoilt(kClockEveryAllocations);
    // A bitmap decodes without a check: one too large to decode in time is
    // refused before its decode begins.
    if (size > memory_bound_ / kBitmapBytesPerBoundByte && verdict_ == Verdict::kNone)
        Spoil(Verdict::kHugeImage);
    return !Spoilt(1);
}

bool PdfGuard::Reserve(std::uint64_t bytes)
{
    if (!in_call_)
        return true;
    // What MuPDF keeps of earlier images and fonts is let go first, as its
    // own allocations do.
    int phase = 0;
    while (bytes > memory_bound_ - held_) {
        if (!context_ || !fz_store_scavenge_external(context_, static_cast<std::size_t>(bytes), &phase)) {
            memory_refused_ = true;
            if (verdict_ == Verdict::kNone)
                Spoil(Verdict::kHugeImage);
            return false;
        }
    }
    held_ += static_cast<std::size_t>(bytes);
    reserved_ += static_cast<std::size_t>(bytes);
    peak_ = std::max(peak_, held_);
    return true;
}

void PdfGuard::Release(std::uint64_t bytes)
{
    const std::size_t released = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, reserved_));
    reserved_ -= released;
    held_ -= released;
}

void* PdfGuard::Malloc(void* user, std::size_t size)
{
    auto* guard = static_cast<PdfGuard*>(user);
    if (size > SIZE_MAX - kHeader || !guard->MayAllocate(size) || !guard->Admit(size))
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
    if (growth > 0 && (!guard->MayAllocate(size) || !guard->Admit(growth)))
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
