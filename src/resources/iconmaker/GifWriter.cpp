/*
 * Builds the whole GIF in memory and then writes it to the path. WriteGif converts the frames to
 * RGB32, BuildPalette collects the colour table they share, each pixel becomes an index into it,
 * and Compress turns a frame's indices into LZW codes, which BitWriter packs into data blocks. The
 * palette and the pixel lookup must mask colours with the same shift, or lookups would miss. The
 * file is not touched when there are no frames or the colours do not fit.
 */
#include "GifWriter.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace {

// Palette: the distinct colours of all frames, reduced to at most 256 by
// dropping the low bits until they fit.
QVector<QRgb> BuildPalette(const QVector<QImage>& frames, int& shift)
{
    // A shift of 2 masks each channel with 0xFC. A shift of 4 still leaves up to 4096 colours, so
    // rich frames can fail and give an empty palette. The shift that worked goes back to the
    // caller.
    for (shift = 0; shift <= 4; ++shift) {
        QHash<QRgb, int> seen;
        const QRgb mask = qRgb(0xFF << shift & 0xFF, 0xFF << shift & 0xFF, 0xFF << shift & 0xFF);
        for (const QImage& frame : frames) {
            for (int y = 0; y < frame.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
                for (int x = 0; x < frame.width(); ++x)
                    seen.insert((line[x] & mask) | 0xFF000000u, 0);
            }
        }
        if (seen.size() <= 256) {
            QVector<QRgb> palette = seen.keys().toVector();
            // Hash order is not fixed; sorting gives the same table for the same colours.
            std::sort(palette.begin(), palette.end());
            return palette;
        }
    }
    return {};
}

// Packs codes of varying width, lowest bits first, into blocks of at most 255 bytes, each led by
// its length in one byte. Code 4 and then code 1, both 3 bits wide, leave 12 in the buffer. Finish
// has to come last: it pads the final byte with zero bits and ends the data.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    void Write(int code, int bits)
    {
        buffer_ |= quint32(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            block_.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
            if (block_.size() == 255)
                Flush();
        }
    }
    void Finish()
    {
        if (count_ > 0)
            block_.append(char(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
        Flush();
        out_.append(char(0));  // block terminator
    }

private:
    void Flush()
    {
        if (block_.isEmpty())
            return;
        out_.append(char(block_.size()));
        out_.append(block_);
        block_.clear();
    }
    QByteArray& out_;
    QByteArray block_;
    quint32 buffer_ = 0;
    int count_ = 0;
};

// Variable-length LZW as GIF defines it, with a clear code whenever the
// dictionary is full.
void Compress(const QByteArray& indices, int min_code_size, QByteArray& out)
{
    out.append(char(min_code_size));
    BitWriter writer(out);
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    // Maps the code of a known string and the index after it to the code of the longer string. An
    // index fits the low byte, so two pairs cannot share a key.
    QHash<quint32, int> dict;
    int next = end + 1;
    int bits = min_code_size + 1;
    writer.Write(clear, bits);
    int prefix = -1;
    for (char ch : indices) {
        const int k = quint8(ch);
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        auto found = dict.constFind(key);
        if (found != dict.constEnd()) {
            prefix = found.value();
            continue;
        }
        writer.Write(prefix, bits);
        if (next < 4096) {
            dict.insert(key, next++);
            // The width grows one entry late because a decoder fills its table one step behind.
            // With min_code_size 2, entry 8 is the first to need 4 bits, and next is 9 by then.
            if (next > (1 << bits) && bits < 12)
                ++bits;
        } else {
            writer.Write(clear, bits);
            dict.clear();
            next = end + 1;
            bits = min_code_size + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        writer.Write(prefix, bits);
    writer.Write(end, bits);
    writer.Finish();
}

// GIF stores words low byte first: 300 becomes 0x2C, 0x01.
void AppendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

}  // namespace

bool WriteGif(const QString& path, const QVector<QImage>& source_frames, int delay_ms)
{
    if (source_frames.isEmpty())
        return false;
    QVector<QImage> frames;
    for (const QImage& f : source_frames)
        frames.append(f.convertToFormat(QImage::Format_RGB32));
    const int w = frames.first().width(), h = frames.first().height();
    int shift = 0;
    QVector<QRgb> palette = BuildPalette(frames, shift);
    if (palette.isEmpty())
        return false;
    // The table size must be a power of two: 5 colours take 3 bits and are padded to 8 entries
    // with black. If black was already there, its index moves to the last padding entry, which
    // shows the same colour.
    int table_bits = 1;
    while ((1 << table_bits) < palette.size())
        ++table_bits;
    palette.resize(1 << table_bits);
    QHash<QRgb, int> index;
    for (int i = 0; i < palette.size(); ++i)
        index.insert(palette[i] | 0xFF000000u, i);
    const QRgb mask = qRgb(0xFF << shift & 0xFF, 0xFF << shift & 0xFF, 0xFF << shift & 0xFF);

    QByteArray out("GIF89a");
    AppendWord(out, w);
    AppendWord(out, h);
    out.append(char(0x80 | ((table_bits - 1) << 4) | (table_bits - 1)));
    out.append(char(0));
    out.append(char(0));
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // GIF counts delays in hundredths of a second, so 45 ms becomes 4 and less than 10 ms becomes
    // 0.
    const int delay = delay_ms / 10;
    for (const QImage& frame : frames) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04));  // keep the frame, no transparency
        AppendWord(out, delay);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        AppendWord(out, 0);
        AppendWord(out, 0);
        AppendWord(out, w);
        AppendWord(out, h);
        out.append(char(0));
        QByteArray indices;
        indices.reserve(w * h);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < w; ++x)
                indices.append(char(index.value((line[x] & mask) | 0xFF000000u)));
        }
        // GIF asks for a code size of at least 2, even when the table has two colours.
        Compress(indices, qMax(2, table_bits), out);
    }
    out.append(char(0x3B));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write returns false and can leave an incomplete file behind.
    return file.write(out) == out.size();
}
