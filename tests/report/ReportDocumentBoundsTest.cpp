/*
 * Feeds generated PDFs that cost far too much memory or time through the report setting form, the
 * way a user would choose them, and checks how the document chain stops. The file dialog's result
 * is set beforehand, the form's button starts the chain, and the chain's signals tell how it went.
 * Afterwards the tests look at the message boxes, at the ticket requests the fake platform
 * received and at the page folder on disk.
 */
#include "ReportDocumentBoundsTest.h"

#include "ClientPlatform.h"
#include "HostilePdfs.h"
#include "ReportTestSupport.h"
#include "ScopedSetting.h"
#include "TestEnvironment.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportSettingForm.h"
#include "upload/FileProcessForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <climits>

using namespace reporttest;

namespace {

const QString kTicketPath = QStringLiteral("/kqqc-upload-request/");
const QString kTooComplex = QStringLiteral("报告文件过于复杂，无法处理，请重新选择");
constexpr qint64 kGiB = qint64(1) << 30;

// Creates the folder inside the test sandbox as needed, so a writer can open the path at once.
QString HostilePath(const QString& name)
{
    const QString folder = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/hostile");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

// The folder is named by the file's MD5, so the PDF must be fully written before this is called.
QString PageFolderOf(const QString& pdf)
{
    return QDir::tempPath() + QStringLiteral("/vledu/") + Md5Of(pdf);
}

// Every file under the folder, by its name.
QStringList FilesUnder(const QString& folder)
{
    // A folder that does not exist gives an empty list, not an error.
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QFileInfo(it.next()).fileName();
    return names;
}

}  // namespace

void ReportDocumentBoundsTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void ReportDocumentBoundsTest::init()
{
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
}

// Rows with a setting name run under that bound, such as 300 ms for one page; the others pass an
// empty name. Rows "after a good page" fail midway, when a finished page already exists.
void ReportDocumentBoundsTest::HostileDocumentsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Hours of conversion and gigabytes of slides, at eight pages a second.
    QTest::newRow("a hundred thousand pages")
        << "pages" << QString() << QVariant() << QStringLiteral("报告文件超过1000页，请重新选择");
    // Four times the claimed count no longer fits the progress bar's int.
    QTest::newRow("a page tree claiming 2147483647 pages")
        << "claimed" << QString() << QVariant() << QStringLiteral("报告文件超过1000页，请重新选择");
    QTest::newRow("state saved a million times, after a good page")
        << "nested" << QStringLiteral("documents/memory_bound_mb") << QVariant(64) << kTooComplex;
    QTest::newRow("a gigabyte of operators")
        << "operators" << QStringLiteral("documents/page_time_bound_ms") << QVariant(300) << kTooComplex;
    QTest::newRow("an image 60000 pixels a side, after a good page")
        << "image" << QString() << QVariant() << kTooComplex;
}

void ReportDocumentBoundsTest::HostileDocumentsAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // Has to be a named variable: a temporary would be gone before the form is used, and the bound
    // with it.
    const vltest::ScopedSetting bound(setting, value);
    const QString pdf = HostilePath(kind);
    // One writer per kind. For the operators, "q Q " is 4 bytes and is repeated 2^30 / 4 =
    // 268435456 times, which makes 1 GiB of page content.
    if (kind == QLatin1String("pages"))
        QVERIFY(vltest::WriteManyPagesPdf(pdf, 100000));
    else if (kind == QLatin1String("claimed"))
        QVERIFY(vltest::WriteClaimedPagesPdf(pdf, INT_MAX));
    else if (kind == QLatin1String("nested"))
        QVERIFY(vltest::WriteNestedSavesPdf(pdf, 1000000, 1));
    else if (kind == QLatin1String("operators"))
        QVERIFY(vltest::WriteRepeatedContentPdf(pdf, "q Q ", kGiB / 4));
    else
        QVERIFY(vltest::WriteHugeImagePdf(pdf, 60000, 1));

    ReportSettingForm form;
    // Both spies are attached before the click, so no early signal is missed.
    QSignalSpy failed(form.chain(), &ReportDocumentChain::Failed);
    QSignalSpy maximum(form.chain(), &ReportDocumentChain::ProgressMaximum);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QCOMPARE(failed.at(0).at(0).toString(), text);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, text);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    // An overflowed product would show up here as a negative maximum.
    for (const QList<QVariant>& shown : maximum)
        QVERIFY2(shown.at(0).toInt() >= 0, qPrintable(shown.at(0).toString()));
    // Nothing was asked of the server, nothing of the document stays.
    QCOMPARE(platform_->Requests(kTicketPath).size(), 0);
    // Rows that fail after a good page had output to remove, so this also covers the clean-up.
    QVERIFY(!QFileInfo::exists(PageFolderOf(pdf)));
    QVERIFY(!form.begin_button()->isEnabled());
    QVERIFY(!form.chain()->TakePdfEntity());
}

// The time bound is raised to 3600000 ms, one hour, so it cannot end the page before the cancel
// does. The document has a quick page first and the 1 GiB page second.
void ReportDocumentBoundsTest::CancellingDuringAPageEndsTheConversion()
{
    // The page would render for a minute or more; only the cancel stops it.
    const vltest::ScopedSetting time(QStringLiteral("documents/page_time_bound_ms"), 3600000);
    const QString pdf = HostilePath(QStringLiteral("slow"));
    QVERIFY(vltest::WriteRepeatedContentPdf(pdf, "q Q ", kGiB / 4, 1));
    ReportSettingForm form;
    QSignalSpy progress(form.chain(), &ReportDocumentChain::Progress);
    QSignalSpy failed(form.chain(), &ReportDocumentChain::Failed);
    FileDialogHelper::SetNextResult(pdf);
    form.file_button()->click();
    // The first page is made: the conversion is in the second.
    QTRY_COMPARE_WITH_TIMEOUT(progress.count(), 1, kWaitMs);
    // A further 300 ms without progress shows the conversion is inside the second page and not
    // between two pages.
    QVERIFY(!QTest::qWaitFor([&] { return progress.count() > 1; }, 300));

    // Cancelling asks for confirmation, so the answer is queued first.
    MessageBoxForm::SetNextAnswer(1);
    // The slot is looked up by name at run time: renaming it still compiles, and the test then
    // fails at the next wait.
    QMetaObject::invokeMethod(form.file_process_form(), "OnCancelButtonClicked");
    QTRY_VERIFY(!form.file_process_form());
    // The job on the pool ends within the page.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    // Read only after the pool is idle, when the job can report nothing more. A cancel is not a
    // failure, so the one box shown is the question.
    QCOMPARE(failed.count(), 0);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(platform_->Requests(kTicketPath).size(), 0);
    // The page made before the cancel is whole and kept; the stopped one
    // left nothing.
    QStringList files = FilesUnder(PageFolderOf(pdf));
    // QDirIterator promises no order, so the names are sorted before the comparison.
    files.sort();
    QCOMPARE(files, (QStringList{QStringLiteral("1.pdf"), QStringLiteral("1.png")}));
}
