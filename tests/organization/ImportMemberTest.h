#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The member import against the demo platform: a typed number and its
// look-up, current members greyed out, choosing and the batch request, the
// sheet and its template, bad files, a long sheet read and listed while the
// form goes on, a refused import and a late member list.
class ImportMemberTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void TypedNumberMakesAnEntry();
    void CurrentMemberCannotBeChosen();
    void ImportsTheChosenByName();
    void TemplateRoundTripChoosesBoth();
    void SheetRows_data();
    void SheetRows();
    void UnreadableFiles_data();
    void UnreadableFiles();
    void ReadsALongSheetWhileTheFormResponds();
    void ListsALongSheetWhileTheFormResponds();
    void ReadOutlivedByItsFormChangesNothing();
    void OrdinaryMemberIsRefused();
    void WaitsForTheMemberList();
    void SheetNamesShowWhole();
    void NothingChosenSendsNothing();
    void TheImportLocksItsChoice_data();
    void TheImportLocksItsChoice();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
