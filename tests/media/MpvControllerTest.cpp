/*
 * Runs the mpv controller against the real libmpv, with null outputs in place of a screen and a
 * sound card. The tests cover conversion to and from mpv's nodes, commands, properties, observed
 * changes, messages, the loaded function table, and setups that fail. A test that needs a player
 * creates its own controller, so no state passes from one to the next. Commands and property reads
 * answer directly, while changes and messages arrive through the event loop and are waited for
 * with the QTRY macros. Failures are expected as values or signals.
 */
#include "MpvControllerTest.h"

#include "MediaFixtures.h"
#include "media/MpvController.h"
#include "media/MpvLibrary.h"
#include "media/MpvNode.h"
#include "media/SharedLibrary.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <mpv/render_gl.h>

namespace {
// A controller on the test's own thread; its wakeups queue to this thread.
bool CreateController(MpvController& controller)
{
    // The null outputs open no window and no sound device, and without ytdl mpv does not load its
    // script for web addresses.
    return controller.create({{QStringLiteral("vo"), QStringLiteral("null")},
                              {QStringLiteral("ao"), QStringLiteral("null")},
                              {QStringLiteral("ytdl"), QStringLiteral("no")}});
}

// Gives 0 for a value that is no error code, so a check for a negative code also fails on an
// ordinary result.
int ErrorOf(const QVariant& value)
{
    return value.userType() == qMetaTypeId<MpvErrorCode>() ? value.value<MpvErrorCode>().error : 0;
}
}  // namespace

void MpvControllerTest::NodeConversionRoundTrips_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("text keeps non-ASCII")
        << QVariant(QString::fromUtf8("报告 – ü")) << QVariant(QString::fromUtf8("报告 – ü"));
    QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString());
    QTest::newRow("flag") << QVariant(true) << QVariant(true);
    // A node has one integer format, 64 bits wide, so int and uint both come back as qlonglong.
    QTest::newRow("int becomes 64-bit") << QVariant(42) << QVariant(qlonglong(42));
    QTest::newRow("uint becomes 64-bit") << QVariant(7u) << QVariant(qlonglong(7));
    // 2 to the 40 does not fit into 32 bits, so a cut on the way would show.
    QTest::newRow("large integer") << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    QTest::newRow("double") << QVariant(2.5) << QVariant(2.5);
    // A node array does not say that its items are all strings, so the way back gives a general
    // list.
    QTest::newRow("string list becomes array")
        << QVariant(QStringList{QStringLiteral("loadfile"), QStringLiteral("a b.mkv")})
        << QVariant(QVariantList{QStringLiteral("loadfile"), QStringLiteral("a b.mkv")});
    QTest::newRow("empty list") << QVariant(QVariantList()) << QVariant(QVariantList());
    QTest::newRow("map of lists")
        << QVariant(QVariantMap{{QStringLiteral("sizes"), QVariantList{1, 2.5, QStringLiteral("x")}},
                                {QStringLiteral("title"), QStringLiteral("t")}})
        << QVariant(
               QVariantMap{{QStringLiteral("sizes"), QVariantList{qlonglong(1), 2.5, QStringLiteral("x")}},
                           {QStringLiteral("title"), QStringLiteral("t")}});
    QTest::newRow("map in list in map")
        << QVariant(
               QVariantMap{{QStringLiteral("a"), QVariantList{QVariantMap{{QStringLiteral("b"), false}}}}})
        << QVariant(
               QVariantMap{{QStringLiteral("a"), QVariantList{QVariantMap{{QStringLiteral("b"), false}}}}});
    QTest::newRow("empty map") << QVariant(QVariantMap()) << QVariant(QVariantMap());
    // A QSize has no counterpart among the node formats and comes back as an invalid QVariant.
    QTest::newRow("unknown type becomes nothing") << QVariant(QSize(3, 4)) << QVariant();
}

void MpvControllerTest::NodeConversionRoundTrips()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    // An mpv_node just points to its strings and lists, so the built node is kept in a variable
    // while it is read.
    MpvBuiltNode node(value);
    const QVariant back = MpvNodeToVariant(node.node());
    // The types are compared on their own, because QVariant's comparison converts numbers: an int
    // 42 equals a qlonglong 42.
    QCOMPARE(back.userType(), expected.userType());
    QCOMPARE(back, expected);
}

void MpvControllerTest::MapOfListsBuildsNestedNodes()
{
    MpvBuiltNode node(
        QVariantMap{{QStringLiteral("k"), QStringList{QStringLiteral("v1"), QStringLiteral("v2")}}});
    QCOMPARE(int(node.node().format), int(MPV_FORMAT_NODE_MAP));
    // In a map keys and values run in parallel, keys[0] naming values[0]. The value here is an
    // array, whose list has values alone.
    const mpv_node_list* map = node.node().u.list;
    QCOMPARE(map->num, 1);
    QCOMPARE(QByteArray(map->keys[0]), QByteArray("k"));
    QCOMPARE(int(map->values[0].format), int(MPV_FORMAT_NODE_ARRAY));
    QCOMPARE(map->values[0].u.list->num, 2);
    QCOMPARE(QByteArray(map->values[0].u.list->values[1].u.string), QByteArray("v2"));
}

void MpvControllerTest::CommandChoosesStringOrNode_data()
{
    QTest::addColumn<QVariant>("params");
    QTest::addColumn<QVariant>("expected");
    // In a failing row the expected value is left empty and is not compared.
    QTest::addColumn<bool>("fails");
    // Only the node form returns a result: "expand-text" shows which road a
    // command took.
    QTest::newRow("two-word list goes as node")
        << QVariant(QStringList{QStringLiteral("expand-text"), QStringLiteral("${pause}")})
        << QVariant(QStringLiteral("no")) << false;
    QTest::newRow("variant list goes as node")
        << QVariant(QVariantList{QStringLiteral("expand-text"), QStringLiteral("abc")})
        << QVariant(QStringLiteral("abc")) << false;
    // mpv splits a command string by itself, so this one line runs as a command with an argument.
    // Sent as a node, the whole text would be taken for the command's name and fail.
    QTest::newRow("one-item list goes as string")
        << QVariant(QStringList{QStringLiteral("expand-text abc")}) << QVariant() << false;
    QTest::newRow("single string") << QVariant(QStringLiteral("stop")) << QVariant() << false;
    QTest::newRow("unknown command string")
        << QVariant(QStringLiteral("no-such-command")) << QVariant() << true;
    QTest::newRow("unknown command node")
        << QVariant(QStringList{QStringLiteral("no-such-command"), QStringLiteral("x")}) << QVariant()
        << true;
}

void MpvControllerTest::CommandChoosesStringOrNode()
{
    QFETCH(QVariant, params);
    QFETCH(QVariant, expected);
    QFETCH(bool, fails);
    MpvController controller;
    QVERIFY(CreateController(controller));
    const QVariant result = controller.command(params);
    if (fails) {
        QVERIFY(IsMpvErrorVariant(result));
        // mpv's error codes are negative, which also rules out the 0 that ErrorOf gives for other
        // values.
        QVERIFY(ErrorOf(result) < 0);
    } else {
        QCOMPARE(result, expected);
    }
}

void MpvControllerTest::PropertiesReadAndWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("written");  // invalid: read only
    QTest::addColumn<QVariant>("expected");
    // With 0 the value read is compared with the expected one; otherwise the code alone counts.
    QTest::addColumn<int>("error");
    QTest::newRow("pause default") << QStringLiteral("pause") << QVariant() << QVariant(false) << 0;
    QTest::newRow("pause written") << QStringLiteral("pause") << QVariant(true) << QVariant(true) << 0;
    // mpv keeps the volume as a double, so the written int 40 is read back as 40.0.
    QTest::newRow("volume as int") << QStringLiteral("volume") << QVariant(40) << QVariant(40.0) << 0;
    QTest::newRow("mute") << QStringLiteral("mute") << QVariant(true) << QVariant(true) << 0;
    QTest::newRow("unknown property") << QStringLiteral("no-such-property") << QVariant() << QVariant()
                                      << int(MPV_ERROR_PROPERTY_NOT_FOUND);
    // The property exists but has no value while nothing is loaded, which mpv tells apart from an
    // unknown name.
    QTest::newRow("time without a file")
        << QStringLiteral("time-pos") << QVariant() << QVariant() << int(MPV_ERROR_PROPERTY_UNAVAILABLE);
}

void MpvControllerTest::PropertiesReadAndWrite()
{
    QFETCH(QString, name);
    QFETCH(QVariant, written);
    QFETCH(QVariant, expected);
    QFETCH(int, error);
    // A fresh player for each row, so that a row without a write sees mpv's default and not what
    // an earlier row wrote.
    MpvController controller;
    QVERIFY(CreateController(controller));
    if (written.isValid())
        QCOMPARE(controller.setPropertyVariant(name, written), 0);
    const QVariant value = controller.getPropertyVariant(name);
    if (error) {
        // The error code is a registered type and so lies in the user range, while the plain
        // values here have built-in types. Code that tests for that range relies on this.
        QVERIFY(value.userType() >= QMetaType::User);
        QCOMPARE(ErrorOf(value), error);
    } else {
        QCOMPARE(value, expected);
    }
}

void MpvControllerTest::ObservePropertiesReportsLowestResult()
{
    MpvController controller;
    QVERIFY(CreateController(controller));
    QSignalSpy changes(&controller, &MpvController::mpvPropertyChanged);
    // An entry holds the property's name, a number that comes back with its changes, and the
    // format wanted. With both accepted the lowest result is 0.
    QCOMPARE(controller.observeProperties({{QStringLiteral("pause"), 42, MPV_FORMAT_FLAG},
                                           {QStringLiteral("volume"), 43, MPV_FORMAT_DOUBLE}}),
             0);
    // An impossible format fails that entry alone; the others are observed.
    QVERIFY(controller.observeProperties(
                {{QStringLiteral("mute"), 44, MPV_FORMAT_FLAG}, {QStringLiteral("speed"), 45, 99}}) < 0);
    // mpv reports the current value of a newly observed property, so three changes come without
    // any write: pause, volume and mute.
    QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 3, 10000);
    QMap<QString, QPair<QVariant, quint64>> seen;
    // The signal carries name, value and user value in this order. A later report of the same name
    // replaces the earlier one.
    for (const QList<QVariant>& change : changes)
        seen.insert(change.at(0).toString(), {change.at(1), change.at(2).value<quint64>()});
    QCOMPARE(seen.value(QStringLiteral("pause")).first, QVariant(false));
    QCOMPARE(seen.value(QStringLiteral("pause")).second, quint64(42));
    // 100 is mpv's default volume.
    QCOMPARE(seen.value(QStringLiteral("volume")).first, QVariant(100.0));
    QCOMPARE(seen.value(QStringLiteral("volume")).second, quint64(43));
    QCOMPARE(seen.value(QStringLiteral("mute")).second, quint64(44));
    QVERIFY(!seen.contains(QStringLiteral("speed")));

    // A write shows up as one more change with the same user value.
    changes.clear();
    QCOMPARE(controller.setPropertyVariant(QStringLiteral("pause"), true), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!changes.isEmpty(), 10000);
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("pause"));
    QCOMPARE(changes.last().at(1), QVariant(true));
    QCOMPARE(changes.last().at(2).value<quint64>(), quint64(42));
}

void MpvControllerTest::UnavailablePropertyArrivesAsErrorCode()
{
    MpvController controller;
    QVERIFY(CreateController(controller));
    QSignalSpy changes(&controller, &MpvController::mpvPropertyChanged);
    // Neither property has a value without a file, but mpv still reports both once, without data.
    QCOMPARE(controller.observeProperties({{QStringLiteral("time-pos"), 1, MPV_FORMAT_DOUBLE},
                                           {QStringLiteral("metadata"), 2, MPV_FORMAT_NODE}}),
             0);
    QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 2, 10000);
    for (const QList<QVariant>& change : changes) {
        // The change must carry the error code and not a default: a 0.0 for time-pos would look
        // like the start of a file.
        QVERIFY2(change.at(1).userType() == qMetaTypeId<MpvErrorCode>(), qPrintable(change.at(0).toString()));
        QCOMPARE(change.at(1).userType() >= QMetaType::User, true);
    }
}

void MpvControllerTest::LogAndClientMessagesBecomeSignals()
{
    MpvController controller;
    QVERIFY(CreateController(controller));
    QSignalSpy logs(&controller, &MpvController::logMessageByParts);
    QSignalSpy messages(&controller, &MpvController::clientMessage);
    // Set before print-text is sent, because that command logs at the info level and mpv delivers
    // just the levels asked for.
    controller.setLogLevel(QStringLiteral("info"));
    controller.command(QStringList{QStringLiteral("print-text"), QString::fromUtf8("你好 log")});
    controller.command(
        QStringList{QStringLiteral("script-message"), QStringLiteral("hello"), QString::fromUtf8("世界")});

    // The words after "script-message" arrive as one list, the first of them included. The Chinese
    // text shows that UTF-8 survives the way there and back.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 10000);
    QCOMPARE(messages.first().at(1).toStringList(),
             (QStringList{QStringLiteral("hello"), QString::fromUtf8("世界")}));
    // Waits for this very text and not for the first entry, since mpv may log lines of its own at
    // the same level.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(logs.cbegin(), logs.cend(),
                                         [](const QList<QVariant>& log) {
                                             // mpv ends a log text with a line break, which the
                                             // signal keeps.
                                             return log.at(2).toString() == QString::fromUtf8("你好 log\n");
                                         }),
                             10000);
    // The wait above has found the entry, so the iterator is valid here.
    const auto printed = std::find_if(logs.cbegin(), logs.cend(), [](const QList<QVariant>& log) {
        return log.at(2).toString().startsWith(QString::fromUtf8("你好"));
    });
    // The parts are the module that logged, the level and the text, at 0, 1 and 2.
    QCOMPARE(printed->at(1).toString(), QStringLiteral("info"));
    QVERIFY(!printed->at(0).toString().isEmpty());
}

void MpvControllerTest::FailedInitialisationIsAValue()
{
    // Encoding to a file of no known format makes mpv refuse to initialise.
    const QString output =
        QDir(mediatest::FixtureDir(QStringLiteral("mpv"))).filePath(QStringLiteral("out.nosuchformat"));
    MpvController controller;
    // The spy is attached before create, because the signal is emitted during that call; it is
    // counted right after, with no event loop in between.
    QSignalSpy failures(&controller, &MpvController::setupFailed);
    QVERIFY(!controller.create({{QStringLiteral("o"), output}}));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(0).toString(), QStringLiteral("could not initialize mpv context"));
    QCOMPARE(controller.setupError(), QStringLiteral("could not initialize mpv context"));

    // Without an instance every call answers with an error and nothing breaks.
    QCOMPARE(ErrorOf(controller.getPropertyVariant(QStringLiteral("pause"))), int(MPV_ERROR_UNINITIALIZED));
    QCOMPARE(ErrorOf(controller.command(QStringLiteral("stop"))), int(MPV_ERROR_UNINITIALIZED));
    QCOMPARE(controller.setPropertyVariant(QStringLiteral("pause"), true), int(MPV_ERROR_UNINITIALIZED));
    QCOMPARE(controller.setOptionVariant(QStringLiteral("pause"), true), int(MPV_ERROR_UNINITIALIZED));
    QCOMPARE(controller.observeProperties({{QStringLiteral("pause"), 0, MPV_FORMAT_FLAG}}),
             int(MPV_ERROR_UNINITIALIZED));
    // These two calls return nothing to compare; the test is that they come back.
    controller.setLogLevel(QStringLiteral("info"));
    controller.parseMpvEvents();
    QVERIFY(!controller.createRenderContext(nullptr));
}

void MpvControllerTest::RefusedRenderContextIsAValue()
{
    MpvController controller;
    QVERIFY(CreateController(controller));
    QSignalSpy failures(&controller, &MpvController::setupFailed);
    // mpv reads the list up to the INVALID entry, so that has to come last. The API name is one
    // mpv does not know, which makes it refuse the context.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>("no-such-api")},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // The refusal shows twice, as a null result and as one signal that has come by the time the
    // call returns.
    QCOMPARE(controller.createRenderContext(params), nullptr);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(0).toString(), QStringLiteral("Could not create render context"));
    controller.destroyRenderContext(nullptr);  // nothing to free, nothing breaks
    // The player itself still works.
    QCOMPARE(controller.getPropertyVariant(QStringLiteral("pause")), QVariant(false));
}

void MpvControllerTest::LibraryOpensWithEveryFunction()
{
    const MpvLibrary* library = LoadMpvLibrary();
    QVERIFY(library);
    // A second call gives the same pointer, so callers share one table.
    QCOMPARE(LoadMpvLibrary(), library);
    // Every entry of the table is resolved: none is left null.
    const auto* entries = reinterpret_cast<void* const*>(library);
    // A failure prints the index, which is the entry's place in the order of declaration.
    for (size_t index = 0; index < sizeof(MpvLibrary) / sizeof(void*); ++index)
        QVERIFY2(entries[index], qPrintable(QString::number(index)));
    // One real call through the table. The handle was never initialised but still has to be freed.
    mpv_handle* handle = library->create();
    QVERIFY(handle);
    library->terminate_destroy(handle);
}

void MpvControllerTest::MissingLibraryIsAValue()
{
    const SharedLibrary missing("libvl-no-such-library.so.9");
    QVERIFY(!missing.IsLoaded());
    // The error text names the library, so that a message built from it tells which one is
    // missing.
    QVERIFY2(missing.Error().contains(QLatin1String("libvl-no-such-library.so.9")),
             qPrintable(missing.Error()));
    // Asking for a function without a library gives null and does not crash.
    QVERIFY(!missing.Symbol("mpv_create"));

    // The same calls on a library that is there: a known name is found and an unknown one gives
    // null, so the null above comes from the missing library.
    const SharedLibrary present("libmpv.so.2");
    QVERIFY(present.IsLoaded());
    QVERIFY(present.Symbol("mpv_create"));
    QVERIFY(!present.Symbol("mpv_no_such_function"));
}
