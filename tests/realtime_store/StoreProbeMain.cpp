// One short run of the client's store, for the tests of the database password:
//   store_probe store <text>   stores a notice with that text for user 41
//   store_probe list           prints the text of each of user 41's notices
//   store_probe storelist <text>  both in one run
//   store_probe offthread      asks for the password on a worker thread first,
//                              prints how many characters it got, then exits
// Exits with 1 when the store delivered no result.

#include "StoreTestSupport.h"
#include "common/constants/AppSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QThread>

#include <cstdio>

namespace {
constexpr int kUserId = 41;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "offthread") {
        storetest::UseClientIdentity();
        int length = -1;
        std::unique_ptr<QThread> worker(QThread::create([&length] { length = DatabasePassword().size(); }));
        worker->start();
        worker->wait();
        std::printf("%d\n", length);
        return 0;
    }

    storetest::StartStore();
    if ((mode == "store" || mode == "storelist") && argc > 2) {
        // Each text its own comment: the store keeps a notice once.
        const QString text = QString::fromUtf8(argv[2]);
        const int message_id = static_cast<int>(qHash(text) & 0x7fffffff);
        const auto stored = storetest::Store(
            kUserId, storetest::MakeNotice(message_id, QDateTime::currentDateTimeUtc(), text));
        if (!stored || stored->id <= 0)
            return 1;
        if (mode == "store")
            return 0;
    }
    if (mode == "list" || mode == "storelist") {
        const auto page = storetest::LoadPage(kUserId, 0, 1000);
        if (!page)
            return 1;
        for (const VLNoticeMessage& notice : *page)
            std::printf("%s\n", notice.message_text.toUtf8().constData());
        return 0;
    }
    return 2;
}
