/*
 * Assembles a small PDF in memory as a list of object bodies and writes it out with a matching
 * cross-reference table; two further functions produce zlib data for its streams. An object's
 * number follows from its place in the list, so objects are only ever appended, and a number
 * returned by one call can be used in the bodies of later ones. Pages are ordinary objects whose
 * numbers are also kept apart, and the catalog and page tree are made only when writing.
 */
#include "HandBuiltPdf.h"

#include <QFile>

#include <zlib.h>

namespace vltest {

namespace {

// Numbers 1 and 2 belong to the catalog and the page tree, which Write puts ahead of the added
// objects.
constexpr int kFirstObject = 3;
// Compressed as one piece below this size.
constexpr qint64 kRepeatChunk = 1 << 20;

// Deflates `input` into `out` with the flush given; false on a zlib error.
bool Deflate(z_stream& stream, const QByteArray& input, int flush, QByteArray& out)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    char buffer[16384];
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        const int code = deflate(&stream, flush);
        if (code == Z_STREAM_ERROR)
            return false;
        // A full buffer may mean more output is pending, so the loop goes round again. If nothing
        // was left, zlib reports Z_BUF_ERROR, which is harmless here and not treated as failure.
        out.append(buffer, static_cast<int>(sizeof(buffer) - stream.avail_out));
    } while (stream.avail_out == 0 || stream.avail_in > 0);
    return true;
}

}  // namespace

int HandBuiltPdf::AddObject(const QByteArray& body)
{
    objects_.append(body);
    return kFirstObject + objects_.size() - 1;
}

int HandBuiltPdf::AddStream(const QByteArray& entries, const QByteArray& data)
{
    // /Length counts the data alone, not the line breaks around it. The data is stored as given,
    // so compressed data needs its /Filter in `entries`.
    return AddObject("<< " + entries + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" +
                     data + "\nendstream");
}

void HandBuiltPdf::AddPage(int content, const QByteArray& resources, const QSizeF& size)
{
    QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(size.width()) +
                      ' ' + QByteArray::number(size.height()) + "] /Contents " + QByteArray::number(content) +
                      " 0 R";
    if (!resources.isEmpty())
        page += " /Resources " + resources;
    pages_.append(AddObject(page + " >>"));
}

void HandBuiltPdf::RepeatLastPage(int count)
{
    if (pages_.isEmpty())
        return;
    // A copy, since AddObject appends to the list this element lives in. The repeated pages share
    // one content stream and one resources entry.
    const QByteArray page = objects_.at(pages_.last() - kFirstObject);
    for (int i = 0; i < count; ++i)
        pages_.append(AddObject(page));
}

bool HandBuiltPdf::Write(const QString& path, qint64 claimed_count) const
{
    QByteArray kids;
    kids.reserve(pages_.size() * 10);
    for (int page : pages_)
        kids += QByteArray::number(page) + " 0 R ";
    // A negative claim means the true number of pages; any other value is written as it is, while
    // /Kids still lists the real pages.
    const qint64 count = claimed_count >= 0 ? claimed_count : pages_.size();
    QList<QByteArray> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>"};
    bodies += objects_;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QList<qint64> offsets;
    file.write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    for (int i = 0; i < bodies.size(); ++i) {
        // Taken before the object header, because the table must point at "N 0 obj".
        offsets.append(file.pos());
        file.write(QByteArray::number(i + 1) + " 0 obj\n");
        file.write(bodies.at(i));
        file.write("\nendobj\n");
    }
    const qint64 xref = file.pos();
    file.write("xref\n0 " + QByteArray::number(bodies.size() + 1) + "\n0000000000 65535 f \n");
    // Each entry must be exactly 20 bytes: offset 1234 becomes "0000001234 00000 n " and a line
    // feed.
    for (qint64 offset : offsets)
        file.write(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    file.write("trailer\n<< /Size " + QByteArray::number(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(xref) + "\n%%EOF\n");
    return file.error() == QFile::NoError && file.flush();
}

QByteArray Flate(const QByteArray& data)
{
    z_stream stream{};
    QByteArray out;
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return out;
    if (!Deflate(stream, data, Z_FINISH, out))
        out.clear();
    deflateEnd(&stream);
    return out;
}

QByteArray FlateOfRepeats(const QByteArray& unit, qint64 count)
{
    if (unit.isEmpty() || count <= 0)
        return Flate(QByteArray());
    // For a 10-byte unit and a count of 1000000, a chunk holds 104857 units, giving 9 chunks and a
    // rest of 56287 units.
    const qint64 per_chunk = qMax<qint64>(1, kRepeatChunk / unit.size());
    const qint64 chunks = count / per_chunk;
    if (chunks < 3)
        return Flate(unit.repeated(static_cast<int>(count)));
    const QByteArray chunk = unit.repeated(static_cast<int>(per_chunk));
    const QByteArray rest = unit.repeated(static_cast<int>(count % per_chunk));

    // A full flush starts the compressor afresh, so every chunk after the
    // first compresses to the same bytes: they are written, not computed.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    QByteArray first, second, third, tail;
    // The first piece also carries the zlib header, so the second is the one to repeat; the third
    // confirms that it does.
    const bool ok = Deflate(stream, chunk, Z_FULL_FLUSH, first) &&
                    Deflate(stream, chunk, Z_FULL_FLUSH, second) &&
                    Deflate(stream, chunk, Z_FULL_FLUSH, third) && Deflate(stream, rest, Z_FINISH, tail);
    deflateEnd(&stream);
    if (!ok || second != third || tail.size() < 4)
        return QByteArray();

    // The checksum at the end is of everything the stream holds.
    const auto* chunk_bytes = reinterpret_cast<const Bytef*>(chunk.constData());
    const uLong chunk_adler = adler32(adler32(0, nullptr, 0), chunk_bytes, static_cast<uInt>(chunk.size()));
    uLong adler = adler32(0, nullptr, 0);
    for (qint64 i = 0; i < chunks; ++i)
        adler = adler32_combine(adler, chunk_adler, static_cast<z_off_t>(chunk.size()));
    adler = adler32(adler, reinterpret_cast<const Bytef*>(rest.constData()), static_cast<uInt>(rest.size()));

    QByteArray out;
    out.reserve(static_cast<int>(first.size() + second.size() * (chunks - 1) + tail.size()));
    out += first;
    for (qint64 i = 1; i < chunks; ++i)
        out += second;
    // The compressor saw only three chunks, so its own checksum is cut off and the combined one
    // appended, high byte first as zlib requires.
    tail.chop(4);
    out += tail;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
}

}  // namespace vltest
