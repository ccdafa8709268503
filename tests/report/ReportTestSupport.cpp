/*
 * Supplies the report tests with a presenter, PDFs and RTMP receivers, and reads back what reached
 * the platform. The PDF writer and the open-file count share one sandbox folder. The bullet, event
 * and slide queries all go through EduEnvelopes, which decodes the platform's whole event list
 * anew on each call, so they can be polled while messages are still arriving.
 */
#include "ReportTestSupport.h"

#include "TestEnvironment.h"
#include "realtime/VLSocketClient.h"
#include "report/LiveAudioPush.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

namespace reporttest {

void SavePresenter()
{
    // The user id is the one that ConnectClassroom connects with, so the session and the socket
    // stand for the same person.
    SaveCurrentUserInfo(QJsonArray{QJsonObject{
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), kPresenter},
                                             {QStringLiteral("nickname"), QStringLiteral("王老师")}}},
        {QStringLiteral("organization"), QJsonObject{{QStringLiteral("id"), 1}}}}});
}

bool ConnectClassroom(const vltest::FakePlatform& platform)
{
    VLSocketClient::instance()->Connect(kPresenter, "s");
    // Waits for exactly one client: a second one on the namespace would let this time out and
    // return false.
    return QTest::qWaitFor([&platform]() { return platform.ConnectedClients(QStringLiteral("/edu")) == 1; },
                           kWaitMs);
}

QString Md5Of(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

namespace {

QString ReportPdfFolder()
{
    return vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/pdfs");
}

}  // namespace

// Looks through the process's descriptors in Linux's /proc, where each entry is a link to what it
// has open. It counts descriptors, so a file opened twice counts as 2.
int OpenReportPdfs()
{
    // The link targets are resolved paths, so the folder has to be resolved too. The closing slash
    // keeps out neighbours whose names merely begin the same.
    const QString folder = QDir(ReportPdfFolder()).canonicalPath() + QLatin1Char('/');
    int open = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
        if (descriptor.symLinkTarget().startsWith(folder))
            ++open;
    }
    return open;
}

QString WriteReportPdf(const QString& name, int pages)
{
    const QString folder = ReportPdfFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QPdfWriter writer(path);
    // The layout is set before the painter begins, so that it holds for the first page too.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(72);
    QPainter painter(&writer);
    const QColor colours[] = {QColor(0x21, 0x6A, 0xE9), QColor(0xF5, 0xA6, 0x23), QColor(0x4B, 0xD9, 0x62)};
    for (int page = 0; page < pages; ++page) {
        // The writer starts with a page of its own; a call before page 0 would add a blank one and
        // make the page count wrong.
        if (page > 0)
            writer.newPage();
        const QRect area = painter.viewport();
        // Page 1 paints a card in the middle only; the others all of the page.
        const QRect card = page == 0 ? area.adjusted(area.width() / 4, area.height() / 4, -area.width() / 4,
                                                     -area.height() / 4)
                                     : area;
        // The colours repeat after three pages: the fourth page, index 3, gets the first colour
        // again.
        painter.fillRect(card, colours[page % 3]);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(40);
        painter.setFont(font);
        painter.drawText(card, Qt::AlignCenter, QStringLiteral("Slide %1").arg(page + 1));
    }
    // Ending the painter completes the file, so the caller can hash or open the returned path
    // straight away.
    painter.end();
    return path;
}

RtmpReceiver StartRtmpReceiver(const vltest::FakePlatform& platform)
{
    const QJsonObject receiver =
        platform.Control(QStringLiteral("POST"), QStringLiteral("/rtmp/receivers")).toObject();
    // The values follow the field order of RtmpReceiver. A reply without these keys gives empty
    // strings.
    return {receiver.value(QStringLiteral("url")).toString(),
            receiver.value(QStringLiteral("file")).toString()};
}

QJsonObject ReceiverState(const vltest::FakePlatform& platform, const QString& url)
{
    const QJsonArray receivers =
        platform.Control(QStringLiteral("GET"), QStringLiteral("/rtmp/receivers")).toArray();
    for (const QJsonValue& receiver : receivers) {
        if (receiver.toObject().value(QStringLiteral("url")).toString() == url)
            return receiver.toObject();
    }
    return QJsonObject();
}

QJsonObject Probe(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
         QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"), file});
    // False after 20 s and also when ffprobe could not be started; either way the caller gets an
    // empty object.
    if (!ffprobe.waitForFinished(20000))
        return QJsonObject();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

QList<eduproto::VLEDUMSG> EduEnvelopes(const vltest::FakePlatform& platform)
{
    QList<eduproto::VLEDUMSG> list;
    for (const vltest::ReceivedEvent& event : platform.Events(QStringLiteral("/edu"))) {
        eduproto::VLEDUMSG envelope;
        // Only the first binary argument is decoded. Events without one, or whose bytes do not
        // parse, are left out, so the list can be shorter than the platform's.
        if (!event.binary_args.isEmpty() &&
            envelope.ParseFromArray(event.binary_args.at(0).constData(), event.binary_args.at(0).size()))
            list.append(envelope);
    }
    return list;
}

bool HasBullet(const vltest::FakePlatform& platform, const std::string& content)
{
    for (const eduproto::VLEDUMSG& envelope : EduEnvelopes(platform)) {
        for (const eduproto::MSGCONTENT& block : envelope.msgcontent()) {
            for (const eduproto::MSGBULLET& bullet : block.msgbullet())
                if (bullet.content() == content)
                    return true;
        }
    }
    return false;
}

int CountEvents(const vltest::FakePlatform& platform, int type)
{
    int count = 0;
    for (const eduproto::VLEDUMSG& envelope : EduEnvelopes(platform)) {
        for (const eduproto::MSGCONTENT& block : envelope.msgcontent()) {
            // Counts single events, not envelopes: one envelope with two events of the type adds
            // 2.
            for (const eduproto::MSGEVENT& event : block.msgevent())
                count += event.type() == type ? 1 : 0;
        }
    }
    return count;
}

QList<int> SlideJumps(const vltest::FakePlatform& platform)
{
    QList<int> slides;
    for (const eduproto::VLEDUMSG& envelope : EduEnvelopes(platform)) {
        for (const eduproto::MSGCONTENT& block : envelope.msgcontent()) {
            for (const eduproto::MSGEVENT& event : block.msgevent()) {
                // Only jumps carry a target that matters here; repeated jumps to one slide are all
                // kept.
                if (event.type() == eduproto::EVENT_JUMP)
                    slides.append(event.slidejump().to().index());
            }
        }
    }
    return slides;
}

QStringList FfmpegLogLines()
{
    QFile log(LiveAudioPush::LogFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the last newline: "a\nb\n" gives two lines, not
    // three.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The spy has to be empty at the start, since an earlier signal makes this false at once. A true
// result takes the full time.
bool StaysQuiet(const QSignalSpy& spy, int ms)
{
    return !QTest::qWaitFor([&spy]() { return !spy.isEmpty(); }, ms);
}

void AnswerNextOnceQuiet(int answer, bool late_reply, const QSignalSpy& spy)
{
    MessageBoxForm::WhileOpen while_open;
    // The hook runs later, when the question opens, and holds the spy by reference, so the spy has
    // to live until then. Its default wait of 4 s outlasts a reply delayed by 1.5 s. A failed
    // QVERIFY leaves only the lambda, but still marks the test as failed.
    if (late_reply)
        while_open = [&spy]() { QVERIFY(StaysQuiet(spy)); };
    MessageBoxForm::SetNextAnswer(answer, while_open);
}

}  // namespace reporttest
