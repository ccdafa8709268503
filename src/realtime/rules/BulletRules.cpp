/*
 * Composes the text of outgoing bullets and turns received ones into VLBullet records. Both
 * directions share the full-width colon: ComposeBulletText puts it between nickname and text, and
 * StripBulletSenderPrefix looks for it when ReadReceivedBullet takes the name off again. If the
 * two sides used different separators, names would stay in the received text.
 */
#include "BulletRules.h"

namespace {

const QChar kFullWidthColon(0xFF1A);

}  // namespace

QString ComposeBulletText(const QString& nickname, const QString& text)
{
    return nickname + kFullWidthColon + text;
}

QJsonObject BulletMessageJson(const QString& nickname, const QString& text)
{
    return QJsonObject{{QStringLiteral("bullet"), ComposeBulletText(nickname, text)}};
}

// Removes one prefix at most, trying the alias first. With alias "Ann", "Ann：hi" becomes "hi"; an
// empty alias makes the colon alone the prefix, so "：hi" also becomes "hi".
QString StripBulletSenderPrefix(const QString& content, const QString& alias, const QString& nickname)
{
    const QString alias_prefix = alias + kFullWidthColon;
    if (content.startsWith(alias_prefix)) {
        return content.mid(alias_prefix.size());
    }
    const QString nickname_prefix = nickname + kFullWidthColon;
    if (content.startsWith(nickname_prefix)) {
        return content.mid(nickname_prefix.size());
    }
    return content;
}

int BulletFontSize(int font_size_class)
{
    switch (font_size_class) {
        case eduproto::FS_MEDIUM:
            return 32;
        case eduproto::FS_LARGE:
            return 36;
        default:
            return 28;
    }
}

VLBullet ReadReceivedBullet(const eduproto::MSGBULLET& bullet, const QDateTime& received_utc)
{
    const eduproto::Client& author = bullet.author();
    const QString alias = QString::fromStdString(author.alias());
    const QString nickname = QString::fromStdString(author.nickname());

    VLBullet bullet_record;
    // Keeps the low 32 bits: 4294967301 (2^32 + 5) reads as 5.
    bullet_record.user_id = static_cast<int>(static_cast<quint32>(author.userid() & 0xFFFFFFFF));
    bullet_record.nickname = alias;
    bullet_record.portrait = QString::fromStdString(author.portraitqc());
    bullet_record.content =
        StripBulletSenderPrefix(QString::fromStdString(bullet.content()), alias, nickname);
    bullet_record.color = QColor(255, 255, 0);
    bullet_record.font_size = BulletFontSize(bullet.fontsize());
    bullet_record.time = received_utc.toUTC();
    return bullet_record;
}
