#include "MessageLogTextTest.h"

#include <QTest>

#include <thread>
#include <vector>

#include <google/protobuf/text_format.h>

#include "ProtocolTestHelpers.h"
#include "realtime/rules/MessageLogText.h"
#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

using protocoltest::NewMessage;

void MessageLogTextTest::SecretFieldNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");
    QTest::newRow("session") << "session" << true;
    QTest::newRow("session id") << "sessionId" << true;
    QTest::newRow("device token") << "deviceToken" << true;
    QTest::newRow("download token") << "downloadToken" << true;
    QTest::newRow("csrf token") << "csrftoken" << true;
    QTest::newRow("password") << "password" << true;
    QTest::newRow("encryption key") << "encKey" << true;
    QTest::newRow("nickname") << "nickname" << false;
    QTest::newRow("key type") << "keyType" << false;
    QTest::newRow("hash") << "hash" << false;
    QTest::newRow("url") << "url" << false;
    QTest::newRow("reason") << "reason" << false;
}

void MessageLogTextTest::SecretFieldNames()
{
    QFETCH(QString, name);
    QFETCH(bool, secret);
    QCOMPARE(IsSecretFieldName(name), secret);
}

void MessageLogTextTest::MasksSecretsAtAnyDepth_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("logout content")
        << "comproto.MSGSYS"
        << R"(logoutContent { deviceType: IOS deviceToken: "tok-123" session: "sess-456" })"
        << QStringList{R"(deviceToken: "***")", R"(session: "***")", "deviceType: IOS"}
        << QStringList{"tok-123", "sess-456"};
    QTest::newRow("device token inside an envelope")
        << "comproto.ZEPMSG"
        << R"(version: "0.1" zepMsgContent { msgSysList { updateuserContent { deviceToken: "tok-9" } } })"
        << QStringList{R"(deviceToken: "***")", R"(version: "0.1")"} << QStringList{"tok-9"};
    QTest::newRow("download token of a picture object")
        << "comproto.ZEPMSG"
        << R"(zepMsgContent { msgObjectList { msgPicture { picture { picture { objectProperties {
                 url: "https://files/a.png" downloadToken: "dl-secret" } } } } } })"
        << QStringList{R"(downloadToken: "***")", R"(url: "https://files/a.png")"}
        << QStringList{"dl-secret"};
    QTest::newRow("notice session") << "comproto.MSGSYSNOTICE"
                                    << R"(session { reason: "expired" session: "sess-1" })"
                                    << QStringList{"session {", R"(session: "***")", R"(reason: "expired")"}
                                    << QStringList{"sess-1"};
    QTest::newRow("classroom session notice")
        << "eduproto.VLEDUMSG"
        << R"(msgContent { msgSys { session { session: "edu-sess" time: 3 } } })"
        << QStringList{R"(session: "***")", "time: 3"} << QStringList{"edu-sess"};
    QTest::newRow("key record") << "comproto.SMALL_ENCKEY"
                                << R"(encKey: "k-bytes" identity: "me")"
                                << QStringList{R"(encKey: "***")", R"(identity: "me")"}
                                << QStringList{"k-bytes"};
    QTest::newRow("unnamed enum by number, names as text")
        << "comproto.MSGACTIVITY"
        << R"(mode: 99 fandomInfo { groupName: "张" })"
        << QStringList{"mode: 99", R"(groupName: "\345\274\240")"} << QStringList{};
}

void MessageLogTextTest::MasksSecretsAtAnyDepth()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    std::unique_ptr<google::protobuf::Message> message = NewMessage(type.toStdString());
    QVERIFY(google::protobuf::TextFormat::ParseFromString(text.toStdString(), message.get()));
    const std::string before = message->SerializeAsString();

    const QString logged = MessageLogText(*message);
    for (const QString& part : shown) {
        QVERIFY2(logged.contains(part), qPrintable(logged));
    }
    for (const QString& part : hidden) {
        QVERIFY2(!logged.contains(part), qPrintable(logged));
    }
    // The caller's message is left as it was.
    QVERIFY(message->SerializeAsString() == before);
}

void MessageLogTextTest::PlainMessagesRenderAsTheRuntimeDoes()
{
    comproto::ZEPMSG envelope;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(type: S2C version: "0.1" zepMsgContent { msgCommentList { commentId: 5 commentAuthor { nickname: "李" } } })",
        &envelope));
    std::string expected;
    google::protobuf::TextFormat::PrintToString(envelope, &expected);
    QCOMPARE(MessageLogText(envelope), QString::fromStdString(expected));
    QVERIFY(MessageLogText(envelope).contains(QStringLiteral("\n")));
}

void MessageLogTextTest::ThreadsRenderTheSameMaskedText()
{
    // Both connections' network threads render envelopes at once, the first
    // of a type among them.
    comproto::MSGSYS chat;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(logoutContent { deviceType: IOS deviceToken: "tok-123" session: "sess-456" })", &chat));
    eduproto::VLEDUMSG classroom;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(msgContent { msgSys { session { session: "edu-sess" time: 3 } } })", &classroom));
    std::vector<QString> texts(8);
    std::vector<std::thread> threads;
    for (size_t index = 0; index < texts.size(); ++index) {
        threads.emplace_back([&, index] {
            for (int round = 0; round < 50; ++round)
                texts[index] = index % 2 ? MessageLogText(classroom) : MessageLogText(chat);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t index = 0; index < texts.size(); ++index) {
        QCOMPARE(texts[index], texts[index % 2]);
        QVERIFY2(texts[index].contains(QLatin1String(R"(session: "***")")), qPrintable(texts[index]));
        QVERIFY(!texts[index].contains(QLatin1String("sess-456")) &&
                !texts[index].contains(QLatin1String("edu-sess")));
    }
}
