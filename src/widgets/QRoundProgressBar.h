#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// A circular progress indicator painted from the widget's palette: Window
// behind it, Base for the track, Shadow and Highlight for the value,
// AlternateBase inside the ring and Text for the centred text. Restyle it by
// setting a palette.
class QRoundProgressBar : public QWidget {
    Q_OBJECT

public:
    enum BarStyle { BarStyleRing = 0, BarStylePie = 1, BarStyleLine = 2 };

    explicit QRoundProgressBar(QWidget* parent = nullptr);
    ~QRoundProgressBar() override;

    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double value() const { return value_; }
    int barStyle() const { return bar_style_; }
    QString format() const { return format_; }

    void setBarStyle(int style);
    // Placeholders: "%v" the value, "%p" the percentage, "%m" the number of steps.
    void setFormat(const QString& format);

    QSize minimumSizeHint() const override { return QSize(32, 32); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

    // The text shown for a value; public so the format can be checked without painting.
    virtual QString valueToText(double value) const;

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double val);
    void setValue(int val);

protected:
    void paintEvent(QPaintEvent* event) override;

    virtual void drawBackground(QPainter& painter, const QRectF& base_rect);
    virtual void drawBase(QPainter& painter, const QRectF& base_rect, const QRectF& inner_rect);
    virtual void drawValue(QPainter& painter, const QRectF& base_rect, double value, double arc_length,
                           const QRectF& inner_rect, double inner_radius);
    virtual void calculateInnerRect(double outer_radius, QRectF& inner_rect, double& inner_radius);
    virtual void drawInnerBackground(QPainter& painter, const QRectF& inner_rect);
    virtual void drawText(QPainter& painter, const QRectF& inner_rect, double inner_radius, double value);
    virtual void valueFormatChanged();

private:
    enum UpdateFlags { UpdateValue = 1, UpdatePercent = 2, UpdateMax = 4 };

    void ClampValue();

    double min_ = 0.0;
    double max_ = 100.0;
    double value_ = 25.0;
    float inner_outer_rate_ = 0.75f;
    double null_position_ = 90.0;
    int bar_style_ = BarStyleRing;
    double outline_pen_width_ = 1.0;
    double data_pen_width_ = 1.0;
    QString format_ = QStringLiteral("%p%");
    int decimals_ = 1;
    int update_flags_ = UpdatePercent;
};
