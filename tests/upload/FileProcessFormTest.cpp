/*
 * Exercises an upload card through layout, success, failure, retry, cancelling and deletion. Each
 * test puts a card into a fresh CardOwner window; the upload tests set the platform's replies
 * first, call UploadFile, and then wait for the card's signals or for requests that the platform
 * received. The platform serves the whole class and is reset before each test. The upload work
 * runs in the global thread pool and reports to the GUI thread, so cleanup waits for the pool and
 * then for the relays before the next test may start.
 */
#include "FileProcessFormTest.h"

#include "ClientPlatform.h"
#include "TestFiles.h"
#include "UploadSupport.h"
#include "WidgetHelpers.h"
#include "upload/FileProcessForm.h"
#include "upload/UploadTaskRelay.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetUtilities.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <fcntl.h>

using uploadtest::MakeTicket;
using uploadtest::SaveScreenshot;
using uploadtest::SetTicketReply;

// Holds the cards the way the activity composer does, and removes them the
// way it does when a card asks to be cancelled.
class CardOwner : public QWidget {
public:
    CardOwner()
    {
        // The style sheet below selects by this name, so the background applies to the owner and
        // does not spread to the cards inside it.
        setObjectName(QStringLiteral("card_owner_"));
        setStyleSheet(QStringLiteral("#card_owner_{background: #F5F6F7;}"));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(16, 16, 16, 16);
        // Less the margins of 16 on each side this leaves 608 by 88, enough for the wider card of
        // 578 by 64.
        resize(640, 120);
    }

    // The card is a child of the owner, so one that is still held when the owner goes is destroyed
    // with it. Mode 1 is the wide layout.
    FileProcessForm* AddCard(const QString& path, int mode = 1)
    {
        auto* card = new FileProcessForm(mode, this);
        layout_->addWidget(card);
        card->SetFileInfo(path);
        card->show();
        return card;
    }

    void Cancel(FileProcessForm* card)
    {
        layout_->removeWidget(card);
        // A finished card has no work under way that could still report to it, so it can go at
        // once.
        if (card->finished_) {
            delete card;
            return;
        }
        // Without a parent the card survives the owner and nobody else deletes it: it has to
        // remove itself once its work has ended. CancelledCardEndsSilently waits for just that.
        card->setParent(nullptr);
        card->cancelled_ = true;
        card->hide();
    }

private:
    QVBoxLayout* layout_;
};

using namespace vltest;

namespace {

// Upper bound for a single wait, in milliseconds. It must stay well above the 1500 with which some
// tests hold a reply back.
const int kWaitMs = 20000;

QString Md5(const QByteArray& bytes)
{
    // toHex gives 32 lower-case digits, the form in which the card reports the checksum and sends
    // it with the ticket request.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString MkfilePath(qint64 size, const QString& key)
{
    // The key is encoded so that its slashes do not split the path: "a/b" becomes "YS9i". Size and
    // key have to be those of the upload under test, or the path matches no request.
    return QStringLiteral("/upload/mkfile/%1/key/").arg(size) +
           QString::fromLatin1(key.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

// The card as it looks in its failed state.
void VerifyFailedLook(FileProcessForm* card, const QString& text)
{
    // A QVERIFY that fails here returns from this helper alone. The test is marked as failed, but
    // its caller goes on with the next line.
    QVERIFY(card->finished_);
    // The colour tells the failed state from the normal one; RetryRestoresTheCard expects it to be
    // gone after a retry.
    QVERIFY(card->styleSheet().contains(QLatin1String("#D0021B")));
    QVERIFY(!Child<QProgressBar>(card, "progress_bar_")->isVisible());
    QVERIFY(Child<QLabel>(card, "error_label_")->isVisible());
    QCOMPARE(Child<QLabel>(card, "error_label_")->text(), text);
    QVERIFY(Child<QPushButton>(card, "retry_button_")->isVisible());
    QCOMPARE(Child<QPushButton>(card, "cancel_button_")->text(), QStringLiteral("删除"));
}

}  // namespace

// CardOwner is a complete type in this source, which the destruction of a std::unique_ptr to it
// requires.
FileProcessFormTest::FileProcessFormTest() = default;
FileProcessFormTest::~FileProcessFormTest() = default;

void FileProcessFormTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    // When initTestCase fails, QTest runs none of the test functions, so they can use platform_
    // without a check.
    QVERIFY(platform_);
}

void FileProcessFormTest::init()
{
    // init() runs before each data row too. Tests count the requests received and the boxes shown,
    // so both counts must start afresh each time.
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    owner_ = std::make_unique<CardOwner>();
    // isVisible() is false for a child of a hidden parent, so the checks on the card's parts need
    // the owner on screen.
    owner_->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner_.get()));
}

void FileProcessFormTest::cleanup()
{
    // The owner goes first and takes the cards it still holds with it, so work that ends from here
    // on finds them gone.
    owner_.reset();
    // No task may outlive its test: each one's relay is gone once it ended.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    // waitForDone blocks without running the event loop. What the tasks have queued for this
    // thread is delivered only here, while the macro waits.
    QTRY_COMPARE_WITH_TIMEOUT(UploadTaskRelay::LiveCount(), 0, kWaitMs);
}

void FileProcessFormTest::cleanupTestCase()
{
    platform_.reset();
}

// The two modes differ by 114 in width, and the bar takes up the whole difference: 578 - 464 = 220
// - 106. The height is the same in both. The `elided` column says whether the name is too wide for
// its label.
void FileProcessFormTest::LaysOutByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("card_size");
    QTest::addColumn<QSize>("bar_size");
    QTest::addColumn<bool>("elided");

    QTest::newRow("narrow, short name") << 0 << "提纲.pdf" << QSize(464, 64) << QSize(106, 8) << false;
    QTest::newRow("narrow, long name")
        << 0 << "二〇二四年度教学研讨会第三场报告全文.pdf" << QSize(464, 64) << QSize(106, 8) << true;
    QTest::newRow("wide, short name") << 1 << "a.txt" << QSize(578, 64) << QSize(220, 8) << false;
    QTest::newRow("wide, long name") << 1 << "Quarterly planning of the research group.xlsx" << QSize(578, 64)
                                     << QSize(220, 8) << true;
}

void FileProcessFormTest::LaysOutByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QSize, card_size);
    QFETCH(QSize, bar_size);
    QFETCH(bool, elided);
    const QString path = vltest::WriteTestFile(name, 123456);
    FileProcessForm* card = owner_->AddCard(path, mode);
    // No ticket reply is set, since the test looks only at the card as StartProcess leaves it.
    card->StartProcess();

    QCOMPARE(card->size(), card_size);
    QCOMPARE(Child<QProgressBar>(card, "progress_bar_")->size(), bar_size);
    auto* name_label = Child<QLabel>(card, "name_label_");
    // Measuring with the label's own font keeps the expected widths right whatever font the
    // machine provides.
    const QFontMetrics metrics(name_label->font());
    QCOMPARE(name_label->text() != name, elided);
    if (elided) {
        // The ellipsis must be the single character U+2026; three full stops would fail. The
        // shortened text has to fit the label together with it.
        QVERIFY(name_label->text().endsWith(QChar(0x2026)));
        QVERIFY(metrics.horizontalAdvance(name_label->text()) <= 123);
        QCOMPARE(name_label->width(), 123);
    } else {
        // The narrow card fits the label to a name that fits.
        QCOMPARE(name_label->width(), mode == 0 ? metrics.horizontalAdvance(name) : 123);
    }
    // The expected text comes from GetFileSizeText, so this checks the brackets and the right
    // size, not how a size is formatted.
    QCOMPARE(Child<QLabel>(card, "size_label_")->text(), QStringLiteral("(") + GetFileSizeText(123456) + ")");
    QCOMPARE(Child<QPushButton>(card, "cancel_button_")->text(), QStringLiteral("取消"));
    QVERIFY(!Child<QLabel>(card, "error_label_")->isVisible());
    QVERIFY(!Child<QPushButton>(card, "retry_button_")->isVisible());
    QVERIFY(!SaveScreenshot(owner_.get(),
                            QStringLiteral("waiting-mode%1-%2").arg(mode).arg(elided ? "long" : "short"))
                 .isEmpty());
}

void FileProcessFormTest::UploadsWithProgress_data()
{
    QTest::addColumn<bool>("already_stored");
    QTest::newRow("new object") << false;
    QTest::newRow("object already stored (614)") << true;
}

void FileProcessFormTest::UploadsWithProgress()
{
    QFETCH(bool, already_stored);
    QByteArray content;
    const QString path = vltest::WriteTestFile(QStringLiteral("教学计划.docx"), 1300000, &content);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/plan.docx"));
    SetTicketReply(*platform_, ticket);
    // The object has to be there before the upload starts, for the upload to meet a key that is
    // taken.
    if (already_stored)
        platform_->PutUploadedObject(ticket.key, "earlier");
    FileProcessForm* card = owner_->AddCard(path);
    QSignalSpy progress(card, &FileProcessForm::UpdateProgressBarValue);
    QSignalSpy succeeded(card, &FileProcessForm::UploadSucceed);
    QSignalSpy failed(card, &FileProcessForm::UploadFailed);
    bool shot = false;
    connect(card, &FileProcessForm::UpdateProgressBarValue, this, [&](int value) {
        // The bounds leave out a bar that is nearly empty or already full. A save that fails
        // leaves `shot` false, so the next progress report tries again.
        if (!shot && value > 300000 && value < content.size())
            shot = !SaveScreenshot(owner_.get(), QStringLiteral("uploading")).isEmpty();
    });

    // The record comes back with name, size and checksum before the upload has ended; the outcome
    // follows as a signal.
    const VLFile record = card->UploadFile(path);

    QCOMPARE(record.name, QStringLiteral("教学计划.docx"));
    QCOMPARE(record.size, qint64(content.size()));
    QCOMPARE(record.checksum, Md5(content));
    // The bar counts bytes, so the last progress value has to equal this maximum.
    QCOMPARE(Child<QProgressBar>(card, "progress_bar_")->maximum(), content.size());
    // wait() accepts only a signal emitted after it was called. This works because the outcome
    // arrives through the event loop and not from within UploadFile.
    QVERIFY(succeeded.wait(kWaitMs));
    QCOMPARE(succeeded.first().at(0).toString(), path);
    QCOMPARE(succeeded.first().at(1).toString(), Md5(content));
    const auto stored_ticket = succeeded.first().at(2).value<QiniuUploadParameter>();
    QCOMPARE(stored_ticket.key, ticket.key);
    QCOMPARE(stored_ticket.domain, ticket.domain);
    QVERIFY(failed.isEmpty());
    QVERIFY(card->finished_);

    // Bytes stored so far, rising chunk by chunk to the whole file.
    QCOMPARE(progress.size(), 5);
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i).at(0).toInt() > progress.at(i - 1).at(0).toInt());
    QCOMPARE(progress.last().at(0).toInt(), content.size());
    QVERIFY(shot);

    const QList<vltest::ReceivedRequest> tickets =
        platform_->Requests(QStringLiteral("/kqqc-upload-request/"));
    QCOMPARE(tickets.size(), 1);
    QCOMPARE(tickets.first().QueryItem(QStringLiteral("checksum")), Md5(content));
    QCOMPARE(tickets.first().QueryItem(QStringLiteral("type")), QStringLiteral("files"));
    // Looks for the item among the query's pairs, so a request that leaves it out fails.
    QVERIFY(tickets.first().query.contains(qMakePair(QStringLiteral("extra"), QString())));
    // An object stored earlier keeps its bytes, although the card reports success in both cases.
    QCOMPARE(platform_->UploadedObject(ticket.key), already_stored ? QByteArray("earlier") : content);

    QVERIFY(!Child<QProgressBar>(card, "progress_bar_")->isVisible());
    QCOMPARE(Child<QPushButton>(card, "cancel_button_")->text(), QStringLiteral("删除"));
    QVERIFY(!Child<QLabel>(card, "error_label_")->isVisible());
    QVERIFY(!SaveScreenshot(owner_.get(),
                            already_stored ? QStringLiteral("succeeded-614") : QStringLiteral("succeeded"))
                 .isEmpty());
}

// `cause` selects the fault that the test sets up, `code` is the number UploadFailed has to carry,
// and `text` is what the card shows. The ticket request is answered with status 500, yet the
// expected code is 0. Code 32 has a text of its own; the other causes share one.
void FileProcessFormTest::ShowsFailures_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("host refuses the file") << "host" << 579 << QStringLiteral("上传失败");
    QTest::newRow("a chunk is refused") << "chunk" << 400 << QStringLiteral("上传失败");
    QTest::newRow("ticket request fails") << "ticket" << 0 << QStringLiteral("上传失败");
    QTest::newRow("file open in another program") << "locked" << 32 << QStringLiteral("已在其他应用中打开");
}

void FileProcessFormTest::ShowsFailures()
{
    QFETCH(QString, cause);
    QFETCH(int, code);
    QFETCH(QString, text);
    QByteArray content;
    const QString path = vltest::WriteTestFile(QStringLiteral("成绩单.xlsx"), 600000, &content);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/grades.xlsx"));
    SetTicketReply(*platform_, ticket);
    // Declared at function level so that the file stays locked until the test ends; it stays null
    // for the other causes.
    std::unique_ptr<vltest::HeldLock> lock;
    if (cause == QLatin1String("host"))
        platform_->SetUploadError(ticket.key, code);
    else if (cause == QLatin1String("chunk"))
        platform_->SetBlockUploadError(ticket.key, code, 2);
    else if (cause == QLatin1String("ticket"))
        platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqc-upload-request/"), 500, "{}");
    else
        // An open-file-description write lock, as an office program holds
        // on a document it has open.
        lock = std::make_unique<vltest::HeldLock>(path, F_OFD_SETLK, short(F_WRLCK));
    // F_OFD_SETLK does not wait, so a lock that was not granted has to be noticed here and not as
    // an upload that wrongly succeeds. A plain F_SETLK lock would not do: it belongs to the
    // process, and the upload runs in this same process.
    QVERIFY(!lock || lock->held());
    FileProcessForm* card = owner_->AddCard(path);
    QSignalSpy failed(card, &FileProcessForm::UploadFailed);
    QSignalSpy succeeded(card, &FileProcessForm::UploadSucceed);

    card->UploadFile(path);

    QVERIFY(failed.wait(kWaitMs));
    QCOMPARE(failed.first().at(0).toString(), path);
    // The checksum is expected for the locked file as well, since the lock is advisory and does
    // not keep anyone from reading.
    QCOMPARE(failed.first().at(1).toString(), Md5(content));
    QCOMPARE(failed.first().at(2).toInt(), code);
    QVERIFY(succeeded.isEmpty());
    VerifyFailedLook(card, text);
    QVERIFY(platform_->UploadedObject(ticket.key).isEmpty());
    QVERIFY(!SaveScreenshot(owner_.get(), QStringLiteral("failed-") + cause).isEmpty());
}

// Lets the first try fail and clicks retry, then checks the card twice: right after the click,
// while the second upload is under way, and again after its end.
void FileProcessFormTest::RetryRestoresTheCard()
{
    QByteArray content;
    const QString path = vltest::WriteTestFile(QStringLiteral("retry.pdf"), 300000, &content);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/retry.pdf"));
    SetTicketReply(*platform_, ticket);
    platform_->SetUploadError(ticket.key, 406, 1);  // the first try only
    FileProcessForm* card = owner_->AddCard(path);
    // The composer starts the upload again when asked to.
    connect(card, &FileProcessForm::UploadRetry, card,
            [card](const QString& again) { card->UploadFile(again); });
    QSignalSpy failed(card, &FileProcessForm::UploadFailed);
    QSignalSpy retried(card, &FileProcessForm::UploadRetry);
    QSignalSpy succeeded(card, &FileProcessForm::UploadSucceed);
    card->UploadFile(path);
    QVERIFY(failed.wait(kWaitMs));

    QTest::mouseClick(Child<QPushButton>(card, "retry_button_"), Qt::LeftButton);

    // The click is handled at once: UploadRetry has been emitted by now and the connected function
    // has called UploadFile again. No wait lies between the click and these checks, so they see
    // the card in its running state.
    QCOMPARE(retried.size(), 1);
    QCOMPARE(retried.first().at(0).toString(), path);
    QVERIFY(!card->finished_);
    QVERIFY(!card->styleSheet().contains(QLatin1String("#D0021B")));
    QVERIFY(card->styleSheet().contains(QLatin1String("#CCCCCC")));
    QVERIFY(!Child<QLabel>(card, "error_label_")->isVisible());
    QVERIFY(!Child<QPushButton>(card, "retry_button_")->isVisible());
    QVERIFY(Child<QProgressBar>(card, "progress_bar_")->isVisible());
    QCOMPARE(Child<QPushButton>(card, "cancel_button_")->text(), QStringLiteral("取消"));
    QVERIFY(succeeded.wait(kWaitMs));
    // Still the one failure from the first try: the retry must not report it again.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(platform_->UploadedObject(ticket.key), content);
}

void FileProcessFormTest::AsksBeforeCancelling_data()
{
    QTest::addColumn<bool>("finished");
    // 1 confirms the question and 0 declines it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    // What the owner does while the question is open ("deleted", "let go").
    QTest::addColumn<QString>("meanwhile");

    QTest::newRow("unfinished, confirmed") << false << 1 << QStringLiteral("取消上传？") << QString();
    QTest::newRow("unfinished, declined") << false << 0 << QStringLiteral("取消上传？") << QString();
    QTest::newRow("finished, confirmed") << true << 1 << QStringLiteral("删除文件？") << QString();
    QTest::newRow("finished, declined") << true << 0 << QStringLiteral("删除文件？") << QString();
    // The composer's list goes while the card asks (its post went through).
    QTest::newRow("finished, deleted while asking")
        << true << 1 << QStringLiteral("删除文件？") << QStringLiteral("deleted");
    QTest::newRow("unfinished, let go while asking")
        << false << 1 << QStringLiteral("取消上传？") << QStringLiteral("let go");
}

void FileProcessFormTest::AsksBeforeCancelling()
{
    QFETCH(bool, finished);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, meanwhile);
    // The QPointer turns null when the card is deleted. The function below waits for that, and the
    // checks after the click depend on it.
    QPointer<FileProcessForm> card = owner_->AddCard(vltest::WriteTestFile(QStringLiteral("ask.txt"), 10));
    // Set directly, so the question for each state can be tested without an upload.
    card->finished_ = finished;
    QSignalSpy cancelled(card.data(), &FileProcessForm::CancelFileProcess);
    // The function runs while the question is open, so inside the click below. What it captures by
    // reference is still alive then.
    MessageBoxForm::SetNextAnswer(answer, [&]() {
        if (meanwhile == QLatin1String("deleted")) {
            card->deleteLater();
            // qWaitFor also carries out deferred deletes, so the card is destroyed while its own
            // click handler is still running. The handler must not touch the card after the
            // question returns. A QVERIFY that fails here leaves only this function.
            QVERIFY(QTest::qWaitFor([&]() { return card.isNull(); }, kWaitMs));
        } else if (meanwhile == QLatin1String("let go")) {
            // The card is unfinished in this row, so Cancel hides it and takes it from the owner
            // but does not delete it.
            owner_->Cancel(card);
        }
    });

    QTest::mouseClick(Child<QPushButton>(card, "cancel_button_"), Qt::LeftButton);

    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 0);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, question);
    if (!meanwhile.isEmpty()) {
        // A card that went, or that its owner let go, asks nothing more of it.
        QCOMPARE(card.isNull(), meanwhile == QLatin1String("deleted"));
        QCOMPARE(cancelled.size(), 0);
        // A card that was let go has no parent any more, so the test has to delete it. For the
        // card already deleted the pointer is null and this does nothing.
        delete card;
        return;
    }
    QCOMPARE(cancelled.size(), answer == 1 ? 1 : 0);
    // The card leaves its removal to its owner.
    QVERIFY(card->isVisible());
}

void FileProcessFormTest::CancelledCardEndsSilently_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("ticket pending, then granted") << "ticket granted";
    QTest::newRow("ticket pending, then refused") << "ticket refused";
    QTest::newRow("file uploading") << "uploading";
    QTest::newRow("upload ended, outcome not yet shown") << "ended";
}

// Cancels the card at a chosen stage of its work. At each stage the card has to live on until that
// work ends, then delete itself, without another signal on the way.
void FileProcessFormTest::CancelledCardEndsSilently()
{
    QFETCH(QString, moment);
    QByteArray content;
    const QString path = vltest::WriteTestFile(QStringLiteral("cancel.pdf"), 700000, &content);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/cancel.pdf"));
    if (moment == QLatin1String("ticket refused")) {
        // The refusal is held back so that the cancel falls between the request and its reply.
        platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqc-upload-request/"), 500, "{}", {},
                            1500);
    } else {
        SetTicketReply(*platform_, ticket, moment == QLatin1String("ticket granted") ? 1500 : 0);
    }
    if (moment == QLatin1String("uploading")) {
        // With this reply held back the upload cannot end before the cancel. The test waits below
        // until the request has arrived, so the card is cancelled while its task is running.
        platform_->SetReply(QStringLiteral("POST"), MkfilePath(content.size(), ticket.key), 200,
                            R"({"hash":"held-back","key":"files/cancel.pdf"})", {}, 1500);
    }
    QPointer<FileProcessForm> card = owner_->AddCard(path);
    QSignalSpy progress(card.data(), &FileProcessForm::UpdateProgressBarValue);
    QSignalSpy succeeded(card.data(), &FileProcessForm::UploadSucceed);
    QSignalSpy failed(card.data(), &FileProcessForm::UploadFailed);
    card->UploadFile(path);

    if (moment == QLatin1String("uploading")) {
        QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(MkfilePath(content.size(), ticket.key)).isEmpty(),
                                 kWaitMs);
    } else if (moment == QLatin1String("ended")) {
        // The task has ended and its outcome waits in the GUI thread's queue:
        // the card must not count as finished before that outcome is shown.
        QVERIFY(progress.wait(kWaitMs));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
        QVERIFY(!card->finished_);
    }
    // Progress reports may still be queued at this point. The comparison at the end fails if one
    // of them is passed on after the cancel.
    const int progress_before = progress.size();
    owner_->Cancel(card);
    QVERIFY(card);  // an unfinished card outlives the owner's cancel

    // The event loop runs again here, so the outcome reaches the cancelled card. The spies outlive
    // the card and keep what they recorded.
    QTRY_VERIFY_WITH_TIMEOUT(card.isNull(), kWaitMs);
    QVERIFY(succeeded.isEmpty());
    QVERIFY(failed.isEmpty());
    QCOMPARE(progress.size(), progress_before);
}

void FileProcessFormTest::DeletedCardOutlivesItsWork_data()
{
    QTest::addColumn<bool>("while_uploading");
    QTest::newRow("ticket pending") << false;
    QTest::newRow("file uploading") << true;
}

// Deletes the card outright while its work goes on, where the test before cancels it and lets it
// finish. The work then has to end with no card to report to.
void FileProcessFormTest::DeletedCardOutlivesItsWork()
{
    QFETCH(bool, while_uploading);
    QByteArray content;
    // The size appears again as text in the mkblk path at the end. Change both together, or that
    // check finds no request whatever the upload does.
    const QString path = vltest::WriteTestFile(QStringLiteral("gone.pdf"), 400000, &content);
    const QiniuUploadParameter ticket = MakeTicket(QStringLiteral("files/gone.pdf"));
    // The first row holds the ticket back, the second the reply to mkfile, so there is unfinished
    // work in both when the card is deleted.
    SetTicketReply(*platform_, ticket, while_uploading ? 0 : 1500);
    platform_->SetReply(QStringLiteral("POST"), MkfilePath(content.size(), ticket.key), 200,
                        R"({"hash":"h","key":"files/gone.pdf"})", {}, 1500);
    FileProcessForm* card = owner_->AddCard(path);
    card->UploadFile(path);
    // Waits until the platform has received the request that marks the stage, so the delete does
    // not come before it.
    if (while_uploading)
        QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(MkfilePath(content.size(), ticket.key)).isEmpty(),
                                 kWaitMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(QStringLiteral("/kqqc-upload-request/")).isEmpty(),
                                 kWaitMs);

    // As when the composer closes with its cards.
    delete card;

    // The pool has to empty first, since a relay lives until its task has ended; a relay left over
    // would show in LiveCount.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(UploadTaskRelay::LiveCount(), 0, kWaitMs);
    // A ticket nobody waits for starts no upload.
    if (!while_uploading)
        QVERIFY(platform_->Requests(QStringLiteral("/upload/mkblk/400000")).isEmpty());
}

void FileProcessFormTest::UnreadableFileAsksForNothing()
{
    // Picked, then gone before the upload starts.
    const QString path = vltest::WriteTestFile(QStringLiteral("moved.txt"), 10);
    FileProcessForm* card = owner_->AddCard(path);
    // Removed after AddCard has read the file's details, so the card shows a file that UploadFile
    // can no longer open.
    QVERIFY(QFile::remove(path));

    // An empty record is the caller's sign that no upload was started.
    const VLFile record = card->UploadFile(path);

    QVERIFY(record.name.isEmpty());
    QCOMPARE(record.size, qint64(0));
    // The card keeps its running look: it counts neither as finished nor as failed, and its button
    // still offers to cancel.
    QVERIFY(!card->finished_);
    QVERIFY(Child<QProgressBar>(card, "progress_bar_")->isVisible());
    QCOMPARE(Child<QPushButton>(card, "cancel_button_")->text(), QStringLiteral("取消"));
}
