#include "JpxCodestream.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// openjpeg's own structures, from what it was seen to hold.
constexpr std::uint64_t kBytesPerSample = 4;                // one 32-bit integer
constexpr std::uint64_t kBytesPerTile = 12 * 1024;          // seen: 9.7 KiB
constexpr std::uint64_t kBytesPerTileComponent = 2 * 1024;  // seen: 1 to 1.5 KiB
constexpr std::uint64_t kBytesPerCodeBlock = 512;           // seen: 400 bytes
constexpr std::uint64_t kBytesPerPrecinct = 1024;           // seen: some 250 bytes
constexpr std::uint64_t kBytesOfStream = 1 << 20;           // its read buffer

// Without precinct sizes of its own a resolution is one precinct of 2^15 a
// side.
constexpr int kWholePrecinctLog2 = 30;

// A precinct may cut a code block down to one sample; until a coding style is
// read, none is known.
constexpr int kSmallestCodeBlockLog2 = 0;
constexpr int kNoStyleRead = std::numeric_limits<int>::max();

constexpr unsigned char kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                           0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint32_t kCodestreamBox = 0x6A703263;  // "jp2c"

enum Marker : std::uint32_t {
    kSoc = 0xFF4F,
    kSiz = 0xFF51,
    kCod = 0xFF52,
    kCoc = 0xFF53,
    kSot = 0xFF90,
    kSod = 0xFF93,
};

std::uint64_t Times(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

std::uint64_t Plus(std::uint64_t a, std::uint64_t b)
{
    return a > kSaturated - b ? kSaturated : a + b;
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b)
{
    return a / b + (a % b != 0);
}

// Big-endian fields of a byte range, each read checked against its end.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t size() const { return size_; }
    bool Has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    std::uint32_t U8(std::size_t at) const { return data_[at]; }
    std::uint32_t U16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
    std::uint64_t U64(std::size_t at) const { return std::uint64_t(U32(at)) << 32 | U32(at + 4); }
    Bytes Sub(std::size_t at, std::size_t count) const { return Bytes(data_ + at, count); }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// The codestream itself: the data, or the content of a JP2 file's "jp2c" box.
std::optional<Bytes> FindCodestream(const Bytes& data)
{
    if (data.Has(0, 4) && data.U16(0) == kSoc && data.U16(2) == kSiz)
        return data;
    if (!data.Has(0, sizeof kJp2Signature))
        return std::nullopt;
    for (std::size_t i = 0; i < sizeof kJp2Signature; ++i) {
        if (data.U8(i) != kJp2Signature[i])
            return std::nullopt;
    }
    std::size_t at = 0;
    while (data.Has(at, 8)) {
        std::uint64_t length = data.U32(at);
        const std::uint32_t type = data.U32(at + 4);
        std::size_t header = 8;
        if (length == 1) {
            if (!data.Has(at, 16))
                return std::nullopt;
            length = data.U64(at + 8);
            header = 16;
        } else if (length == 0) {
            length = data.size() - at;  // the last box runs to the end
        }
        if (length < header || length > data.size() - at)
            return std::nullopt;
        if (type == kCodestreamBox)
            return data.Sub(at + header, static_cast<std::size_t>(length) - header);
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

// A coding style's smallest code block, with precincts that may cut it
// smaller, from its bytes after the style byte: the levels, the code-block
// exponents and, when `precincts`, one byte of precinct exponents a level.
void ReadCodingStyle(const Bytes& marker, std::size_t at, bool precincts, JpxCodestreamSize& size)
{
    if (!marker.Has(at, 5))
        return;
    const int levels = static_cast<int>(marker.U8(at));
    const int block_x = static_cast<int>(marker.U8(at + 1) & 0x0F) + 2;
    const int block_y = static_cast<int>(marker.U8(at + 2) & 0x0F) + 2;
    size.decomposition_levels = std::max(size.decomposition_levels, levels);
    int smallest = block_x + block_y;
    int smallest_precinct = kWholePrecinctLog2;
    if (precincts) {
        for (int level = 0; level <= levels && marker.Has(at + 5 + level, 1); ++level) {
            const int exponents = static_cast<int>(marker.U8(at + 5 + level));
            smallest_precinct = std::min(smallest_precinct, (exponents & 0x0F) + (exponents >> 4));
            // Above the lowest resolution a code block takes half a precinct.
            const int halved = level == 0 ? 0 : 1;
            const int x = std::max(0, std::min(block_x, (exponents & 0x0F) - halved));
            const int y = std::max(0, std::min(block_y, (exponents >> 4) - halved));
            smallest = std::min(smallest, x + y);
        }
    }
    size.code_block_area_log2 = std::min(size.code_block_area_log2, smallest);
    size.precinct_area_log2 = std::min(size.precinct_area_log2, smallest_precinct);
}

// The markers of a header from `at` until the one that ends it (SOT after the
// main header, SOD after a tile-part's); the position of that marker, or of
// the end of the data when the header is cut.
std::size_t ReadHeaderMarkers(const Bytes& stream, std::size_t at, std::uint32_t end, JpxCodestreamSize& size)
{
    const bool wide_component_index = size.components > 256;
    while (stream.Has(at, 4)) {
        const std::uint32_t marker = stream.U16(at);
        if (marker == end)
            return at;
        const std::size_t length = stream.U16(at + 2);
        if (length < 2 || !stream.Has(at + 2, length))
            break;
        const Bytes body = stream.Sub(at + 4, length - 2);
        if (marker == kCod && body.Has(0, 1)) {
            ReadCodingStyle(body, 5, body.U8(0) & 1, size);
        } else if (marker == kCoc) {
            const std::size_t style = wide_component_index ? 2 : 1;
            if (body.Has(style, 1))
                ReadCodingStyle(body, style + 1, body.U8(style) & 1, size);
        }
        at += 2 + length;
    }
    return stream.size();
}

}  // namespace

std::optional<JpxCodestreamSize> ReadJpxCodestreamSize(const unsigned char* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    const std::optional<Bytes> found = FindCodestream(Bytes(data, size));
    if (!found || !found->Has(0, 6) || found->U16(0) != kSoc || found->U16(2) != kSiz)
        return std::nullopt;
    const Bytes& stream = *found;
    const std::size_t siz_length = stream.U16(4);
    if (siz_length < 41 || !stream.Has(4, siz_length))
        return std::nullopt;
    const std::uint64_t x_end = stream.U32(8), y_end = stream.U32(12);
    const std::uint64_t x_origin = stream.U32(16), y_origin = stream.U32(20);
    const std::uint64_t tile_w = stream.U32(24), tile_h = stream.U32(28);
    const std::uint64_t tile_x = stream.U32(32), tile_y = stream.U32(36);
    const std::uint32_t components = stream.U16(40);
    if (components == 0 || siz_length != 38 + 3 * std::size_t(components) || x_end <= x_origin ||
        y_end <= y_origin || tile_w == 0 || tile_h == 0 || tile_x > x_origin || tile_y > y_origin ||
        tile_x + tile_w <= x_origin || tile_y + tile_h <= y_origin)
        return std::nullopt;

    JpxCodestreamSize result;
    result.components = components;
    result.codestream_bytes = stream.size();
    result.code_block_area_log2 = kNoStyleRead;
    result.precinct_area_log2 = kNoStyleRead;
    result.tiles = Times(CeilDiv(x_end - tile_x, tile_w), CeilDiv(y_end - tile_y, tile_h));
    const std::uint64_t tile_span_x = std::min(tile_w, x_end - x_origin);
    const std::uint64_t tile_span_y = std::min(tile_h, y_end - y_origin);
    for (std::uint32_t c = 0; c < components; ++c) {
        const std::uint64_t step_x = stream.U8(42 + 3 * c + 1), step_y = stream.U8(42 + 3 * c + 2);
        if (step_x == 0 || step_y == 0)
            return std::nullopt;
        const std::uint64_t wide = CeilDiv(x_end, step_x) - CeilDiv(x_origin, step_x);
        const std::uint64_t high = CeilDiv(y_end, step_y) - CeilDiv(y_origin, step_y);
        result.samples = Plus(result.samples, Times(wide, high));
        result.tile_samples =
            Plus(result.tile_samples, Times(CeilDiv(tile_span_x, step_x), CeilDiv(tile_span_y, step_y)));
    }

    // The coding styles: the main header's, then each tile-part's own.
    std::size_t at = ReadHeaderMarkers(stream, 4 + siz_length, kSot, result);
    while (stream.Has(at, 12) && stream.U16(at) == kSot) {
        const std::uint64_t part_length = stream.U32(at + 6);
        const std::size_t header_end = ReadHeaderMarkers(stream, at + 12, kSod, result);
        if (part_length == 0 || header_end >= stream.size() || part_length < 14 ||
            part_length > stream.size() - at)
            break;
        at += static_cast<std::size_t>(part_length);
    }
    // A codestream whose style was not read may use the smallest blocks.
    if (result.code_block_area_log2 == kNoStyleRead) {
        result.code_block_area_log2 = kSmallestCodeBlockLog2;
        result.precinct_area_log2 = kSmallestCodeBlockLog2;
    }
    return result;
}

std::uint64_t JpxDecoderBytes(const JpxCodestreamSize& size)
{
    const std::uint64_t image = Times(size.samples, kBytesPerSample);
    const std::uint64_t bookkeeping =
        Times(size.tiles, Plus(kBytesPerTile, Times(size.components, kBytesPerTileComponent)));
    // A lone tile is decoded into the image's own buffer.
    const std::uint64_t tile_buffer = size.tiles > 1 ? Times(size.tile_samples, kBytesPerSample) : 0;
    // Each subband of each resolution has a precinct and a code block at the
    // least.
    const std::uint64_t levels = std::uint64_t(std::max(0, size.decomposition_levels));
    const std::uint64_t code_blocks = Plus(size.tile_samples >> std::clamp(size.code_block_area_log2, 0, 63),
                                           Times(size.components, 3 * levels + 1));
    const std::uint64_t precincts = Plus(size.tile_samples >> std::clamp(size.precinct_area_log2, 0, 63),
                                         Times(size.components, levels + 1));
    const std::uint64_t tile =
        Plus(Plus(tile_buffer, Times(code_blocks, kBytesPerCodeBlock)), Times(precincts, kBytesPerPrecinct));
    return Plus(Plus(image, bookkeeping), Plus(tile, Plus(size.codestream_bytes, kBytesOfStream)));
}
