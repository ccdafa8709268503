/*
 * Runs FindSecrets over short sample texts, one per way of writing out the same token, and
 * compares the whole list it returns. The data function pairs each text with the exact report
 * expected, and the test function searches that text for the token and for an empty secret. Since
 * whole lists are compared, a second form reported for the same text fails the row as surely as a
 * missing one.
 */
#include "SecretSearchTest.h"

#include "SecretSearch.h"

#include <QTest>
#include <QUrl>

using endtoend::Secret;

namespace {

// An upload token's shape: characters that percent-encoding and both base64
// alphabets treat differently.
const QByteArray kToken = QByteArrayLiteral("demo-ak:Zx/9+q~r:eyJzY29wZSI6ImRlbW8ifQ==");

}  // namespace

void SecretSearchTest::FindsEachForm_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("found");
    const auto found = [](const QString& encoding) {
        return QStringList{QStringLiteral("sample: upload token ") + encoding};
    };
    QTest::newRow("as it is") << (QByteArrayLiteral("token=") + kToken + "&x=1")
                              << found(QStringLiteral("as it is"));
    QTest::newRow("percent-encoded") << (QByteArrayLiteral("GET /x?t=") + QUrl::toPercentEncoding(kToken) +
                                         " HTTP")
                                     << found(QStringLiteral("percent-encoded"));
    // toBase64() keeps its padding here while the searched form has none, so the match must end
    // before the padding.
    QTest::newRow("base64") << (QByteArrayLiteral("Basic ") + kToken.toBase64() + "\n")
                            << found(QStringLiteral("base64"));
    QTest::newRow("URL-safe base64") << kToken.toBase64(QByteArray::Base64UrlEncoding |
                                                        QByteArray::OmitTrailingEquals)
                                     << found(QStringLiteral("URL-safe base64"));
    QTest::newRow("hexadecimal") << (QByteArrayLiteral("0x") + kToken.toHex())
                                 << found(QStringLiteral("hexadecimal"));
    QTest::newRow("upper-case hexadecimal")
        << kToken.toHex().toUpper() << found(QStringLiteral("upper-case hexadecimal"));
    // One byte short of the token, which must not count as a find.
    QTest::newRow("a part of it only") << kToken.left(kToken.size() - 1) << QStringList();
    QTest::newRow("nothing") << QByteArrayLiteral("vl.upload: 上传文件成功") << QStringList();
}

void SecretSearchTest::FindsEachForm()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, found);
    // An empty value is contained in every text, so a search that did not skip it would add a line
    // to each row's result.
    const QList<Secret> secrets{{QStringLiteral("upload token"), kToken},
                                {QStringLiteral("empty"), QByteArray()}};
    QCOMPARE(endtoend::FindSecrets(text, QStringLiteral("sample"), secrets), found);
}
