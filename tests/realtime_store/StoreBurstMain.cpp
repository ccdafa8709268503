// Stores notices for one user as fast as the store takes them, printing the
// message id of each one whose store has finished, until it is killed.

#include "StoreTestSupport.h"
#include "realtime/store/DatabaseManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int user_id = QByteArray(argv[1]).toInt();
    // The statements of every store would drown the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("vl.store.debug=false"));
    storetest::StartStore();

    DatabaseManager* manager = DatabaseManager::instance();
    const QDateTime start = QDateTime::currentDateTimeUtc();
    int next_message_id = 0;
    const auto store_next = [&] {
        ++next_message_id;
        emit manager->StoreNoticeMessageSignal(
            user_id, storetest::MakeNotice(next_message_id, start.addMSecs(next_message_id),
                                           QStringLiteral("burst %1").arg(next_message_id)));
    };
    QObject::connect(manager, &DatabaseManager::StoreNoticeMessageSucceedSignal, &app,
                     [&](const VLNoticeMessage& notice) {
                         if (notice.id > 0) {
                             std::printf("%d\n", notice.message_id);
                             std::fflush(stdout);
                         }
                         store_next();
                     });
    // Keep a queue of stores waiting, so the kill lands inside one.
    for (int queued = 0; queued < 50; ++queued)
        store_next();
    return app.exec();
}
