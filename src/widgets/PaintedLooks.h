#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// What parts of long lists (the feed's cards) draw instead of carrying style
// sheets of their own. A sheet per widget costs its parse, its rule caches and
// a picture of its own for every "image:" in it; these draw the same colours,
// fonts, borders and pictures, the pictures shared by every widget.

// The UI font at a pixel size ("font-family: <UI font>;font-size: <n>px;").
QFont UiFont(int pixel_size);

// The font and text colour of a label or button ("font-family: <UI font>;
// font-size: <n>px;color: <colour>;"): the colour in every colour group for
// each role a widget may draw text with (a label inside a button draws with
// the button's text role).
void SetTextLook(QWidget* widget, int pixel_size, const QColor& colour);

// A widget that fills itself with one colour ("background-color: <colour>;"),
// also inside a button, whose background role its children would take.
void SetBackgroundColour(QWidget* widget, const QColor& colour);

// A picture of the client's resources, made once and shared by every widget
// that shows it; with a size, scaled to it (the aspect ratio ignored, fast).
QIcon SharedIcon(const QString& path, const QSize& size = QSize());

// Paints what a sheet of background, border and radius (no selector:
// "border: 1px solid #A8B7D1;border-radius: 8px;") draws behind a widget,
// over the widget's whole rectangle. Qt's style sheet engine draws it from
// one hidden widget per sheet, so the corners come out as they always did
// while the widget itself carries no sheet.
void PaintSheetBackground(QWidget* widget, const QString& sheet);

// A label over such a background: the tag and badge texts of cards.
class FramedLabel : public QLabel {
public:
    // `border_width`: the sheet's border, inside which the text is aligned.
    FramedLabel(const QString& sheet, int border_width, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString sheet_;
};

// One colour over the whole widget ("background: <colour>;"): rules.
class FilledWidget : public QWidget {
public:
    explicit FilledWidget(const QColor& colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// A borderless button that shows a picture and nothing else. Either the
// pictures of a sheet's "image:" for the normal state, under the pointer and
// pressed (an empty path keeps the normal one), drawn as large as they fit;
// or, made without pictures, its icon at its icon size over what lies
// beneath, as "border: 0px;background: transparent;" shows it.
class PictureButton : public QPushButton {
public:
    PictureButton(const QString& normal, const QString& hover, const QString& pressed,
                  QWidget* parent = nullptr);
    explicit PictureButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon normal_;
    QIcon hover_;
    QIcon pressed_;
};

// A borderless button that shows its text in its font and colour, aligned
// as given ("border: 0px;" with "text-align:").
class TextButton : public QPushButton {
public:
    TextButton(const QString& text, Qt::Alignment alignment, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment alignment_;
};
