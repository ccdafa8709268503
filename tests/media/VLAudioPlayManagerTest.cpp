#include "VLAudioPlayManagerTest.h"

#include "MediaFixtures.h"
#include "media/MpvObject.h"
#include "media/VLAudioPlayManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {
// In milliseconds. It is an upper limit: the QTRY macros return as soon as their condition holds,
// so only a failing test waits this long.
constexpr int kWait = 20000;

// What the manager announced, as "started A", "finished B"...
class EventLog : public QObject {
public:
    EventLog()
    {
        // Passing this as the context drops the connections when the log is destroyed; the manager
        // lives on, and a later signal must not reach a dead log.
        VLAudioPlayManager& manager = VLAudioPlayManager::instance();
        connect(&manager, &VLAudioPlayManager::PlaybackStarted, this, [this](const QString& file) {
            events << QStringLiteral("started ") + QFileInfo(file).baseName();
        });
        connect(&manager, &VLAudioPlayManager::PlaybackFinished, this, [this](const QString& file) {
            events << QStringLiteral("finished ") + QFileInfo(file).baseName();
        });
    }
    QStringList events;
};

// A voice card as the activity cards use the manager: it always listens to
// starts, follows positions and the end only while its own clip plays.
class VoiceCard : public QObject {
public:
    explicit VoiceCard(const QString& clip) : clip_(clip)
    {
        connect(&VLAudioPlayManager::instance(), &VLAudioPlayManager::PlaybackStarted, this,
                &VoiceCard::OnStarted);
    }
    // Running totals that are never reset, so a card that hears its clip end twice shows 2.
    int started = 0;
    int finished = 0;
    int positions = 0;

private:
    void OnStarted(const QString& file)
    {
        // The manager announces every clip to every card; the path is what tells a card's own clip
        // from another's.
        if (file != clip_)
            return;
        ++started;
        VLAudioPlayManager& manager = VLAudioPlayManager::instance();
        // Unique, so that a second start without a finish between cannot connect twice and count
        // each position double.
        connect(&manager, &VLAudioPlayManager::PositionChanged, this, &VoiceCard::OnPosition,
                Qt::UniqueConnection);
        connect(&manager, &VLAudioPlayManager::PlaybackFinished, this, &VoiceCard::OnFinished,
                Qt::UniqueConnection);
    }
    void OnPosition(double) { ++positions; }
    void OnFinished(const QString& file)
    {
        if (file != clip_)
            return;
        ++finished;
        VLAudioPlayManager& manager = VLAudioPlayManager::instance();
        // Positions carry no file name, so a card that stayed connected would count the next
        // clip's positions as its own.
        disconnect(&manager, &VLAudioPlayManager::PositionChanged, this, &VoiceCard::OnPosition);
        disconnect(&manager, &VLAudioPlayManager::PlaybackFinished, this, &VoiceCard::OnFinished);
    }
    QString clip_;
};
}  // namespace

void VLAudioPlayManagerTest::initTestCase()
{
    // Lengths are in seconds. Four leave time to pause, stop or replace the clip while it plays;
    // 0.6 lets a test wait for the natural end.
    long_clip_ = mediatest::ToneClip(QStringLiteral("long.wav"), 4, 440);
    short_clip_ = mediatest::ToneClip(QStringLiteral("short.wav"), 0.6, 660);
    QVERIFY(!long_clip_.isEmpty() && !short_clip_.isEmpty());
    auto* player = VLAudioPlayManager::instance().findChild<MpvObject*>();
    // Stops here if the manager has no such child, before the pointer is dereferenced below.
    QVERIFY(player);
    mediatest::UseNullAudio(*player);
}

void VLAudioPlayManagerTest::init()
{
    // Every test starts with nothing playing.
    VLAudioPlayManager::instance().Stop();
    // Delivers what is already queued from the stop, so that it does not land in the next test's
    // log.
    QCoreApplication::processEvents();
}

void VLAudioPlayManagerTest::SecondClipEndsTheFirstBeforeStarting_data()
{
    QTest::addColumn<bool>("pause_first");
    QTest::newRow("while the first plays") << false;
    QTest::newRow("while the first is paused") << true;
}

void VLAudioPlayManagerTest::SecondClipEndsTheFirstBeforeStarting()
{
    QFETCH(bool, pause_first);
    VLAudioPlayManager& manager = VLAudioPlayManager::instance();
    EventLog log;
    QSignalSpy paused(&manager, &VLAudioPlayManager::PausedChanged);
    manager.Play(long_clip_);
    QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList{QStringLiteral("started long")}, kWait);
    if (pause_first) {
        manager.SetPaused(true);
        // Waits until the pause is reported; otherwise the second clip could start before the
        // first was really paused.
        QTRY_VERIFY_WITH_TIMEOUT(!paused.isEmpty() && paused.last().at(0).toBool(), kWait);
    }
    manager.Play(short_clip_);
    // The short clip then plays to its end, reported for itself.
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 4, kWait);
    // The order matters as much as the count: the first clip's end has to come before the second
    // one's start.
    QCOMPARE(log.events, (QStringList{QStringLiteral("started long"), QStringLiteral("finished long"),
                                      QStringLiteral("started short"), QStringLiteral("finished short")}));
    // In the unpaused row the spy may have seen nothing; in the paused row the last report has to
    // be false, so the pause did not carry over to the new clip.
    QVERIFY(paused.isEmpty() || !paused.last().at(0).toBool());  // playing again

    // Idle again: the next clip's end is its own, with nothing left pending.
    log.events.clear();
    manager.Play(short_clip_);
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 2, kWait);
    QCOMPARE(log.events, (QStringList{QStringLiteral("started short"), QStringLiteral("finished short")}));
}

void VLAudioPlayManagerTest::StopEndsTheCurrentClip()
{
    VLAudioPlayManager& manager = VLAudioPlayManager::instance();
    EventLog log;
    manager.Play(long_clip_);
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 1, kWait);
    manager.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 2, kWait);
    // A stop is reported by the same signal as a natural end, under the stopped clip's name.
    QCOMPARE(log.events, (QStringList{QStringLiteral("started long"), QStringLiteral("finished long")}));
}

void VLAudioPlayManagerTest::MissingClipEndsForItself()
{
    VLAudioPlayManager& manager = VLAudioPlayManager::instance();
    EventLog log;
    const QString missing = QDir::temp().filePath(QStringLiteral("missing.wav"));
    manager.Play(missing);
    // The whole list is compared, so a start announced for the missing file would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList{QStringLiteral("finished missing")}, kWait);
    manager.Play(short_clip_);
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 3, kWait);
    QCOMPARE(log.events.mid(1),
             (QStringList{QStringLiteral("started short"), QStringLiteral("finished short")}));
}

void VLAudioPlayManagerTest::CardsTellTheirOwnClipApart()
{
    VLAudioPlayManager& manager = VLAudioPlayManager::instance();
    // Both cards exist before anything plays, so each hears every start and has to ignore the
    // other's.
    VoiceCard long_card(long_clip_);
    VoiceCard short_card(short_clip_);
    QSignalSpy durations(&manager, &VLAudioPlayManager::DurationChanged);
    manager.Play(long_clip_);
    QTRY_VERIFY_WITH_TIMEOUT(long_card.positions > 2, kWait);
    QCOMPARE(long_card.started, 1);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(durations.last().at(0).toDouble() - 4.0) < 0.2, kWait);
    QCOMPARE(short_card.started, 0);
    QCOMPARE(short_card.positions, 0);

    manager.Play(short_clip_);
    QTRY_COMPARE_WITH_TIMEOUT(short_card.finished, 1, kWait);
    QCOMPARE(long_card.finished, 1);
    QCOMPARE(short_card.started, 1);
    // Looks through all reported durations, not just the last, so a later report does not matter.
    // The 0.1 margin around 0.6 cannot match the long clip's 4.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(durations.cbegin(), durations.cend(),
                    [](const QList<QVariant>& d) { return qAbs(d.at(0).toDouble() - 0.6) < 0.1; }),
        kWait);
    QVERIFY(short_card.positions > 0);
    // The long card stopped following once its own clip was reported finished.
    const int long_positions = long_card.positions;
    manager.Play(short_clip_);
    // The count reaches 2 only if the card connected again on this start, after disconnecting at
    // its first finish.
    QTRY_COMPARE_WITH_TIMEOUT(short_card.finished, 2, kWait);
    QCOMPARE(long_card.positions, long_positions);
    QCOMPARE(long_card.finished, 1);
}
