/*
 * Drives QiniuUploadHelper against a local platform that is started once and reset before each
 * data row. A test prepares an outcome on the platform under the ticket's key, uploads a buffer or
 * a file with that ticket, then compares the returned code with what the platform holds, received
 * or logged. File uploads also report through two C callbacks: one records progress in a struct,
 * the other passes chunk errors to the storage library's log.
 */
#include "UploadHelperTest.h"

#include "ClientPlatform.h"
#include "TestFiles.h"
#include "UploadSupport.h"
#include "upload/QiniuUploadHelper.h"

#include <QTest>

using uploadtest::LogCapture;
using uploadtest::MakeTicket;

namespace {

struct Progress {
    qint64 stored = 0;
    int calls = 0;
};

int CountProgress(void* receiver, int block_index, int block_size, Qiniu_Rio_BlkputRet* progress)
{
    auto* seen = static_cast<Progress*>(receiver);
    // Keeps the latest position, not a sum: the full blocks before this one plus the offset
    // reached inside it. The cast comes first so the product is computed in 64 bits; block 512
    // with 4 MiB blocks would already overflow an int.
    seen->stored = qint64(block_index) * block_size + progress->offset;
    ++seen->calls;
    return 0;
}

int LogBlockError(void*, int, int, Qiniu_Error error)
{
    // Goes to standard error, where LogCapture picks it up; the failing chunk row looks for this
    // text.
    Qiniu_Stderr_Info("%s", error.message);
    return 0;
}

}  // namespace

void UploadHelperTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    // A failure here makes Qt Test skip the test functions, so init() can use the pointer
    // unchecked.
    QVERIFY(platform_);
}

void UploadHelperTest::init()
{
    // The rows of StoresBufferAndFile share one key: "file" expects 200 right after "buffer"
    // stored an object there, which holds only if the reset drops it.
    platform_->Reset();
}

void UploadHelperTest::cleanupTestCase()
{
    platform_.reset();
}

void UploadHelperTest::ChoosesZoneFromDomain_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("zone");

    // The rows fix an order and a spelling: "test" wins over "qiniu01", case matters, and a name
    // that matches none falls to Huadong. So "qiniu01-test.example.com" gives Huanan, while
    // "Qiniu01.example.com" gives Huadong.
    QTest::newRow("test domain") << "files-test.veloraedu.cn" << int(Qiniu_Zone_Huanan);
    QTest::newRow("test wins over qiniu01") << "qiniu01-test.example.com" << int(Qiniu_Zone_Huanan);
    QTest::newRow("qiniu01") << "p1.qiniu01.example.com" << int(Qiniu_Zone_Huabei);
    QTest::newRow("qiniu02") << "qiniu02.example.com" << int(Qiniu_Zone_Huabei);
    QTest::newRow("Qiniu01 in other case") << "Qiniu01.example.com" << int(Qiniu_Zone_Huadong);
    QTest::newRow("TEST in capitals") << "TEST.example.com" << int(Qiniu_Zone_Huadong);
    QTest::newRow("qiniu03") << "qiniu03.example.com" << int(Qiniu_Zone_Huadong);
    QTest::newRow("empty domain") << "" << int(Qiniu_Zone_Huadong);
}

void UploadHelperTest::ChoosesZoneFromDomain()
{
    QFETCH(QString, domain);
    QFETCH(int, zone);
    // From a zone other than the expected one, so a choice that changes
    // nothing cannot pass.
    QiniuUploadHelper::UseZone(zone == Qiniu_Zone_Huanan ? QStringLiteral("qiniu01")
                                                         : QStringLiteral("test"));

    QCOMPARE(int(QiniuUploadHelper::UseZone(domain)), zone);
    QCOMPARE(int(Qiniu_Current_Zone()), zone);
}

void UploadHelperTest::StoresBufferAndFile_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("already_stored");
    QTest::addColumn<int>("code");

    QTest::newRow("buffer") << false << false << 200;
    QTest::newRow("file") << true << false << 200;
    // Code 614 is the storage service's answer for a key that already exists; IsStored must count
    // it as success.
    QTest::newRow("buffer already stored") << false << true << 614;
    QTest::newRow("file already stored") << true << true << 614;
}

void UploadHelperTest::StoresBufferAndFile()
{
    QFETCH(bool, file);
    QFETCH(bool, already_stored);
    QFETCH(int, code);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/课程 表.pdf"));
    if (already_stored)
        platform_->PutUploadedObject(ticket.key, "earlier");
    QByteArray content;
    Progress progress;

    const int result = file ? QiniuUploadHelper::UploadFile(
                                  vltest::WriteTestFile(QStringLiteral("课程 表.pdf"), 700000, &content),
                                  ticket, &progress, CountProgress, LogBlockError)
                            : QiniuUploadHelper::UploadData(content = QByteArray(9000, 'p'), ticket);

    QCOMPARE(result, code);
    QVERIFY(QiniuUploadHelper::IsStored(result));
    // With 614 the earlier object must survive, so the new content is expected only where the key
    // was free.
    QCOMPARE(platform_->UploadedObject(ticket.key), already_stored ? QByteArray("earlier") : content);
    if (file) {
        // Both file rows expect this, so a file whose key is taken still goes up in full before
        // 614 comes back. The 700000 bytes must arrive in three steps, the last ending at the
        // file's size.
        QCOMPARE(progress.calls, 3);
        QCOMPARE(progress.stored, qint64(content.size()));
    }
    // The upload went to the host of the settings, over HTTPS (the only
    // scheme that host speaks).
    QVERIFY(!platform_->Requests().isEmpty());
    for (const vltest::ReceivedRequest& request : platform_->Requests())
        QCOMPARE(request.host, QStringLiteral("upload"));
}

void UploadHelperTest::LogsOutcomesWithoutToken_data()
{
    QTest::addColumn<QString>("outcome");  // "stored", "exists", "refused", "block"
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("file");

    QTest::newRow("buffer stored") << "stored" << QStringLiteral("上传文件成功：") << false;
    QTest::newRow("file stored") << "stored" << QStringLiteral("上传文件成功：") << true;
    QTest::newRow("buffer exists") << "exists" << QStringLiteral("文件已存在") << false;
    QTest::newRow("buffer refused") << "refused" << QStringLiteral("上传文件失败： 401") << false;
    QTest::newRow("file refused") << "refused" << QStringLiteral("上传文件失败： 401") << true;
    QTest::newRow("file with a failing chunk") << "block" << QStringLiteral("上传文件失败： 400") << true;
}

void UploadHelperTest::LogsOutcomesWithoutToken()
{
    QFETCH(QString, outcome);
    QFETCH(QString, line);
    QFETCH(bool, file);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("log.bin"));
    if (outcome == QLatin1String("exists"))
        platform_->PutUploadedObject(ticket.key, "held");
    if (outcome == QLatin1String("refused"))
        platform_->SetUploadError(ticket.key, 401);
    if (outcome == QLatin1String("block"))
        platform_->SetBlockUploadError(ticket.key, 400, 1);
    const QString path = vltest::WriteTestFile(QStringLiteral("log.bin"), 5000);

    // Starts after the setup and ends before the checks, so the text covers the upload alone and a
    // failed check prints to the normal output.
    LogCapture capture;
    Progress progress;
    const int result =
        file ? QiniuUploadHelper::UploadFile(path, ticket, &progress, CountProgress, LogBlockError)
             : QiniuUploadHelper::UploadData("log bytes", ticket);
    const QString log = capture.Finish();

    QCOMPARE(QiniuUploadHelper::IsStored(result),
             outcome == QLatin1String("stored") || outcome == QLatin1String("exists"));
    QVERIFY2(log.contains(line), qPrintable(log));
    QVERIFY2(!log.contains(ticket.uptoken), qPrintable(log));
    // A failing chunk's cause reaches the storage library's log.
    if (outcome == QLatin1String("block"))
        QVERIFY2(log.contains(QStringLiteral("error 400 chosen by the test")), qPrintable(log));
}
