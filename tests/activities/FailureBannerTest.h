#pragma once

#include <QObject>

// The post failure banner.
class FailureBannerTest : public QObject {
    Q_OBJECT

private slots:
    void ReportsTheChoiceAndStays();
    void PaintsItsRedStrip();
};
