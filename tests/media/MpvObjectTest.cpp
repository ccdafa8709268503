/*
 * Drives MpvObject from outside and checks the signals it emits, either by playing a clip or by
 * emitting the controller's signals by hand. initTestCase sets the clip path that later slots and
 * data tables read. A test creates a player, attaches spies or the RecordLifecycle list, then acts
 * and waits, because mpv's reports reach the test through the event loop. Tests that inject a
 * report first let SettleNewPlayer drain the start-up reports, which would otherwise mix with the
 * injected one.
 */
#include "MpvObjectTest.h"

#include "ClientPlatform.h"
#include "MediaFixtures.h"
#include "common/ServerSettings.h"
#include "common/constants/AppConstants.h"
#include "media/MediaTls.h"
#include "media/MpvController.h"
#include "media/MpvGlWidget.h"
#include "media/MpvNode.h"
#include "media/MpvObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTest>
#include <QThread>

#include <memory>

namespace {
// Milliseconds. This is an upper limit: the QTRY macros and QSignalSpy::wait return as soon as
// their condition holds, so a large value costs time only on failure.
constexpr int kWait = 20000;

// The order in which a player announced the life of its files.
QStringList* RecordLifecycle(MpvObject* player, QObject* context)
{
    // The list lives exactly as long as context, so callers must not read the returned pointer
    // after context is gone. The three connections below name context as receiver, so Qt drops
    // them with it and a later signal cannot append to a deleted list.
    auto* events = new QStringList;
    QObject::connect(context, &QObject::destroyed, [events] { delete events; });
    QObject::connect(player, &MpvObject::playbackLoading, context,
                     [events] { *events << QStringLiteral("loading"); });
    QObject::connect(player, &MpvObject::playbackStarted, context,
                     [events] { *events << QStringLiteral("started"); });
    QObject::connect(player, &MpvObject::playbackFinished, context,
                     [events] { *events << QStringLiteral("finished"); });
    return events;
}

// Returns -100 while nothing was reported. That fails the checks used here: it is 102 away from a
// length of 2.0, it is not above 0.2, and it differs from the -1 that means unavailable.
double LastDouble(const QSignalSpy& spy)
{
    return spy.isEmpty() ? -100 : spy.last().at(0).toDouble();
}

// Waits until the reports that mpv sends for every observed property at the
// start have arrived ("seekable" is observed last).
bool SettleNewPlayer(MpvObject& player)
{
    // The spy must be in place before the event loop first runs for this player. If the first
    // "seekable" report were already delivered, the wait would run to its limit and the function
    // would return false.
    QSignalSpy seekable(&player, &MpvObject::seekableChanged);
    if (!seekable.wait(kWait) && seekable.isEmpty())
        return false;
    // Delivers whatever is still queued, so that spies made after this call start from a quiet
    // player.
    QCoreApplication::processEvents();
    return true;
}
}  // namespace

void MpvObjectTest::initTestCase()
{
    // If this fails, Qt Test skips the other tests. It also runs before the _data slots, which is
    // why they can put clip_ into their rows.
    clip_ = mediatest::TestPatternClip();
    QVERIFY(!clip_.isEmpty());
}

void MpvObjectTest::NewPlayerReportsFallbacks_data()
{
    // The signal is stored as SIGNAL() text because each row names a signal of a different
    // signature, and QSignalSpy can look such text up at run time.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("expected");
    // Without a file these are unavailable and carry their fallback values.
    QTest::newRow("time-pos") << QByteArray(SIGNAL(playTimeChanged(double))) << QVariant(-1.0);
    QTest::newRow("duration") << QByteArray(SIGNAL(playLengthChanged(double))) << QVariant(-1.0);
    QTest::newRow("seekable") << QByteArray(SIGNAL(seekableChanged(bool))) << QVariant(false);
    QTest::newRow("filename") << QByteArray(SIGNAL(fileNameChanged(QString))) << QVariant(QString());
    QTest::newRow("path") << QByteArray(SIGNAL(filePathChanged(QString))) << QVariant(QString());
    QTest::newRow("file-size") << QByteArray(SIGNAL(fileSizeChanged(qint64))) << QVariant(qint64(0));
    QTest::newRow("metadata") << QByteArray(SIGNAL(metaDataChanged(QVariantMap))) << QVariant(QVariantMap());
    QTest::newRow("estimated-vf-fps") << QByteArray(SIGNAL(fpsChanged(double))) << QVariant(0.0);
    QTest::newRow("audio-bitrate") << QByteArray(SIGNAL(audioBitrateChanged(double))) << QVariant(0.0);
    // Available from the start.
    QTest::newRow("pause") << QByteArray(SIGNAL(pausedChanged(bool))) << QVariant(false);
}

// Checks the first report of each signal on a player that never opens a file.
void MpvObjectTest::NewPlayerReportsFallbacks()
{
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, expected);
    MpvObject player(nullptr, QString());
    QVERIFY(player.setupError().isEmpty());
    // No event has been processed yet, so the stored length is still its initial 0.0. The duration
    // row below sees it change to -1.0 once the first report is delivered.
    QCOMPARE(player.playLength(), 0.0);
    QSignalSpy spy(&player, signal.constData());
    // Only the first report is compared afterwards, so further reports of the same property do no
    // harm.
    QVERIFY(spy.wait(kWait) || !spy.isEmpty());
    QCOMPARE(spy.first().at(0), expected);
    if (signal.contains("playLengthChanged"))
        QCOMPARE(player.playLength(), -1.0);
}

void MpvObjectTest::ReportsConvertWithFallbacks_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("expected");
    // An error code wrapped in a variant, standing for a property without a value. The rows pin
    // what each signal carries then: -1 for time, true for pause, false for seekable, 0 for file
    // size, and empty text, lists or maps.
    const QVariant unavailable = MpvErrorVariant(MPV_ERROR_PROPERTY_UNAVAILABLE);
    const QByteArray time = SIGNAL(playTimeChanged(double));
    const QByteArray paused = SIGNAL(pausedChanged(bool));
    const QByteArray size = SIGNAL(fileSizeChanged(qint64));
    const QByteArray metadata = SIGNAL(metaDataChanged(QVariantMap));
    QTest::newRow("time") << QStringLiteral("time-pos") << QVariant(1.25) << time << QVariant(1.25);
    QTest::newRow("time unavailable") << QStringLiteral("time-pos") << unavailable << time << QVariant(-1.0);
    QTest::newRow("time not a number")
        << QStringLiteral("time-pos") << QVariant(QVariantList{1}) << time << QVariant(-1.0);
    QTest::newRow("pause") << QStringLiteral("pause") << QVariant(false) << paused << QVariant(false);
    // Pause falls back to true while seekable falls back to false, so the two boolean properties
    // cannot share one default.
    QTest::newRow("pause unavailable") << QStringLiteral("pause") << unavailable << paused << QVariant(true);
    QTest::newRow("seekable unavailable") << QStringLiteral("seekable") << unavailable
                                          << QByteArray(SIGNAL(seekableChanged(bool))) << QVariant(false);
    // The number arrives as text and is larger than 2147483647, so a conversion through a 32-bit
    // integer would not give the expected value.
    QTest::newRow("file size text") << QStringLiteral("file-size") << QVariant(QStringLiteral("123456789012"))
                                    << size << QVariant(qint64(123456789012));
    QTest::newRow("file size not a number")
        << QStringLiteral("file-size") << QVariant(QStringLiteral("big")) << size << QVariant(qint64(0));
    QTest::newRow("file size unavailable")
        << QStringLiteral("file-size") << unavailable << size << QVariant(qint64(0));
    QTest::newRow("drop count") << QStringLiteral("frame-drop-count") << QVariant(qlonglong(7))
                                << QByteArray(SIGNAL(displayFramedropsChanged(qint64)))
                                << QVariant(qint64(7));
    QTest::newRow("title unavailable")
        << QStringLiteral("media-title") << unavailable << QByteArray(SIGNAL(mediaTitleChanged(QString)))
        << QVariant(QString());
    QTest::newRow("title not text") << QStringLiteral("media-title")
                                    << QVariant(QVariantMap{{QStringLiteral("a"), 1}})
                                    << QByteArray(SIGNAL(mediaTitleChanged(QString))) << QVariant(QString());
    QTest::newRow("tracks unavailable")
        << QStringLiteral("track-list") << unavailable << QByteArray(SIGNAL(tracksChanged(QVariantList)))
        << QVariant(QVariantList());
    // Chapter metadata keeps the case of its keys: "Title" stays "Title", while the same key under
    // "metadata" becomes "title" in the rows below.
    QTest::newRow("chapter metadata")
        << QStringLiteral("chapter-metadata") << QVariant(QVariantMap{{QStringLiteral("Title"), 1}})
        << QByteArray(SIGNAL(chapterDataChanged(QVariantMap)))
        << QVariant(QVariantMap{{QStringLiteral("Title"), 1}});
    // Only the keys change: "ARTIST" becomes "artist", and its value "a" is passed on as it was.
    QTest::newRow("metadata keys lower-cased")
        << QStringLiteral("metadata")
        << QVariant(QVariantMap{{QStringLiteral("ARTIST"), QStringLiteral("a")},
                                {QStringLiteral("Title"), QStringLiteral("t")}})
        << metadata
        << QVariant(QVariantMap{{QStringLiteral("artist"), QStringLiteral("a")},
                                {QStringLiteral("title"), QStringLiteral("t")}});
    // Map order visits "TITLE" before "Title": the last one visited wins.
    QTest::newRow("metadata keys differing in case")
        << QStringLiteral("metadata")
        << QVariant(QVariantMap{{QStringLiteral("TITLE"), 1}, {QStringLiteral("Title"), 2}}) << metadata
        << QVariant(QVariantMap{{QStringLiteral("title"), 2}});
    QTest::newRow("metadata unavailable")
        << QStringLiteral("metadata") << unavailable << metadata << QVariant(QVariantMap());
}

void MpvObjectTest::ReportsConvertWithFallbacks()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, expected);
    MpvObject player(nullptr, QString());
    // Without this, a start-up report of the same property could land in the spy, and both the
    // count of 1 and the first value would be wrong.
    QVERIFY(SettleNewPlayer(player));
    QSignalSpy spy(&player, signal.constData());
    // The controller's own report, as it crosses from the worker thread.
    emit player.controller()->mpvPropertyChanged(property, value, 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, kWait);
    QCOMPARE(spy.first().at(0), expected);
}

// An empty expected text means that the event must produce none of the three lifecycle signals.
void MpvObjectTest::EventsBecomeSignals_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("expected");
    QTest::newRow("end of file") << int(MPV_EVENT_END_FILE) << QStringLiteral("finished");
    // Shutdown counts as finished too, so a listener that waits for the end of playback also hears
    // of it when mpv itself goes away.
    QTest::newRow("shutdown") << int(MPV_EVENT_SHUTDOWN) << QStringLiteral("finished");
    QTest::newRow("start of file") << int(MPV_EVENT_START_FILE) << QStringLiteral("loading");
    QTest::newRow("file loaded") << int(MPV_EVENT_FILE_LOADED) << QStringLiteral("started");
    QTest::newRow("seek") << int(MPV_EVENT_SEEK) << QString();
    QTest::newRow("event 12") << 12 << QString();
}

void MpvObjectTest::EventsBecomeSignals()
{
    QFETCH(int, event);
    QFETCH(QString, expected);
    MpvObject player(nullptr, QString());
    QVERIFY(SettleNewPlayer(player));
    // Declared after the player and therefore destroyed before it, which removes the list and its
    // connections before the player's destructor runs. Swapping the two would let a signal from
    // that destructor reach the recorder.
    QObject context;
    const QStringList* events = RecordLifecycle(&player, &context);
    emit player.controller()->unhandledMpvEvent(event);
    // Gives a queued signal the chance to arrive. Without it the rows that expect nothing would
    // pass before anything could have been delivered.
    QCoreApplication::processEvents();
    if (expected.isEmpty()) {
        QCOMPARE(*events, QStringList());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!events->isEmpty(), kWait);
        // Compares the whole list, so a second lifecycle signal for the same event fails as well.
        QCOMPARE(*events, QStringList{expected});
    }
}

// Takes one clip through the player's controls in a fixed order. Later steps build on earlier
// ones: the seek needs a paused player, and the final counts cover everything that happened before
// them.
void MpvObjectTest::ClipPlaysPausesSeeksMutesStops()
{
    mediatest::PlayerWindow shown;
    MpvObject* player = shown.player;
    const QStringList* events = RecordLifecycle(player, &shown.window);
    // The spies are attached before fileOpen so that no report about the new file is missed. They
    // may also hold start-up fallbacks, which is why the checks below read the last report and not
    // the first.
    QSignalSpy length(player, &MpvObject::playLengthChanged);
    QSignalSpy time(player, &MpvObject::playTimeChanged);
    QSignalSpy paused(player, &MpvObject::pausedChanged);
    QSignalSpy size(player, &MpvObject::videoSizeChanged);
    QSignalSpy file_size(player, &MpvObject::fileSizeChanged);
    QSignalSpy file_name(player, &MpvObject::fileNameChanged);
    QSignalSpy seekable(player, &MpvObject::seekableChanged);

    player->fileOpen(clip_);
    player->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("started")), kWait);
    // Only the first two entries are compared, so the order check does not depend on how far the
    // short clip has run meanwhile.
    QCOMPARE(events->mid(0, 2), (QStringList{QStringLiteral("loading"), QStringLiteral("started")}));
    // The clip lasts about two seconds. A report of 1.9 passes, while the fallback -1 is 3 away
    // and keeps the loop waiting.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(LastDouble(length) - 2.0) < 0.15, kWait);
    // The getter must agree with the signal, since both describe the latest duration report.
    QCOMPARE(player->playLength(), LastDouble(length));
    QTRY_VERIFY_WITH_TIMEOUT(LastDouble(time) > 0.2, kWait);
    QCOMPARE(paused.last().at(0).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!size.isEmpty(), kWait);
    QCOMPARE(size.last().at(0).toSize(), QSize(320, 240));
    // Waiting for a size above 0 skips the fallback 0 that a player without a file reports.
    QTRY_VERIFY_WITH_TIMEOUT(!file_size.isEmpty() && file_size.last().at(0).toLongLong() > 0, kWait);
    QCOMPARE(file_size.last().at(0).toLongLong(), QFileInfo(clip_).size());
    // The last recorded name can still be the empty start-up fallback, so this polls until the
    // real one arrives.
    QTRY_COMPARE_WITH_TIMEOUT(file_name.last().at(0).toString(), QFileInfo(clip_).fileName(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(seekable.last().at(0).toBool(), true, kWait);

    // Paused before the seek so that the position stays put. In a playing clip the time would move
    // on and could leave the accepted range of 0.9 to 1.1 between two polls.
    player->setPaused(true);
    QTRY_COMPARE_WITH_TIMEOUT(paused.last().at(0).toBool(), true, kWait);
    QCOMPARE(player->getMpvPropertyVariant(QStringLiteral("pause")), QVariant(true));

    player->setTime(1.0);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(LastDouble(time) - 1.0) < 0.1, kWait);

    // A read issued after a write sees it: both pass the worker's one queue.
    player->setMute(true);
    QCOMPARE(player->getMpvPropertyVariant(QStringLiteral("mute")), QVariant(true));
    player->setMute(false);
    QCOMPARE(player->getMpvPropertyVariant(QStringLiteral("mute")), QVariant(false));
    // A failed read comes back as an error variant, so callers must test for it before they
    // convert the value.
    QVERIFY(IsMpvErrorVariant(player->getMpvPropertyVariant(QStringLiteral("no-such-property"))));

    player->stop();
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
    // The pause and the seek above must not count as a new start, and one stop must give one
    // finish.
    QCOMPARE(events->count(QStringLiteral("started")), 1);
    QCOMPARE(events->count(QStringLiteral("finished")), 1);
    // With the file gone, time and duration become unavailable again, so both signals and the
    // stored length return to -1.
    QTRY_COMPARE_WITH_TIMEOUT(LastDouble(time), -1.0, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(LastDouble(length), -1.0, kWait);
    QCOMPARE(player->playLength(), -1.0);
}

// Lets the clip run out without calling stop(), so the finish here comes from the end of the file.
void MpvObjectTest::ClipPlaysToItsEnd()
{
    mediatest::PlayerWindow shown;
    MpvObject* player = shown.player;
    const QStringList* events = RecordLifecycle(player, &shown.window);
    QSignalSpy time(player, &MpvObject::playTimeChanged);
    QSignalSpy idling(player, &MpvObject::playbackIdling);
    player->fileOpen(clip_);
    player->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
    QCOMPARE(*events,
             (QStringList{QStringLiteral("loading"), QStringLiteral("started"), QStringLiteral("finished")}));
    // The last report is no use here, because time falls back to -1 once the file is closed. The
    // highest report shows how far playback got, and 1.5 of about 2 seconds leaves room for the
    // gap between reports.
    double furthest = 0;
    for (const QList<QVariant>& report : time)
        furthest = qMax(furthest, report.at(0).toDouble());
    QVERIFY2(furthest > 1.5, qPrintable(QString::number(furthest)));
    QTRY_VERIFY_WITH_TIMEOUT(!idling.isEmpty(), kWait);
}

// A plain local path is handed to mpv even if nothing is there, so "loading" comes first and the
// failed open then gives "finished" without "started". A refused address, tested further down,
// gives "finished" alone.
void MpvObjectTest::MissingFileEndsWithLoadFailure()
{
    mediatest::PlayerWindow shown;
    const QStringList* events = RecordLifecycle(shown.player, &shown.window);
    shown.player->fileOpen(QDir::temp().filePath(QStringLiteral("no-such-clip.mkv")));
    shown.player->setPaused(false);
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
    QCOMPARE(*events, (QStringList{QStringLiteral("loading"), QStringLiteral("finished")}));
}

void MpvObjectTest::AcceptedAddressesPlay_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << clip_ << false;
    QTest::newRow("file URL") << QUrl::fromLocalFile(clip_).toString() << false;
    // A bare file name, which resolves only while the current directory is the clip's own. The
    // second column tells the test to change to it.
    QTest::newRow("relative path") << QFileInfo(clip_).fileName() << true;
    // Only a marker: the real URL is known once the test has created its server, so the test
    // replaces this text.
    QTest::newRow("http address") << QStringLiteral("http") << false;
}

void MpvObjectTest::AcceptedAddressesPlay()
{
    QFETCH(QString, address);
    QFETCH(bool, relative);
    // Created for every row, since the check of the played path below asks for its URL even when
    // the row plays a local file.
    mediatest::OneFileHttpServer server(clip_);
    QVERIFY(server.isListening());
    if (address == QLatin1String("http"))
        address = server.Url();
    // The current directory belongs to the whole process, so it is remembered here and put back
    // for the tests that follow.
    const QString previous = QDir::currentPath();
    if (relative)
        QDir::setCurrent(QFileInfo(clip_).absolutePath());

    mediatest::PlayerWindow shown;
    const QStringList* events = RecordLifecycle(shown.player, &shown.window);
    QSignalSpy path(shown.player, &MpvObject::filePathChanged);
    shown.player->fileOpen(address);
    // A paused player still loads the file, but does not run to its end, so the path stays
    // available until it has been checked.
    shown.player->setPaused(true);
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("started")), kWait);
    // Put back only after the file has started, so a relative name is resolved while the clip's
    // directory is still current.
    QDir::setCurrent(previous);
    QTRY_VERIFY_WITH_TIMEOUT(!path.isEmpty() && !path.last().at(0).toString().isEmpty(), kWait);
    const QString played = path.last().at(0).toString();
    // The file URL and the relative name must both be reported as the full local path, the same as
    // the first row. Only the http row reports the server's URL.
    QVERIFY2(played == clip_ || played == server.Url(), qPrintable(played));
    shown.player->stop();
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
}

void MpvObjectTest::HttpsPlaysOnlyFromTrustedHosts_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("the platform's TLS host") << true;
    QTest::newRow("a host nobody trusts") << false;
}

// Serves the same clip under the same path from either host, so the CA that signed the host's
// certificate is what decides the result.
void MpvObjectTest::HttpsPlaysOnlyFromTrustedHosts()
{
    QFETCH(bool, trusted);
    // The platform's CA is trusted through "server/ca_certificates"; the other
    // platform's CA, made at its own start, is in no trust store.
    const std::unique_ptr<vltest::FakePlatform> platform = vltest::StartClientPlatform();
    QVERIFY(platform);
    vltest::FakePlatform::Options untrusted_options;
    // Keeps the second platform from writing its own settings, which would replace those of the
    // first.
    untrusted_options.write_settings = false;
    vltest::FakePlatform untrusted(untrusted_options);
    if (!trusted)
        QVERIFY(untrusted.Start());
    vltest::FakePlatform& host = trusted ? *platform : untrusted;
    QFile clip(clip_);
    QVERIFY(clip.open(QIODevice::ReadOnly));
    host.PutFile(QStringLiteral("/files/media/clip.mkv"), clip.readAll(), QStringLiteral("video/x-matroska"));

    mediatest::PlayerWindow shown;
    const QStringList* events = RecordLifecycle(shown.player, &shown.window);
    shown.player->fileOpen(host.FileUrl(QStringLiteral("/files/media/clip.mkv")));
    shown.player->setPaused(true);
    // Waits for either outcome, so a wrong one fails in the checks below at once and not after the
    // full timeout.
    QTRY_VERIFY_WITH_TIMEOUT(
        events->contains(QStringLiteral("started")) || events->contains(QStringLiteral("finished")), kWait);
    if (trusted) {
        QVERIFY2(events->contains(QStringLiteral("started")), qPrintable(events->join(QLatin1Char(' '))));
        shown.player->stop();
        QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
    } else {
        // The https address itself is accepted, so loading begins. The connection is then turned
        // down while the file is being opened, which is why "started" never appears.
        QCOMPARE(*events, (QStringList{QStringLiteral("loading"), QStringLiteral("finished")}));
    }
}

void MpvObjectTest::TlsTrustsTheSystemBundleAndTheSetting_data()
{
    QTest::addColumn<bool>("extra_cas");
    QTest::newRow("extra CAs set") << true;
    QTest::newRow("no extra CAs") << false;
}

// mpv's CA file replaces its TLS library's own store, so with extra CAs it
// must hold the system's as well: public streams play on.
void MpvObjectTest::TlsTrustsTheSystemBundleAndTheSetting()
{
    QFETCH(bool, extra_cas);
    const std::unique_ptr<vltest::FakePlatform> platform = vltest::StartClientPlatform();
    QVERIFY(platform);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    // Runs on every way out, including a failed check, so later tests find the setting as the
    // platform wrote it. It uses settings and platform, which are declared earlier and therefore
    // still exist when it runs.
    const auto restore = qScopeGuard([&] {
        settings.setValue(QStringLiteral("server/ca_certificates"), platform->CaFile());
        ServerSettings::Reload();
    });
    if (!extra_cas) {
        settings.remove(QStringLiteral("server/ca_certificates"));
        // The changed value has to be reloaded before MediaTlsOptions() is asked, and the guard
        // reloads again after restoring it.
        ServerSettings::Reload();
    }

    const MpvController::OptionList options = MediaTlsOptions();
    // Verification must be on in both rows, whether or not extra CAs are set.
    QVERIFY(options.contains({QStringLiteral("tls-verify"), QStringLiteral("yes")}));
    // Stays empty if the options hold no CA file, which is the expected result without extra CAs.
    QString ca_file;
    for (const auto& option : options) {
        if (option.first == QLatin1String("tls-ca-file"))
            ca_file = option.second.toString();
    }
    if (!extra_cas) {
        QVERIFY2(ca_file.isEmpty(), qPrintable(ca_file));  // the TLS library's own store
        return;
    }
    const QList<QSslCertificate> system =
        QSslCertificate::fromPath(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"), QSsl::Pem);
    // With an empty system list the comparison below could pass without showing that the system's
    // certificates were included.
    QVERIFY2(!system.isEmpty(), "the machine has no system CA bundle");
    // The order counts too: first the system's certificates, then those of the setting, with
    // nothing added or dropped.
    QCOMPARE(QSslCertificate::fromPath(ca_file, QSsl::Pem),
             system + QSslCertificate::fromPath(platform->CaFile(), QSsl::Pem));
}

void MpvObjectTest::RefusedAddressesEndWithoutLoading_data()
{
    QTest::addColumn<QString>("address");
    // Addresses come from other users: nothing but http(s) and local files.
    QTest::newRow("downloader address") << QStringLiteral("ytdl://example.com/watch?v=1");
    QTest::newRow("ffmpeg device") << QStringLiteral("av://lavfi:sine=frequency=300");
    // Points at the clip that other tests play, so a missing file cannot be the reason for the
    // refusal.
    QTest::newRow("edit list") << QStringLiteral("edl://%1,0,1").arg(clip_);
    QTest::newRow("memory") << QStringLiteral("memory://#EXTM3U");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/clip.mkv");
    // The scheme is an accepted one, so this row shows that a host is required as well.
    QTest::newRow("http without host") << QStringLiteral("http:///clip.mkv");
    QTest::newRow("empty") << QString();
}

void MpvObjectTest::RefusedAddressesEndWithoutLoading()
{
    QFETCH(QString, address);
    mediatest::PlayerWindow shown;
    // The player must be quiet first, so that the lifecycle list holds only what fileOpen causes.
    QVERIFY(SettleNewPlayer(*shown.player));
    const QStringList* events = RecordLifecycle(shown.player, &shown.window);
    shown.player->fileOpen(address);
    shown.player->setPaused(false);
    // A refusal still ends in "finished", so a caller that waits for the end of playback is not
    // left waiting.
    QTRY_VERIFY_WITH_TIMEOUT(events->contains(QStringLiteral("finished")), kWait);
    // mpv never started a file: the refusal came before it.
    QCOMPARE(shown.player->getMpvPropertyVariant(QStringLiteral("idle-active")), QVariant(true));
    // Lets a late "loading" arrive before the exact comparison, which would otherwise pass too
    // early.
    QCoreApplication::processEvents();
    QCOMPARE(*events, QStringList{QStringLiteral("finished")});
}

void MpvObjectTest::DestroyingWhilePlayingIsClean_data()
{
    QTest::addColumn<bool>("whole_form");
    QTest::newRow("the player") << false;
    QTest::newRow("the form holding it") << true;
}

// Destroys a player in the middle of playback, either directly or through its form, and expects
// everything belonging to it to be gone when the destructor returns.
void MpvObjectTest::DestroyingWhilePlayingIsClean()
{
    QFETCH(bool, whole_form);
    auto shown = std::make_unique<mediatest::PlayerWindow>();
    MpvObject* player = shown->player;
    QSignalSpy time(player, &MpvObject::playTimeChanged);
    player->fileOpen(clip_);
    player->setPaused(false);
    // Waits for real progress, so that the worker and the video output are busy at the moment of
    // destruction.
    QTRY_VERIFY_WITH_TIMEOUT(LastDouble(time) > 0.3, kWait);

    // QPointer becomes null when its object is destroyed, so these can be read after the deletion,
    // when a plain pointer could not be. They must be taken now, while the player can still be
    // asked.
    QPointer<MpvController> controller = player->controller();
    QPointer<QThread> worker = controller->thread();
    QPointer<MpvGlWidget> widget = player->mpvWidget();
    QVERIFY(worker->isRunning());
    // Confirms that the controller really lives in another thread; otherwise the checks below
    // would say nothing about stopping one.
    QVERIFY(worker != QThread::currentThread());
    if (whole_form)
        shown.reset();
    else
        delete player;
    // No events are processed between the deletion and these checks. Controller, thread and widget
    // must therefore be destroyed before the destructor returns, and a deleteLater() left for this
    // thread's event loop would fail here.
    QVERIFY(controller.isNull());
    QVERIFY(worker.isNull());
    QVERIFY(widget.isNull());
    // Runs what is still queued, so an event that touches a destroyed object would show up inside
    // this test.
    QCoreApplication::processEvents();
}
