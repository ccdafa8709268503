#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

class QImage;
template <typename T>
class QFutureWatcher;
class QLabel;
class QPixmap;
class QPushButton;
class SignalForwarder;

// One item of a tip form's layout, in the order its layout holds them.
struct TipLayoutItem {
    enum Kind { kPicture, kButtonRow, kButton, kSpacing, kStretch };
    Kind kind;
    int amount = 0;  // pixels of a spacing, factor of a stretch
    Qt::Alignment alignment = {};
};

// What tells one tip form from another: its picture and where the picture
// and the know button lie on the veil.
struct TipLayout {
    QString object_name;
    QString picture;     // a resource drawn at three times the label's size
    QSize picture_size;  // the label's size
    void (SignalForwarder::*hide_signal)();
    Qt::Orientation orientation = Qt::Vertical;
    QMargins margins;
    QVector<TipLayoutItem> items;
    // The know button's row: a fixed width (0: as wide as its items), and,
    // for a column, a fixed size with inner margins.
    Qt::Orientation row_orientation = Qt::Horizontal;
    int row_width = 0;
    QSize row_size;
    QMargins row_margins;
    QVector<TipLayoutItem> row_items;
    // The know button lies on the picture at this point instead of in a row.
    bool button_on_picture = false;
    QPoint button_position;
};

// A page of the first-run guidance: a veil of 80 % black over the main
// window with a picture of the control the tip explains and the "知道了"
// button, which tells the guidance overlay through the signal hub that the
// user has read the tip. The picture is decoded on the thread pool each time
// the tip shows and let go when it is dismissed: a main window makes every
// tip, most are never shown, and each picture costs tens of milliseconds and
// a few megabytes.
class TipForm : public QWidget {
    Q_OBJECT

public:
    QLabel* picture_label() const { return picture_label_; }
    // True while the picture is on its label.
    bool HasPicture() const;

public slots:
    void OnKnowButtonClicked();

protected:
    TipForm(const TipLayout& layout, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QWidget* NewButtonRow(const TipLayout& layout, QWidget* button);
    void DecodePicture();

    QString picture_;
    // The decode under way; null when none is.
    QFutureWatcher<QImage>* decode_ = nullptr;
    QLabel* picture_label_ = nullptr;
    QWidget* button_row_widget_ = nullptr;
    void (SignalForwarder::*hide_signal_)() = nullptr;
};

// The know button's face, shared by every tip.
QPushButton* NewKnowButton(QWidget* parent);

// The tip's picture at the label's size on the screen's pixel ratio, so it
// shows at that size and sharp on every scale factor (the "@3x" in the file
// name would otherwise make Qt show it at a third of its pixels). Safe on
// any thread.
QImage TipPicture(const QString& resource, const QSize& size, qreal device_pixel_ratio);
