/*
 * Declares the Qt Test slots for the popup menu; EntriesAreStyledByPosition runs once per row of
 * its _data slot.
 */
#pragma once

#include <QObject>

class PopupMenuTest : public QObject {
    Q_OBJECT

private slots:
    void EntriesAreStyledByPosition_data();
    void EntriesAreStyledByPosition();
    void ClickTriggersItsActionOnly();
    void PopupClosesOnOutsideClick();
    void DeletingMenuDeletesActions();
    void PopupShowsWhatIsBeneath();
    void Screenshot();
};
