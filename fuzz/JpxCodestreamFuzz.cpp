// The document guard's reading of a JPEG 2000 image's size from its own
// headers (ReadJpxCodestreamSize), before openjpeg is let near it, and the
// memory counted for its decode.
#include "media/JpxCodestream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const std::optional<JpxCodestreamSize> read = ReadJpxCodestreamSize(data, size))
        JpxDecoderBytes(*read);
    return 0;
}
