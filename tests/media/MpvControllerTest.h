/*
 * Declares a Qt Test class whose private slots the test runner calls in declaration order; a slot
 * ending in _data fills a table, and its namesake then runs once for each row.
 */
#pragma once

#include <QObject>

class MpvControllerTest : public QObject {
    Q_OBJECT
private slots:
    void NodeConversionRoundTrips_data();
    void NodeConversionRoundTrips();
    void MapOfListsBuildsNestedNodes();
    void CommandChoosesStringOrNode_data();
    void CommandChoosesStringOrNode();
    void PropertiesReadAndWrite_data();
    void PropertiesReadAndWrite();
    void ObservePropertiesReportsLowestResult();
    void UnavailablePropertyArrivesAsErrorCode();
    void LogAndClientMessagesBecomeSignals();
    void FailedInitialisationIsAValue();
    void RefusedRenderContextIsAValue();
    void LibraryOpensWithEveryFunction();
    void MissingLibraryIsAValue();
};
