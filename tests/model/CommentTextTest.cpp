/*
 * Runs a table of comment texts through CheckCommentText and compares the refusal that
 * CommentTextRefusal makes of the result, an empty string meaning that the text may be sent. Qt
 * Test calls ChecksText once for each row added by ChecksText_data.
 */
#include "CommentTextTest.h"

#include "model/CommentText.h"

#include <QTest>

void CommentTextTest::ChecksText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has_mentions");
    QTest::addColumn<QString>("refusal");
    const QString empty = QStringLiteral("不能发送空评论");
    const QString too_long = QStringLiteral("评论字数不能超过800字");
    QTest::newRow("empty") << QString() << false << empty;
    QTest::newRow("blank") << QStringLiteral("   \t ") << false << empty;
    // Mentions make up for a blank or empty text, but they do not lift the length limit below.
    QTest::newRow("blank with mentions") << QStringLiteral(" \n ") << true << QString();
    QTest::newRow("empty with mentions") << QString() << true << QString();
    QTest::newRow("800 characters") << QString(800, QChar(0x597D)) << false << QString();
    QTest::newRow("801 characters") << QString(801, QChar(0x597D)) << false << too_long;
    QTest::newRow("801 characters with mentions") << QString(801, QChar(0x597D)) << true << too_long;
    // Blanks around the text are not counted: these 804 characters pass as 800. A blank inside
    // counts, so 400 + 1 + 400 is refused as 801.
    QTest::newRow("800 and blanks around")
        << QStringLiteral("  ") + QString(800, QLatin1Char('a')) + QStringLiteral(" \n") << false
        << QString();
    QTest::newRow("801 with a blank inside")
        << QString(400, QLatin1Char('a')) + QStringLiteral(" ") + QString(400, QLatin1Char('a')) << false
        << too_long;
}

void CommentTextTest::ChecksText()
{
    QFETCH(QString, text);
    QFETCH(bool, has_mentions);
    QFETCH(QString, refusal);
    QCOMPARE(CommentTextRefusal(CheckCommentText(text, has_mentions)), refusal);
}
