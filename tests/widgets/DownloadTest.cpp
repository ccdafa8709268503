/*
 * Downloads files from a local platform into a sandboxed documents folder, then checks the bytes,
 * names, signals, message boxes and requests that result. The downloader is one shared instance,
 * so the tests watch it with signal spies made just before the download they belong to. Put()
 * places a file on the platform and returns its address, DocumentsDownloadPath() gives the local
 * target, and init() removes that folder before each run. The card tests hand files to the
 * download bar, and a URL handler catches what the bar opens.
 */
#include "DownloadTest.h"

#include "FakePlatform.h"
#include "LogCapture.h"
#include "Screenshots.h"
#include "common/ServerSettings.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/QRoundProgressBar.h"
#include "widgets/download/DownloadPaths.h"
#include "widgets/download/DownloadTarget.h"
#include "widgets/download/VLFileDownloadPopupWidget.h"
#include "widgets/download/VLFileDownloader.h"
#include "widgets/download/VLFileInfoWidget.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A real PDF of several pages, written by Qt's PDF writer, with noise so it
// takes a few chunks to arrive.
QByteArray MakePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer opens on its first page, so a new one is asked for only between pages.
        if (page > 0) {
            writer.newPage();
        }
        painter.drawText(200, 200, QStringLiteral("第 %1 页").arg(page + 1));
        QImage noise(160, 160, QImage::Format_RGB32);
        // Seeded by the page number, so the noise is the same on every run; random pixels hardly
        // compress, which keeps the file large.
        QRandomGenerator random(page + 1);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                // Format_RGB32 expects its top byte to be 0xFF.
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
            }
        }
        painter.drawImage(QRect(200, 400, 2000, 2000), noise);
    }
    // Ending the painter finishes the document; the bytes are incomplete until then.
    painter.end();
    return bytes;
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with real
// content.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // init() removes the documents folder, so a test that writes there first has to create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& folder)
{
    // Hidden files are included so that a leftover temporary file shows up; the sorting by name
    // lets lists be compared directly. A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

VLFile MakeFile(const QString& name, const QString& url)
{
    VLFile file;
    file.name = name;
    file.url = url;
    return file;
}

}  // namespace

DownloadTest::DownloadTest() = default;
DownloadTest::~DownloadTest() = default;

void DownloadTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>();
    QVERIFY(platform_->Start());
    ServerSettings::Reload();
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    // From here a file address opened through QDesktopServices reaches opened_ instead of starting
    // a desktop program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened_, "Open");
    // Documents lie inside the sandbox of this test program.
    QVERIFY(Documents().startsWith(QDir::homePath()));
}

void DownloadTest::cleanupTestCase()
{
    // The handler refers to opened_, a member of this object, so it must be removed before the
    // object goes away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    platform_.reset();
}

void DownloadTest::init()
{
    // Tests compare exact numbers of shown boxes, so the record must start afresh. The platform's
    // request list is not cleared here; the test that expects no requests clears it itself.
    MessageBoxForm::ResetSeam();
    opened_.urls.clear();
    // Deletes the whole folder, which is why initTestCase() first requires it to lie under the
    // sandbox's home.
    QDir(Documents()).removeRecursively();
}

QString DownloadTest::Put(const QString& name, const QByteArray& bytes)
{
    // The file is stored under the plain name while the address carries it percent-encoded: "a
    // b.pdf" is requested as "a%20b.pdf". A slash inside a name becomes "%2F", so it stays part of
    // the last segment.
    platform_->PutFile(QStringLiteral("/files/docs/") + name, bytes, QStringLiteral("application/pdf"));
    return platform_->Origin() + QStringLiteral("/files/docs/") +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

void DownloadTest::BareFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bare");
    QTest::newRow("plain") << "课程资料.pdf"
                           << "课程资料.pdf";
    // Both kinds of slash separate, and only what follows the last one is kept: "a\b/c.docx" gives
    // "c.docx", and "folder/" leaves nothing. When nothing is left, or just "." or "..", the name
    // becomes "download".
    QTest::newRow("climbs out") << "../../.bashrc"
                                << ".bashrc";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    QTest::newRow("windows folders") << "..\\..\\Startup\\run.bat"
                                     << "run.bat";
    QTest::newRow("mixed separators") << "a\\b/c.docx"
                                      << "c.docx";
    QTest::newRow("dot") << "."
                         << "download";
    QTest::newRow("dot dot") << ".."
                             << "download";
    QTest::newRow("ends in a separator") << "folder/"
                                         << "download";
    QTest::newRow("empty") << ""
                           << "download";
    QTest::newRow("spaces around") << "  报告 .pptx  "
                                   << "报告 .pptx";
    // The length 7 is passed because the literal would otherwise end at its NUL byte.
    QTest::newRow("embedded nul") << QString::fromUtf8("a\0b.pdf", 7) << "ab.pdf";
}

void DownloadTest::BareFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, bare);
    QCOMPARE(BareFileName(name), bare);
    // However the name reads, the path stays in the documents folder.
    const QString path = DocumentsDownloadPath(name);
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(Documents()).absolutePath());
    QCOMPARE(QFileInfo(path).fileName(), bare);
}

void DownloadTest::AttachmentLandsInDocumentsWithProgress()
{
    const QByteArray pdf = MakePdf(8);
    // Guards the test itself: a smaller file could arrive in one piece and leave little progress
    // to observe.
    QVERIFY2(pdf.size() > 200000, qPrintable(QString::number(pdf.size())));
    const QString name = QStringLiteral("第三周 课件.pdf");
    const VLFile file = MakeFile(name, Put(name, pdf));
    const QString path = DocumentsDownloadPath(file.name);

    VLFileDownloader* downloader = VLFileDownloader::instance();
    QSignalSpy success(downloader, &VLFileDownloader::DownloadSuccess);
    QSignalSpy failure(downloader, &VLFileDownloader::DownloadFailure);
    // The progress handler can still be attached below, because the reply's signals arrive from
    // the event loop, which first runs in success.wait().
    QNetworkReply* reply = downloader->DownloadFile(file, path);

    // The document card's indicator follows the reply's progress.
    QRoundProgressBar indicator;
    indicator.setBarStyle(QRoundProgressBar::BarStylePie);
    indicator.setFormat(QString());
    indicator.setRange(0, 1);
    indicator.setValue(0);
    QList<qint64> received;
    connect(reply, &QNetworkReply::downloadProgress, &indicator, [&](qint64 bytes, qint64 total) {
        // The total is -1 while the size is unknown, and then the placeholder range of 0 to 1
        // stays. The maximum is raised before the value so that the value does not exceed its
        // range.
        if (total > 0) {
            indicator.setMaximum(total);
        }
        indicator.setValue(static_cast<double>(bytes));
        received.append(bytes);
    });

    QVERIFY(success.wait(30000));
    QCOMPARE(failure.count(), 0);
    QCOMPARE(success.at(0).at(0).value<VLFile>().name, name);
    QCOMPARE(success.at(0).at(1).toString(), path);
    QCOMPARE(ReadFile(path), pdf);
    QVERIFY(ReadFile(path).startsWith("%PDF-"));
    QVERIFY(!received.isEmpty());
    QCOMPARE(received.last(), qint64(pdf.size()));
    QCOMPARE(indicator.maximum(), double(pdf.size()));
    QCOMPARE(indicator.value(), indicator.maximum());
    // Nothing but the file is left in the folder.
    QCOMPARE(Entries(Documents()), QStringList{name});
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);
    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QVERIFY(!requests.isEmpty());
    // Its own manager: no API headers, no session cookie.
    QVERIFY(!requests.last().headers.contains(QStringLiteral("cookie")));
    QVERIFY(!requests.last().headers.contains(QStringLiteral("zep-version")));
}

void DownloadTest::UsersOwnFileKeepsItsName()
{
    const QString name = QStringLiteral("thesis.docx");
    const QString path = DocumentsDownloadPath(name);
    const QString numbered = Documents() + QStringLiteral("/thesis (1).docx");
    const QByteArray version_1 = MakePdf(1);
    const QByteArray version_2 = MakePdf(2);
    // The user's own file of that name, written by another program.
    QVERIFY(WriteFile(path, "the user's thesis"));

    // Downloads the attachment to its documents path; the path it landed at.
    const auto download = [&](const QByteArray& bytes) {
        VLFileDownloader* downloader = VLFileDownloader::instance();
        // The spy is new for each download, so its first entry belongs to this one. A timeout
        // gives an empty path, which fails the caller's comparison.
        QSignalSpy success(downloader, &VLFileDownloader::DownloadSuccess);
        downloader->DownloadFile(MakeFile(name, Put(name, bytes)), path);
        return success.wait(30000) ? success.at(0).at(1).toString() : QString();
    };
    QCOMPARE(download(version_1), numbered);
    QCOMPARE(ReadFile(path), QByteArray("the user's thesis"));
    QCOMPARE(ReadFile(numbered), version_1);
    // The next download of the name finds the user's file again and takes
    // the next free name.
    QCOMPARE(download(version_2), Documents() + QStringLiteral("/thesis (2).docx"));

    // Where the name is free the download lands there, and a later download
    // replaces that file, which the program wrote and nobody changed.
    QVERIFY(QFile::remove(path));
    // The numbered files still exist, but they matter only when the plain name is taken.
    QCOMPARE(download(version_1), path);
    QCOMPARE(download(version_2), path);
    QCOMPARE(ReadFile(path), version_2);

    // Once the user has edited it, it is the user's file.
    {
        // The scope closes the file, so the edit is on disk before the next download looks.
        QFile edited(path);
        QVERIFY(edited.open(QIODevice::Append));
        edited.write("an edit");
    }
    // Numbers 1 and 2 were also written by the program, yet a numbered name must be free, so the
    // next is 3.
    QCOMPARE(download(version_1), Documents() + QStringLiteral("/thesis (3).docx"));
    QVERIFY(ReadFile(path).endsWith("an edit"));
    // A space sorts before a dot, which puts "thesis (1).docx" ahead of "thesis.docx".
    QCOMPARE(Entries(Documents()),
             (QStringList{QStringLiteral("thesis (1).docx"), QStringLiteral("thesis (2).docx"),
                          QStringLiteral("thesis (3).docx"), QStringLiteral("thesis.docx")}));
}

void DownloadTest::NumberedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("numbered");
    // The number goes before the last dot: "v1.2 report.pdf" splits into "v1.2 report" and ".pdf".
    // A leading dot starts no suffix, so ".profile" gets the number at its end.
    QTest::newRow("suffix") << "/d/thesis.docx"
                            << "/d/thesis (2).docx";
    QTest::newRow("two dots") << "/d/v1.2 report.pdf"
                              << "/d/v1.2 report (2).pdf";
    QTest::newRow("no suffix") << "/d/README"
                               << "/d/README (2)";
    QTest::newRow("hidden") << "/d/.profile"
                            << "/d/.profile (2)";
}

void DownloadTest::NumberedNames()
{
    QFETCH(QString, path);
    QFETCH(QString, numbered);
    QCOMPARE(DownloadTarget::NumberedPath(path, 2), numbered);
}

void DownloadTest::OnlyHttpsIsFetched_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("local file") << "file:///etc/passwd";
    // A marker, not an address: the test replaces it with the platform's own file over plain http.
    QTest::newRow("plain http") << "http";
    QTest::newRow("data") << "data:text/plain,secret";
    QTest::newRow("no scheme") << "/etc/passwd";
    QTest::newRow("https without host") << "https:///files/docs/a.pdf";
}

void DownloadTest::OnlyHttpsIsFetched()
{
    QFETCH(QString, address);
    if (address == QLatin1String("http")) {
        // The platform's own file, over plain http on its port.
        address = Put(QStringLiteral("plain.pdf"), MakePdf(1));
        address.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    }
    const QString name = QStringLiteral("passwd");
    const QString path = DocumentsDownloadPath(name);
    // Requests of earlier tests would spoil the count of zero below.
    platform_->ClearRequests();
    MessageBoxForm::SetNextAnswer(1);

    VLFileDownloader* downloader = VLFileDownloader::instance();
    QSignalSpy success(downloader, &VLFileDownloader::DownloadSuccess);
    QSignalSpy failed(downloader, &VLFileDownloader::DownloadFailure);
    QNetworkReply* reply = downloader->DownloadFile(MakeFile(name, address), path);
    QVERIFY(reply);
    // A refused address still returns a reply, and the failure must come later from the event
    // loop: wait() sees only signals sent after it starts, so one sent inside DownloadFile() would
    // time out here.
    QVERIFY(failed.wait(30000));
    QCOMPARE(success.count(), 0);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Entries(Documents()), QStringList());
    QCOMPARE(platform_->Requests().size(), 0);

    // By URL the same, silently.
    reply = downloader->DownloadFileFromUrl(address, path);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(30000));
    QVERIFY(!QFile::exists(path));
    // Still the single box of the first half; the download by URL added none.
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
}

void DownloadTest::FailedDownloadKeepsOlderFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("not found") << "404";
    QTest::newRow("server error") << "500";
    QTest::newRow("redirect elsewhere") << "302";
    QTest::newRow("connection refused") << "refused";
    QTest::newRow("folder cannot be written") << "unwritable";
}

void DownloadTest::FailedDownloadKeepsOlderFile()
{
    QFETCH(QString, failure);
    const QString name = QStringLiteral("成绩单.pdf");
    QString url = Put(name, MakePdf(1));
    QString path = DocumentsDownloadPath(name);
    // Replies match the path as it is sent, percent-encoded.
    const QString remote_path =
        QStringLiteral("/files/docs/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (failure == QLatin1String("404") || failure == QLatin1String("500")) {
        platform_->SetReply(QStringLiteral("GET"), remote_path, failure.toInt(), "{\"error\":\"broken\"}");
    } else if (failure == QLatin1String("302")) {
        // A redirect to a place that is no file: its body must not become the file.
        platform_->SetReply(QStringLiteral("GET"), remote_path, 302, "moved",
                            {{QStringLiteral("Location"), QStringLiteral("/files/docs/missing.pdf")}});
    } else if (failure == QLatin1String("refused")) {
        // Port 1 on the local host, where nothing is expected to listen.
        url = QStringLiteral("https://127.0.0.1:1/files/docs/x.pdf");
    } else if (failure == QLatin1String("unwritable")) {
        // A regular file where the folder would have to be.
        QVERIFY(WriteFile(Documents() + QStringLiteral("/blocked"), "a file"));
        path = Documents() + QStringLiteral("/blocked/") + name;
    }
    // The older file is written by the test, not by the downloader. The unwritable case has none,
    // since "blocked" is a file and cannot hold one.
    if (failure != QLatin1String("unwritable")) {
        QVERIFY(WriteFile(path, "the older file"));
    }
    const QStringList before = Entries(Documents());

    MessageBoxForm::SetNextAnswer(1);
    VLFileDownloader* downloader = VLFileDownloader::instance();
    QSignalSpy success(downloader, &VLFileDownloader::DownloadSuccess);
    QSignalSpy failed(downloader, &VLFileDownloader::DownloadFailure);
    downloader->DownloadFile(MakeFile(name, url), path);
    QVERIFY(failed.wait(30000));
    QCOMPARE(success.count(), 0);
    QCOMPARE(failed.at(0).at(0).value<VLFile>().name, name);

    // The toast names the file in double quotes.
    const QList<MessageBoxForm::Shown> shown = MessageBoxForm::ShownBoxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).type, 1);
    QCOMPARE(shown.at(0).text, QStringLiteral("\"成绩单.pdf\"下载失败，请检查网络后重试！"));
    // The older file is untouched and no temporary file is left behind.
    if (failure != QLatin1String("unwritable")) {
        QCOMPARE(ReadFile(path), QByteArray("the older file"));
    }
    // Retried because a temporary file may be removed only after the failure signal.
    QTRY_COMPARE(Entries(Documents()), before);
}

void DownloadTest::DownloadByUrlFailsQuietly()
{
    const QString path = Documents() + QStringLiteral("/report.pdf");
    const QByteArray pdf = MakePdf(1);
    const QString url = Put(QStringLiteral("report.pdf"), pdf);
    QNetworkReply* reply = VLFileDownloader::instance()->DownloadFileFromUrl(url, path);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(30000));
    // Retried, since the file may be put in place after the reply's own finished signal.
    QTRY_COMPARE(ReadFile(path), pdf);

    // A failure shows nothing and logs the address without its signature.
    auto capture = std::make_unique<vltest::LogCapture>();
    const QString signed_url =
        platform_->Origin() + QStringLiteral("/files/docs/none.pdf?e=1700000000&token=SECRET-SIGNATURE");
    reply = VLFileDownloader::instance()->DownloadFileFromUrl(signed_url,
                                                              Documents() + QStringLiteral("/none.pdf"));
    QSignalSpy failed(reply, &QNetworkReply::finished);
    // The result is kept and checked after the capture ends, so that a failed check is not
    // swallowed by the capture.
    const bool done = failed.wait(30000);
    // Lets handlers queued behind the finished signal write their log lines first.
    QCoreApplication::processEvents();
    const QString log = capture->Lines().join(QLatin1Char('\n'));
    capture.reset();
    QVERIFY(done);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);
    QVERIFY(!QFile::exists(Documents() + QStringLiteral("/none.pdf")));
    QVERIFY2(log.contains(QLatin1String("failed begin")), qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("/files/docs/none.pdf")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("SECRET-SIGNATURE")), qPrintable(log));
}

void DownloadTest::CardsShowFinishedDownloadsAndOpenThem()
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    // QPointer turns null when the bar is deleted, which the last check relies on.
    QPointer<VLFileDownloadPopupWidget> bar = new VLFileDownloadPopupWidget(&page);
    layout->addWidget(bar);
    layout->addStretch();
    page.resize(700, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(bar->width(), 700);

    // Three real downloads; the bar holds (700 - 116 - 24 - 72) / 231 = 2 cards.
    VLFileDownloader* downloader = VLFileDownloader::instance();
    connect(downloader, &VLFileDownloader::DownloadSuccess, bar.data(),
            &VLFileDownloadPopupWidget::AddFileInfoWidget);
    const QStringList names = {QStringLiteral("a.pdf"), QStringLiteral("<b>b</b>.docx"),
                               QStringLiteral("一个很长很长很长的文件名称用来测试省略.xlsx")};
    for (const QString& name : names) {
        // Waiting for each download before the next fixes the order of the cards; the last name
        // becomes the newest.
        QSignalSpy success(downloader, &VLFileDownloader::DownloadSuccess);
        downloader->DownloadFile(MakeFile(name, Put(name, MakePdf(1))), DocumentsDownloadPath(name));
        QVERIFY(success.wait(30000));
    }
    disconnect(downloader, nullptr, bar.data(), nullptr);
    // Runs pending deferred deletions now, so a card the bar has dropped is gone before the cards
    // are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QList<VLFileInfoWidget*> cards = bar->file_info_widgets();
    // Three downloads and room for two: "a.pdf", the oldest, has been dropped.
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(0)->file().name, names.at(2));
    QCOMPARE(cards.at(1)->file().name, names.at(1));
    // The newest lies leftmost.
    QTRY_VERIFY(cards.at(0)->x() < cards.at(1)->x());
    QCOMPARE(cards.at(0)->x(), 0);

    // Names from the server are plain text, elided to the label.
    auto* name_label = cards.at(1)->findChild<QLabel*>(QStringLiteral("name_label_"));
    QCOMPARE(name_label->textFormat(), Qt::PlainText);
    QCOMPARE(name_label->text(), names.at(1));
    auto* long_label = cards.at(0)->findChild<QLabel*>(QStringLiteral("name_label_"));
    QVERIFY(long_label->text().endsWith(QChar(0x2026)));

    // A card opens its file; the folder button opens the documents folder.
    QTest::mouseClick(cards.at(1), Qt::LeftButton);
    // The label keeps the whole name, but the slash in the closing tag counts as a separator in
    // the path, so the file opened is "b>.docx".
    QCOMPARE(opened_.urls, QList<QUrl>{QUrl::fromLocalFile(DocumentsDownloadPath(names.at(1)))});
    QVERIFY(QFile::exists(opened_.urls.at(0).toLocalFile()));
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("open_download_dir_button_")),
                      Qt::LeftButton);
    QCOMPARE(opened_.urls.last(), QUrl::fromLocalFile(Documents()));

    // Narrowing drops the oldest cards; widening brings none back.
    bar->setFixedWidth(500);
    // By the same sum, 500 - 212 = 288 leaves room for one card of 231.
    QTRY_COMPARE(bar->file_info_widgets().size(), 1);
    QCOMPARE(bar->file_info_widgets().at(0)->file().name, names.at(2));
    bar->setFixedWidth(700);
    QTRY_COMPARE(bar->width(), 700);
    QCOMPARE(bar->file_info_widgets().size(), 1);

    // Closing deletes the bar.
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("close_button_")), Qt::LeftButton);
    QTRY_VERIFY(bar.isNull());
}

void DownloadTest::Screenshot()
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 40, 0, 40);
    auto* bar = new VLFileDownloadPopupWidget(&page);
    layout->addWidget(bar);
    page.resize(1000, 143);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(bar->width(), 1000);
    for (const QString& name : {QStringLiteral("第三周 课件.pdf"), QStringLiteral("成员名单.xlsx"),
                                QStringLiteral("教研计划.docx"), QStringLiteral("说明")}) {
        // The cards need no download: the name and the target path are enough. At a width of 1000
        // there is room for (1000 - 212) / 231 = 3 cards, so the first of the four names is
        // dropped.
        bar->AddFileInfoWidget(MakeFile(name, QString()), DocumentsDownloadPath(name));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gives layout and painting time to settle before the grab.
    QTest::qWait(50);
    QVERIFY(!SaveScreenshot(&page, QStringLiteral("download_bar")).isEmpty());
}
