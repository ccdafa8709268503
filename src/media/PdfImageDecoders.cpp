// Where the document guard meets the image decoders: MuPDF's decode hook,
// and the entry points of the decoders MuPDF calls for JPEG 2000 (openjpeg,
// which allocates outside MuPDF), JBIG2 (jbig2dec, which allocates through it
// but decodes a bitmap without a check) and JPEG (libjpeg, which allocates
// outside it). The link wraps those entry points (src/CMakeLists.txt): a call
// from MuPDF reaches the __wrap_ function here, which calls the decoder's own
// as __real_. Outside a guarded call the decoders are called as they are.
//
// MuPDF unwinds its errors with longjmp, through these functions too: they
// hold nothing that needs destroying while they call into a decoder.
#include "JpxCodestream.h"
#include "PdfGuard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <jbig2.h>
#include <jpeglib.h>

namespace {

// What MuPDF decodes of an image, four bytes a pixel at most.
constexpr std::uint64_t kBytesPerPixel = 4;

// The codes of the messages libjpeg is stopped with, after its own.
enum JpegStop { kJpegTooLarge = 1000, kJpegStopped = 1001 };
const char* const kJpegMessages[] = {"the image needs more memory than the document may take",
                                     "the decode was stopped"};

// What a guarded call puts on a libjpeg decoder: its progress hook, which
// reads the guard, and the memory it was counted for.
struct JpegWatch {
    jpeg_progress_mgr progress;  // first: libjpeg is given its address
    PdfGuard* guard;
    std::uint64_t reserved;
};

[[noreturn]] void StopJpeg(j_common_ptr decoder, JpegStop stop)
{
    decoder->err->addon_message_table = kJpegMessages;
    decoder->err->first_addon_message = kJpegTooLarge;
    decoder->err->last_addon_message = kJpegStopped;
    decoder->err->msg_code = stop;
    // MuPDF's handler throws, as every libjpeg error handler must not return.
    (*decoder->err->error_exit)(decoder);
    std::abort();
}

void OnJpegProgress(j_common_ptr decoder)
{
    if (reinterpret_cast<JpegWatch*>(decoder->progress)->guard->Stopped())
        StopJpeg(decoder, kJpegStopped);
}

// The coefficients of the whole image, which libjpeg holds for an image of
// several scans (progressive, or its components scanned apart), in blocks of
// 8 by 8 rounded up to whole MCUs.
std::uint64_t JpegCoefficientBytes(j_decompress_ptr decoder)
{
    int most_h = 1;
    int most_v = 1;
    for (int c = 0; c < decoder->num_components; ++c) {
        most_h = std::max(most_h, decoder->comp_info[c].h_samp_factor);
        most_v = std::max(most_v, decoder->comp_info[c].v_samp_factor);
    }
    std::uint64_t bytes = 0;
    for (int c = 0; c < decoder->num_components; ++c) {
        const std::uint64_t h = std::max(1, decoder->comp_info[c].h_samp_factor);
        const std::uint64_t v = std::max(1, decoder->comp_info[c].v_samp_factor);
        const std::uint64_t wide =
            (std::uint64_t(decoder->image_width) * h + most_h * DCTSIZE - 1) / (most_h * DCTSIZE);
        const std::uint64_t high =
            (std::uint64_t(decoder->image_height) * v + most_v * DCTSIZE - 1) / (most_v * DCTSIZE);
        bytes += (wide + h - 1) / h * h * ((high + v - 1) / v * v) * sizeof(JBLOCK);
    }
    return bytes;
}

}  // namespace

bool PdfGuard::AdmitImage(std::uint64_t pixels)
{
    if (!in_call_)
        return true;
    // Past 2^62 pixels the product no longer fits: far past any bound.
    if (pixels > (std::uint64_t(1) << 62) || pixels * kBytesPerPixel > memory_bound_) {
        if (verdict_ == Verdict::kNone)
            Spoil(Verdict::kHugeImage);
        return false;
    }
    return !Spoilt(1);
}

void PdfGuard::DecodeImage(void* user, int w, int h, int, fz_irect* subarea)
{
    auto* guard = static_cast<PdfGuard*>(user);
    // No check can stop MuPDF while it decodes an image, and it may need the
    // whole image in memory: one that could not fit spoils the call.
    if (!guard->AdmitImage(std::uint64_t(std::max(w, 0)) * std::uint64_t(std::max(h, 0)))) {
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

extern "C" {

fz_pixmap* __real_fz_load_jpx(fz_context* context, const unsigned char* data, size_t size,
                              fz_colorspace* space);
int __real_jbig2_data_in(Jbig2Ctx* decoder, const unsigned char* data, size_t size);
int __real_jbig2_complete_page(Jbig2Ctx* decoder);
boolean __real_jpeg_start_decompress(j_decompress_ptr decoder);
void __real_jpeg_destroy_decompress(j_decompress_ptr decoder);

// MuPDF decodes a JPEG 2000 image whole as it loads it, into openjpeg's
// buffers and then its own pixmap: the buffers are counted while they live.
fz_pixmap* __wrap_fz_load_jpx(fz_context* context, const unsigned char* data, size_t size,
                              fz_colorspace* space)
{
    PdfGuard* guard = PdfGuard::Current();
    if (!guard)
        return __real_fz_load_jpx(context, data, size, space);
    const std::optional<JpxCodestreamSize> header = ReadJpxCodestreamSize(data, size);
    if (!header)
        fz_throw(context, FZ_ERROR_GENERIC, "cannot read the size of the JPEG 2000 image");
    const std::uint64_t bytes = JpxDecoderBytes(*header);
    if (!guard->Reserve(bytes))
        fz_throw(context, FZ_ERROR_GENERIC, "the JPEG 2000 image needs %d MiB to decode",
                 static_cast<int>(std::min<std::uint64_t>(bytes >> 20, INT_MAX)));
    fz_pixmap* pixmap = nullptr;
    fz_var(pixmap);
    fz_try(context)
    {
        pixmap = __real_fz_load_jpx(context, data, size, space);
    }
    fz_always(context)
    {
        guard->Release(bytes);
    }
    fz_catch(context)
    {
        fz_rethrow(context);
    }
    return pixmap;
}

// jbig2dec reads a segment's header and decodes its bitmap within one call.
int __wrap_jbig2_data_in(Jbig2Ctx* decoder, const unsigned char* data, size_t size)
{
    PdfGuard* guard = PdfGuard::Current();
    if (guard)
        guard->BeginBitmapDecode();
    const int result = __real_jbig2_data_in(decoder, data, size);
    if (guard)
        guard->EndBitmapDecode();
    return result;
}

// Finishing a page may decode the segment whose data ended early.
int __wrap_jbig2_complete_page(Jbig2Ctx* decoder)
{
    PdfGuard* guard = PdfGuard::Current();
    if (guard)
        guard->BeginBitmapDecode();
    const int result = __real_jbig2_complete_page(decoder);
    if (guard)
        guard->EndBitmapDecode();
    return result;
}

// Once libjpeg has read the frame header, before it sets up its buffers and,
// for an image of several scans, reads them all.
boolean __wrap_jpeg_start_decompress(j_decompress_ptr decoder)
{
    PdfGuard* guard = PdfGuard::Current();
    if (!guard || decoder->progress)
        return __real_jpeg_start_decompress(decoder);
    const auto common = reinterpret_cast<j_common_ptr>(decoder);
    auto* watch =
        static_cast<JpegWatch*>((*decoder->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(JpegWatch)));
    *watch = JpegWatch{};
    watch->progress.progress_monitor = &OnJpegProgress;
    watch->guard = guard;
    decoder->progress = &watch->progress;
    if (!guard->AdmitImage(std::uint64_t(decoder->image_width) * decoder->image_height))
        StopJpeg(common, kJpegTooLarge);
    const std::uint64_t coefficients = jpeg_has_multiple_scans(decoder) ? JpegCoefficientBytes(decoder) : 0;
    if (!guard->Reserve(coefficients))
        StopJpeg(common, kJpegTooLarge);
    watch->reserved = coefficients;
    return __real_jpeg_start_decompress(decoder);
}

void __wrap_jpeg_destroy_decompress(j_decompress_ptr decoder)
{
    if (decoder->progress && decoder->progress->progress_monitor == &OnJpegProgress) {
        const auto* watch = reinterpret_cast<const JpegWatch*>(decoder->progress);
        watch->guard->Release(watch->reserved);
        decoder->progress = nullptr;
    }
    __real_jpeg_destroy_decompress(decoder);
}

}  // extern "C"
