/*
 * Runs a fixed table of costly PDFs through the reader and reports the time, peak memory and
 * outcome of each. RunAll is the parent: it writes the fixture a case needs, then starts the given
 * program again with `case`, the case name and the fixture folder. RunCase is the child's side: it
 * looks the name up in the same table, renders, converts or cancels according to the case's kind,
 * and prints one line. Parent and child share only the table, the fixture folder and the
 * environment the parent sets. A refusal by the reader is a result to print, not an error, so such
 * a case still exits with 0.
 */
#include "HostileCases.h"

#include "HostilePdfs.h"
#include "ProcessMemory.h"
#include "media/PdfEntity.h"
#include "report/ReportDocumentChainRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>

namespace hostile_bench {

namespace {

const QSize kBox(1920, 1080);
constexpr qint64 kMiB = 1 << 20;
// How long a conversion of many pages is watched before it is cancelled.
constexpr int kConversionWatchMs = 10000;
// How long after its start a conversion is cancelled, unless a case says.
constexpr int kCancelAfterMs = 200;

// Selects the outcome function in RunCase, and with it what the printed time covers: the whole
// call for kRender, the watched stretch for kConvert, and the stretch from the cancel to the job's
// end for kCancel.
enum class Kind {
    kRender,   // open and render the first page
    kConvert,  // convert the document as the report forms do, for a while
    kCancel,   // cancel the conversion during its first page
};

struct Case {
    // Serves as the command line argument that selects the case and as part of its temporary
    // folder's name, so it has to be unique and fit for a file name.
    const char* name;
    // Cases may share a file: RunAll writes it only if it is not there yet. Two entries with the
    // same file must therefore write the same content, or the second would silently run on the
    // first one's document.
    const char* file;
    Kind kind;
    std::function<bool(const QString&)> write;
    // Read for kCancel cases only. Being last with a default, it can be left out of an entry;
    // cancel-jbig2-claiming-40000px sets 2000 instead.
    int cancel_after_ms = kCancelAfterMs;
};

const QList<Case>& Cases()
{
    // The third argument of WriteRepeatedContentPdf counts repeats, not bytes: "q Q " has four
    // characters, so 256 * kMiB repeats make 1 GiB of content, as much as 1024 * kMiB single
    // spaces. Entries run in this order, and a cancel case reuses the fixture of the render case
    // before it when both are run.
    static const QList<Case> cases{
        {"nested-saves-1M", "nested1m.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteNestedSavesPdf(path, 1000000); }},
        {"nested-saves-2M", "nested2m.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteNestedSavesPdf(path, 2000000); }},
        {"inflating-spaces-256M", "spaces256m.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteRepeatedContentPdf(path, " ", 256 * kMiB); }},
        {"inflating-spaces-1G", "spaces1g.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteRepeatedContentPdf(path, " ", 1024 * kMiB); }},
        {"inflating-operators-1G", "operators1g.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteRepeatedContentPdf(path, "q Q ", 256 * kMiB); }},
        {"image-60000px", "image60000.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteHugeImagePdf(path, 60000); }},
        // The largest image the default memory bound lets through.
        {"image-11500px", "image11500.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteHugeImagePdf(path, 11500); }},
        {"pages-100000", "pages100k.pdf", Kind::kConvert,
         [](const QString& path) { return vltest::WriteManyPagesPdf(path, 100000); }},
        {"claimed-pages-2147483647", "claimed.pdf", Kind::kConvert,
         [](const QString& path) { return vltest::WriteClaimedPagesPdf(path, INT_MAX); }},
        {"cancel-inflating-spaces-1G", "spaces1g.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteRepeatedContentPdf(path, " ", 1024 * kMiB); }},
        {"cancel-inflating-operators-1G", "operators1g.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteRepeatedContentPdf(path, "q Q ", 256 * kMiB); }},
        {"cancel-image-60000px", "image60000.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteHugeImagePdf(path, 60000); }},
        {"cancel-image-11500px", "image11500.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteHugeImagePdf(path, 11500); }},
        // Images of 100 x 100 pixels by their dictionaries whose codestreams
        // claim more, and the largest claims the default bound lets through.
        {"jbig2-claiming-40000px", "jbig2-40000.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJbig2ImagePdf(path, 40000); }},
        {"jbig2-claiming-11500px", "jbig2-11500.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJbig2ImagePdf(path, 11500); }},
        {"cancel-jbig2-claiming-40000px", "jbig2-40000.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJbig2ImagePdf(path, 40000); }, 2000},
        {"cancel-jbig2-claiming-11500px", "jbig2-11500.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJbig2ImagePdf(path, 11500); }},
        {"jpx-claiming-30000px", "jpx-30000.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJpxImagePdf(path, 30000); }},
        {"jpx-claiming-10000px", "jpx-10000.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJpxImagePdf(path, 10000); }},
        {"cancel-jpx-claiming-30000px", "jpx-30000.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJpxImagePdf(path, 30000); }},
        {"cancel-jpx-claiming-10000px", "jpx-10000.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJpxImagePdf(path, 10000); }},
        {"jpeg-claiming-65500px", "jpeg-65500.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJpegImagePdf(path, 65500, false); }},
        {"progressive-jpeg-claiming-20000px", "jpeg-progressive-20000.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJpegImagePdf(path, 20000, true); }},
        {"progressive-jpeg-claiming-11500px", "jpeg-progressive-11500.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteJpegImagePdf(path, 11500, true); }},
        {"cancel-progressive-jpeg-claiming-20000px", "jpeg-progressive-20000.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJpegImagePdf(path, 20000, true); }},
        {"cancel-progressive-jpeg-claiming-11500px", "jpeg-progressive-11500.pdf", Kind::kCancel,
         [](const QString& path) { return vltest::WriteJpegImagePdf(path, 11500, true); }},
        {"fax-of-2^30-columns", "fax-2p30.pdf", Kind::kRender,
         [](const QString& path) { return vltest::WriteFaxImagePdf(path, qint64(1) << 30); }},
    };
    return cases;
}

const Case* FindCase(const QString& name)
{
    // The pointer returned stays valid for the life of the process, because the list is static and
    // const. The comparison is exact and the first match wins.
    for (const Case& c : Cases()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

double MiB(double kib)
{
    return kib / 1024.0;
}

double LoadAverage()
{
    return ReadProcFile(0, QStringLiteral("../loadavg")).split(' ').value(0).toDouble();
}

qint64 FolderBytes(const QString& folder)
{
    // Adds up file sizes, not the disk blocks they take; a missing or empty folder gives 0.
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

QString FailureName(PdfEntity::Failure failure)
{
    // There is no default label, so a compiler that checks switches over enums can point out a new
    // failure that has no name here. The return after the switch covers values outside the enum.
    switch (failure) {
        case PdfEntity::Failure::kNone:
            return QStringLiteral("none");
        case PdfEntity::Failure::kUnreadable:
            return QStringLiteral("unreadable");
        case PdfEntity::Failure::kTooLarge:
            return QStringLiteral("too large");
        case PdfEntity::Failure::kTooSlow:
            return QStringLiteral("too slow");
        case PdfEntity::Failure::kCancelled:
            return QStringLiteral("cancelled");
    }
    return QString();
}

QString ConversionFailureName(ConversionFailure failure)
{
    switch (failure) {
        case ConversionFailure::kUnreadable:
            return QStringLiteral("unreadable");
        case ConversionFailure::kTooManyPages:
            return QStringLiteral("too many pages");
        case ConversionFailure::kTooComplex:
            return QStringLiteral("too complex");
    }
    return QString();
}

QString RenderOutcome(const QString& path)
{
    // Opened afresh inside the timed stretch of RunCase, so the printed time includes the opening
    // as well as the page.
    PdfEntity pdf(path);
    if (!pdf.Open())
        return QStringLiteral("not opened");
    const QImage image = pdf.RenderPage(0, kBox);
    // A null image is how a refusal shows; the reason has to be asked of the same entity, while it
    // is still alive.
    if (image.isNull())
        return QStringLiteral("refused: ") + FailureName(pdf.failure());
    return QStringLiteral("rendered %1x%2").arg(image.width()).arg(image.height());
}

// What a conversion job showed while it ran.
struct Conversion {
    // Shared with the job, which holds a reference of its own; the outcome functions set
    // `cancelled` on it and read its results.
    std::shared_ptr<ReportChainRun> run = std::make_shared<ReportChainRun>();
    // LLONG_MIN stands for "nothing reported yet". The signal carries an int, so no reported
    // value, not even a negative one, can be mistaken for it.
    std::atomic<qint64> maximum{LLONG_MIN};
    // Atomic, like the maximum, because the slots write on the thread that emits the signal while
    // the owner may read on its own.
    std::atomic<int> progress{0};
    QFuture<void> job;

    // Starts the conversion at once. The slots keep a pointer to this object, so it must stay
    // where it is and outlive the job: an owner has to see the job finished before letting it go,
    // as both outcome functions do.
    explicit Conversion(const QString& path)
    {
        run->relay = ReportChainRelay::Create();
        run->file_path = path;
        // Connected before the job starts, so that no early report is lost. A connection to a
        // lambda without a context object is direct: it runs in the emitting thread and needs no
        // event loop, and none runs while WaitMs sleeps.
        QObject::connect(run->relay.get(), &ReportChainRelay::ProgressMaximum,
                         [this](int value) { maximum = value; });
        QObject::connect(run->relay.get(), &ReportChainRelay::Progress,
                         [this](int value) { progress = value; });
        // The lambda copies this pointer rather than capturing `this`, so the job's hold on the
        // run does not depend on the Conversion.
        std::shared_ptr<ReportChainRun> job_run = run;
        job = QtConcurrent::run([job_run] { ConvertReportDocument(job_run); });
    }
    bool WaitMs(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls every 5 ms, so a finish is noticed up to about 5 ms late. The state is asked once
        // more after the loop, so a job that ends during the last sleep still counts as finished.
        while (!job.isFinished() && timer.elapsed() < ms)
            QThread::msleep(5);
        return job.isFinished();
    }
};

QString ConvertOutcome(const QString& path, qint64* elapsed_ms)
{
    QElapsedTimer timer;
    timer.start();
    Conversion conversion(path);
    // Kept from before the cancel: afterwards the job has ended in either case, and the two could
    // no longer be told apart.
    const bool finished = conversion.WaitMs(kConversionWatchMs);
    *elapsed_ms = timer.elapsed();
    // Raising the flag does not stop the thread by itself; the wait lets the job come to its end
    // before the figures are read and `conversion` is destroyed. The time was taken before this,
    // so the wind-down is not in it. For a job that has finished, both lines change nothing.
    conversion.run->cancelled = true;
    conversion.job.waitForFinished();
    const int pages = conversion.progress;
    const qint64 maximum = conversion.maximum;
    QString outcome = maximum == LLONG_MIN ? QStringLiteral("no progress maximum")
                                           : QStringLiteral("progress maximum %1").arg(maximum);
    // Guards the divisions below: without a reported page there is no rate and no size per page.
    // With 500 pages in 10000 ms the line reads "500 pages in 10.0 s (50.0 pages/s". The size per
    // page counts everything under the temporary folder, which is why RunAll gives each child one
    // of its own.
    if (pages > 0) {
        const double seconds = *elapsed_ms / 1000.0;
        outcome += QStringLiteral(", %1 pages in %2 s (%3 pages/s, %4 KiB a page)")
                       .arg(pages)
                       .arg(seconds, 0, 'f', 1)
                       .arg(pages / seconds, 0, 'f', 1)
                       .arg(FolderBytes(QDir::tempPath()) / 1024.0 / pages, 0, 'f', 0);
    }
    outcome += finished ? QStringLiteral(", finished") : QStringLiteral(", still converting: cancelled");
    // Only a job that ended by itself can have refused the document; one cut off by the cancel may
    // lack page paths for that reason alone.
    if (finished && conversion.run->page_pdf_paths.isEmpty())
        outcome += QStringLiteral(", refused: ") + ConversionFailureName(conversion.run->failure);
    return outcome;
}

QString CancelOutcome(const QString& path, int cancel_after_ms, qint64* elapsed_ms)
{
    Conversion conversion(path);
    // Leaves *elapsed_ms at the caller's -1, so RunCase prints the time of the whole call instead
    // of a cancel time that does not exist.
    if (conversion.WaitMs(cancel_after_ms))
        return QStringLiteral("finished before the cancel");
    // A second clock, started just before the flag is raised: the figure is how long the job takes
    // to notice the cancel and end, without the delay before it.
    QElapsedTimer timer;
    timer.start();
    conversion.run->cancelled = true;
    conversion.job.waitForFinished();
    *elapsed_ms = timer.elapsed();
    return QStringLiteral("cancelled %1 ms after the start; the job ended").arg(cancel_after_ms);
}

}  // namespace

int RunCase(const QString& name, const QString& folder)
{
    // An unknown name gives exit code 2 and no line on stdout; the parent then prints the case as
    // failed.
    const Case* c = FindCase(name);
    if (!c)
        return 2;
    const QString path = QDir(folder).filePath(QString::fromLatin1(c->file));
    // Resident memory before any work, printed beside the peak so that the process's own base can
    // be told from what the document cost.
    const double start_kib = ProcField(ReadProcFile(0, QStringLiteral("status")), "VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // -1 means that the outcome function set no time of its own; the whole call is used then, as
    // for every kRender case.
    qint64 elapsed_ms = -1;
    QString outcome;
    switch (c->kind) {
        case Kind::kRender:
            outcome = RenderOutcome(path);
            break;
        case Kind::kConvert:
            outcome = ConvertOutcome(path, &elapsed_ms);
            break;
        case Kind::kCancel:
            outcome = CancelOutcome(path, c->cancel_after_ms, &elapsed_ms);
            break;
    }
    if (elapsed_ms < 0)
        elapsed_ms = timer.elapsed();
    // VmHWM is the highest resident size since the process began, so memory already freed still
    // counts. It never falls, which is why two cases in one process could not be told apart.
    const double peak_kib = ProcField(ReadProcFile(0, QStringLiteral("status")), "VmHWM:");
    std::printf("%-28s %9.1f KiB %8lld ms  peak %7.1f MiB (at start %5.1f)  %s\n", c->name,
                QFileInfo(path).size() / 1024.0, static_cast<long long>(elapsed_ms), MiB(peak_kib),
                MiB(start_kib), qPrintable(outcome));
    std::fflush(stdout);
    return 0;
}

int RunAll(const QString& program, const QStringList& only)
{
    // Removed with all it holds when RunAll returns, so the fixtures do not outlive the run.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString fixtures = root.filePath(QStringLiteral("fixtures"));
    QDir().mkpath(fixtures);
    std::printf("%-28s %13s %11s  %s\n", "case", "file", "time", "peak memory and outcome");
    // Flushed before a child starts: the children write to the same output, and text still in this
    // process's buffer would come out after theirs.
    std::fflush(stdout);
    for (const Case& c : Cases()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(c.name)))
            continue;
        const QString path = QDir(fixtures).filePath(QString::fromLatin1(c.file));
        // Written here and not in the child, so that the cost of making the document is in neither
        // the child's time nor its peak. A fixture that cannot be written ends the whole run,
        // unlike a case that fails.
        if (!QFileInfo::exists(path) && (!c.write || !c.write(path))) {
            std::fprintf(stderr, "%s: cannot write %s\n", c.name, c.file);
            return 1;
        }
        // A temporary folder of its own: the page folders a conversion writes.
        const QString temp = root.filePath(QStringLiteral("tmp-") + QLatin1String(c.name));
        QDir().mkpath(temp);
        // Read before the child starts, so it shows how busy the machine was without the case
        // itself.
        const double load = LoadAverage();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QDir::tempPath() in the child follows TMPDIR, so the files counted by ConvertOutcome are
        // those of this case only.
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QStringLiteral("case"), QLatin1String(c.name), fixtures});
        // -1 waits without a time limit, so a slow case is measured to its end. The wait is also
        // false if the program could not be started. After a failure the loop goes on with the
        // next case.
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            std::printf("%-28s failed (exit %d)\n", c.name, child.exitCode());
        std::printf("%-28s load average %.1f at the start\n", "", load);
        std::fflush(stdout);
        // Removed after each case, so that the pages written by one conversion do not take up disk
        // space during the next.
        QDir(temp).removeRecursively();
    }
    return 0;
}

}  // namespace hostile_bench
