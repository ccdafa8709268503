#pragma once

#include "model/VLBullet.h"
#include "rules/BulletRows.h"

#include <QObject>

class QWidget;

// Flies bullets across a screen: each one a small top-level label of
// coloured letters over every other window, moving from the right edge of
// the screen's available area to its left edge in 8 seconds, in the first
// free row. One process-wide instance, made on first use; its rows are
// counted once, from the primary screen.
class BulletManager : public QObject {
    Q_OBJECT

public:
    static BulletManager* instance();

    // Puts one flying label on the screen that shows `screen_widget`.
    void ShowBullet(const VLBullet& bullet, QWidget* screen_widget);

    const BulletRows& rows() const { return rows_; }

    static constexpr int kFlightMs = 8000;

private:
    BulletManager();

    BulletRows rows_;
};
