// The member import with long sheets: for sheets of N members written by
// openpyxl (make_member_sheets.py), the time from the end of the sheet's read
// (on the thread pool) to the import list and the chosen people listed, the
// longest stall of the GUI thread from the read's end until a second after
// that, the peak memory, and what the import logged:
//   bench_member_import [N...]           (default: 2000 20000; needs an X server)
// Each sheet is imported in a process of its own (this program with --import
// FILE N), logged in to the local demo platform, with the shipped logging
// written to a file. BENCH_MEMBER_IMPORT names another build of this program
// to import with (the "before" figures: a build of an earlier tree). An
// import is given 900 s.

#include "BenchSandbox.h"
#include "ClientPlatform.h"
#include "LoadAverage.h"
#include "ProcessMemory.h"
#include "app/Startup.h"
#include "network/NetworkManager.h"
#include "organization/ImportMemberForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

constexpr int kImportBoundMs = 900 * 1000;
constexpr int kQinghe = 201;  // the demo user leads it; 11 current members

double PeakMb()
{
    return ProcField(ReadProcFile(0, QStringLiteral("status")), "VmHWM:") / 1024.0;
}

VLOrganization DemoOrganization()
{
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    if (!QTest::qWaitFor([&]() { return reply->isFinished(); }, 20000))
        return VLOrganization();
    reply->deleteLater();
    for (const QJsonValue& entry : QJsonDocument::fromJson(reply->readAll()).array()) {
        const VLOrganization organization(entry.toObject().value(QLatin1String("organization")).toObject());
        if (organization.id == kQinghe)
            return organization;
    }
    return VLOrganization();
}

// The child: imports one sheet and prints
// "read_end_to_listed_ms longest_stall_ms peak_mb base_mb rows chosen".
int Import(QApplication& app, const QString& path, int members)
{
    static QTranslator translator;
    ConfigureApplication(app, translator);
    const std::unique_ptr<vltest::FakePlatform> platform = vltest::StartDemoClientPlatform();
    if (!platform || !vltest::LogIntoDemo()) {
        std::fprintf(stderr, "no demo platform\n");
        return 1;
    }
    ImportMemberForm form;
    form.SetOrganization(DemoOrganization());
    form.resize(1100, 700);
    form.show();
    auto* import_list = form.findChild<ListForm*>(QStringLiteral("import_member_list_form_"));
    auto* chosen_list = form.findChild<ListForm*>(QStringLiteral("selected_member_list_form_"));
    auto* pick = form.findChild<QPushButton*>(QStringLiteral("batch_import_button_"));
    if (!QTest::qWaitFor([&]() { return pick->isEnabled() && chosen_list->item_widget_list_.size() > 1; },
                         20000)) {
        std::fprintf(stderr, "the form did not take a sheet\n");
        return 1;
    }
    // The title row and the current members, then the count row and the chosen people above them.
    const int listed_rows = chosen_list->item_widget_list_.size() + 1 + members;
    const double base = PeakMb();

    QElapsedTimer clock;
    clock.start();
    qint64 read_end = -1;
    qint64 listed = -1;
    qint64 last_tick = 0;
    qint64 longest_stall = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(2);
    QObject::connect(&ticks, &QTimer::timeout, [&]() {
        const qint64 now = clock.elapsed();
        if (read_end >= 0)
            longest_stall = qMax(longest_stall, now - qMax(last_tick, read_end));
        last_tick = now;
        if (read_end >= 0 && listed < 0 && import_list->item_widget_list_.size() == members &&
            form.selected_members().size() == members && chosen_list->item_widget_list_.size() == listed_rows)
            listed = now;
    });
    ticks.start();

    FileDialogHelper::SetNextResult(path);
    pick->click();
    auto* watcher = form.findChild<QFutureWatcherBase*>();
    if (!watcher) {
        std::fprintf(stderr, "no sheet read\n");
        return 1;
    }
    QObject::connect(watcher, &QFutureWatcherBase::resultReadyAt, [&]() { read_end = clock.elapsed(); });
    const bool done = QTest::qWaitFor([&]() { return listed >= 0 && clock.elapsed() > listed + 1000; },
                                      kImportBoundMs - 5000);
    std::printf("%.1f %lld %.1f %.1f %d %d\n", done ? double(listed - read_end) : -1.0, longest_stall,
                PeakMb(), base, import_list->item_widget_list_.size(), int(form.selected_members().size()));
    return 0;
}

bool MakeSheets(const QString& folder, const QStringList& counts)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(VL_BENCH_SOURCE_DIR "/bench/xlsx/make_member_sheets.py"), folder} +
            counts);
    return python.waitForFinished(300000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

void Measure(const QString& importer, const QString& folder, const QString& count)
{
    const QString path = QDir(folder).filePath(QStringLiteral("members_%1.xlsx").arg(count));
    const QString log = QDir(folder).filePath(QStringLiteral("import_%1.log").arg(count));
    const QString load = bench::LoadAverage();
    QProcess child;
    child.setStandardErrorFile(log);
    child.start(importer, {QStringLiteral("--import"), path, count});
    if (!child.waitForFinished(kImportBoundMs)) {
        child.kill();
        child.waitForFinished();
        std::printf("%6s members  over %d s  (load %s)\n", qPrintable(count), kImportBoundMs / 1000,
                    qPrintable(load));
        return;
    }
    const QStringList figures =
        QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    std::printf(
        "%6s members  listed %8s ms after the read  longest stall %6s ms  peak %7s MB (%s before)  "
        "rows %s chosen %s  log %.0f kB  load %s\n",
        qPrintable(count), qPrintable(figures.value(0)), qPrintable(figures.value(1)),
        qPrintable(figures.value(2)), qPrintable(figures.value(3)), qPrintable(figures.value(4)),
        qPrintable(figures.value(5)), QFileInfo(log).size() / 1e3, qPrintable(load));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!bench::EnterSandbox(sandbox))
        return 1;
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--import"))
        return Import(app, arguments.value(1), arguments.value(2).toInt());

    const QStringList counts =
        arguments.isEmpty() ? QStringList{QStringLiteral("2000"), QStringLiteral("20000")} : arguments;
    QTemporaryDir folder;
    if (!folder.isValid() || !MakeSheets(folder.path(), counts)) {
        std::fprintf(stderr, "could not make the sheets\n");
        return 1;
    }
    const QString importer = qEnvironmentVariableIsSet("BENCH_MEMBER_IMPORT")
                                 ? qEnvironmentVariable("BENCH_MEMBER_IMPORT")
                                 : app.applicationFilePath();
    std::printf("importer %s\n", qPrintable(importer));
    for (const QString& count : counts)
        Measure(importer, folder.path(), count);
    return 0;
}
