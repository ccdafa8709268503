/*
 * Drives the real-time client through server kills and restarts, then judges the run from two
 * independent records. Run connects the client and calls Cycle repeatedly, then LongStop and
 * LogOutWhileAway; each posts numbered envelopes, takes the server away or waits for a state.
 * Handled counts what arrives through the client's signals, while the mailbox journal holds what
 * the server posted, sent and got acknowledged. ReadJournal joins both by envelope number once the
 * platform has stopped. Failures are collected as fault texts in the result, and the first one
 * ends the remaining steps.
 */
#include "ReconnectSoak.h"

#include "ChatMailbox.h"
#include "FakePlatform.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "model/VLNoticeMessage.h"
#include "realtime/VLSocketClient.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

namespace vltest {

namespace {

constexpr int kUserId = 4711;
constexpr qint64 kOtherUserId = 815;
constexpr qint64 kCircleId = 7;
constexpr qint64 kFirstActivityId = 100000;
constexpr int kSettleMs = 30000;  // a step that does not finish within this is a fault

// One envelope of the soak: an activity of another user in a circle and a
// comment on it, both named by the envelope's number, so its notice and its
// acknowledgement tell which envelope they belong to.
QByteArray SoakEnvelope(int number)
{
    comproto::ZEPMSG envelope;
    envelope.set_type(comproto::S2C);
    envelope.set_version("0.1");
    envelope.set_receiverid(kUserId);
    comproto::ZEPMSGCONTENT* block = envelope.add_zepmsgcontent();
    const qint64 activity_id = kFirstActivityId + number;
    // Fills the same ids into both messages, so the comment refers to the activity beside it:
    // envelope 12 carries activity 100012 and comment 12.
    const auto circle = [activity_id](comproto::MsgFandomModeFields* fields) {
        fields->set_groupid(kCircleId);
        fields->set_activityid(activity_id);
        fields->mutable_activityauthor()->set_id(kOtherUserId);
    };
    comproto::MSGACTIVITY* activity = block->add_msgactivitylist();
    circle(activity->mutable_fandominfo());
    comproto::MSGCOMMENT* comment = block->add_msgcommentlist();
    circle(comment->mutable_fandominfo());
    // The number that Handled counts by and that ReadJournal looks up again; it has to stay equal
    // to the envelope's mailbox id.
    comment->set_commentid(number);
    comment->mutable_commentauthor()->set_id(kOtherUserId);
    comment->set_timestamp(QDateTime::currentMSecsSinceEpoch());
    comment->mutable_commentcontent()->mutable_text()->mutable_text()->set_content("soak " +
                                                                                   std::to_string(number));
    const std::string bytes = envelope.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

// The number is only in the text: bullets are counted on arrival, not told apart.
QByteArray SoakBullet(int number)
{
    eduproto::VLEDUMSG envelope;
    envelope.add_msgcontent()->add_msgbullet()->set_content("bullet " + std::to_string(number));
    const std::string bytes = envelope.SerializeAsString();
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

// The retry times of a client whose connection was lost at 0 (each attempt
// failing at once), up to the first one after `until_ms`.
QVector<qint64> AttemptTimes(unsigned first_ms, unsigned max_ms, qint64 until_ms)
{
    // With 5000, 25000 and 61000 the delays are 5, 10, 20, 25 and 25 seconds, since the doubled 40
    // is capped, and the times are 5, 15, 35, 60 and 85 seconds. The loop tests the time before
    // adding to it, which is why the last entry lies past the limit.
    QVector<qint64> times;
    qint64 t = 0;
    qint64 delay = first_ms;
    while (t <= until_ms) {
        t += delay;
        times.append(t);
        delay = std::min<qint64>(delay * 2, max_ms);
    }
    return times;
}

// Receives what the client hands the GUI thread: notices by envelope number
// (the comment id) and bullets.
class Handled : public QObject {
public:
    // Both connections are queued, so the counters change only while the event loop of this
    // object's thread runs. A wait for them has to process events, as QTest::qWaitFor and qWait
    // do.
    Handled()
    {
        connect(
            SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
            [this](const QVector<VLNoticeMessage>& notices) {
                for (const VLNoticeMessage& notice : notices)
                    ++notices_[notice.message_id];
            },
            Qt::QueuedConnection);
        connect(
            VLSocketClient::instance(), &VLSocketClient::ReceiveBullet, this, [this] { ++bullets_; },
            Qt::QueuedConnection);
    }
    // A count, not a set, so that an envelope handled twice shows up as 2.
    QHash<int, int> notices_;
    int bullets_ = 0;
};

// One soak from first connection to verdict. The envelope numbers and the result run through all
// steps and are not reset, so an object serves a single Run.
class Soak {
public:
    explicit Soak(const ReconnectSoakOptions& options) : options_(options)
    {
        // VL_KEEP_SANDBOX keeps the journal to look at, as it keeps the sandbox.
        if (qEnvironmentVariableIsSet("VL_KEEP_SANDBOX")) {
            journal_dir_.setAutoRemove(false);
            qWarning().noquote() << "reconnect soak: the mailbox journal is kept in" << journal_dir_.path();
        }
        FakePlatform::Options platform_options;
        // The same file is opened by name in Settled, PostWhileDown and ReadJournal; the four
        // places must agree.
        platform_options.chat_mailbox = journal_dir_.filePath(QStringLiteral("mailbox.jsonl"));
        platform_ = std::make_unique<FakePlatform>(platform_options);
    }

    ReconnectSoakResult Run();

private:
    void Fault(const QString& text) { result_.faults.append(text); }
    bool WaitFor(const std::function<bool()>& done, int bound_ms, const QString& what);
    bool BothConnected() const;
    bool Settled() const;
    void Post(int count);
    void PostWhileDown(int count);
    void PushBullet();
    void Cycle(int index);
    void LongStop();
    void LogOutWhileAway();
    void ReadJournal();

    ReconnectSoakOptions options_;
    // Declared before the platform and so destroyed after it: the folder outlives the servers that
    // write into it.
    QTemporaryDir journal_dir_;
    std::unique_ptr<FakePlatform> platform_;
    // Connects to the signals on construction, before Run connects the client, so the first
    // notices are counted too.
    Handled handled_;
    ReconnectSoakResult result_;
    // The next free number, shared by Post and PostWhileDown. Numbers start at 1 and have no gaps,
    // which lets Settled check them all with a plain loop.
    int next_envelope_ = 1;
};

// Processes events until the condition holds or the bound passes. A timeout is recorded as a fault
// and does not unwind anything, so callers that ignore the return value still stop the soak, as
// Run checks the fault list before its next step.
bool Soak::WaitFor(const std::function<bool()>& done, int bound_ms, const QString& what)
{
    if (QTest::qWaitFor(done, bound_ms))
        return true;
    Fault(QStringLiteral("not within %1 ms: %2").arg(bound_ms).arg(what));
    return false;
}

// Asks for exactly one client per namespace: a leftover second socket counts as not connected,
// just as a missing one does.
bool Soak::BothConnected() const
{
    return platform_->ConnectedClients(QStringLiteral("/chat")) == 1 &&
           platform_->ConnectedClients(QStringLiteral("/edu")) == 1;
}

// Every posted envelope acknowledged and its notice handled; every bullet in.
bool Soak::Settled() const
{
    // Reads the journal anew at each call, so envelopes that PostWhileDown wrote past the server
    // are covered as well.
    if (!ChatMailbox(platform_.get(), journal_dir_.filePath(QStringLiteral("mailbox.jsonl")))
             .Waiting()
             .isEmpty())
        return false;
    for (int number = 1; number < next_envelope_; ++number) {
        if (!handled_.notices_.contains(number))
            return false;
    }
    // Accepts a surplus so that a bullet received twice does not stall the wait; ReadJournal
    // compares the totals exactly and reports it.
    return handled_.bullets_ >= result_.bullets_pushed;
}

void Soak::Post(int count)
{
    for (int i = 0; i < count; ++i) {
        // The number is taken before the request goes out. Should the envelope not arrive, Settled
        // keeps waiting for its notice and the timeout becomes the fault.
        const int number = next_envelope_++;
        platform_->Control(QStringLiteral("POST"), QStringLiteral("/mailbox"),
                           QJsonObject{{QStringLiteral("id"), QString::number(number)},
                                       {QStringLiteral("binary_base64"),
                                        QString::fromLatin1(SoakEnvelope(number).toBase64())}});
    }
}

// Envelopes that reach the platform while its Socket.IO servers are down: the
// mailbox takes them in at its next start.
void Soak::PostWhileDown(int count)
{
    // Call it only between Kill and Restart, while no server process uses the file. The QFile
    // closes on return, so the lines are on file before the restart reads them.
    QFile journal(journal_dir_.filePath(QStringLiteral("mailbox.jsonl")));
    if (!journal.open(QIODevice::Append)) {
        Fault(QStringLiteral("cannot write the mailbox journal"));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int number = next_envelope_++;
        // One compact JSON object per line. ReadJournal recognises a post by "kind" and "id", so
        // these envelopes enter its totals like those posted through the server.
        const QJsonObject line{
            {QStringLiteral("kind"), QStringLiteral("post")},
            {QStringLiteral("id"), QString::number(number)},
            {QStringLiteral("data_base64"), QString::fromLatin1(SoakEnvelope(number).toBase64())},
            {QStringLiteral("time_ms"), QDateTime::currentMSecsSinceEpoch()}};
        journal.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }
}

void Soak::PushBullet()
{
    // The counter goes up before the push, so the first bullet is number 1 and Settled expects it
    // from here on.
    platform_->PushEvent(QStringLiteral("/edu"), QStringLiteral("vlEduProto"),
                         SoakBullet(++result_.bullets_pushed));
}

// One round: post while connected, kill, add envelopes to the journal, restart, post again, then
// wait for the connections and the deliveries. A failed restart leaves early, and such a round is
// not counted in result_.cycles.
void Soak::Cycle(int index)
{
    // The index starts at 1, so a value of 3 picks cycles 3, 6, 9 and so on; 0 turns the case off.
    // These cycles skip the wait, so the kill can hit deliveries and acknowledgements still under
    // way.
    const bool in_flight = options_.kill_in_flight_every > 0 && index % options_.kill_in_flight_every == 0;
    Post(options_.posted_live);
    // A classroom connection has no history: a bullet pushed into the kill is lost.
    if (!in_flight) {
        PushBullet();
        WaitFor([this] { return Settled(); }, kSettleMs, QStringLiteral("cycle %1 settles").arg(index));
    }

    platform_->Kill();
    PostWhileDown(options_.posted_while_down);
    if (!platform_->Restart()) {
        Fault(QStringLiteral("the platform did not restart in cycle %1").arg(index));
        return;
    }
    if (options_.kill_while_connecting_every > 0 && index % options_.kill_while_connecting_every == 0) {
        // Again while the client waits to retry or is half-way through its
        // handshakes; a different moment in every such cycle.
        Post(options_.posted_after_restart);
        // With a longest delay of 800 ms the wait is taken modulo 1600: cycle 5 waits 185 ms,
        // cycle 10 waits 370 and cycle 45 wraps round to 65. The modulus requires max_delay_ms to
        // be above 0.
        QTest::qWait((index * 37) % (2 * static_cast<int>(options_.max_delay_ms)));
        platform_->Kill();
        if (!platform_->Restart()) {
            Fault(QStringLiteral("the platform did not restart twice in cycle %1").arg(index));
            return;
        }
    }
    // Started once Restart has returned, so the time leaves out the server's own start but
    // includes the posting below.
    QElapsedTimer back;
    back.start();
    Post(options_.posted_after_restart);
    // Only a successful wait adds a time, so reconnect_ms can be shorter than the number of
    // cycles.
    if (WaitFor([this] { return BothConnected(); }, kSettleMs,
                QStringLiteral("cycle %1 reconnects").arg(index)))
        result_.reconnect_ms.append(back.elapsed());
    WaitFor([this] { return Settled(); }, kSettleMs, QStringLiteral("cycle %1 delivers").arg(index));
    ++result_.cycles;
}

// The server away for long: the client's attempts are counted at its port,
// which accepts each connection and closes it at once.
void Soak::LongStop()
{
    VLSocketClient* client = VLSocketClient::instance();
    // The client is taken down and connected anew so that the long stop begins from the long
    // delays and not from those of the cycles.
    client->Disconnect();
    client->SetReconnectDelay(options_.long_first_delay_ms, options_.long_max_delay_ms);
    client->Connect(kUserId, "soak-session");
    if (!WaitFor([this] { return BothConnected() && Settled(); }, kSettleMs + 30000,
                 QStringLiteral("connected with the shipped delays")))
        return;

    // Asked for before the kill, because the listener below has to take over this very port; it
    // can bind only after the server has let go of it.
    const quint16 port = platform_->Port();
    platform_->Kill();
    QTcpServer stopped;
    if (!stopped.listen(QHostAddress::LocalHost, port)) {
        Fault(QStringLiteral("cannot hold the stopped server's port: ") + stopped.errorString());
        return;
    }
    // Runs inside the qWait below. One signal can stand for several waiting connections, hence the
    // loop; each is counted and dropped, which the client sees as a failed attempt.
    QObject::connect(&stopped, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = stopped.nextPendingConnection()) {
            ++result_.long_stop_attempts;
            socket->abort();
            socket->deleteLater();
        }
    });
    PostWhileDown(options_.posted_during_long_stop);
    QTest::qWait(options_.long_stop_ms);
    // Frees the port before Restart brings the platform back.
    stopped.close();

    // Each client tries once per delay; an attempt due within a second of
    // the stop's end may fall either side of it.
    const QVector<qint64> times =
        AttemptTimes(options_.long_first_delay_ms, options_.long_max_delay_ms, options_.long_stop_ms + 1000);
    const auto due_before = [&times](qint64 t) {
        return static_cast<int>(std::count_if(times.begin(), times.end(), [t](qint64 at) { return at < t; }));
    };
    // Doubled because "/chat" and "/edu" each retry on their own. With the default delays and a
    // stop of 60 seconds, 5, 15 and 35 lie before 59 seconds, which gives at least 6 attempts; 60
    // also lies before 61, which gives at most 8.
    result_.long_stop_least_attempts = 2 * due_before(options_.long_stop_ms - 1000);
    result_.long_stop_expected_attempts = 2 * due_before(options_.long_stop_ms + 1000);
    // Once the server is back, the next attempt comes within the longest delay.
    result_.long_reconnect_bound_ms = options_.long_max_delay_ms + 5000;
    QElapsedTimer back;
    back.start();
    if (!platform_->Restart()) {
        Fault(QStringLiteral("the platform did not restart after the long stop"));
        return;
    }
    if (WaitFor([this] { return BothConnected(); }, static_cast<int>(result_.long_reconnect_bound_ms),
                QStringLiteral("reconnected after the long stop")))
        result_.long_reconnect_ms = back.elapsed();
    WaitFor([this] { return Settled(); }, kSettleMs, QStringLiteral("delivered after the long stop"));
    // Too many attempts mean the delays were not kept, too few that a client gave up or waited too
    // long. The check comes last, so a wrong count does not prevent the reconnection from being
    // measured.
    if (result_.long_stop_attempts > result_.long_stop_expected_attempts ||
        result_.long_stop_attempts < result_.long_stop_least_attempts)
        Fault(QStringLiteral("%1 connection attempts during the long stop, the delays give %2 to %3")
                  .arg(result_.long_stop_attempts)
                  .arg(result_.long_stop_least_attempts)
                  .arg(result_.long_stop_expected_attempts));
}

// A log-out while the client waits to retry: the server that comes back
// sees no connection.
void Soak::LogOutWhileAway()
{
    // The kill comes first, so that Disconnect meets a client that has lost its server and not an
    // open connection.
    platform_->Kill();
    VLSocketClient::instance()->Disconnect();
    if (!platform_->Restart()) {
        Fault(QStringLiteral("the platform did not restart for the log-out"));
        return;
    }
    // One socket on either namespace is enough to fail, unlike BothConnected, which needs both.
    const auto connected = [this] {
        return platform_->ConnectedClients(QStringLiteral("/chat")) +
                   platform_->ConnectedClients(QStringLiteral("/edu")) >
               0;
    };
    // Past the retry that was due, whichever delays the client had.
    if (QTest::qWaitFor(connected, static_cast<int>(options_.long_first_delay_ms) + 2000))
        Fault(QStringLiteral("a connection was made after the log-out"));
}

// Works in two passes: the lines in file order build the state of each connection and the sets of
// envelopes, then the connections and the envelopes are judged against what Handled counted. The
// order of lines matters, since an acknowledgement is checked against the deliveries read before
// it.
void Soak::ReadJournal()
{
    QFile file(journal_dir_.filePath(QStringLiteral("mailbox.jsonl")));
    if (!file.open(QIODevice::ReadOnly)) {
        Fault(QStringLiteral("no mailbox journal"));
        return;
    }
    struct Connection {
        QString nsp;
        int pulls = 0;
        qint64 opened_ms = 0;
        qint64 ended_ms = -1;  // closed, or its server process ended; -1: open at the end
        QSet<QString> delivered;
        QHash<QString, int> acks;
    };
    QHash<QString, Connection> connections;
    // Sockets that have an "open" line, in that order. The second pass goes by this list because
    // looking up a socket in the hash creates an entry for it.
    QStringList order;
    QSet<QString> posted, acked;
    // Deliveries per envelope over all connections, whereas Connection::delivered only knows its
    // own.
    QHash<QString, int> delivered_on;
    QHash<QString, QSet<QString>> open;  // nsp -> sockets open on this server process
    // The piece after the last newline is empty; it parses to an empty object, whose kind matches
    // no branch.
    for (const QByteArray& text : file.readAll().split('\n')) {
        const QJsonObject line = QJsonDocument::fromJson(text).object();
        const QString kind = line.value(QStringLiteral("kind")).toString();
        const QString socket = line.value(QStringLiteral("socket")).toString();
        const QString id = line.value(QStringLiteral("id")).toString();
        const qint64 time_ms = static_cast<qint64>(line.value(QStringLiteral("time_ms")).toDouble());
        // A killed server writes no "close" lines, so the next start ends whatever was still open.
        // The end time is therefore that of the new start, somewhat later than the kill.
        if (kind == QLatin1String("start")) {
            for (const QSet<QString>& sockets : open) {
                for (const QString& gone : sockets)
                    connections[gone].ended_ms = time_ms;
            }
            // Without this, sockets of the killed process would add to those of the new one and
            // push up the most-at-once figures.
            open.clear();
        } else if (kind == QLatin1String("post")) {
            posted.insert(id);
        } else if (kind == QLatin1String("open")) {
            const QString nsp = line.value(QStringLiteral("nsp")).toString();
            connections[socket].nsp = nsp;
            connections[socket].opened_ms = time_ms;
            order.append(socket);
            open[nsp].insert(socket);
            // A namespace other than "/chat" is counted as "/edu".
            int& most = nsp == QLatin1String("/chat") ? result_.most_chat_sockets : result_.most_edu_sockets;
            most = std::max(most, static_cast<int>(open[nsp].size()));
        } else if (kind == QLatin1String("close")) {
            open[line.value(QStringLiteral("nsp")).toString()].remove(socket);
            connections[socket].ended_ms = time_ms;
        } else if (kind == QLatin1String("pull")) {
            ++connections[socket].pulls;
            ++result_.pulls;
        } else if (kind == QLatin1String("deliver")) {
            connections[socket].delivered.insert(id);
            ++delivered_on[id];
        } else if (kind == QLatin1String("ack")) {
            ++result_.acks;
            // A null id marks an acknowledgement that belongs to no envelope. It is only counted,
            // and kept out of the sets that the checks below rely on.
            if (line.value(QStringLiteral("id")).isNull()) {
                ++result_.unmatched_acks;
                continue;
            }
            acked.insert(id);
            Connection& connection = connections[socket];
            if (!connection.delivered.contains(id))
                Fault(
                    QStringLiteral("envelope %1 acknowledged on a connection that was not sent it").arg(id));
            // Compares with 2 exactly, so a third or fourth acknowledgement of the same envelope
            // on this connection does not count again.
            if (++connection.acks[id] == 2)
                ++result_.acked_twice_on_one_connection;
        }
    }

    for (const QString& socket : order) {
        const Connection& connection = connections[socket];
        if (connection.nsp == QLatin1String("/chat")) {
            ++result_.chat_connections;
            // A kill right after the handshake may come before the request does.
            const bool cut_short =
                connection.ended_ms >= 0 && connection.ended_ms - connection.opened_ms < 1000;
            // Only a connection without a pull that ended in under a second is excused. One still
            // open at the end has ended_ms -1 and is not excused, and two pulls are a fault
            // however short the connection was.
            if (connection.pulls == 0 && cut_short)
                ++result_.connections_cut_before_pull;
            else if (connection.pulls != 1)
                ++result_.connections_pull_not_once;
        } else {
            ++result_.edu_connections;
        }
    }
    result_.envelopes = posted.size();
    result_.acknowledged = acked.size();
    for (const QString& id : posted) {
        // Ids are the decimal envelope numbers, so this gives the key under which Handled stored
        // the notice; value() yields 0 for one that never came.
        const int number = id.toInt();
        const int deliveries = delivered_on.value(id);
        // Not a fault by itself: an envelope sent on two connections because its acknowledgement
        // was lost has 2 deliveries and should have been handled once.
        if (deliveries > 1)
            ++result_.redelivered;
        const int handled = handled_.notices_.value(number);
        if (handled > 0)
            ++result_.handled;
        if (handled > 1)
            ++result_.handled_twice;
        // Catches duplication inside the client: 1 delivery but 2 notices counts here, 2
        // deliveries and 2 notices only under handled_twice.
        if (handled > deliveries)
            ++result_.handled_per_delivery_exceeded;
        if (!acked.contains(id))
            Fault(QStringLiteral("envelope %1 was never acknowledged").arg(id));
    }
    result_.bullets_received = handled_.bullets_;
    // From here on each kind of failure gives one text with its total, while missing
    // acknowledgements were named one by one above.
    if (result_.unmatched_acks > 0)
        Fault(QStringLiteral("%1 acknowledgements named no posted envelope").arg(result_.unmatched_acks));
    if (result_.acked_twice_on_one_connection > 0)
        Fault(QStringLiteral("%1 deliveries acknowledged more than once")
                  .arg(result_.acked_twice_on_one_connection));
    if (result_.handled != result_.envelopes)
        Fault(QStringLiteral("%1 of %2 envelopes reached the GUI thread")
                  .arg(result_.handled)
                  .arg(result_.envelopes));
    if (result_.handled_per_delivery_exceeded > 0)
        Fault(QStringLiteral("%1 envelopes handled more often than delivered")
                  .arg(result_.handled_per_delivery_exceeded));
    // One the server sent again after it lost the acknowledgement is
    // answered again but handled once.
    if (result_.handled_twice > 0)
        Fault(QStringLiteral("%1 envelopes handled more than once").arg(result_.handled_twice));
    if (result_.connections_pull_not_once > 0)
        Fault(QStringLiteral("%1 chat connections without exactly one history request")
                  .arg(result_.connections_pull_not_once));
    if (result_.most_chat_sockets > 1 || result_.most_edu_sockets > 1)
        Fault(QStringLiteral("sockets at once: %1 on /chat, %2 on /edu")
                  .arg(result_.most_chat_sockets)
                  .arg(result_.most_edu_sockets));
    if (result_.bullets_received != result_.bullets_pushed)
        Fault(QStringLiteral("%1 bullets pushed, %2 received")
                  .arg(result_.bullets_pushed)
                  .arg(result_.bullets_received));
}

ReconnectSoakResult Soak::Run()
{
    // The only way out that skips ReadJournal, as there is nothing to judge without a running
    // platform.
    if (!journal_dir_.isValid() || !platform_->Start()) {
        Fault(QStringLiteral("the platform did not start"));
        return result_;
    }
    ServerSettings::Reload();
    VLSocketClient* client = VLSocketClient::instance();
    client->SetReconnectDelay(options_.first_delay_ms, options_.max_delay_ms);
    client->Connect(kUserId, "soak-session");
    if (WaitFor([this] { return BothConnected(); }, kSettleMs, QStringLiteral("first connection"))) {
        QElapsedTimer cycles;
        cycles.start();
        // Ends at the first fault, so that a broken state does not cost a full timeout in each of
        // the cycles left.
        for (int i = 1; i <= options_.cycles && result_.faults.isEmpty(); ++i)
            Cycle(i);
        result_.cycles_ms = cycles.elapsed();
        if (options_.long_stop_ms > 0 && result_.faults.isEmpty())
            LongStop();
        // Comes last because it leaves the client logged out.
        if (result_.faults.isEmpty())
            LogOutWhileAway();
    }
    client->Disconnect();
    // What the client still had in its queues reaches the receivers.
    QTest::qWait(200);
    // Stopped before the journal is read, so that the file no longer grows under ReadJournal. This
    // also happens after a fault, so the journal's findings join the list.
    platform_->Stop();
    ReadJournal();
    return result_;
}

}  // namespace

ReconnectSoakResult RunReconnectSoak(const ReconnectSoakOptions& options)
{
    Soak soak(options);
    return soak.Run();
}

}  // namespace vltest
