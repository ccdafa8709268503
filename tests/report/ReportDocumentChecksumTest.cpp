/*
 * Checks that converting a document of 512 MiB yields the right MD5 without loading the file into
 * memory. A sparse but valid one-page PDF is written first, the md5sum program supplies the
 * expected digest, and ConvertReportDocument then runs directly on the test's thread, so its
 * results can be read from the run object on return. The growth of the process's peak memory shows
 * whether the file was read in pieces.
 */
#include "ReportDocumentChecksumTest.h"

#include "ProcessMemory.h"
#include "TestEnvironment.h"
#include "report/ReportDocumentChainRun.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// A one-page PDF holding, in an object no page uses, `hole` zero bytes that
// the file system keeps as a hole: hundreds of MiB written in no time.
bool WriteSparsePdf(const QString& path, qint64 hole)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QList<qint64> offsets;
    // Notes the position before the header is written, since the cross-reference table must point
    // at the object's number. Numbers follow the order of the calls, from 1, and references such
    // as "3 0 R" in the bodies rely on that order.
    const auto begin_object = [&] {
        offsets.append(file.pos());
        file.write(QByteArray::number(offsets.size()) + " 0 obj\n");
    };
    const QByteArray content = "0.2 0.4 0.8 rg 0 0 960 540 re f";
    file.write("%PDF-1.7\n");
    for (const QByteArray& body : QList<QByteArray>{
             QByteArray("<< /Type /Catalog /Pages 2 0 R >>"),
             QByteArray("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
             QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 960 540] /Contents 4 0 R >>"),
             "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                 "\nendstream"}) {
        begin_object();
        file.write(body + "\nendobj\n");
    }
    begin_object();
    file.write("<< /Length " + QByteArray::number(hole) + " >>\nstream\n");
    // Seeking past the end writes nothing; it is the write after it that extends the file, and the
    // gap reads back as zeros.
    if (!file.seek(file.pos() + hole))
        return false;
    file.write("\nendstream\nendobj\n");
    const qint64 xref = file.pos();
    // The table holds one entry more than there are objects, for the free entry 0: five objects
    // give six entries. Each must be exactly 20 bytes, hence the padding to 10 digits and the
    // blank before the line feed.
    file.write("xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (qint64 offset : offsets)
        file.write(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    file.write("trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
               " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // The single writes are not checked; an error in one of them stays in error(), and flush
    // brings out what is still buffered.
    return file.error() == QFile::NoError && file.flush();
}

}  // namespace

void ReportDocumentChecksumTest::ALargeDocumentIsSummedInPieces()
{
    const QString pdf = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/large.pdf");
    QVERIFY(WriteSparsePdf(pdf, 512 * kMiB));
    // The digest as coreutils reads it.
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {pdf});
    QVERIFY(md5sum.waitForFinished(120000));
    QCOMPARE(md5sum.exitCode(), 0);
    // md5sum prints the 32 hex digits first and the file name after them.
    const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));

    auto run = std::make_shared<ReportChainRun>();
    run->relay = ReportChainRelay::Create();
    run->file_path = pdf;
    // The peak only ever rises, so it is reset right before the conversion; an earlier high would
    // hide the growth.
    QVERIFY(ResetPeakResident());
    const double resident_mb = PeakResidentMb();
    ConvertReportDocument(run);
    QCOMPARE(run->checksum, expected);
    QCOMPARE(run->file_size, QFileInfo(pdf).size());
    QCOMPARE(run->page_pdf_paths.size(), 1);
    // The document's half GiB never sat in memory: what the peak grew by is
    // one page's rendering.
    QVERIFY2(PeakResidentMb() - resident_mb < 128,
             qPrintable(QStringLiteral("%1 MiB more at the peak").arg(PeakResidentMb() - resident_mb)));
}
