// The image loader's decoding of a downloaded body (DecodeShapedImage): the
// header read first and checked against the bounds, then the decode reduced
// to the shaping, then the shape painted. The first byte picks the shaping.
#include "widgets/image/ImageDecoding.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ImageShaping shaping;
    shaping.shape = ImageShaping::Shape(data[0] % 4);
    shaping.size = (data[0] & 4) ? QSize(48, 48) : QSize();
    shaping.radius = 6;
    DecodeShapedImage(QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)), shaping);
    return 0;
}
