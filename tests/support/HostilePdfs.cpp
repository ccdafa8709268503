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
