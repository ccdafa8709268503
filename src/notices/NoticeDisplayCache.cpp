/*
 * Holds the display values of one user at a time in a map, with the store behind it. Reads and
 * writes first go through Prepare(), which on a change of user empties the map and asks the store
 * for that user's entries. The answer comes back by signal, so a read before then can return an
 * empty text. Changed values go to the store one at a time, and a logout clears both sides.
 */
#include "NoticeDisplayCache.h"

#include "common/SignalForwarder.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"

#include <QHash>
#include <QObject>
#include <QSettings>

namespace notice_cache {
namespace {

// The groups in which earlier releases kept these values in clear text.
const QString kClearTextGroups[] = {kUserNickname, kUserPortrait, kGroupName, kActivityText};

// For id 17 the key is the group's name followed by "/17", so equal ids in different groups stay
// apart.
QString Key(const QString& group, int id)
{
    return group + QLatin1Char('/') + QString::number(id);
}

class DisplayCache : public QObject {
public:
    static DisplayCache& instance()
    {
        static DisplayCache cache;
        return cache;
    }

    void Prepare()
    {
        const int user_id = GetCurrentUserInfo().id;
        if (user_id == 0 || user_id == user_id_)
            return;
        values_.clear();
        // Set before the store is asked, because the answer is accepted only if its user id equals
        // this one.
        user_id_ = user_id;
        RemoveClearTextGroups();
        emit DatabaseManager::instance()->LoadNoticeDisplayCacheSignal(user_id);
    }

    QString Read(const QString& group, int id)
    {
        Prepare();
        return values_.value(Key(group, id));
    }

    bool WriteIfChanged(const QString& group, int id, const QString& value)
    {
        Prepare();
        const QString key = Key(group, id);
        // An unknown key reads as empty, so writing an empty value for it changes nothing and
        // returns false.
        if (values_.value(key) == value)
            return false;
        values_.insert(key, value);
        // With no user set, the value stays in memory only, and the next user's Prepare() drops
        // it.
        if (user_id_ != 0)
            emit DatabaseManager::instance()->StoreNoticeDisplayEntrySignal(user_id_, {group, id, value});
        return true;
    }

private:
    DisplayCache()
    {
        DatabaseManager* store = DatabaseManager::instance();
        connect(store, &DatabaseManager::LoadNoticeDisplayCacheSucceedSignal, this,
                [this](int user_id, const QVector<VLNoticeDisplayEntry>& entries) {
                    // An answer that arrives after a logout or a change of user must not fill the
                    // map with the earlier user's values.
                    if (user_id != user_id_)
                        return;
                    // What a reply brought while the store was asked is newer.
                    for (const VLNoticeDisplayEntry& entry : entries) {
                        const QString key = Key(entry.kind, entry.item_id);
                        if (!values_.contains(key))
                            values_.insert(key, entry.value);
                    }
                });
        connect(SignalForwarder::instance(), &SignalForwarder::LogoutFinished, this, [this] {
            // The store needs the id, so this has to come before user_id_ is reset. The reset also
            // makes the next Prepare() load afresh, even for the same user.
            if (user_id_ != 0)
                emit DatabaseManager::instance()->ClearNoticeDisplayCacheSignal(user_id_);
            values_.clear();
            user_id_ = 0;
        });
    }

    // Other users' names and posts do not stay in the clear; once removed,
    // the groups are never written again.
    static void RemoveClearTextGroups()
    {
        QSettings settings;
        bool removed = false;
        for (const QString& group : kClearTextGroups) {
            if (settings.childGroups().contains(group)) {
                settings.remove(group);
                removed = true;
            }
        }
        if (removed)
            settings.sync();
    }

    int user_id_ = 0;
    QHash<QString, QString> values_;
};

}  // namespace

void Prepare()
{
    DisplayCache::instance().Prepare();
}

QString Read(const QString& group, int id)
{
    return DisplayCache::instance().Read(group, id);
}

bool WriteIfChanged(const QString& group, int id, const QString& value)
{
    return DisplayCache::instance().WriteIfChanged(group, id, value);
}

}  // namespace notice_cache
