#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The report view in the overlay against the demo platform's web host: the
// report page with the session from its first request on an off-the-record
// profile, the left panel's texts and fallbacks, pages outside the web
// application refused, and home unloading the page.
class ReportViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void OpensTheReportPageWithTheSession();
    void TheLeftPanelFallsBack();
    void RefusesPagesOutsideTheWebApplication();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
