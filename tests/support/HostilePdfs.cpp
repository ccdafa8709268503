#include "HostilePdfs.h"

#include "HandBuiltPdf.h"

namespace vltest {

namespace {

const QByteArray kDrawing = "0.2 0.4 0.8 rg 100 100 400 200 re f 4 w 0 0 m 960 540 l S";

int AddDrawing(HandBuiltPdf& pdf)
{
    return pdf.AddStream("/Filter /FlateDecode", Flate(kDrawing));
}

void AddGoodPages(HandBuiltPdf& pdf, int count)
{
    if (count <= 0)
        return;
    pdf.AddPage(AddDrawing(pdf));
    pdf.RepeatLastPage(count - 1);
}

// Big-endian fields, as the image codestreams store them.
void Put16(QByteArray& out, quint32 value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void Put32(QByteArray& out, quint32 value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// An image stream as its dictionary and its bytes give it: 100 pixels wide,
// `height` high, of `bits` a pixel, grey.
struct ImageStream {
    int bits;
    QByteArray filter;
    QByteArray data;
    qint64 height = 100;
};

// One page drawing `copies` images of that stream side by side over the
// whole page, each an object of its own.
bool WriteImagePagePdf(const QString& path, int good_pages, const ImageStream& stream, int copies = 1)
{
    HandBuiltPdf pdf;
    AddGoodPages(pdf, good_pages);
    QByteArray names;
    QByteArray drawing;
    const int strip = 960 / qMax(1, copies);
    for (int i = 0; i < copies; ++i) {
        const int image = pdf.AddStream("/Type /XObject /Subtype /Image /Width 100 /Height " +
                                            QByteArray::number(stream.height) +
                                            " /ColorSpace /DeviceGray /BitsPerComponent " +
                                            QByteArray::number(stream.bits) + ' ' + stream.filter,
                                        stream.data);
        const QByteArray name = "/Im" + QByteArray::number(i);
        names += name + ' ' + QByteArray::number(image) + " 0 R ";
        drawing += "q " + QByteArray::number(strip) + " 0 0 540 " + QByteArray::number(i * strip) + " 0 cm " +
                   name + " Do Q ";
    }
    const int content = pdf.AddStream("/Filter /FlateDecode", Flate(drawing));
    pdf.AddPage(content, "<< /XObject << " + names + ">> >>");
    return pdf.Write(path);
}

// A JBIG2 segment header of page 1 with no referred-to segment.
QByteArray Jbig2Segment(quint32 number, int type, const QByteArray& data)
{
    QByteArray segment;
    Put32(segment, number);
    segment += char(type);
    segment += char(0);  // no referred-to segment
    segment += char(1);  // page 1
    Put32(segment, static_cast<quint32>(data.size()));
    return segment + data;
}

// A JPEG marker segment: the marker, its length and its bytes.
QByteArray JpegSegment(int marker, const QByteArray& data)
{
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    Put16(segment, static_cast<quint32>(data.size() + 2));
    return segment + data;
}

}  // namespace

bool WriteNestedSavesPdf(const QString& path, int depth, int good_pages)
{
    HandBuiltPdf pdf;
    AddGoodPages(pdf, good_pages);
    const QByteArray content = QByteArray("q ").repeated(depth) + kDrawing + QByteArray(" Q").repeated(depth);
    pdf.AddPage(pdf.AddStream("/Filter /FlateDecode", Flate(content)));
    return pdf.Write(path);
}

bool WriteRepeatedContentPdf(const QString& path, const QByteArray& unit, qint64 count, int good_pages)
{
    HandBuiltPdf pdf;
    AddGoodPages(pdf, good_pages);
    const QByteArray data = FlateOfRepeats(unit, count);
    if (data.isEmpty())
        return false;
    pdf.AddPage(pdf.AddStream("/Filter /FlateDecode", data));
    return pdf.Write(path);
}

bool WriteHugeImagePdf(const QString& path, int side, int good_pages)
{
    HandBuiltPdf pdf;
    AddGoodPages(pdf, good_pages);
    const QByteArray samples = FlateOfRepeats(QByteArray(side, '\0'), side);
    if (samples.isEmpty())
        return false;
    const int image = pdf.AddStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(side) +
                                        " /Height " + QByteArray::number(side) +
                                        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                    samples);
    const int content = pdf.AddStream("/Filter /FlateDecode", Flate("q 960 0 0 540 0 0 cm /Im0 Do Q"));
    pdf.AddPage(content, "<< /XObject << /Im0 " + QByteArray::number(image) + " 0 R >> >>");
    return pdf.Write(path);
}

bool WriteJbig2ImagePdf(const QString& path, quint32 side, int good_pages)
{
    // Page information: width, height, no resolution, lossless, not striped.
    QByteArray page;
    Put32(page, side);
    Put32(page, side);
    Put32(page, 0);
    Put32(page, 0);
    page += char(0x01);
    Put16(page, 0);
    // An immediate lossless generic region over the whole page: template 0
    // with its nominal adaptive pixels, and a few bytes of arithmetic code
    // (the decoder reads past them as the end of the data).
    QByteArray region;
    Put32(region, side);
    Put32(region, side);
    Put32(region, 0);
    Put32(region, 0);
    region += char(0x00);
    region += char(0x00);
    region += QByteArray::fromHex("03fffdff02fefefe");
    region += QByteArray(4, '\0');
    const QByteArray stream =
        Jbig2Segment(0, 48, page) + Jbig2Segment(1, 39, region) + Jbig2Segment(2, 49, QByteArray());
    return WriteImagePagePdf(path, good_pages, {1, "/Filter /JBIG2Decode", stream});
}

bool WriteJpxImagePdf(const QString& path, quint32 side, int good_pages, int copies)
{
    QByteArray stream = QByteArray::fromHex("ff4f");
    // SIZ: one 8-bit component in one tile of the whole image.
    QByteArray siz;
    Put16(siz, 0);
    for (quint32 value : {side, side, 0u, 0u, side, side, 0u, 0u})
        Put32(siz, value);
    Put16(siz, 1);
    siz += QByteArray::fromHex("070101");
    stream += JpegSegment(0x51, siz);
    // COD: one layer, no transform, no decomposition, 64 x 64 code blocks,
    // the reversible wavelet; QCD: no quantisation.
    stream += JpegSegment(0x52, QByteArray::fromHex("00000001000004040001"));
    stream += JpegSegment(0x5C, QByteArray::fromHex("4040"));
    // One tile-part running to the end of the codestream, with one empty
    // packet.
    stream += JpegSegment(0x90, QByteArray::fromHex("0000000000000001"));
    stream += QByteArray::fromHex("ff9300ffd9");
    return WriteImagePagePdf(path, good_pages, {8, "/Filter /JPXDecode", stream}, copies);
}

bool WriteJpegImagePdf(const QString& path, quint16 side, bool progressive, int good_pages, int copies)
{
    QByteArray stream = QByteArray::fromHex("ffd8");
    stream += JpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    // One grey component, unsubsampled.
    QByteArray frame(1, char(8));
    Put16(frame, side);
    Put16(frame, side);
    frame += QByteArray::fromHex("01011100");
    stream += JpegSegment(progressive ? 0xC2 : 0xC0, frame);
    // Huffman tables of one code each: a DC difference of 0, the end of a
    // block's AC coefficients. Every block is then two zero bits: a flat grey.
    const QByteArray one_code = QByteArray::fromHex("01000000000000000000000000000000") + '\0';
    stream += JpegSegment(0xC4, QByteArray(1, '\0') + one_code);
    if (!progressive)
        stream += JpegSegment(0xC4, QByteArray(1, char(0x10)) + one_code);
    // The scan: all coefficients, or the first scan of a progressive image,
    // its DC coefficients alone.
    stream += JpegSegment(0xDA, QByteArray::fromHex(progressive ? "010100000000" : "010100003f00"));
    // The 13 x 13 blocks of an image 100 pixels a side, one or two bits each;
    // a larger frame reads past them as the end of the data.
    stream += QByteArray(progressive ? 22 : 43, '\0');
    stream += QByteArray::fromHex("ffd9");
    // MuPDF reads as many rows as the dictionary says, each as wide as the
    // frame says.
    return WriteImagePagePdf(path, good_pages, {8, "/Filter /DCTDecode", stream, side}, copies);
}

bool WriteFaxImagePdf(const QString& path, qint64 columns, int good_pages)
{
    // Group 4 (/K -1): white rows are a vertical-0 code each; the decoder
    // runs out of data after a few and takes the rest as ended.
    return WriteImagePagePdf(path, good_pages,
                             {1,
                              "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " +
                                  QByteArray::number(columns) + " /Rows 100 >>",
                              QByteArray(16, char(0xFF))});
}

bool WriteManyPagesPdf(const QString& path, int pages)
{
    HandBuiltPdf pdf;
    AddGoodPages(pdf, pages);
    return pdf.Write(path);
}

bool WriteClaimedPagesPdf(const QString& path, qint64 claimed)
{
    HandBuiltPdf pdf;
    pdf.AddPage(AddDrawing(pdf));
    return pdf.Write(path, claimed);
}

}  // namespace vltest
