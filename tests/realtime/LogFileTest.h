#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The client's log file: it rotates at its bound and keeps its last files,
// and a flood of envelopes, refused or valid, leaves it within that bound,
// with a run of refusals written as its first line and the count of the
// rest. Standard error gets the lines too, unless it is a file.
class LogFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void RotatesAtItsBound_data();
    void RotatesAtItsBound();
    void FloodStaysWithinTheBound_data();
    void FloodStaysWithinTheBound();
    void StandardErrorKeepsTheLinesUnlessAFile_data();
    void StandardErrorKeepsTheLinesUnlessAFile();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
