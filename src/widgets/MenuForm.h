#pragma once

#include <QButtonGroup>
#include <QList>
#include <QMenu>
#include <QPair>

class QAction;

// A drop-down menu of flat text buttons in a white rounded box with a soft
// shadow, one button per action. Entry style 0 is an ordinary entry (grey),
// any other a warning (red). It serves as the menu of a push button
// (QPushButton::setMenu) or is placed and shown by its caller. The menu owns
// its actions; a click triggers the action and does not hide the menu.
class MenuForm : public QMenu {
    Q_OBJECT

public:
    MenuForm(const QList<QPair<QAction*, int>>& entries, QWidget* parent = nullptr);
    ~MenuForm() override;

private slots:
    void OnButtonClicked(int id);

private:
    QButtonGroup button_group_;
    QList<QPair<QAction*, int>> entries_;
};
