#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// What a JPEG 2000 image's own headers say of its size: the SIZ marker of its
// codestream (raw, or in the "jp2c" box of a JP2 file) and the coding style
// markers (COD, COC) of its main and tile-part headers.
struct JpxCodestreamSize {
    std::uint64_t samples = 0;  // of every component, at full resolution
    std::uint64_t tiles = 0;
    std::uint32_t components = 0;
    std::uint64_t tile_samples = 0;  // of the largest tile, every component
    // The smallest code block and precinct any coding style allows, each as
    // a power of two of its area, and the most decomposition levels.
    int code_block_area_log2 = 0;
    int precinct_area_log2 = 0;
    int decomposition_levels = 0;
    std::uint64_t codestream_bytes = 0;
};

// Null when the data is no codestream, or its headers are cut or inconsistent.
std::optional<JpxCodestreamSize> ReadJpxCodestreamSize(const unsigned char* data, std::size_t size);

// What openjpeg holds to read and decode such an image, from the size of its
// structures (measured with openjpeg 2.5, rounded up): four bytes a sample,
// the bookkeeping of every tile and tile-component, the tile under decode with
// its precincts and code blocks, and its copy of the codestream.
std::uint64_t JpxDecoderBytes(const JpxCodestreamSize& size);
