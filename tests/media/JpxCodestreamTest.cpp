/*
 * Encodes made-up images with openjpeg into memory, then checks that the header reader finds the
 * same samples, tiles and components as openjpeg does. Encode and ReadWithOpenjpeg both go through
 * StreamOn, which points openjpeg's stream callbacks at a Buffer, so no file is touched. What
 * openjpeg came to hold while decoding is compared with the estimate made from the headers. A
 * second test feeds cut, altered or foreign bytes and expects no size at all.
 */
#include "JpxCodestreamTest.h"

#include "ProcessMemory.h"
#include "media/JpxCodestream.h"

#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <openjpeg.h>

namespace {

// What openjpeg holds is measured from the resident set, which
// AddressSanitizer's allocator swells with its red zones and quarantine.
#if defined(__SANITIZE_ADDRESS__)
#define VL_PLAIN_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_PLAIN_HEAP 0
#endif
#endif
#ifndef VL_PLAIN_HEAP
#define VL_PLAIN_HEAP 1
#endif
// A constant rather than an #if around the check keeps the comparison compiled under the sanitizer
// too, where it passes by short circuit.
constexpr bool kPlainHeap = VL_PLAIN_HEAP;

// What an image to encode looks like.
struct Shape {
    int width;
    int height;
    int components;
    int subsampling;  // of every component after the first
    int tile;         // 0: one tile
    int code_block;   // a side
    int precinct;     // 0: one precinct a resolution
    bool jp2;         // a JP2 file rather than a bare codestream
};

}  // namespace

// Lets a Shape travel through the test's data table as a QVariant. The macro has to stand at
// global scope, hence the unnamed namespace closed before it and opened again after.
Q_DECLARE_METATYPE(Shape)

namespace {

// openjpeg's handles have destroy functions of their own; with these deleters an early return
// releases them as well.
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// Bytes openjpeg writes or reads, with a position.
struct Buffer {
    QByteArray bytes;
    // Read, Write and Skip move it on and Seek sets it outright, so it can lie beyond the end of
    // bytes.
    qint64 at = 0;
};

OPJ_SIZE_T Write(void* data, OPJ_SIZE_T size, void* user)
{
    auto* buffer = static_cast<Buffer*>(user);
    // Grows the data just when the write ends past it, so that after a seek back the encoder can
    // fill in earlier bytes and keep the rest: 4 bytes written at 10 of 100 leave 100.
    if (buffer->bytes.size() < buffer->at + qint64(size))
        buffer->bytes.resize(int(buffer->at + qint64(size)));
    std::copy_n(static_cast<const char*>(data), size, buffer->bytes.data() + buffer->at);
    buffer->at += qint64(size);
    return size;
}

OPJ_SIZE_T Read(void* data, OPJ_SIZE_T size, void* user)
{
    auto* buffer = static_cast<Buffer*>(user);
    const qint64 count = std::min<qint64>(qint64(size), buffer->bytes.size() - buffer->at);
    // openjpeg takes minus one, not zero, as the end of a stream. A position skipped past the end
    // makes the count negative and ends here too.
    if (count <= 0)
        return OPJ_SIZE_T(-1);
    std::copy_n(buffer->bytes.constData() + buffer->at, count, static_cast<char*>(data));
    buffer->at += count;
    return OPJ_SIZE_T(count);
}

OPJ_OFF_T Skip(OPJ_OFF_T count, void* user)
{
    static_cast<Buffer*>(user)->at += count;
    return count;
}

OPJ_BOOL Seek(OPJ_OFF_T at, void* user)
{
    static_cast<Buffer*>(user)->at = at;
    return OPJ_TRUE;
}

// The stream keeps a bare pointer to the buffer and does not free it, so the buffer must outlive
// the stream. Both callers declare the buffer first, which destroys it after the stream.
StreamPtr StreamOn(Buffer& buffer, bool input)
{
    StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
    opj_stream_set_user_data(stream.get(), &buffer, nullptr);
    opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(buffer.bytes.size()));
    opj_stream_set_read_function(stream.get(), &Read);
    opj_stream_set_write_function(stream.get(), &Write);
    opj_stream_set_skip_function(stream.get(), &Skip);
    opj_stream_set_seek_function(stream.get(), &Seek);
    return stream;
}

QByteArray Encode(const Shape& shape)
{
    std::vector<opj_image_cmptparm_t> parts(shape.components);
    for (int c = 0; c < shape.components; ++c) {
        const int step = c == 0 ? 1 : shape.subsampling;
        // Zeroed first, which leaves the samples unsigned and the component at the origin.
        parts[c] = opj_image_cmptparm_t{};
        parts[c].dx = parts[c].dy = OPJ_UINT32(step);
        // Rounded up so that a last odd column keeps a sample: 5 wide at a step of 2 gives 3, and
        // 1200 gives 600.
        parts[c].w = OPJ_UINT32((shape.width + step - 1) / step);
        parts[c].h = OPJ_UINT32((shape.height + step - 1) / step);
        parts[c].prec = 8;
    }
    ImagePtr image(opj_image_create(OPJ_UINT32(shape.components), parts.data(),
                                    shape.components == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    // opj_image_create sets up the components alone; the extent of the image has to be given by
    // hand, in full-size units even where components are subsampled.
    image->x1 = OPJ_UINT32(shape.width);
    image->y1 = OPJ_UINT32(shape.height);
    for (int c = 0; c < shape.components; ++c) {
        const opj_image_comp_t& part = image->comps[c];
        // A diagonal ramp that wraps to stay within 8 bits: column 200 of row 100 gets 300 % 256 =
        // 44.
        for (OPJ_UINT32 i = 0; i < part.w * part.h; ++i)
            part.data[i] = OPJ_INT32((i % part.w + i / part.w) % 256);
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A rate of 0 sets no size to compress to, so the single layer keeps all the coded data.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.cblockw_init = parameters.cblockh_init = shape.code_block;
    // As many resolutions as the smallest tile halves into, six at most.
    const int smallest = std::min(shape.tile ? shape.tile : shape.width, shape.height);
    // Another resolution is added while the side can be halved once more; openjpeg refuses more
    // than a tile has room for. A 16 pixel tile passes 2, 4, 8 and 16 and gets 5, a side of 1024
    // stops at 6.
    parameters.numresolution = 1;
    while (parameters.numresolution < 6 && (1 << parameters.numresolution) <= smallest)
        ++parameters.numresolution;
    if (shape.tile) {
        parameters.tile_size_on = OPJ_TRUE;
        parameters.cp_tdx = parameters.cp_tdy = shape.tile;
    }
    if (shape.precinct) {
        // This bit says that precinct sizes are given, and res_spec how many entries of the two
        // arrays are set, here one for each resolution.
        parameters.csty |= 0x01;
        parameters.res_spec = parameters.numresolution;
        for (int r = 0; r < parameters.numresolution; ++r)
            parameters.prcw_init[r] = parameters.prch_init[r] = shape.precinct;
    }
    CodecPtr codec(opj_create_compress(shape.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    Buffer buffer;
    StreamPtr stream = StreamOn(buffer, false);
    // The calls have to come in this order, and the first to fail skips the rest. The caller sees
    // a failure as an empty array.
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) ||
        !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get()))
        return QByteArray();
    return buffer.bytes;
}

// What openjpeg reads of a codestream and holds while it decodes it.
struct Reading {
    quint64 samples = 0;
    quint64 tiles = 0;
    quint32 components = 0;
    double held_mb = 0;
};

bool ReadWithOpenjpeg(const QByteArray& bytes, bool jp2, Reading* reading)
{
    Buffer buffer{bytes};
    // The peak is reset before the codec exists, so that the difference taken at the end counts
    // the codec, the header and the decoded image.
    if (!ResetPeakResident())
        return false;
    const double before = PeakResidentMb();
    CodecPtr codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    StreamPtr stream = StreamOn(buffer, true);
    opj_image_t* read = nullptr;
    if (!opj_setup_decoder(codec.get(), &parameters) || !opj_read_header(stream.get(), codec.get(), &read))
        return false;
    // The header call allocates the image and hands over a raw pointer. opj_decode later fills
    // this same object, so it is owned from here on.
    ImagePtr image(read);
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec.get());
    reading->tiles = quint64(info->tw) * info->th;
    // The info is allocated for the caller, so it is freed once the tile counts are read.
    opj_destroy_cstr_info(&info);
    reading->components = image->numcomps;
    // Subsampled components count with their own size: 1200 by 900 with two halved ones gives
    // 1080000 + 2 * 270000 = 1620000.
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
        reading->samples += quint64(image->comps[c].w) * image->comps[c].h;
    if (!opj_decode(codec.get(), stream.get(), image.get()))
        return false;
    reading->held_mb = PeakResidentMb() - before;
    return true;
}

}  // namespace

void JpxCodestreamTest::ReadsWhatOpenjpegReads_data()
{
    QTest::addColumn<Shape>("shape");
    // The log2 of the samples in a code block: 64 by 64 is 4096, so 12; 32 by 32 is 10 and 4 by 4
    // is 4.
    QTest::addColumn<int>("code_block_area_log2");
    QTest::newRow("one tile") << Shape{2000, 1500, 1, 1, 0, 64, 0, false} << 12;
    QTest::newRow("three components, two subsampled") << Shape{1200, 900, 3, 2, 0, 64, 0, false} << 12;
    QTest::newRow("4096 tiles of 16 pixels") << Shape{1024, 1024, 1, 1, 16, 16, 0, false} << 8;
    QTest::newRow("code blocks of 4 by 4") << Shape{1000, 1000, 1, 1, 0, 4, 0, false} << 4;
    // Above the lowest resolution a block takes half a precinct: 4 by 4.
    QTest::newRow("precincts of 8 by 8") << Shape{800, 800, 1, 1, 0, 64, 8, false} << 4;
    QTest::newRow("JP2 file") << Shape{640, 480, 3, 1, 0, 32, 0, true} << 10;
    QTest::newRow("JP2 file of tiles") << Shape{900, 700, 1, 1, 128, 64, 0, true} << 12;
}

void JpxCodestreamTest::ReadsWhatOpenjpegReads()
{
    QFETCH(Shape, shape);
    QFETCH(int, code_block_area_log2);
    const QByteArray bytes = Encode(shape);
    QVERIFY(!bytes.isEmpty());
    Reading truth;
    QVERIFY(ReadWithOpenjpeg(bytes, shape.jp2, &truth));

    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::optional<JpxCodestreamSize> size = ReadJpxCodestreamSize(data, std::size_t(bytes.size()));
    QVERIFY(size);
    QCOMPARE(quint64(size->samples), truth.samples);
    QCOMPARE(quint64(size->tiles), truth.tiles);
    QCOMPARE(size->components, truth.components);
    QCOMPARE(size->code_block_area_log2, code_block_area_log2);
    // What openjpeg held to read and decode it is within what it is counted
    // for, give or take the test's own buffers.
    const double counted_mb = double(JpxDecoderBytes(*size)) / (1 << 20);
    QVERIFY2(!kPlainHeap || truth.held_mb <= counted_mb + 1,
             qPrintable(QStringLiteral("held %1 MiB, counted %2").arg(truth.held_mb).arg(counted_mb)));

    // A JP2 file whose codestream box gives its length in the long form.
    if (shape.jp2) {
        // A box starts with a 4 byte length ahead of its type. A type that is not found gives -1 -
        // 4 = -5 and fails the check.
        const int box = bytes.indexOf("jp2c") - 4;
        QVERIFY(box > 0);
        QByteArray longer = bytes.left(box);
        // The long form has 1 in the short length and the real one in 8 bytes after the type. It
        // counts the whole box, header included, hence the 8 more; the box is taken to run to the
        // end of the file.
        const quint64 length = quint64(bytes.size() - box) + 8;
        longer += QByteArray::fromHex("00000001") + "jp2c";
        // Big-endian: shifts from 56 down to 0 write eight bytes, the highest first.
        for (int shift = 56; shift >= 0; shift -= 8)
            longer += char((length >> shift) & 0xFF);
        longer += bytes.mid(box + 8);
        const std::optional<JpxCodestreamSize> same = ReadJpxCodestreamSize(
            reinterpret_cast<const unsigned char*>(longer.constData()), std::size_t(longer.size()));
        QVERIFY(same);
        QCOMPARE(quint64(same->samples), truth.samples);
    }
}

void JpxCodestreamTest::RefusesWhatIsNoCodestream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray codestream = Encode(Shape{64, 64, 1, 1, 0, 64, 0, false});
    const QByteArray jp2 = Encode(Shape{64, 64, 1, 1, 0, 64, 0, true});
    QByteArray no_box = jp2;
    // The new name is as long as the old, so the box lengths still add up and just the type is
    // unknown.
    no_box.replace("jp2c", "free");
    QByteArray zero_tile = codestream;
    // Before the tile width come the two markers, the segment length and the capabilities, 2 bytes
    // each, and four 4 byte sizes: 8 + 16 = 24.
    zero_tile.replace(24, 4, QByteArray(4, '\0'));  // XTsiz
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("a PNG") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    QTest::newRow("a codestream cut in its SIZ marker") << codestream.left(20);
    QTest::newRow("tiles of no width") << zero_tile;
    QTest::newRow("a JP2 file without a codestream box") << no_box;
    // The signature box takes 12 bytes, so the cut falls into the box after it.
    QTest::newRow("a JP2 file cut in its boxes") << jp2.left(30);
}

void JpxCodestreamTest::RefusesWhatIsNoCodestream()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!ReadJpxCodestreamSize(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   std::size_t(bytes.size())));
}
