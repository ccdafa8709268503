#pragma once

#include "widgets/Backdrop.h"

#include <QButtonGroup>
#include <QPair>
#include <QVector>

class QAction;
class QVBoxLayout;

// A small drop-down of text buttons in a white rounded box with a soft shadow,
// one button per action. Entry style 0 is an ordinary entry (grey text), 1 a
// destructive one (red text). The caller moves and shows the menu. As a
// popup window it shows what lies beneath around its box (BackdropWindow).
class VLPopupMenu : public BackdropWindow {
    Q_OBJECT

public:
    // With `popup` the menu is a popup window that closes on a click outside
    // it; otherwise a frameless child of `parent`. The menu becomes the
    // parent of the actions.
    VLPopupMenu(const QVector<QPair<QAction*, int>>& entries, QWidget* parent, bool popup);
    ~VLPopupMenu() override;

private slots:
    void OnButtonClicked(int id);

private:
    void AddButton(QAction* action, int position_style, int entry_style);

    QVBoxLayout* button_layout_ = nullptr;
    QButtonGroup button_group_;
    QVector<QAction*> actions_;
};
