#pragma once

#include <QButtonGroup>
#include <QList>
#include <QWidget>

class QAction;
class QPushButton;

// The drop-down under the user's portrait in the top bar: the user's nickname
// as a heading and one row per action. A plain child of the main window; the
// top bar positions, shows and hides it. The menu owns the actions.
class MainMenuFrom : public QWidget {
    Q_OBJECT

public:
    MainMenuFrom(QList<QAction*> actions, QWidget* parent);
    ~MainMenuFrom() override;

    QPushButton* heading_button() const { return heading_button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnButtonClicked(int id);

private:
    QButtonGroup button_group_;
    QList<QAction*> actions_;
    QPushButton* heading_button_ = nullptr;
};
