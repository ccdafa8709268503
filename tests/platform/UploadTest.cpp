/*
 * Sends uploads to a fake platform and checks what it answers, stores and logs. FormUpload posts
 * key and data in one multipart request, while BlockUpload runs a chain of calls in which the ctx
 * of one answer feeds the next, ending in mkfile. Both return a FetchResult, whose status and JSON
 * body the tests compare with expected codes and with a hash computed here. One platform and one
 * network manager are created in initTestCase and shared by the tests, so init resets the platform
 * before a test or data row runs.
 */
#include "UploadTest.h"

#include "FakePlatform.h"
#include "Fetch.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

namespace {

// The body size of one mkblk or bput call: 256 KiB, so a full block takes 16 calls.
constexpr int kChunk = 262144;
// 4 MiB serves both as the upload block size and as the unit of the content hash.
constexpr int kBlock = 4 * 1024 * 1024;

// Fills a buffer with repeatable bytes: the same size and seed give the same data, another seed
// gives other data. The unsigned arithmetic wraps at 32 bits by design, and the top byte of the
// state is used because the low bits of such a generator repeat after short periods.
QByteArray Pattern(int size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2166136261u ^ static_cast<quint32>(seed);
    for (int i = 0; i < size; ++i) {
        x = x * 16777619u + 1013904223u;
        data[i] = static_cast<char>(x >> 24);
    }
    return data;
}

// The storage vendor's content hash, computed independently of the server.
QString VendorHash(const QByteArray& data)
{
    auto sha1 = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    };
    QByteArray digest;
    // Data of up to 4 MiB, the limit included, is hashed in one go and prefixed with 0x16. Larger
    // data is prefixed with 0x96 and hashed twice: 4 MiB + 1000 bytes give two SHA-1 values, and
    // the SHA-1 of those 40 bytes goes into the digest. Both ways end with 21 bytes, which encode
    // to 28 characters without padding.
    if (data.size() <= kBlock) {
        digest = '\x16' + sha1(data);
    } else {
        QByteArray hashes;
        for (int at = 0; at < data.size(); at += kBlock)
            hashes += sha1(data.mid(at, kBlock));
        digest = '\x96' + sha1(hashes);
    }
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding));
}

// A body that is not a JSON object gives an empty object, so later lookups yield an empty string
// or 0 and the comparison fails instead of the program crashing.
QJsonObject JsonOf(const FetchResult& result)
{
    return QJsonDocument::fromJson(result.body).object();
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the two
// classes held by unique_ptr, and deleting them needs their full definitions.
UploadTest::UploadTest() = default;
UploadTest::~UploadTest() = default;

void UploadTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>(vltest::FakePlatform::Options{false, false});
    // If the start fails, QVERIFY leaves this function before the manager exists, and Qt Test then
    // skips the test functions.
    QVERIFY(platform_->Start());
    manager_ = std::make_unique<QNetworkAccessManager>();
}

void UploadTest::cleanupTestCase()
{
    // The client goes before the platform it talks to, the reverse of the order of creation.
    manager_.reset();
    platform_.reset();
}

// Qt Test calls this before each data row too. The tests count logged requests from zero and reuse
// keys such as files/same.pdf from row to row, so objects, chosen errors and the log must not
// carry over.
void UploadTest::init()
{
    platform_->Reset();
}

// Builds a request that accepts the platform's own certificate authority. The CA list is replaced
// for this request alone, so each request to the platform has to be built here, or its TLS
// handshake would fail against the system's list.
static QNetworkRequest Trusted(const vltest::FakePlatform& platform, const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(platform.CaFile()));
    request.setSslConfiguration(config);
    return request;
}

FetchResult UploadTest::FormUpload(const QString& key, const QByteArray& data, const QString& token)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto field = [multipart](const QByteArray& disposition, const QByteArray& body) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", disposition);
        part.setBody(body);
        multipart->append(part);
    };
    // A null token leaves the field out altogether, which the missing-token test relies on; an
    // empty but non-null one would still send a token field.
    if (!token.isNull())
        field("form-data; name=\"token\"", token.toUtf8());
    field("form-data; name=\"key\"", key.toUtf8());
    QHttpPart file;
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"upload.bin\"");
    // The part is declared as image/png whatever the key's ending, and FormUploadStoresAndServes
    // expects the image host to serve files/a.txt with that same type.
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    file.setBody(data);
    multipart->append(file);

    QNetworkReply* reply =
        manager_->post(Trusted(*platform_, platform_->UploadHost() + QLatin1Char('/')), multipart);
    // post() does not take ownership, and the parts must outlive the transfer. As a child of the
    // reply, the multipart is deleted along with it.
    multipart->setParent(reply);
    FetchResult result;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The reply may already be finished when the spy is attached, and its signal would then not
    // come again, so isFinished is asked first. Otherwise this waits up to 15 seconds while
    // running the event loop.
    result.finished = reply->isFinished() || finished.wait(15000);
    // Stays 0 when no HTTP answer arrived, so a broken connection cannot be mistaken for a
    // server's error code.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

FetchResult UploadTest::BlockUpload(const QString& key, const QByteArray& data, const QString& token)
{
    // Sends one authorised binary POST to the upload host; mkblk, bput and mkfile differ only in
    // path and body.
    auto call = [&](const QString& path, const QByteArray& body) {
        QNetworkRequest request = Trusted(*platform_, platform_->UploadHost() + path);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        request.setRawHeader("Authorization", "UpToken " + token.toUtf8());
        return Fetch(*manager_, request, "POST", body);
    };
    QStringList contexts;
    // The second half of the condition lets empty data through once, as a block of 0 bytes, so
    // that mkfile still has a ctx to name.
    for (int block = 0; block < data.size() || (block == 0 && data.isEmpty()); block += kBlock) {
        const QByteArray bytes = data.mid(block, kBlock);
        // The path announces the size of the whole block, while the body carries just its first
        // chunk.
        FetchResult made = call(QStringLiteral("/mkblk/%1").arg(bytes.size()), bytes.left(kChunk));
        if (made.status != 200)
            return made;
        QString ctx = JsonOf(made).value(QStringLiteral("ctx")).toString();
        // Sends the rest of the block. A block of 600000 bytes has had 262144 sent by mkblk, then
        // gets a bput at 262144 with 262144 bytes and one at 524288 with the last 75712.
        for (int at = kChunk; at < bytes.size(); at += kChunk) {
            FetchResult put = call(QStringLiteral("/bput/%1/%2").arg(ctx).arg(at), bytes.mid(at, kChunk));
            if (put.status != 200)
                return put;
            // Each answer brings a new ctx that stands for the block so far; the next bput, or
            // mkfile, has to use the latest one.
            ctx = JsonOf(put).value(QStringLiteral("ctx")).toString();
            // The server must report the end of the chunk just sent, such as 524288 for the full
            // chunk at 262144. On a mismatch the upload stops before mkfile.
            if (JsonOf(put).value(QStringLiteral("offset")).toInt() != at + bytes.mid(at, kChunk).size())
                return put;
        }
        contexts << ctx;
        if (data.isEmpty())
            break;
    }
    // The key is part of the path, so its slashes and non-ASCII characters are hidden in the
    // URL-safe base64 alphabet, which uses - and _ in place of + and /.
    const QString encoded_key = QString::fromLatin1(key.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    // mkfile joins the blocks: the total size stands in the path, and the body lists the last ctx
    // of each block in file order.
    return call(QStringLiteral("/mkfile/%1/key/%2").arg(data.size()).arg(encoded_key),
                contexts.join(QLatin1Char(',')).toLatin1());
}

void UploadTest::FormUploadStoresAndServes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("small") << QStringLiteral("files/a.txt") << QByteArray("hello\n");
    // The line in the middle looks like a multipart delimiter but is not the one the request
    // declares, so a parser that splits on it would cut the stored data short.
    QTest::newRow("binary, with a boundary-like line")
        << QStringLiteral("img/x.png") << (Pattern(300000, 1) + "\r\n--boundary\r\n" + Pattern(9, 2));
    QTest::newRow("chinese key") << QString::fromUtf8("图片/一张.png") << Pattern(1000, 3);
}

void UploadTest::FormUploadStoresAndServes()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, data);
    const FetchResult result =
        FormUpload(key, data, vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key));
    QCOMPARE(result.status, 200);
    QCOMPARE(JsonOf(result).value(QStringLiteral("key")).toString(), key);
    // The expected hash comes from the bytes sent, so a body damaged on the way shows up here as
    // well as in the stored object.
    QCOMPARE(JsonOf(result).value(QStringLiteral("hash")).toString(), VendorHash(data));
    QCOMPARE(platform_->UploadedObject(key), data);

    // The image host serves the object, whatever image view is asked for.
    const QString url = platform_->FileUrl(QString::fromLatin1(QUrl::toPercentEncoding(key, "/"))) +
                        QStringLiteral("?imageView2/1/w/60/h/40");
    const FetchResult served = Fetch(*manager_, Trusted(*platform_, url));
    QCOMPARE(served.status, 200);
    QCOMPARE(served.body, data);
    QCOMPARE(served.Header("Content-Type"), QByteArray("image/png"));

    // The log must hold exactly the post and the fetch, in that order, and the image view query
    // must arrive unchanged.
    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).host, QStringLiteral("upload"));
    QCOMPARE(requests.at(1).host, QStringLiteral("files"));
    QCOMPARE(requests.at(1).raw_query, QStringLiteral("imageView2/1/w/60/h/40"));
}

// The sizes sit on both sides of the chunk and block limits. The blocks column is the number of
// mkblk calls expected, not the number of requests.
void UploadTest::BlockUploadStores_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blocks");
    QTest::newRow("one byte") << 1 << 1;
    // Here mkblk carries everything and no bput follows, since the first offset, 262144, is not
    // below the size.
    QTest::newRow("exactly one chunk") << kChunk << 1;
    QTest::newRow("three chunks") << 600000 << 1;
    QTest::newRow("exactly one block") << kBlock << 1;
    // The last 1000 bytes need an mkblk of their own, and the hash changes to its two-level form.
    QTest::newRow("two blocks") << kBlock + 1000 << 2;
}

void UploadTest::BlockUploadStores()
{
    QFETCH(int, size);
    QFETCH(int, blocks);
    const QString key = QStringLiteral("files/block-%1.bin").arg(size);
    // The size doubles as the seed, so rows differ in content from their first bytes on.
    const QByteArray data = Pattern(size, size);
    const FetchResult result =
        BlockUpload(key, data, vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key));
    QCOMPARE(result.status, 200);
    QCOMPARE(JsonOf(result).value(QStringLiteral("key")).toString(), key);
    QCOMPARE(JsonOf(result).value(QStringLiteral("hash")).toString(), VendorHash(data));
    QCOMPARE(platform_->UploadedObject(key), data);

    int made = 0;
    for (const vltest::ReceivedRequest& r : platform_->Requests()) {
        QCOMPARE(r.host, QStringLiteral("upload"));
        QVERIFY(r.headers.value(QStringLiteral("authorization")).startsWith(QLatin1String("UpToken ")));
        // Logged paths begin with /upload, ahead of the /mkblk part that BlockUpload appends.
        made += r.path.startsWith(QLatin1String("/upload/mkblk/")) ? 1 : 0;
    }
    QCOMPARE(made, blocks);
}

void UploadTest::ExistingKeyAnswers614_data()
{
    QTest::addColumn<bool>("block");
    QTest::addColumn<bool>("stored_by_test");
    QTest::newRow("form upload, uploaded before") << false << false;
    QTest::newRow("form upload, stored by the test") << false << true;
    QTest::newRow("block upload, uploaded before") << true << false;
    QTest::newRow("block upload, stored by the test") << true << true;
}

void UploadTest::ExistingKeyAnswers614()
{
    QFETCH(bool, block);
    QFETCH(bool, stored_by_test);
    const QString key = QStringLiteral("files/same.pdf");
    const QString token = vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key);
    const QByteArray first = Pattern(300000, 7);
    // The key is taken either by a real upload or by storing the object directly; both must block
    // a later upload alike.
    if (stored_by_test)
        platform_->PutUploadedObject(key, first);
    else
        QCOMPARE((block ? BlockUpload(key, first, token) : FormUpload(key, first, token)).status, 200);

    // The second upload has other content than the first; with equal bytes the last check could
    // not tell a kept object from an overwritten one.
    const FetchResult again =
        block ? BlockUpload(key, Pattern(270000, 8), token) : FormUpload(key, Pattern(10, 8), token);
    QCOMPARE(again.status, 614);
    QCOMPARE(JsonOf(again).value(QStringLiteral("error")).toString(), QStringLiteral("file exists"));
    QCOMPARE(platform_->UploadedObject(key), first);
}

// Rows list the answers to three uploads of the same key in a row. An attempt of 1 or 2 picks that
// one try, counted from 1, and 0 means each try. Once an upload has answered 200 the key exists,
// so the next one without a chosen error gets 614.
void UploadTest::ChosenErrorsAnswer_data()
{
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QList<int>>("statuses");  // of three uploads in a row
    QTest::newRow("form, first attempt") << false << "upload" << 579 << 1 << QList<int>{579, 200, 614};
    // The chosen error wins over the existing key: the second upload gets 599 although the first
    // was stored, and only the third gets 614.
    QTest::newRow("form, second attempt") << false << "upload" << 599 << 2 << QList<int>{200, 599, 614};
    QTest::newRow("form, every attempt") << false << "upload" << 401 << 0 << QList<int>{401, 401, 401};
    QTest::newRow("mkfile, first attempt") << true << "upload" << 503 << 1 << QList<int>{503, 200, 614};
    // Block calls of one upload of 300000 bytes: mkblk, bput.
    QTest::newRow("second block call") << true << "block" << 406 << 2 << QList<int>{406, 200, 614};
    QTest::newRow("every block call") << true << "block" << 500 << 0 << QList<int>{500, 500, 500};
}

void UploadTest::ChosenErrorsAnswer()
{
    QFETCH(bool, block);
    QFETCH(QString, stage);
    QFETCH(int, code);
    QFETCH(int, attempt);
    QFETCH(QList<int>, statuses);
    const QString key = QStringLiteral("files/chosen.bin");
    const QString token = vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key);
    if (stage == QLatin1String("block"))
        platform_->SetBlockUploadError(key, code, attempt);
    else
        platform_->SetUploadError(key, code, attempt);
    platform_->SetUploadError(QStringLiteral("files/other.bin"), 599);  // names another key: no effect

    // 300000 bytes is more than one chunk, so a block upload makes two block calls, of 262144 and
    // 37856 bytes.
    const QByteArray data = Pattern(300000, 9);
    QList<int> seen;
    for (int i = 0; i < statuses.size(); ++i)
        seen << (block ? BlockUpload(key, data, token) : FormUpload(key, data, token)).status;
    QCOMPARE(seen, statuses);
    // An object may exist only if one of the uploads answered 200.
    QCOMPARE(platform_->UploadedObject(key).isEmpty(), !statuses.contains(200));
}

// Each row names one broken call and the status it must get; the test function builds the request
// from that name.
void UploadTest::BrokenUploadsAreRefused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::newRow("form upload without token") << "form-no-token" << 401;
    QTest::newRow("form upload, token for another key") << "form-other-scope" << 403;
    QTest::newRow("mkfile, token for another key") << "mkfile-other-scope" << 403;
    QTest::newRow("bput at a wrong offset") << "bput-offset" << 701;
    QTest::newRow("mkfile with an unknown ctx") << "mkfile-ctx" << 701;
    QTest::newRow("mkfile with a wrong size") << "mkfile-size" << 400;
    QTest::newRow("mkblk without token") << "mkblk-no-token" << 401;
}

void UploadTest::BrokenUploadsAreRefused()
{
    QFETCH(QString, call);
    QFETCH(int, status);
    const QString key = QStringLiteral("files/broken.bin");
    const QString token = vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key);
    const QString other =
        vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), QStringLiteral("files/x"));
    // Unlike the helper in BlockUpload, this one can leave the Authorization header out and lets a
    // test put wrong values into the path or body.
    auto post = [&](const QString& path, const QByteArray& body, const QString& with_token) {
        QNetworkRequest request = Trusted(*platform_, platform_->UploadHost() + path);
        if (!with_token.isEmpty())
            request.setRawHeader("Authorization", "UpToken " + with_token.toUtf8());
        return Fetch(*manager_, request, "POST", body);
    };
    const QString encoded_key = QString::fromLatin1(key.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    FetchResult result;
    if (call == QLatin1String("form-no-token")) {
        result = FormUpload(key, "x", QString());
    } else if (call == QLatin1String("form-other-scope")) {
        result = FormUpload(key, "x", other);
    } else if (call == QLatin1String("mkblk-no-token")) {
        result = post(QStringLiteral("/mkblk/4"), "abcd", QString());
    } else {
        // Announces a block of 8 bytes but sends 4, so the ctx stands at offset 4. The bput at
        // offset 2 is therefore wrong, and the one at 4 further down is right.
        const FetchResult made = post(QStringLiteral("/mkblk/8"), "abcd", token);
        QCOMPARE(made.status, 200);
        const QString ctx = JsonOf(made).value(QStringLiteral("ctx")).toString();
        if (call == QLatin1String("bput-offset"))
            result = post(QStringLiteral("/bput/%1/2").arg(ctx), "efgh", token);
        else if (call == QLatin1String("mkfile-ctx"))
            result = post(QStringLiteral("/mkfile/4/key/") + encoded_key, "no-such-ctx", token);
        else if (call == QLatin1String("mkfile-other-scope"))
            result = post(QStringLiteral("/mkfile/4/key/") + encoded_key, ctx.toLatin1(), other);
        else {
            // Fills the block to its 8 bytes first, so that the size of 9 given to mkfile is the
            // only thing wrong.
            const FetchResult put = post(QStringLiteral("/bput/%1/4").arg(ctx), "efgh", token);
            QCOMPARE(put.status, 200);
            result = post(QStringLiteral("/mkfile/9/key/") + encoded_key,
                          JsonOf(put).value(QStringLiteral("ctx")).toString().toLatin1(), token);
        }
    }
    QCOMPARE(result.status, status);
    // A refusal must carry an error text as JSON and leave nothing stored under the key.
    QVERIFY(!JsonOf(result).value(QStringLiteral("error")).toString().isEmpty());
    QVERIFY(platform_->UploadedObject(key).isEmpty());
}

// One file is stored without a leading slash and one with it. The first is asked for by its
// percent-encoded UTF-8 name plus a query, so the host has to decode the path and set the query
// aside to find it.
void UploadTest::ImageHostServesPutFiles()
{
    const QByteArray png = Pattern(2048, 11);
    platform_->PutFile(QString::fromUtf8("portraits/头像.png"), png, QStringLiteral("image/png"));
    platform_->PutFile(QStringLiteral("/media/doc.pdf"), "%PDF-1.4", QStringLiteral("application/pdf"));

    const FetchResult image = Fetch(
        *manager_, Trusted(*platform_, platform_->FileUrl(QString::fromUtf8(
                                           "portraits/%E5%A4%B4%E5%83%8F.png?imageView2/1/w/88/h/88"))));
    QCOMPARE(image.status, 200);
    QCOMPARE(image.body, png);
    QCOMPARE(image.Header("Content-Type"), QByteArray("image/png"));
    const FetchResult pdf =
        Fetch(*manager_, Trusted(*platform_, platform_->FileUrl(QStringLiteral("/media/doc.pdf"))));
    QCOMPARE(pdf.status, 200);
    QCOMPARE(pdf.body, QByteArray("%PDF-1.4"));
    QCOMPARE(pdf.Header("Content-Type"), QByteArray("application/pdf"));
    QCOMPARE(Fetch(*manager_, Trusted(*platform_, platform_->FileUrl(QStringLiteral("portraits/none.png"))))
                 .status,
             404);
}
