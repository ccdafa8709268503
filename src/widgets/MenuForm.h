#pragma once

#include <QButtonGroup>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QPixmap>

class QAction;

// A frameless popup menu of flat text buttons in a white rounded box with a
// soft shadow, one button per action. Entry style 0 is an ordinary entry,
// any other a warning (red) one. The menu owns its actions; the caller places
// and shows it, and the menu stays open after an entry was chosen.
//
// The popup is opaque: around the box it paints the picture of the window
// beneath, taken as it shows, so it looks the same with or without a
// compositing window manager.
class MenuForm : public QMenu {
    Q_OBJECT

public:
    explicit MenuForm(const QList<QPair<QAction*, int>>& entries, QWidget* parent = nullptr);

    // The fixed size of the box and its shadow: QMenu would count only its
    // own actions, and a button that pops the menu up (QPushButton::setMenu)
    // places it by this size, keeping it on the screen.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnButtonClicked(int id);

private:
    void TakeBackdrop();

    QButtonGroup button_group_;
    QList<QPair<QAction*, int>> entries_;
    QPixmap backdrop_;
};
