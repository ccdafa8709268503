#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The search popup and the circle search result list: one request per
// keyword with only the newest reply shown, the popup's sections and height,
// the highlighted rows and where their clicks lead.
class CircleSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void OnlyTheNewestKeywordsActivities();
    void NoResults();
    void EmptyKeywordClosesThePopup();
    void HeaderOpensTheFullList();
    void ActivityRowShowsTheResults();
    void FavoRowHighlight_data();
    void FavoRowHighlight();
    void ActivityRowHighlight_data();
    void ActivityRowHighlight();
    void ResultList();
    void TopBarSearchOpensThePopup();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
