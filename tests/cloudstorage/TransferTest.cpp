/*
 * Uploads buffers and files through the Qiniu C calls to a local fake platform over HTTPS and
 * checks both ends: the outcome handed to the caller, and the requests and objects the platform
 * holds. A buffer travels as one form POST. A file is cut into blocks and chunks: mkblk carries
 * the first chunk of a block, bput each further one, and mkfile joins the blocks into the object.
 * Before each data row init resets the platform, points the three zones at it and chooses Huadong
 * with HTTPS, so tests may change zones and hosts without putting them back.
 */
#include "TransferTest.h"

#include "TestFiles.h"
#include "UploadCalls.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using vltest::HeldLock;
using vltest::WriteTestFile;

namespace {

const QString kBucket = QStringLiteral("velora");

// Keeps the requests that went to the upload host and whose path contains call. The default, an
// empty string, is contained in any path, so the upload requests all pass.
QList<vltest::ReceivedRequest> UploadRequests(const vltest::FakePlatform& platform,
                                              const QString& call = QString())
{
    QList<vltest::ReceivedRequest> kept;
    for (const vltest::ReceivedRequest& request : platform.Requests()) {
        if (request.host == QLatin1String("upload") && request.path.contains(call))
            kept.append(request);
    }
    return kept;
}

}  // namespace

void TransferTest::initTestCase()
{
    QVERIFY(platform_.Start());
    Qiniu_Global_Init(-1);
    // HTTPS to the platform works only if the library trusts the platform's own CA file, so the
    // test run stops here if it cannot be set.
    QCOMPARE(Qiniu_Set_Trusted_CAs(nullptr, QFile::encodeName(platform_.CaFile()).constData()), 0);
}

void TransferTest::init()
{
    platform_.Reset();
    SetAllZoneHosts(platform_.UploadHost());
    Qiniu_Use_Zone_Huadong(1);
}

void TransferTest::cleanupTestCase()
{
    Qiniu_Global_Cleanup();
    platform_.Stop();
}

void TransferTest::SetAllZoneHosts(const QString& host)
{
    const QByteArray bytes = host.toUtf8();
    for (Qiniu_Zone zone : {Qiniu_Zone_Huadong, Qiniu_Zone_Huabei, Qiniu_Zone_Huanan})
        Qiniu_Set_Zone_Host(zone, bytes.constData());
}

void TransferTest::StoresBuffer_data()
{
    QTest::addColumn<QString>("key");  // null: none passed
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("named key") << QStringLiteral("images/a.png") << QByteArray("\x89PNG\r\n\x1a\n-bytes", 14);
    // A null QString differs from an empty one: it stands for passing no key, and the object is
    // then named by the token's scope.
    QTest::newRow("key of the token") << QString() << QByteArray(70000, 'x');
    QTest::newRow("Chinese key, empty data") << QStringLiteral("头像/空.bin") << QByteArray();
}

void TransferTest::StoresBuffer()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, data);
    const QString stored_key = key.isNull() ? QStringLiteral("token/scope.bin") : key;
    const QString token = vltest::FakePlatform::MakeUploadToken(kBucket, stored_key);

    const UploadOutcome outcome = PutBuffer(token, key, data);

    QCOMPARE(outcome.code, 200);
    QCOMPARE(outcome.key, stored_key);
    QVERIFY(!outcome.hash.isEmpty());
    QCOMPARE(platform_.UploadedObject(stored_key), data);
    const QList<vltest::ReceivedRequest> requests = UploadRequests(platform_);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QVERIFY(requests.first().raw_query.isEmpty());
}

void TransferTest::StoresFileInBlocks_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("chunk_size");  // 0: the default 262144
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("chunks");

    // An empty file has nothing to put in a block, so mkfile alone creates the object.
    QTest::newRow("empty file") << qint64(0) << 0 << 0 << 0;
    QTest::newRow("one byte") << qint64(1) << 0 << 1 << 1;
    QTest::newRow("exactly one chunk") << qint64(262144) << 0 << 1 << 1;
    QTest::newRow("a chunk and a byte") << qint64(262145) << 0 << 1 << 2;
    QTest::newRow("one full block") << qint64(4194304) << 0 << 1 << 16;
    // A block is 4194304 bytes, 16 chunks of the default 262144; the byte left over opens a second
    // block with a chunk of its own: 16 + 1 = 17.
    QTest::newRow("a block and a byte") << qint64(4194305) << 0 << 2 << 17;
    // Chunks do not cross blocks. The first block takes four chunks of 1000000 and one of 194304,
    // the second takes the remaining 805696 in one: 6.
    QTest::newRow("uneven chunks over two blocks") << qint64(5000000) << 1000000 << 2 << 6;
}

void TransferTest::StoresFileInBlocks()
{
    QFETCH(qint64, size);
    QFETCH(int, chunk_size);
    QFETCH(int, blocks);
    QFETCH(int, chunks);
    QByteArray content;
    const QString path = WriteTestFile(QStringLiteral("报告 %1.bin").arg(size), size, &content);
    QVERIFY(!path.isEmpty());
    const QString key = QStringLiteral("files/%1.bin").arg(size);
    const QString token = vltest::FakePlatform::MakeUploadToken(kBucket, key);

    const UploadOutcome outcome = PutFile(token, key, path, chunk_size);

    QCOMPARE(outcome.code, 200);
    QCOMPARE(outcome.key, key);
    QCOMPARE(platform_.UploadedObject(key), content);
    QVERIFY(outcome.error_codes.isEmpty());
    // One progress call per chunk, each telling more of the file stored, the
    // last all of it; the stride of block indices is the full block size.
    QCOMPARE(outcome.progress.size(), chunks);
    qint64 before = 0;
    for (const UploadOutcome::Progress& step : outcome.progress) {
        QCOMPARE(step.block_size, Qiniu_Rio_Block_Size);
        // The offset counts within its block. For a block and a byte the last step has index 1 and
        // offset 1: 1 * 4194304 + 1 = 4194305, the file's size.
        const qint64 stored = qint64(step.block_index) * step.block_size + step.offset;
        QVERIFY2(stored > before, qPrintable(QString::number(stored)));
        before = stored;
    }
    QCOMPARE(outcome.StoredBytes(), size);

    QCOMPARE(UploadRequests(platform_, QStringLiteral("/mkblk/")).size(), blocks);
    // The first chunk of a block comes with mkblk, so 17 chunks in two blocks leave 17 - 2 = 15
    // bput calls.
    QCOMPARE(UploadRequests(platform_, QStringLiteral("/bput/")).size(), chunks - blocks);
    const QList<vltest::ReceivedRequest> made = UploadRequests(platform_, QStringLiteral("/mkfile/"));
    QCOMPARE(made.size(), 1);
    for (const vltest::ReceivedRequest& request : UploadRequests(platform_))
        QCOMPARE(request.headers.value(QStringLiteral("authorization")),
                 QString(QStringLiteral("UpToken ") + token));
}

void TransferTest::ExistingKeyAnswers614_data()
{
    QTest::addColumn<bool>("file");
    QTest::newRow("buffer") << false;
    QTest::newRow("file") << true;
}

void TransferTest::ExistingKeyAnswers614()
{
    QFETCH(bool, file);
    const QString key = QStringLiteral("files/held.bin");
    platform_.PutUploadedObject(key, QByteArray("first"));
    const QString token = vltest::FakePlatform::MakeUploadToken(kBucket, key);

    const UploadOutcome outcome = file
                                      ? PutFile(token, key, WriteTestFile(QStringLiteral("held.bin"), 300000))
                                      : PutBuffer(token, key, QByteArray("second"));

    QCOMPARE(outcome.code, 614);
    QVERIFY(!outcome.message.isEmpty());
    QCOMPARE(platform_.UploadedObject(key), QByteArray("first"));
}

// attempt picks which matching call fails, counted from 1. error_calls counts failed chunk calls
// told to the caller; failures of the form or mkfile call are not among them, so those rows expect
// 0.
void TransferTest::ReportsHostErrors_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("stage");  // "upload": the form or mkfile call; "block": mkblk and bput
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("attempt");    // 0: every one
    QTest::addColumn<int>("try_times");  // 0: default (3)
    QTest::addColumn<int>("expected_code");
    QTest::addColumn<int>("error_calls");
    QTest::addColumn<int>("final_calls");  // form uploads or mkfile calls made

    QTest::newRow("buffer refused") << false << "upload" << 579 << 0 << 0 << 579 << 0 << 1;
    QTest::newRow("file refused at the end") << true << "upload" << 400 << 0 << 0 << 400 << 0 << 1;
    QTest::newRow("file end busy once") << true << "upload" << 503 << 1 << 0 << 200 << 0 << 2;
    // Busy on each try: the default of three tries makes three mkfile calls, then 503 is handed
    // on. A 400 ends the upload at the first answer.
    QTest::newRow("file end always busy") << true << "upload" << 503 << 0 << 0 << 503 << 0 << 3;
    QTest::newRow("first chunk refused") << true << "block" << 400 << 1 << 0 << 400 << 1 << 0;
    // mkblk goes through, the first bput fails and is told once, its repeat succeeds, and one
    // mkfile call ends the upload with 200.
    QTest::newRow("second chunk busy once") << true << "block" << 503 << 2 << 0 << 200 << 1 << 1;
    QTest::newRow("chunks always busy, two tries") << true << "block" << 599 << 0 << 2 << 599 << 2 << 0;
    QTest::newRow("chunk with a stale handle") << true << "block" << 701 << 3 << 0 << 701 << 1 << 0;
}

void TransferTest::ReportsHostErrors()
{
    QFETCH(bool, file);
    QFETCH(QString, stage);
    QFETCH(int, code);
    QFETCH(int, attempt);
    QFETCH(int, try_times);
    QFETCH(int, expected_code);
    QFETCH(int, error_calls);
    QFETCH(int, final_calls);
    const QString key = QStringLiteral("files/error.bin");
    const QString token = vltest::FakePlatform::MakeUploadToken(kBucket, key);
    if (stage == QLatin1String("block"))
        platform_.SetBlockUploadError(key, code, attempt);
    else
        platform_.SetUploadError(key, code, attempt);

    QByteArray content;
    // 3 * 262144 + 5 = 786437 bytes are four chunks in one block, so the chunk calls are one mkblk
    // and three bput, and attempts 2 and 3 fall on bput.
    const UploadOutcome outcome =
        file ? PutFile(token, key, WriteTestFile(QStringLiteral("error.bin"), 3 * 262144 + 5, &content), 0,
                       try_times)
             : PutBuffer(token, key, QByteArray("bytes"));

    QCOMPARE(outcome.code, expected_code);
    QVERIFY(!outcome.message.isEmpty());
    QCOMPARE(outcome.error_codes.size(), error_calls);
    for (int seen : outcome.error_codes)
        QCOMPARE(seen, code);
    QCOMPARE(UploadRequests(platform_, file ? QStringLiteral("/mkfile/") : QStringLiteral("/upload/")).size(),
             final_calls);
    if (expected_code == 200)
        QCOMPARE(platform_.UploadedObject(key), content);
    else
        QVERIFY(platform_.UploadedObject(key).isEmpty());
}

// Apart from the first, each reply has one field missing or wrong and the others right, so that
// the check of that field alone can refuse it.
void TransferTest::RefusesUnconfirmedChunks_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The chunk is the 5 bytes "hello" (crc32 907060870).
    QTest::newRow("not JSON") << QByteArray("<html>gateway</html>");
    QTest::newRow("no ctx") << QByteArray(R"({"crc32":907060870,"offset":5})");
    // The ctx becomes part of the path of the next bput call, where this one would climb out to
    // mkfile.
    QTest::newRow("ctx that leaves its path")
        << QByteArray(R"({"ctx":"../../mkfile","crc32":907060870,"offset":5})");
    QTest::newRow("crc32 of other bytes") << QByteArray(R"({"ctx":"abc","crc32":1,"offset":5})");
    QTest::newRow("short offset") << QByteArray(R"({"ctx":"abc","crc32":907060870,"offset":4})");
}

void TransferTest::RefusesUnconfirmedChunks()
{
    QFETCH(QByteArray, answer);
    const QString path = WriteTestFile(QStringLiteral("hello.txt"), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("hello") == 5);
    file.close();
    // The upload host's URL has a path of its own, which the prepared reply must include. The 5 in
    // mkblk/5 is the block's size, here the whole file.
    const QString prefix = QUrl(platform_.UploadHost()).path();
    platform_.SetReply(QStringLiteral("POST"), prefix + QStringLiteral("/mkblk/5"), 200, answer);

    const UploadOutcome outcome = PutFile(QStringLiteral("opaque-token"), QStringLiteral("hello.txt"), path);

    QCOMPARE(outcome.code, int(Qiniu_Code_Bad_Reply));
    // Told once, so an unusable reply is not tried again, unlike a busy host.
    QCOMPARE(outcome.error_codes, QList<int>{Qiniu_Code_Bad_Reply});
    QVERIFY(UploadRequests(platform_, QStringLiteral("/mkfile/")).isEmpty());
    QVERIFY(UploadRequests(platform_, QStringLiteral("/bput/")).isEmpty());
}

void TransferTest::ZonesGoToTheirHosts_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("host");  // empty: the zone has none
    QTest::newRow("Huadong") << int(Qiniu_Zone_Huadong) << QStringLiteral("127.0.0.1");
    QTest::newRow("Huabei") << int(Qiniu_Zone_Huabei) << QStringLiteral("localhost");
    QTest::newRow("Huanan without a host") << int(Qiniu_Zone_Huanan) << QString();
}

void TransferTest::ZonesGoToTheirHosts()
{
    QFETCH(int, zone);
    QFETCH(QString, host);
    // The platform's certificate names both 127.0.0.1 and localhost.
    QUrl by_name(platform_.UploadHost());
    by_name.setHost(QStringLiteral("localhost"));
    Qiniu_Set_Zone_Host(Qiniu_Zone_Huadong, platform_.UploadHost().toUtf8().constData());
    Qiniu_Set_Zone_Host(Qiniu_Zone_Huabei, by_name.toString().toUtf8().constData());
    Qiniu_Set_Zone_Host(Qiniu_Zone_Huanan, nullptr);
    // Indexed by the zone's number, so the functions must stand in the order of the enum: Huadong,
    // Huabei, Huanan. The argument 1 asks for HTTPS.
    void (*const use[])(int) = {Qiniu_Use_Zone_Huadong, Qiniu_Use_Zone_Huabei, Qiniu_Use_Zone_Huanan};
    use[zone](1);
    QCOMPARE(int(Qiniu_Current_Zone()), zone);

    const QString key = QStringLiteral("zone.bin");
    const UploadOutcome buffer = PutBuffer(vltest::FakePlatform::MakeUploadToken(kBucket, key), key, "z");
    const UploadOutcome file =
        PutFile(vltest::FakePlatform::MakeUploadToken(kBucket, QStringLiteral("zone2.bin")),
                QStringLiteral("zone2.bin"), WriteTestFile(QStringLiteral("zone2.bin"), 10));

    // A zone without a host must fail on its own, not fall back to another zone's, so no request
    // may come.
    if (host.isEmpty()) {
        QCOMPARE(buffer.code, int(Qiniu_Code_No_Host));
        QCOMPARE(file.code, int(Qiniu_Code_No_Host));
        QVERIFY(UploadRequests(platform_).isEmpty());
        return;
    }
    QCOMPARE(buffer.code, 200);
    QCOMPARE(file.code, 200);
    const QList<vltest::ReceivedRequest> requests = UploadRequests(platform_);
    QCOMPARE(requests.size(), 3);  // form, mkblk, mkfile
    // Both names lead to the same server, so the Host header is what tells which zone's address
    // was used.
    for (const vltest::ReceivedRequest& request : requests)
        QCOMPARE(request.headers.value(QStringLiteral("host")),
                 QStringLiteral("%1:%2").arg(host).arg(platform_.Port()));
}

void TransferTest::ThreadsKeepTheirOwnZone()
{
    QUrl by_name(platform_.UploadHost());
    by_name.setHost(QStringLiteral("localhost"));
    Qiniu_Set_Zone_Host(Qiniu_Zone_Huabei, by_name.toString().toUtf8().constData());
    const QString path = WriteTestFile(QStringLiteral("threads.bin"), 2 * 262144);
    const QString token_a = vltest::FakePlatform::MakeUploadToken(kBucket, QStringLiteral("a.bin"));
    const QString token_b = vltest::FakePlatform::MakeUploadToken(kBucket, QStringLiteral("b.bin"));

    // Each thread chooses its zone, then waits until the other has chosen too,
    // so a process-wide choice would send one of them to the wrong host.
    std::mutex mutex;
    std::condition_variable changed;
    int chosen = 0;
    auto run = [&](void (*use)(int), const QString& token, const QString& key, UploadOutcome* outcome) {
        use(1);
        {
            // The first thread to arrive sleeps in wait, which frees the mutex, until the second
            // raises chosen to 2; the second finds the condition met and goes on at once.
            std::unique_lock<std::mutex> lock(mutex);
            ++chosen;
            changed.notify_all();
            changed.wait(lock, [&] { return chosen == 2; });
        }
        *outcome = PutFile(token, key, path);
    };
    UploadOutcome a, b;
    std::thread first(run, Qiniu_Use_Zone_Huabei, token_a, QStringLiteral("a.bin"), &a);
    std::thread second(run, Qiniu_Use_Zone_Huadong, token_b, QStringLiteral("b.bin"), &b);
    // The threads write a and b without a lock, so these may be read only after both joins.
    first.join();
    second.join();

    QCOMPARE(a.code, 200);
    QCOMPARE(b.code, 200);
    const QString port = QString::number(platform_.Port());
    int counted = 0;
    for (const vltest::ReceivedRequest& request : UploadRequests(platform_)) {
        const bool of_a = request.headers.value(QStringLiteral("authorization")).endsWith(token_a);
        QCOMPARE(request.headers.value(QStringLiteral("host")),
                 QString((of_a ? QStringLiteral("localhost:") : QStringLiteral("127.0.0.1:")) + port));
        ++counted;
    }
    // 524288 bytes are two chunks in one block: mkblk, bput and mkfile, 3 requests for each
    // thread. The count also guards against a loop over no requests.
    QCOMPARE(counted, 6);
}

void TransferTest::SendsNothingInTheClear_data()
{
    QTest::addColumn<bool>("zone_without_https");
    QTest::addColumn<int>("expected_code");
    QTest::newRow("zone chosen without HTTPS") << true << int(Qiniu_Code_Insecure);
    QTest::newRow("plain http host") << false << int(Qiniu_Code_Transport);
}

void TransferTest::SendsNothingInTheClear()
{
    QFETCH(bool, zone_without_https);
    QFETCH(int, expected_code);
    if (zone_without_https) {
        // The host is still an https address; choosing the zone with 0 is enough to have the call
        // refused.
        Qiniu_Use_Zone_Huabei(0);
    } else {
        // The opposite case: init has chosen the zone with HTTPS, but the address itself is plain
        // http.
        QUrl plain(platform_.UploadHost());
        plain.setScheme(QStringLiteral("http"));
        SetAllZoneHosts(plain.toString());
    }
    const QString token = vltest::FakePlatform::MakeUploadToken(kBucket, QStringLiteral("clear.bin"));

    const UploadOutcome buffer = PutBuffer(token, QStringLiteral("clear.bin"), "secret bytes");
    const UploadOutcome file =
        PutFile(token, QStringLiteral("clear.bin"), WriteTestFile(QStringLiteral("clear.bin"), 1000));

    QCOMPARE(buffer.code, expected_code);
    QCOMPARE(file.code, expected_code);
    QVERIFY(!buffer.message.contains(token));
    // Looks at Requests() without the host filter, so a request to any of the platform's hosts
    // would fail the test.
    QVERIFY(platform_.Requests().isEmpty());
}

void TransferTest::LockedFileIsNotRead_data()
{
    QTest::addColumn<int>("command");  // 0: no lock, else the fcntl command
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected_code");
    // An OFD lock belongs to the open file description and a POSIX lock to the process, so both
    // kinds are tried. A read lock leaves room for other readers, hence the 200 below.
    QTest::newRow("write lock of an open file description") << int(F_OFD_SETLK) << int(F_WRLCK) << 32;
    QTest::newRow("POSIX write lock") << int(F_SETLK) << int(F_WRLCK) << 32;
    QTest::newRow("another reader") << int(F_OFD_SETLK) << int(F_RDLCK) << 200;
    QTest::newRow("missing file") << 0 << 0 << int(Qiniu_Code_Local_File);
}

void TransferTest::LockedFileIsNotRead()
{
    QFETCH(int, command);
    QFETCH(int, type);
    QFETCH(int, expected_code);
    QString path = WriteTestFile(QStringLiteral("locked.docx"), 5000);
    std::unique_ptr<HeldLock> lock;
    if (command != 0) {
        lock = std::make_unique<HeldLock>(path, command, short(type));
        // Without the lock in place the expected refusal would have no cause. It is held to the
        // end of the test and so covers the whole upload.
        QVERIFY(lock->held());
    } else {
        path += QStringLiteral(".gone");
    }
    const QString key = QStringLiteral("locked.docx");

    const UploadOutcome outcome = PutFile(vltest::FakePlatform::MakeUploadToken(kBucket, key), key, path);

    QCOMPARE(outcome.code, expected_code);
    // The refusal must come before the first request: the list is empty exactly when the code is
    // not 200.
    QCOMPARE(UploadRequests(platform_).isEmpty(), expected_code != 200);
}

void TransferTest::SilentHostEndsTheCall()
{
    // A host that takes the upload and never answers: the call fails once
    // nothing moved for the stall time, instead of holding its thread.
    Qiniu_Set_Stall_Timeout(1);
    const QString key = QStringLiteral("files/silent.bin");
    const QList<vltest::ReceivedRequest> before = UploadRequests(platform_);
    platform_.SetHangingReply(QStringLiteral("POST"), QStringLiteral("/upload/"));
    platform_.SetHangingReply(QStringLiteral("POST"), QStringLiteral("/upload"));
    const UploadOutcome outcome =
        PutBuffer(vltest::FakePlatform::MakeUploadToken(kBucket, key), key, QByteArray("bytes"));
    // Put back before the checks, because a failing QCOMPARE leaves the function at once and init
    // does not touch the stall time.
    Qiniu_Set_Stall_Timeout(0);
    QCOMPARE(outcome.code, static_cast<int>(Qiniu_Code_Transport));
    QCOMPARE(UploadRequests(platform_).size(), before.size() + 1);
}
