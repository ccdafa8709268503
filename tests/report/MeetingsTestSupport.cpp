/*
 * Shared steps of the meeting tests: a logged-in demo platform, a demo circle, reports whose pages
 * the fake platform serves, and a composer brought to a ready document. StoredReport draws its
 * pages with PagePdf and puts them on the platform. PageDownloads later counts the requests for
 * those same paths, so a test can tell a fetched page from one already on disk.
 */
#include "MeetingsTestSupport.h"

#include "ClientPlatform.h"
#include "common/MetaTypes.h"
#include "media/PdfEntity.h"
#include "report/ReportDocumentChain.h"
#include "report/prepost/CreatePrepostActivityForm.h"
#include "widgets/FileDialogHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace meetingstest {

std::unique_ptr<vltest::FakePlatform> StartDemoAndLogIn()
{
    // The types are registered before the platform starts and a signal can carry them.
    RegisterMetaTypes();
    auto platform = vltest::StartDemoClientPlatform();
    if (!platform || !vltest::LogIntoDemo())
        return nullptr;
    return platform;
}

VLFavoGroup DemoCircle()
{
    VLFavoGroup circle;
    circle.id = 304;
    circle.organization = 201;
    circle.name = QStringLiteral("课题研究：核心素养导向的单元教学设计");
    circle.owner = 1002;
    return circle;
}

QByteArray PagePdf(int page_number)
{
    QImage image(800, 450, QImage::Format_ARGB32);
    image.fill(QColor(0x21, 0x6A, 0xE9));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(60);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Page %1").arg(page_number));
    painter.end();
    // The folder outlives the file declared after it, so the file is closed before the folder is
    // removed, and the bytes are read by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    if (!PdfEntity::WritePixmapToPdf(image, path))
        return QByteArray();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

VLReport StoredReport(vltest::FakePlatform& platform, const QString& document_path, int pages)
{
    VLReport report;
    report.id = 9100;
    report.pageCount = pages;
    report.file.name = QStringLiteral("预发布报告.pdf");
    report.file.url = platform.Origin() + document_path;
    // The hash is taken from a random UUID, not from the document, so two reports at the same path
    // still get different page folders.
    report.file.checksum = QString::fromLatin1(
        QCryptographicHash::hash(QUuid::createUuid().toByteArray(), QCryptographicHash::Md5).toHex());
    // Pages count from 1: a report of 2 pages is served at "/PDF/1" and "/PDF/2".
    for (int n = 1; n <= pages; ++n)
        platform.PutFile(document_path + QStringLiteral("/PDF/%1").arg(n), PagePdf(n),
                         QStringLiteral("application/pdf"));
    return report;
}

QString PageFolder(const VLReport& report)
{
    return ReportDocumentChain::PageFolderOf(report.file.checksum);
}

bool ChooseReadyDocument(CreatePrepostActivityForm& form, const QString& pdf)
{
    // The spy listens before the click, so a fast run cannot finish unheard.
    QSignalSpy ready(form.chain(), &ReportDocumentChain::DocumentReady);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    return QTest::qWaitFor([&] { return ready.count() == 1; }, kWaitMs);
}

int PageDownloads(const vltest::FakePlatform& platform, const QString& document_path)
{
    int downloads = 0;
    for (const vltest::ReceivedRequest& request : platform.Requests()) {
        if (request.path.startsWith(document_path + QStringLiteral("/PDF/")))
            ++downloads;
    }
    return downloads;
}

}  // namespace meetingstest
