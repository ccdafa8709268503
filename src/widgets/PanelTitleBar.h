#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The title row of a white overlay panel: the 22-pixel title centred over
// the panel and a 24 by 24 close button at the right, balanced by as much
// space at the left. The panel connects the close button.
class PanelTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit PanelTitleBar(const QString& title, QWidget* parent = nullptr);

    QLabel* title_label() const { return title_label_; }
    QPushButton* close_button() const { return close_button_; }
    QHBoxLayout* row_layout() const { return layout_; }

private:
    QLabel* title_label_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
};
